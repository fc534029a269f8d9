// The command line of the `lumora` binary:
//
//   lumora [--headless] [--script FILE] [--trace FILE] [--settings FILE]
//          [--assets DIR] [--seed N] [--banner none|top|bottom]
//          [--banner-scale F] [--package PATH] [--scene NAME]
//          [--platform desktop|jni] [--classpath DIR] [--monkey N] [--verbose]
//          [--frame-counts] [--check-frames copy|age|keep] [--ad-cards]
//          [--desktop-file FILE] [--audio-trace FILE] [--help] [--version]
//
// What each means is desktop/Help.cpp's, printed by --help.
// Every option takes "--name VALUE" or "--name=VALUE". Anything unknown or
// malformed is an error (exit status 2) before anything runs.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumora::desktop {

enum class BannerPos { None, Top, Bottom };

struct Options {
    bool headless = false;
    std::string script;                   // "" = none
    std::optional<std::string> trace;     // nullopt: stdout headless, none in a window
    std::optional<std::string> settings;  // nullopt: a fresh temp file headless, the user's config in a window
    std::string assets;                   // "" = BUILD/assets beside the binary
    std::optional<uint64_t> seed;         // nullopt: 1 headless, the clock in a window
    BannerPos banner = BannerPos::None;
    float bannerScale = 0.9f;
    std::string package = "org/lumora/app";  // "" writes no "PackageNameKestrel"
    std::string scene;                       // "" = the normal launch (splash first)
    bool help = false;
    bool version = false;
    // A window's platform stand-in shows interstitials and rewarded videos as
    // cards, as an ad network would; without it none, and a reward at once.
    bool adCards = false;
    // The platform side: "desktop" (the built-in stand-in) or "jni" (a Java
    // class in a VM started by the runner, from `classpath`).
    std::string platform = "desktop";
    std::string classpath;  // "" = BUILD/java beside the binary
    // --monkey N: N random events instead of a script (headless); 0 = none.
    long long monkey = 0;
    // A window run shows every platform log line on the terminal, not only
    // the notices (the log file has them all either way).
    bool verbose = false;
    // Window: the frames shown and skipped, on standard error at the end and
    // whenever the process gets SIGUSR1 (benchmarks read them mid-run).
    bool frameCounts = false;
    // Headless: every frame drawn only where it changed, into a kept copy
    // ("copy"), into the back buffer as a platform with buffer age would
    // ("age") or as one showing boxes without a swap would ("keep"), and
    // compared with the whole frame; one summary line at the end.
    std::string checkFrames;  // "" = no check
    // The platform side's own file (the corner's choices, corner/DesktopFile.h).
    // nullopt: desktop.json in the user's config folder in a window, kept in
    // memory headless.
    std::optional<std::string> desktopFile;
    // What the sound device is asked to play, after the corner's choices (one
    // line a call, with the gain each sound is heard at); "" = not written.
    std::string audioTrace;
};

// False with a one-line message for a bad command line.
bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error);

const char* usageText();

}  // namespace lumora::desktop
