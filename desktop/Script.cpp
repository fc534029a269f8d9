// The script parser. Numbers are whole tokens (strtod / strtoll must use all of
// it) and finite; a string setting takes the rest of the line as it is.
#include "desktop/Script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>

#include "engine/core/Trace.h"

namespace lumora::desktop {

namespace {

// One line split on blanks; `rest(i)` is the line from token i on.
struct Tokens {
    // A view, not a copy: the text given to split() must outlive this object. The words are copies
    // of their own.
    std::string_view line;
    std::vector<std::string> words;
    // Offset of words[i] in `line`. split() adds to both lists together, so one index serves for
    // both.
    std::vector<size_t> starts;
    // Blanks at the end are cut, those inside stay: for "setting k string a  b " rest(3) gives "a
    // b" with both blanks. Token i must exist; that also means the line holds a non-blank, so the
    // search for its end cannot fail.
    std::string rest(size_t i) const
    {
        size_t end = line.find_last_not_of(" \t\r");
        return std::string(line.substr(starts[i], end + 1 - starts[i]));
    }
};

Tokens split(std::string_view line)
{
    Tokens t;
    t.line = line;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        // Blanks at the end of the line bring the scan here with nothing left; without this stop
        // an empty word would be added.
        if (i >= line.size()) break;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        t.words.emplace_back(line.substr(start, i - start));
        t.starts.push_back(start);
    }
    return t;
}

// strtod stops at the first character it cannot use, so "1.5x" leaves `end` on the x and is
// refused. It also accepts "nan" and "inf", which is why the result must pass isfinite. errno is
// cleared first because a successful call leaves an old value in place.
bool toDouble(const std::string& s, double& out)
{
    errno = 0;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && *end == '\0' && errno != ERANGE && std::isfinite(out);
}

// Base 10 is fixed: "010" is ten, and "0x10" is refused because reading stops at the x. So is
// "2.5".
bool toInt(const std::string& s, long long& out)
{
    errno = 0;
    char* end = nullptr;
    out = std::strtoll(s.c_str(), &end, 10);
    return !s.empty() && *end == '\0' && errno != ERANGE;
}

// Checks one line and fills one Command. Each check returns true, or records the error and returns
// false, so checks chain with && and the first failure is the one reported. The tokens and the
// error are held by reference and must outlive the parser.
class LineParser {
public:
    LineParser(const Tokens& t, int line, ScriptError& e) : t_(t), line_(line), e_(e) {}

    bool fail(std::string message)
    {
        e_ = {line_, std::move(message)};
        return false;
    }
    // `n` leaves out the command word: "tap 10" has two words where arity(2) wants three, and
    // reports 1 argument. It must come before number() and integer(), which index the words
    // without a bounds check.
    bool arity(size_t n)
    {
        if (t_.words.size() == n + 1) return true;
        return fail(t_.words[0] + ": expected " + std::to_string(n) + (n == 1 ? " argument" : " arguments") + ", got " +
                    std::to_string(t_.words.size() - 1));
    }
    bool number(size_t i, float& out)
    {
        double d = 0;
        if (!toDouble(t_.words[i], d)) return fail(t_.words[0] + ": not a number: " + t_.words[i]);
        // Finite as a double is not enough: 1e64 would be an infinite float.
        if (std::fabs(d) > std::numeric_limits<float>::max())
            return fail(t_.words[0] + ": out of range: " + t_.words[i]);
        out = static_cast<float>(d);
        return true;
    }
    // `out` is already written when the minimum check fails, so its value counts only after a true
    // result.
    bool integer(size_t i, long long& out, long long min)
    {
        if (!toInt(t_.words[i], out)) return fail(t_.words[0] + ": not a whole number: " + t_.words[i]);
        if (out < min) return fail(t_.words[0] + ": must be at least " + std::to_string(min) + ": " + t_.words[i]);
        return true;
    }

    // `i` only picks the token quoted in the message; the value tested is `frames`.
    bool atMostAnHour(size_t i, long long frames)
    {
        if (frames <= kMaxFrames) return true;
        return fail(t_.words[0] + ": more than an hour of frames (" + std::to_string(kMaxFrames) + "): " + t_.words[i]);
    }

    // Needs at least one word. The kind is set before the arguments are checked, so after a false
    // result `c` may be half filled and must be dropped.
    bool parse(Command& c)
    {
        const std::string& w = t_.words[0];
        using K = Command::Kind;
        c.line = line_;
        if (w == "wait") {
            c.kind = K::Wait;
            double s = 0;
            if (!arity(1)) return false;
            if (!toDouble(t_.words[1], s)) return fail("wait: not a number: " + t_.words[1]);
            if (s < 0) return fail("wait: negative time: " + t_.words[1]);
            // Tested in seconds, before the conversion, so the cast to a whole number cannot
            // overflow. The longest wait, 3600 s, gives 216000 frames, exactly kMaxFrames, so no
            // frame check is needed here.
            if (s > kMaxWaitSeconds) return fail("wait: longer than an hour: " + t_.words[1]);
            c.frames = framesForSeconds(s);
            return true;
        }
        if (w == "frames") {
            c.kind = K::Frames;
            return arity(1) && integer(1, c.frames, 0) && atMostAnHour(1, c.frames);
        }
        // These commands share one syntax, a single point, and differ only in their kind.
        static const std::pair<const char*, K> kPoints[] = {
            {"down", K::Down}, {"move", K::Move}, {"up", K::Up}, {"cancel", K::Cancel}, {"tap", K::Tap}};
        for (auto [name, kind] : kPoints) {
            if (w != name) continue;
            c.kind = kind;
            return arity(2) && number(1, c.x1) && number(2, c.y1);
        }
        if (w == "drag") {
            c.kind = K::Drag;
            // At least one step, because the player divides by this count.
            return arity(5) && number(1, c.x1) && number(2, c.y1) && number(3, c.x2) && number(4, c.y2) &&
                   integer(5, c.frames, 1) && atMostAnHour(5, c.frames);
        }
        if (w == "key") {
            c.kind = K::Key;
            long long k = 0;
            if (!arity(1) || !integer(1, k, 0)) return false;
            // The shift binds tighter than the comparison, so the limit is 1073741824. It fits an
            // int, which keeps the cast below exact.
            if (k > 1 << 30) return fail("key: code out of range: " + t_.words[1]);
            c.key = static_cast<int>(k);
            return true;
        }
        if (w == "background" || w == "foreground" || w == "dump") {
            c.kind = w == "background" ? K::Background : w == "foreground" ? K::Foreground : K::Dump;
            return arity(0);
        }
        if (w == "setting") return parseSetting(c);
        if (w == "shot") {
            c.kind = K::Shot;
            if (!arity(1)) return false;
            c.name = t_.words[1];
            // The length test refuses a bare ".png" and also keeps size() - 4 from wrapping around
            // on shorter names.
            if (c.name.size() <= 4 || c.name.compare(c.name.size() - 4, 4, ".png") != 0)
                return fail("shot: the file name must end in .png: " + c.name);
            return true;
        }
        return fail("unknown command: " + w);
    }

private:
    bool parseSetting(Command& c)
    {
        c.kind = Command::Kind::Setting;
        // The command, the key, the type and at least one word of value. A string setting
        // therefore cannot be given an empty value.
        if (t_.words.size() < 4) return fail("setting: expected KEY bool|float|string VALUE");
        c.name = t_.words[1];
        const std::string& type = t_.words[2];
        if (type == "string") {
            c.type = Command::ValueType::String;
            // No arity check here, since the value may hold blanks. A '#' still ends it:
            // parseScript() cuts comments before the line is split.
            c.stringValue = t_.rest(3);
            return true;
        }
        if (!arity(3)) return false;
        const std::string& v = t_.words[3];
        if (type == "bool") {
            c.type = Command::ValueType::Bool;
            if (v != "true" && v != "false") return fail("setting: not a bool (true or false): " + v);
            c.boolValue = v == "true";
            return true;
        }
        if (type == "float") {
            c.type = Command::ValueType::Float;
            return number(3, c.floatValue);
        }
        return fail("setting: unknown type " + type + " (bool, float or string)");
    }

    const Tokens& t_;
    int line_;
    ScriptError& e_;
};

}  // namespace

std::string ScriptError::text() const
{
    std::string out = "script:" + std::to_string(line) + ": ";
    lum::appendEscaped(out, message);
    return out;
}

// 0.11 s is 6.6 frames and becomes 7. Zero seconds stays at 0 frames, as the tolerance only moves
// the value just below zero and ceil brings it back.
long long framesForSeconds(double seconds) { return static_cast<long long>(std::ceil(seconds * 60.0 - 1e-9)); }

// The result is read from `error` at the end, so the caller must pass it in empty. After a failure
// `out` may hold part of the file.
bool readScript(const std::string& path, std::string& out, std::string& error)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot read the script " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    // Opening a folder read-only succeeds, so it has to be caught here to get a clear message.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        error = "the script " + path + " is a folder";
        return false;
    }
    out.clear();
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        // A signal interrupted the read before any data came; try again rather than report an
        // error.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = "cannot read the script " + path + ": " + std::strerror(errno);
        if (n <= 0) break;
        out.append(buf, static_cast<size_t>(n));
        // Checked after each block, so `out` can pass the limit by at most one buffer before
        // reading stops.
        if (out.size() > kMaxScriptBytes) {
            error = "the script " + path + " is larger than " + std::to_string(kMaxScriptBytes >> 20) + " MiB";
            break;
        }
    }
    ::close(fd);
    return error.empty();
}

// Commands gather in a local list and move to `out` only when every line has passed; on failure
// `out` is untouched.
bool parseScript(const std::string& text, std::vector<Command>& out, ScriptError& error)
{
    std::vector<Command> commands;
    int line = 0;
    size_t pos = 0;
    // With <= the text after the last newline counts as a line, even when empty. For "a\nb" pos
    // goes 0, 2, 4 and the loop ends after two lines; an empty text is one blank line and gives no
    // commands.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string::npos) nl = text.size();
        std::string_view content = std::string_view(text).substr(pos, nl - pos);
        pos = nl + 1;
        ++line;
        // Measured before the comment is cut, so a long comment counts too.
        if (content.size() > kMaxLineBytes) {
            error = {line, "line longer than " + std::to_string(kMaxLineBytes) + " bytes"};
            return false;
        }
        // No script has one; a number read up to it would drop what follows.
        if (content.find('\0') != std::string_view::npos) {
            error = {line, "a NUL byte in the line"};
            return false;
        }
        if (auto hash = content.find('#'); hash != std::string::npos) content = content.substr(0, hash);
        Tokens t = split(content);
        // Blank and comment-only lines give no command but were already counted, so error messages
        // keep the file's numbering.
        if (t.words.empty()) continue;
        Command c;
        if (!LineParser(t, line, error).parse(c)) return false;
        commands.push_back(std::move(c));
    }
    out = std::move(commands);
    return true;
}

}  // namespace lumora::desktop
