// The platform log. Every line goes to the backend's sink (logcat on a phone,
// standard error on the desktop) and to the trace as "log TAG: TEXT".
#pragma once
#include <string>
#include <string_view>

namespace lum {

class LogSink;

// Where lines go besides the trace: the director hands over its backend's sink
// (not owned; null: nowhere).
void setLogSink(LogSink* sink);

// printf-style; the text is exactly what the format gives (no added prefix).
void logPrint(const char* tag, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// The game's own lines carry this tag; the start hook uses "main".
inline constexpr const char* kGameLogTag = "lumora";

// Logs "WHAT: REASON NAME" once per (what, name) for the life of the process, e.g.
// logOnce("asset", "missing", "Setting_5.png") -> "asset: missing Setting_5.png".
void logOnce(std::string_view what, std::string_view reason, std::string_view name);

// Forgets what logOnce has said (tests).
void resetLogOnce();

// printf into a std::string.
std::string formatString(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace lum
