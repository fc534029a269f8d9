// The runner's help. Its tables are README.md's and docs/contracts.md's, said
// for a terminal; the screens are read from the screen table, so a new
// activity shows up here without a word changed.
#include "desktop/Help.h"

#include "app/ScreenTable.h"
#include "desktop/Options.h"

#ifndef LUMORA_VERSION
#error "the build names the version (LUMORA_VERSION, from CMake's project version)"
#endif

namespace lumora::desktop {

namespace {

constexpr const char* kIntro =
    "Lumora: a learning game for young children about the basics of Islam.\n"
    "Without options it plays in a window; --headless plays a script for tests and tools.\n"
    "\n";

// One string made of adjacent literals, so each line needs its own "\n". Descriptions start after
// 25 characters; an option too long for that, such as "--banner none|top|bottom" with its indent
// of 2 (26 characters), puts its description on the next line. The leading "\n" sets the list
// apart from the usage text that helpText puts before it. The defaults are written out by hand
// here and must be changed along with the behaviour they describe.
constexpr const char* kOptions =
    "\n"
    "Options (each takes --name VALUE or --name=VALUE):\n"
    "  --headless             no window: a virtual clock of exactly 1/60 s a frame, as fast\n"
    "                         as the machine goes; the trace goes to standard output\n"
    "  --script FILE          play FILE, one command a line (wait, frames, tap, drag, key,\n"
    "                         setting, shot, dump: docs/contracts.md); the run ends with it\n"
    "  --trace FILE           write the event trace into FILE (default: standard output\n"
    "                         headless, none in a window)\n"
    "  --settings FILE        the game's settings file (default: a fresh temporary one\n"
    "                         headless, the user's settings.json in a window)\n"
    "  --assets DIR           the pictures, sounds, fonts and particle files (default: the\n"
    "                         assets/ folder of the build the binary belongs to)\n"
    "  --seed N               the seed of every random draw, so a scripted run repeats\n"
    "                         (default: 1 headless, the clock in a window)\n"
    "  --scene NAME           start on the screen NAME instead of the splash (below)\n"
    "  --banner none|top|bottom\n"
    "                         the platform stand-in asks for room for a banner there\n"
    "                         (default none); a window draws the banner strip\n"
    "  --banner-scale F       the share of the height the screens keep beside the banner\n"
    "                         (default 0.9)\n"
    "  --package PATH         what the platform stand-in writes as \"PackageNameKestrel\"\n"
    "                         (default org/lumora/app; '' writes nothing, so every\n"
    "                         platform call is missing)\n"
    "  --platform desktop|jni the platform side: the built-in stand-in (default), or the\n"
    "                         Java stand-in in a VM over the JNI bridge, as on a phone\n"
    "  --classpath DIR        where --platform jni finds its classes (default: the java/\n"
    "                         folder of the build)\n"
    "  --ad-cards             a window plays the ads as an ad network would: a 2 s card\n"
    "                         for each interstitial (the game in the background meanwhile)\n"
    "                         and a 3 s card before a rewarded video pays out. Without it\n"
    "                         the desktop is the phone without an ad network: no\n"
    "                         interstitials, and a reward paid as soon as it is asked for\n"
    "  --monkey N             headless: N random events across the whole app (with --seed),\n"
    "                         then one summary line; exit status 3 if a check failed\n"
    "  --verbose              a window run shows every log line on the terminal, not only\n"
    "                         the notices\n"
    "  --frame-counts         a window run says how many frames it showed and skipped, at\n"
    "                         the end and on SIGUSR1\n"
    "  --check-frames copy|age|keep\n"
    "                         headless: every frame drawn only where it changed, compared\n"
    "                         with the whole frame; one summary line at the end\n"
    "  --desktop-file FILE    the grown-ups' corner's choices (music, sound level) (default:\n"
    "                         desktop.json in the user's config folder in a window, none\n"
    "                         headless: kept in memory)\n"
    "  --audio-trace FILE     write what the sound device plays, with the gain each sound\n"
    "                         is heard at (after the corner's music choice)\n"
    "  --help, -h             this help\n"
    "  --version              the version, one line\n"
    "\n"
    "In a window:\n"
    "  mouse                  the first finger\n"
    "  Esc, Backspace         the device's back key (the title menu's closes the game)\n"
    "  M                      sound off / on\n"
    "  + / -                  louder / quieter (ten steps, the grown-ups' corner's sound\n"
    "                         level; kept for the next run)\n"
    "  F1                     every node's box (what a touch hits; hidden nodes in orange)\n"
    "  F2                     rebuild the current screen\n"
    "  F3                     statistics (frames a second, draw calls, frame time)\n"
    "  F4                     print the node dump of the current screen\n"
    "  F11, Alt+Enter         full screen / back to the window\n"
    "  F12                    a screenshot (the terminal says where)\n"
    "\n";

// Starts with an empty line because helpText ends the activity list with a single line break.
constexpr const char* kFiles =
    "\n"
    "Files of a window run (a headless run touches none of them):\n"
    "  the game's settings    $XDG_CONFIG_HOME/lumora/settings.json, else\n"
    "                         ~/.config/lumora/settings.json\n"
    "  the corner's choices   desktop.json beside it (music, volume, mute), with the\n"
    "                         window's size, place and full screen\n"
    "  the log                $XDG_STATE_HOME/lumora/lumora.log, else\n"
    "                         ~/.local/state/lumora/lumora.log (one older lumora.log.1)\n"
    "  screenshots            Lumora/ in the pictures folder (as xdg-user-dir PICTURES\n"
    "                         finds it), else ~/Pictures/Lumora/\n"
    "\n"
    "Exit status: 0 the run ended (the script's end, the game's end, the window closed,\n"
    "SIGINT, SIGTERM or SIGHUP), or --help or --version answered; 1 it could not start;\n"
    "2 a bad command line or script; 3 the monkey found a broken invariant.\n"
    "More in README.md and docs/contracts.md.\n";

// A template, so that it takes either screen table whatever its type: it needs only size(), an
// index and elements that a string can append. The separator goes before each name but the first,
// so three names get two separators and an empty table adds nothing.
template <typename Names>
void appendJoined(std::string& out, const Names& names, const char* separator)
{
    for (size_t i = 0; i < names.size(); ++i) {
        if (i) out += separator;
        out += names[i];
    }
}

}  // namespace

// Joins the two tables into one list without a line break at the end. The separator between them
// is added unconditionally, which counts on both tables holding at least one name.
std::string screenNames()
{
    std::string out;
    appendJoined(out, kMenuScreens, ", ");
    out += ", ";
    appendJoined(out, kActivities, ", ");
    return out;
}

// Puts the fixed texts and the screen lists together in reading order. Each part brings its own
// line breaks, so moving one also moves the empty lines around it.
std::string helpText()
{
    std::string out = kIntro;
    out += usageText();
    out += kOptions;
    out += "Screens (--scene NAME, the class names of the trace):\n";
    out += "  the menus, in the order the game shows them: ";
    // The menus go on one line however long it gets; only the activities below are wrapped.
    appendJoined(out, kMenuScreens, ", ");
    out += "\n  the activities, by their button on the selection screen:\n";
    // Three spaces here and the one that begins each item indent the activities by four.
    std::string line = "   ";
    // k is the button number, counted from 1, while the table is indexed from 0, hence k - 1.
    // kActivityCount must not exceed the length of kActivities.
    for (int k = 1; k <= kActivityCount; ++k) {
        std::string item(" ");
        // Button 1 with the name "Level1" gives " 1 Level1,", and the last item has no comma. The
        // comma belongs to the item, so it is counted in the width test and cannot slip past the
        // edge.
        item.append(std::to_string(k)).append(" ").append(kActivities[k - 1]).append(k < kActivityCount ? "," : "");
        // A line may be exactly 80 characters long: 70 plus an item of 10 still fits, while 71
        // plus 10 writes the line out and starts a new one with the item.
        if (line.size() + item.size() > 80) {
            out += line + "\n";
            line = "   ";
        }
        line += item;
    }
    // The loop writes a line only when the next item does not fit, so the last one is still
    // waiting here.
    out += line + "\n";
    out += kFiles;
    return out;
}

// Starting from a std::string makes each + join text. The line break is part of the result, as in
// helpText.
std::string versionText() { return std::string("lumora ") + LUMORA_VERSION + "\n"; }

}  // namespace lumora::desktop
