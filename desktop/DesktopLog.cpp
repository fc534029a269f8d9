/*
 * Writes log lines to a file and, for some of them, to the terminal. write() takes tagged lines
 * and shows them on stderr only when verbose or when isNotice() picks them; say() shows its text
 * every time. Both pass the text through printable() and then toFile(), which stamps it and starts
 * a new file once the old one is too large. A log that cannot be opened costs one message, after
 * which only the terminal output remains.
 */
#include "desktop/DesktopLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <string_view>

#include "engine/core/Trace.h"

namespace lumora::desktop {

namespace {

// The log the free say() goes through; borrowed, not owned, and null when there is none.
DesktopLog* sayingLog = nullptr;

std::string timeOfDay()
{
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
    return buf;
}

}  // namespace

bool isNotice(const char* tag, const char* text)
{
    if (std::string_view(tag) == "assert") return true;
    static constexpr std::array<std::string_view, 4> kEngineNotices{"asset: ", "settings: ", "audio: ", "call: "};
    std::string_view t(text);
    // The prefix must stand at the very start: "settings: x" is a notice, "the settings: x" is
    // not.
    for (std::string_view prefix : kEngineNotices)
        if (t.rfind(prefix, 0) == 0) return true;
    return false;
}

DesktopLog::DesktopLog(std::string path, bool verbose) : path_(std::move(path)), verbose_(verbose)
{
    if (path_.empty()) return;
    // An oversized log from earlier runs is moved to ".1" before opening, replacing the previous
    // ".1", so one older file is kept.
    struct stat st {};
    if (::stat(path_.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > kLogFileLimit)
        std::rename(path_.c_str(), (path_ + ".1").c_str());
    open();
}

DesktopLog::~DesktopLog()
{
    // Without this a later say() would reach a destroyed log. Another log set in the meantime is
    // left alone.
    if (sayingLog == this) sayingLog = nullptr;
    if (file_) std::fclose(file_);
}

void DesktopLog::open()
{
    // Not blocking: a FIFO in the log's place would hold the start until
    // someone read it. Only a regular file is a log.
    int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    struct stat st {};
    // Stays null as long as the file is usable; otherwise it holds the reason for the message
    // below.
    const char* why = nullptr;
    if (fd < 0) why = std::strerror(errno);
    else if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) why = "not a regular file";
    if (!why) {
        ::fcntl(fd, F_SETFL, O_WRONLY | O_APPEND);
        // From here the stream owns the descriptor, and fclose() closes both.
        file_ = ::fdopen(fd, "a");
        if (!file_) why = std::strerror(errno);
    }
    if (!file_) {
        // Reached with an open descriptor when it is no regular file or fdopen() failed; no stream
        // owns it then, so it is closed here.
        if (fd >= 0) ::close(fd);
        std::fprintf(stderr, "lumora: cannot write the log %s: %s\n", printable(path_).c_str(), why);
        path_.clear();
        return;
    }
    // The file is appended to, so counting starts from what it already holds.
    size_ = st.st_size;
}

void DesktopLog::toFile(const std::string& line)
{
    if (!file_) return;
    // Tested before writing, so a file may pass the limit by its last line but a line is never
    // split between two files.
    if (size_ > kLogFileLimit) {
        std::fclose(file_);
        file_ = nullptr;
        std::rename(path_.c_str(), (path_ + ".1").c_str());
        open();
        // The reopening can fail; the line is then dropped from the file, while the callers still
        // handle the terminal.
        if (!file_) return;
    }
    std::string stamped = timeOfDay() + " " + line + "\n";
    std::fwrite(stamped.data(), 1, stamped.size(), file_);
    std::fflush(file_);  // a crash keeps every line before it
    // Counted by hand, which saves asking the system for the size at each line.
    size_ += static_cast<long>(stamped.size());
}

void DesktopLog::write(const char* tag, const char* text)
{
    std::string line = printable(std::string(tag) + ": " + text);
    toFile(line);
    if (verbose_ || isNotice(tag, text)) std::fprintf(stderr, "%s\n", line.c_str());
}

void DesktopLog::say(const std::string& text)
{
    std::string line = "lumora: " + printable(text);
    toFile(line);
    std::fprintf(stderr, "%s\n", line.c_str());
}

// Works before a log is set and after it is gone: the text then goes to stderr alone, escaped in
// the same way.
void say(const std::string& text)
{
    if (sayingLog) sayingLog->say(text);
    else std::fprintf(stderr, "lumora: %s\n", printable(text).c_str());
}

std::string printable(std::string_view text)
{
    std::string out;
    lum::appendEscaped(out, text);
    return out;
}

// The caller keeps ownership; null turns the file part off again.
void setSayingLog(DesktopLog* log) { sayingLog = log; }

}  // namespace lumora::desktop
