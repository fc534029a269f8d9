// The event trace writer. Lines are written whole with one fwrite so a crash
// never leaves half a line; the director's clock stamps them unless a test
// sets its own clock.
#include "engine/core/Trace.h"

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
    std::fwrite(line.data(), 1, line.size(), sink_);
}

void Trace::raw(std::string_view line)
{
    if (!sink_) return;
    std::string out(line);
    if (out.empty() || out.back() != '\n') out.push_back('\n');
    std::fwrite(out.data(), 1, out.size(), sink_);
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
