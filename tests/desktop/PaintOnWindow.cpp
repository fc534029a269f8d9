// Xlib alone in its own file: its macros (None, Bool, Status) clash with the
// test framework's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>

#include "desktop/WindowKit.h"

namespace windowkit {

bool paintOnWindow(const std::string& display, const std::string& window, const std::vector<std::array<int, 4>>& boxes,
                   std::array<uint8_t, 3> rgb)
{
    Display* x = XOpenDisplay(display.c_str());
    if (!x) return false;
    // An error (a window gone) is a false return, not the end of the test program.
    static bool failed = false;
    failed = false;
    XErrorHandler before = XSetErrorHandler([](Display*, XErrorEvent*) {
        failed = true;
        return 0;
    });
    const ::Window w = std::stoul(window);
    XWindowAttributes a;
    bool ok = XGetWindowAttributes(x, w, &a) != 0 && a.visual &&
              (a.visual->c_class == TrueColor || a.visual->c_class == DirectColor);
    if (ok) {
        // The pixel value in the window's own visual, whatever its depth (a
        // window dump holds pixel values).
        auto channel = [](unsigned long mask, uint8_t v) {
            if (!mask) return 0UL;
            int shift = 0, bits = 0;
            while (!((mask >> shift) & 1)) ++shift;
            while ((mask >> (shift + bits)) & 1) ++bits;
            return (static_cast<unsigned long>(v) >> (8 - std::min(bits, 8))) << shift;
        };
        GC gc = XCreateGC(x, w, 0, nullptr);
        XSetForeground(x, gc,
                       channel(a.visual->red_mask, rgb[0]) | channel(a.visual->green_mask, rgb[1]) |
                           channel(a.visual->blue_mask, rgb[2]));
        for (const std::array<int, 4>& b : boxes)
            XFillRectangle(x, w, gc, b[0], b[1], static_cast<unsigned>(b[2]), static_cast<unsigned>(b[3]));
        XFreeGC(x, gc);
    }
    XSync(x, False);
    XSetErrorHandler(before);
    XCloseDisplay(x);
    return ok && !failed;
}

}  // namespace windowkit
