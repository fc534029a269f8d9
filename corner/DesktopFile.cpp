/*
 * Keeps a few named choices in one lum::Settings store: the read methods check a stored value's
 * type and range before handing it out, and the set methods pass new values on to the store.
 */
#include "corner/DesktopFile.h"

#include <cmath>

namespace lumora::corner {

DesktopFile::DesktopFile(const std::string& path)
{
    // A path that cannot be the store (a folder, a loop of links) is said,
    // and the choices are kept in memory for this run.
    if (std::string error; !store_.open(path, &error)) lum::logPrint(lum::kGameLogTag, "%s", error.c_str());
}

bool DesktopFile::readBool(const char* key, bool fallback, const char* fallbackSaid) const
{
    const auto& values = store_.values();
    auto it = values.find(key);
    // A key that was never written is no error, so the fallback is used without a log line.
    if (it == values.end()) return fallback;
    if (const bool* v = std::get_if<bool>(&it->second)) return *v;
    lum::logPrint(lum::kGameLogTag, "settings: %s: %s is not true or false; %s", kName, key, fallbackSaid);
    return fallback;
}

double DesktopFile::readNumber(const char* key, double lo, double hi, double fallback, const char* fallbackSaid) const
{
    const auto& values = store_.values();
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    const double* v = std::get_if<double>(&it->second);
    // Both ends count: from 0 to 10, 10 passes and 10.5 gets the log line. A value of another type
    // leaves v null, so that test comes first.
    if (v && std::isfinite(*v) && *v >= lo && *v <= hi) return *v;
    lum::logPrint(lum::kGameLogTag, "settings: %s: %s is not a number from %g to %g; %s", kName, key, lo, hi,
                  fallbackSaid);
    return fallback;
}

void DesktopFile::setBool(const char* key, bool v) { store_.platformSetBool(key, v); }

// Narrowed to float, which keeps about seven digits, so compare a value read back with some
// tolerance.
void DesktopFile::setNumber(const char* key, double v) { store_.platformSetFloat(key, static_cast<float>(v)); }

}  // namespace lumora::corner
