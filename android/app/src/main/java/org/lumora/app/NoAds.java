package org.lumora.app;

import android.app.Activity;

// No ad network: no interstitials, no banner (the game keeps the whole
// screen), no store page; a rewarded video has nothing to show, so the child
// gets the hints at once rather than waiting for a video that never comes.
final class NoAds implements AdService {
    @Override
    public void cacheInterstitial(Activity activity) {}

    @Override
    public void showInterstitial(Activity activity) {}

    @Override
    public void showRewardedVideo(Activity activity, Runnable paidOut) {
        paidOut.run();
    }

    @Override
    public void showMoreApps(Activity activity) {}

    @Override
    public boolean hasStorePage() {
        return false;
    }

    @Override
    public float bannerScale() {
        return 1.0f;
    }

    @Override
    public boolean bannerAtTop() {
        return false;
    }
}
