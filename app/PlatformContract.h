// What the game and the app's platform side (the phone's activity, or the
// desktop's stand-ins) agree on: the settings keys each side writes, the
// activity's static "()V" methods and the banner rule. Spelled here once; the
// Java stand-in (desktop/java) spells them again; the JNI tests check it has
// every call.
#pragma once
#include <string>
#include <string_view>

namespace lumora::platform {

// --- settings keys -------------------------------------------------------------

// Written by the platform side before the app starts.
inline constexpr const char* kPackageKey = "PackageNameKestrel";  // slash-separated package path
inline constexpr const char* kBannerScaleKey = "scaleRate";       // share of the height the banner leaves
inline constexpr const char* kBannerTopKey = "banner_pos_top";    // the banner sits at the top edge
// Set true by the platform side when a rewarded video pays out; the game reads
// it each frame while it waits and puts it back to false.
inline constexpr const char* kRewardKey = "AllowApplovin";
// Written by the game: true while its exit popup shows, so no ad covers it.
inline constexpr const char* kExitShownKey = "rectads";

// --- calls ---------------------------------------------------------------------

// The activity class inside the package.
inline std::string activityClass(const std::string& package) { return package + "/AppActivity"; }

inline constexpr const char* kCacheInterstitial = "cacheInterstitial";
inline constexpr const char* kShowInterstitial = "showInterstitial";
inline constexpr const char* kShowRewardedVideo = "ShowRewardedVideo";
inline constexpr const char* kShowMore = "showMore";
inline constexpr const char* kCalls[] = {kCacheInterstitial, kShowInterstitial, kShowRewardedVideo, kShowMore};
// Not the game's: the platform layer asks the activity's static "()Z" method
// whether there is a store page for the grown-ups' corner to open.
inline constexpr const char* kHasStorePage = "hasStorePage";

// --- the music ---------------------------------------------------------------

// The files the family can switch off in the grown-ups' corner: the title
// music (an effect) and the spelling board's music. The platform side plays
// them silent then, and nothing else.
inline constexpr std::string_view kMusicFiles[] = {"Brindlewick.mp3", "bg_music_crossword.mp3"};

// --- the banner ------------------------------------------------------------------

// The vertical squeeze that leaves room for the banner: the stored share of the
// height, or 1 (no room) outside (0.7, 1.0]. Compared as doubles: a stored
// 0.7f (0.69999998) still counts as no room.
inline float bannerScale(float stored)
{
    double s = stored;
    return s > 1.0 || s <= 0.7 ? 1.0f : stored;
}

}  // namespace lumora::platform
