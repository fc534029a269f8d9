// The platform side's own small file, "desktop.json" (so named on the phone
// too, in the app's files folder): what the family chose in the corner, and
// what the desktop keeps of its window. Never the game's settings store.
// Every value is read here and checked: a value of the wrong type or out of
// its range is said in one line and the default is used; a damaged file is
// moved aside by the store (one line) and everything starts at its default.
// A write goes to the file at once.
#pragma once
#include <string>

#include "engine/Engine.h"

namespace lumora::corner {

class DesktopFile {
public:
    static constexpr const char* kName = "desktop.json";

    // "" keeps it in memory only.
    explicit DesktopFile(const std::string& path);

    // `fallbackSaid` ends the line that says why the fallback is used
    // ("music on").
    bool readBool(const char* key, bool fallback, const char* fallbackSaid) const;
    // A finite number in [lo, hi].
    double readNumber(const char* key, double lo, double hi, double fallback, const char* fallbackSaid) const;

    void setBool(const char* key, bool v);
    void setNumber(const char* key, double v);

private:
    lum::Settings store_;
};

}  // namespace lumora::corner
