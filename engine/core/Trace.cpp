// The event trace writer. Lines are written whole with one fwrite so a crash
// never leaves half a line; the clock the director hands over stamps them
// (0 without one).
#include "engine/core/Trace.h"

#include <algorithm>
#include <cstdio>

namespace lum {

// Builds trace lines and sends them through out(), which writes to the file or, while a hold is
// open, appends to one shared buffer. emit() stamps and escapes its payload, while raw() only
// makes sure of a closing newline. Holds nest: each endHold takes the mark its beginHold returned,
// innermost first, and write() can send the returned lines on later.
Trace& Trace::get()
{
    static Trace trace;
    return trace;
}

void Trace::emit(TraceKind k, std::string_view payload)
{
    if (!sink_) return;
    std::string_view kind = traceKindName(k);
    char stamp[48];
    int n = std::snprintf(stamp, sizeof stamp, "[%.3f] ", now_ ? now_() : 0.0);
    std::string line;
    line.reserve(static_cast<size_t>(n) + kind.size() + payload.size() + 2);
    line.append(stamp, static_cast<size_t>(n)).append(kind);
    if (!payload.empty()) {
        line.push_back(' ');
        // A newline inside the payload becomes \n here, so one event stays one line.
        appendEscaped(line, payload);
    }
    line.push_back('\n');
    out(line);
}

void Trace::out(const std::string& text)
{
    if (holdDepth_ > 0) held_ += text;
    else if (sink_) std::fwrite(text.data(), 1, text.size(), sink_);
}

size_t Trace::beginHold()
{
    ++holdDepth_;
    return held_.size();
}

std::string Trace::endHold(size_t mark)
{
    // With 10 bytes held by an outer hold, an inner one gets mark 10, and its end returns only
    // what came after, leaving those 10.
    std::string lines = mark < held_.size() ? held_.substr(mark) : std::string();
    held_.resize(std::min(mark, held_.size()));
    if (holdDepth_ > 0) --holdDepth_;
    return lines;
}

void Trace::write(const std::string& lines)
{
    if (!lines.empty()) out(lines);
}

void Trace::raw(std::string_view line)
{
    if (!sink_) return;
    std::string text(line);
    if (text.empty() || text.back() != '\n') text.push_back('\n');
    out(text);
}

void Trace::flush()
{
    if (sink_) std::fflush(sink_);
}

void appendEscaped(std::string& out, std::string_view s, bool quote)
{
    for (char c : s) {
        auto u = static_cast<unsigned char>(c);
        // The test needs the unsigned value: bytes from 0x80 up, as in UTF-8 text, would be
        // negative in a signed char and get escaped.
        if (u >= 0x20 && u != 0x7f && c != '\\' && !(quote && c == '"')) {
            out.push_back(c);
            continue;
        }
        out.push_back('\\');
        switch (c) {
        case '\n':
            out.push_back('n');
            break;
        case '\r':
            out.push_back('r');
            break;
        case '\t':
            out.push_back('t');
            break;
        case '\\':
        case '"':
            out.push_back(c);
            break;
        // Other control bytes become two hex digits: 0x1b gives \x1b.
        default: {
            static const char kHex[] = "0123456789abcdef";
            out.push_back('x');
            out.push_back(kHex[u >> 4]);
            out.push_back(kHex[u & 15]);
        }
        }
    }
}

std::string traceNumber(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

}  // namespace lum
