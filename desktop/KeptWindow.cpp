/*
 * Carries the window's place between five keys of the desktop file and a WindowPlace.
 * readKeptWindow builds the place a run starts from, and keepWindow later compares the final place
 * with it and writes only the groups that changed. Size and corner each travel as a pair, so half
 * a pair is neither used nor written.
 */
#include "desktop/KeptWindow.h"

#include <cmath>
#include <limits>

namespace lumora::desktop {

namespace {

constexpr const char* kWidthKey = "window_width";
constexpr const char* kHeightKey = "window_height";
constexpr const char* kXKey = "window_x";
constexpr const char* kYKey = "window_y";
constexpr const char* kFullscreenKey = "fullscreen";

// A window smaller than this is no window to play in; X's coordinates are 16 bits.
constexpr double kSmallestSide = 48, kLargestSide = 16384, kFarthestCorner = 32767;
// Marks a value that is missing or refused. A number such as 0 would not do, as it is a valid
// coordinate; NaN equals nothing, itself included, so it is tested with isnan.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

}  // namespace

lum::sdl::WindowPlace readKeptWindow(const corner::DesktopFile& file)
{
    const char* usualSize = "the window opens at its usual size";
    const char* centred = "the window opens centred";
    const double w = file.readNumber(kWidthKey, kSmallestSide, kLargestSide, kNone, usualSize);
    const double h = file.readNumber(kHeightKey, kSmallestSide, kLargestSide, kNone, usualSize);
    const double x = file.readNumber(kXKey, -kFarthestCorner, kFarthestCorner, kNone, centred);
    const double y = file.readNumber(kYKey, -kFarthestCorner, kFarthestCorner, kNone, centred);
    lum::sdl::WindowPlace p;
    // A good width with a damaged height is dropped too, leaving the size that WindowPlace starts
    // with.
    if (!std::isnan(w) && !std::isnan(h)) {
        p.width = static_cast<int>(std::lround(w));
        p.height = static_cast<int>(std::lround(h));
    }
    if (!std::isnan(x) && !std::isnan(y)) {
        p.positioned = true;
        p.x = static_cast<int>(std::lround(x));
        p.y = static_cast<int>(std::lround(y));
    }
    p.fullscreen = file.readBool(kFullscreenKey, false, "the window opens as a window");
    return p;
}

void keepWindow(corner::DesktopFile& file, const lum::sdl::WindowPlace& was, const lum::sdl::WindowPlace& now)
{
    // A width of 0 or less is not written. If only the height changed, both are still written.
    if (now.width > 0 && (now.width != was.width || now.height != was.height)) {
        file.setNumber(kWidthKey, now.width);
        file.setNumber(kHeightKey, now.height);
    }
    // Without an earlier position was.x and was.y say nothing, so the new corner is written even
    // if it happens to equal them.
    if (now.positioned && (!was.positioned || now.x != was.x || now.y != was.y)) {
        file.setNumber(kXKey, now.x);
        file.setNumber(kYKey, now.y);
    }
    if (now.fullscreen != was.fullscreen) file.setBool(kFullscreenKey, now.fullscreen);
}

}  // namespace lumora::desktop
