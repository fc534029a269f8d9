package org.lumora.app;

// Desktop stand-in for the phone's activity class, for `lumora --platform jni`:
// the same four static methods the game calls by name, each printing its call.
public class AppActivity {
    private static void say(String what) {
        System.out.println("AppActivity: " + what);
        System.out.flush();
    }
    public static void cacheInterstitial() { say("cacheInterstitial"); }
    public static void showInterstitial() { say("showInterstitial"); }
    public static void showMore() { say("showMore"); }
    public static void ShowRewardedVideo() { say("ShowRewardedVideo"); }
}
