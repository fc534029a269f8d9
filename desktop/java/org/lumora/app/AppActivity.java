package org.lumora.app;

// Desktop stand-in for the phone's activity class, for `lumora --platform jni`:
// the same four static methods the game calls by name, each printing its call,
// and the settings the platform side writes, through the same natives a phone's
// activity uses (registered by the game at start). The runner hands over what a
// phone would know as system properties:
//   lumora.package       written as "PackageNameKestrel" (empty: not written)
//   lumora.scaleRate     "scaleRate", the share of the height the banner leaves
//   lumora.bannerTop     "banner_pos_top"
//   lumora.videoSeconds  how long a rewarded video plays before it pays out
public class AppActivity {
    static native void nativeSetBool(String key, boolean value);
    static native void nativeSetFloat(String key, float value);
    static native void nativeSetString(String key, String value);
    static native void nativeFlush();

    private static void say(String what) {
        System.out.println("AppActivity: " + what);
        System.out.flush();
    }

    // What a phone's activity writes when it starts, before the game launches.
    public static void launch() {
        String pkg = System.getProperty("lumora.package", "org/lumora/app");
        if (!pkg.isEmpty()) nativeSetString("PackageNameKestrel", pkg);
        nativeSetFloat("scaleRate", Float.parseFloat(System.getProperty("lumora.scaleRate", "1")));
        nativeSetBool("banner_pos_top", Boolean.parseBoolean(System.getProperty("lumora.bannerTop", "false")));
        nativeFlush();
    }

    public static void cacheInterstitial() { say("cacheInterstitial"); }
    public static void showInterstitial() { say("showInterstitial"); }
    public static void showMore() { say("showMore"); }
    // A store page to open: the grown-ups' corner offers more apps.
    public static boolean hasStorePage() { return true; }

    // The video plays on a thread of its own and pays out from there, as an ad
    // service's callback does on a phone.
    public static void ShowRewardedVideo() {
        say("ShowRewardedVideo");
        long millis = (long) (Double.parseDouble(System.getProperty("lumora.videoSeconds", "3")) * 1000);
        Thread video = new Thread(() -> {
            try {
                Thread.sleep(millis);
            } catch (InterruptedException e) {
                return;
            }
            // Nothing printed from here: standard output may be the game's trace.
            nativeSetBool("AllowApplovin", true);
            nativeFlush();
        }, "rewarded-video");
        video.setDaemon(true);  // the game may close while a video plays
        video.start();
    }
}
