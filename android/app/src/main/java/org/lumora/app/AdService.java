package org.lumora.app;

import android.app.Activity;

// What the game's platform side asks of an ad network and the app's store
// page. Every method is called on the UI thread. An app that shows ads puts
// its network's implementation behind create(); without one, NoAds.
interface AdService {
    void cacheInterstitial(Activity activity);

    void showInterstitial(Activity activity);

    // paidOut runs once the player has earned the reward (any thread).
    void showRewardedVideo(Activity activity, Runnable paidOut);

    void showMoreApps(Activity activity);

    // Whether showMoreApps has a store page to open: the game's grown-ups'
    // corner offers "More apps" only then. Asked once, on the game's thread.
    boolean hasStorePage();

    // The share of the screen's height the game keeps (1: no banner), and
    // whether the banner is at the top.
    float bannerScale();

    boolean bannerAtTop();

    static AdService create() {
        return new NoAds();
    }
}
