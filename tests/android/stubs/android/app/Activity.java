package android.app;

// Compile-time stand-in: only what the app's classes use, with the platform's signatures.
public class Activity {
    protected void onCreate(android.os.Bundle savedInstanceState) {}
    protected void onDestroy() {}
    public final void runOnUiThread(Runnable action) {}
}
