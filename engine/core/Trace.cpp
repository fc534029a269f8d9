// The event trace writer. Lines are written whole with one fwrite so a crash
// never leaves half a line; the director's clock stamps them unless a test
// sets its own clock.
#include "engine/core/Trace.h"

#include <algorithm>
#include <cstdio>

#include "engine/Director.h"

namespace lum {

namespace {
double directorTime() { return Director::get().time(); }
}  // namespace

Trace& Trace::get()
{
    static Trace trace = [] {
        Trace t;
        t.setClock(&directorTime);
        return t;
    }();
    return trace;
}

void Trace::emit(std::string_view kind, std::string_view payload)
{
    if (!sink_) return;
    char stamp[48];
    int n = std::snprintf(stamp, sizeof stamp, "[%.3f] ", now_ ? now_() : 0.0);
    std::string line;
    line.reserve(static_cast<size_t>(n) + kind.size() + payload.size() + 2);
    line.append(stamp, static_cast<size_t>(n)).append(kind);
    if (!payload.empty()) line.append(" ").append(payload);
    line.push_back('\n');
    out(line);
}

void Trace::out(const std::string& text)
{
    if (holdDepth_ > 0)
        held_ += text;
    else if (sink_)
        std::fwrite(text.data(), 1, text.size(), sink_);
}

size_t Trace::beginHold()
{
    ++holdDepth_;
    return held_.size();
}

std::string Trace::endHold(size_t mark)
{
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

std::string traceNumber(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

}  // namespace lum
