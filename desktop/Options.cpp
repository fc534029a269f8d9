// Command-line parsing of the runner; numbers must be whole tokens.
#include "desktop/Options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

namespace lumora::desktop {

namespace {

// Writes `out` only on success. strtod also reads "nan" and "inf", which the finite check turns
// down, and it stops at the first character it can't use, so "1.5x" leaves `end` on the x and is
// refused.
bool toFloat(const std::string& s, float& out)
{
    if (s.empty()) return false;
    // strtod sets errno on a range error but never clears it, so an old ERANGE would make a good
    // number fail.
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // Finite as a float, not only as a double: 1e39 would be stored as null.
    if (*end != '\0' || errno == ERANGE || !std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
        return false;
    out = static_cast<float>(v);
    return true;
}

bool toSeed(const std::string& s, uint64_t& out)
{
    // strtoull takes a minus sign and wraps around: "-1" would come out as 2^64 - 1.
    if (s.empty() || s[0] == '-' || s[0] == '+') return false;
    errno = 0;
    char* end = nullptr;
    // Base 10 is fixed, so "010" is ten and "0x10" stops at the x and is refused.
    unsigned long long v = std::strtoull(s.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE) return false;
    out = v;
    return true;
}

// Always returns false, so a caller can set the message and leave in one statement.
bool fail(std::string& error, std::string message)
{
    error = std::move(message);
    return false;
}

}  // namespace

const char* usageText()
{
    return "usage: lumora [--headless] [--script FILE] [--trace FILE] [--settings FILE]\n"
           "              [--assets DIR] [--seed N] [--banner none|top|bottom]\n"
           "              [--banner-scale F] [--package PATH] [--scene NAME]\n"
           "              [--platform desktop|jni] [--classpath DIR] [--monkey N] [--verbose]\n"
           "              [--frame-counts] [--check-frames copy|age|keep] [--ad-cards]\n"
           "              [--desktop-file FILE] [--audio-trace FILE] [--help] [--version]\n";
}

// Reads the tokens left to right; a repeated option overwrites the earlier one. It stops at the
// first bad token, and `out` then keeps what was set before it. With no arguments it succeeds and
// leaves `out` as it came.
bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error)
{
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i], value;
        bool inlineValue = false;
        // Splits at the first '=', so "--trace=a=b" gives the value "a=b". Only names starting
        // with "--" are split; "-h=1" stays whole and ends as an unknown option.
        if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            inlineValue = true;
        }
        if (name == "--headless" || name == "--help" || name == "-h" || name == "--verbose" ||
            name == "--frame-counts" || name == "--ad-cards" || name == "--version") {
            if (inlineValue) return fail(error, name + " takes no value");
            // The last branch catches --help and -h. A new flag has to be added both to the
            // condition above and to this chain, or it would switch on help.
            bool& flag = name == "--headless"       ? out.headless
                         : name == "--verbose"      ? out.verbose
                         : name == "--frame-counts" ? out.frameCounts
                         : name == "--ad-cards"     ? out.adCards
                         : name == "--version"      ? out.version
                                                    : out.help;
            flag = true;
            continue;
        }
        // Has to match the chain of names below: a name found only here would have its value
        // silently dropped, and one found only there would be refused as unknown.
        static const char* const kWithValue[] = {"--script",       "--trace",        "--settings",     "--assets",
                                                 "--seed",         "--banner",       "--banner-scale", "--package",
                                                 "--scene",        "--platform",     "--classpath",    "--monkey",
                                                 "--check-frames", "--desktop-file", "--audio-trace"};
        bool known = false;
        for (const char* k : kWithValue) known = known || name == k;
        if (!known) return fail(error, "unknown option " + args[i]);
        if (!inlineValue) {
            if (i + 1 >= args.size()) return fail(error, name + " needs a value");
            // Moving `i` on keeps the loop from reading the value as an option. The token is taken
            // as it is, even when it starts with "--".
            value = args[++i];
        }

        if (name == "--script") out.script = value;
        else if (name == "--trace") out.trace = value;
        else if (name == "--settings") out.settings = value;
        else if (name == "--assets") out.assets = value;
        else if (name == "--package") out.package = value;
        else if (name == "--scene") out.scene = value;
        else if (name == "--classpath") out.classpath = value;
        else if (name == "--desktop-file") out.desktopFile = value;
        else if (name == "--audio-trace") out.audioTrace = value;
        else if (name == "--check-frames") {
            if (value != "copy" && value != "age" && value != "keep")
                return fail(error, "--check-frames: copy, age or keep, not " + value);
            out.checkFrames = value;
        } else if (name == "--platform") {
            if (value != "desktop" && value != "jni") return fail(error, "--platform: desktop or jni, not " + value);
            out.platform = value;
        } else if (name == "--monkey") {
            uint64_t n = 0;
            // Accepts 1 to 2^40, which keeps the cast to long long below in range.
            if (!toSeed(value, n) || n == 0 || n > (1ull << 40))
                return fail(error, "--monkey: not a count of events: " + value);
            out.monkey = static_cast<long long>(n);
        } else if (name == "--seed") {
            uint64_t s = 0;
            // Here 0 is fine, and so is anything up to 2^64 - 1.
            if (!toSeed(value, s)) return fail(error, "--seed: not a whole number: " + value);
            out.seed = s;
        } else if (name == "--banner") {
            if (value == "none") out.banner = BannerPos::None;
            else if (value == "top") out.banner = BannerPos::Top;
            else if (value == "bottom") out.banner = BannerPos::Bottom;
            else return fail(error, "--banner: none, top or bottom, not " + value);
        } else if (name == "--banner-scale") {
            // On failure bannerScale keeps its earlier value, as toFloat writes only a number it
            // accepts.
            if (!toFloat(value, out.bannerScale))
                return fail(error, "--banner-scale: not a number a float can hold: " + value);
        }
    }
    return true;
}

}  // namespace lumora::desktop
