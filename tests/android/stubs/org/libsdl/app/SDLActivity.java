package org.libsdl.app;

// Compile-time stand-in for SDL2's activity (its Java glue comes from the SDL2
// source tree on the builder's machine): only what the app's classes override.
public class SDLActivity extends android.app.Activity {
    protected String[] getLibraries() { return new String[0]; }
    @Override
    protected void onCreate(android.os.Bundle savedInstanceState) {}
    @Override
    protected void onDestroy() {}
}
