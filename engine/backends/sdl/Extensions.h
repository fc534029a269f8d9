// Extension lists as GL, EGL and GLX give them (private to the SDL backend).
#pragma once
#include <sstream>
#include <string>

namespace lum::sdl {

// Whether `name` is one of the space-separated names of `list` (none when null).
inline bool extensionListed(const char* list, const char* name)
{
    std::istringstream names(list ? list : "");
    std::string n;
    while (names >> n)
        if (n == name) return true;
    return false;
}

}  // namespace lum::sdl
