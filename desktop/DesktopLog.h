// Where a window run's platform log goes: every line into lumora.log in the
// user's state folder (with the time of day), and to the terminal only what a
// person needs to see, everything with --verbose. The game's own lines (its
// layout log, a line a second or so) stay off the terminal; the engine's
// notices (a missing asset, a settings file set aside, no sound device, a
// platform call that threw, a failed assert) and the runner's own lines are
// shown. The trace gets every line as before, wherever it goes.
//
// The file is kept short: past kLogFileLimit bytes it becomes lumora.log.1
// (one older file kept) and a new lumora.log starts.
#pragma once
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Backend.h"

namespace lumora::desktop {

inline constexpr long kLogFileLimit = 512 * 1024;

// Whether a platform log line belongs on the terminal by default.
bool isNotice(const char* tag, const char* text);

class DesktopLog final : public lum::LogSink {
public:
    // `path` "": no file (the terminal still gets the notices).
    DesktopLog(std::string path, bool verbose);
    ~DesktopLog() override;

    void write(const char* tag, const char* text) override;

    // A line of the runner's own ("lumora: TEXT"): on the terminal and in the file.
    void say(const std::string& text);

    const std::string& path() const { return path_; }

private:
    void toFile(const std::string& line);
    void open();

    std::string path_;
    bool verbose_;
    std::FILE* file_ = nullptr;
    long size_ = 0;
};

// The runner's own line: through the window run's log when there is one,
// else on standard error.
void say(const std::string& text);
void setSayingLog(DesktopLog* log);
// A line's text as the terminal and the log file get it: control bytes
// escaped as in the trace, so nothing a file or a value holds moves the
// cursor, recolours the terminal or forges a second line.
std::string printable(std::string_view text);

}  // namespace lumora::desktop
