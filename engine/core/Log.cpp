// The platform log: every line goes to the sink the director hands over and to
// the trace.
#include "engine/core/Log.h"

#include <cstdarg>
#include <set>
#include <utility>

#include "engine/Backend.h"
#include "engine/core/Trace.h"

namespace lum {

namespace {

// Formats printf-style text and passes it through writeLine, where logPrint and logOnce meet.
// logOnce first consults a process-wide set and drops repeats before building any text. The sink
// is borrowed, so it must outlive its use here or be replaced through setLogSink.
LogSink* g_sink = nullptr;

std::string vformat(const char* fmt, va_list args)
{
    char small[512];
    va_list copy;
    // The first pass uses up its argument list, so it runs on a copy and leaves args for the
    // second.
    va_copy(copy, args);
    int n = std::vsnprintf(small, sizeof small, fmt, copy);
    va_end(copy);
    if (n < 0) return {};
    // n leaves out the terminator: 511 characters fit the buffer, 512 take the second pass.
    if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
    std::string out(static_cast<size_t>(n), '\0');
    std::vsnprintf(out.data(), out.size() + 1, fmt, args);
    return out;
}

std::set<std::pair<std::string, std::string>>& saidOnce()
{
    static std::set<std::pair<std::string, std::string>> said;
    return said;
}

void writeLine(const char* tag, const std::string& text)
{
    if (g_sink) g_sink->write(tag, text.c_str());
    Trace& trace = Trace::get();
    if (trace.enabled()) trace.emit(TraceKind::Log, std::string(tag) + ": " + text);
}

}  // namespace

void setLogSink(LogSink* sink) { g_sink = sink; }

void logPrint(const char* tag, const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    std::string text = vformat(fmt, args);
    va_end(args);
    writeLine(tag, text);
}

void logOnce(std::string_view what, std::string_view reason, std::string_view name)
{
    // The reason is not part of the key, so the same what and name with a new reason stays silent.
    if (!saidOnce().emplace(std::string(what), std::string(name)).second) return;
    std::string text;
    text.reserve(what.size() + reason.size() + name.size() + 3);
    text.append(what).append(": ").append(reason).append(" ").append(name);
    writeLine(kGameLogTag, text);
}

void resetLogOnce() { saidOnce().clear(); }

std::string formatString(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    std::string out = vformat(fmt, args);
    va_end(args);
    return out;
}

}  // namespace lum
