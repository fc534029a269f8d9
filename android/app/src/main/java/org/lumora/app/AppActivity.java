package org.lumora.app;

import android.os.Bundle;

import org.libsdl.app.SDLActivity;

// The phone's activity: SDL's activity (the window, input, the game's thread)
// with the game's platform side. The game calls the four static methods by name
// (showMore only after the native grown-ups' corner has let a grown-up through)
// on its own thread and hears back only through the settings store, which this
// class writes through the natives libmain registers when it is loaded.
public class AppActivity extends SDLActivity {
    static native void nativeSetBool(String key, boolean value);
    static native void nativeSetFloat(String key, float value);
    static native void nativeSetString(String key, String value);
    static native void nativeFlush();

    private static volatile AppActivity current;
    private final AdService ads = AdService.create();

    // libSDL2.so, then the game (libmain.so: SDL_main and the natives).
    @Override
    protected String[] getLibraries() {
        return new String[] {"SDL2", "main"};
    }

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);  // loads the libraries
        current = this;
        try {
            writeLaunchSettings();
        } catch (UnsatisfiedLinkError e) {
            // The libraries did not load: SDL's activity has told the player.
        }
    }

    @Override
    protected void onDestroy() {
        if (current == this) current = null;
        super.onDestroy();
    }

    // Before the game launches: where the platform calls go (this class's
    // package, slash-separated) and the room the banner needs.
    private void writeLaunchSettings() {
        nativeSetString("PackageNameKestrel", AppActivity.class.getPackage().getName().replace('.', '/'));
        writeBanner();
    }

    private void writeBanner() {
        nativeSetFloat("scaleRate", ads.bannerScale());
        nativeSetBool("banner_pos_top", ads.bannerAtTop());
        nativeFlush();
    }

    // An ad service calls this when its banner moves or changes size.
    void bannerChanged() {
        writeBanner();
    }

    static void rewardPaidOut() {
        nativeSetBool("AllowApplovin", true);
        nativeFlush();
    }

    private interface OnUi {
        void run(AppActivity activity);
    }

    // From the game's thread to the UI thread, where ads are shown.
    private static void onUi(OnUi work) {
        final AppActivity a = current;
        if (a == null) return;
        a.runOnUiThread(new Runnable() {
            @Override
            public void run() {
                work.run(a);
            }
        });
    }

    public static void cacheInterstitial() {
        onUi(a -> a.ads.cacheInterstitial(a));
    }

    public static void showInterstitial() {
        onUi(a -> a.ads.showInterstitial(a));
    }

    // Reached only through the game's grown-ups' corner, once a grown-up has
    // passed its gate and asked for more apps.
    public static void showMore() {
        onUi(a -> a.ads.showMoreApps(a));
    }

    // Asked by the native side at start, on the game's thread.
    public static boolean hasStorePage() {
        final AppActivity a = current;
        return a != null && a.ads.hasStorePage();
    }

    public static void ShowRewardedVideo() {
        onUi(a -> a.ads.showRewardedVideo(a, AppActivity::rewardPaidOut));
    }
}
