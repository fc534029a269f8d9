#include "desktop/DesktopLog.h"

#include <sys/stat.h>

#include <array>
#include <cstring>
#include <ctime>
#include <string_view>

namespace lumora::desktop {

namespace {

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
    for (std::string_view prefix : kEngineNotices)
        if (t.rfind(prefix, 0) == 0) return true;
    return false;
}

DesktopLog::DesktopLog(std::string path, bool verbose) : path_(std::move(path)), verbose_(verbose)
{
    if (path_.empty()) return;
    struct stat st {};
    if (::stat(path_.c_str(), &st) == 0 && st.st_size > kLogFileLimit)
        std::rename(path_.c_str(), (path_ + ".1").c_str());
    open();
}

DesktopLog::~DesktopLog()
{
    if (sayingLog == this) sayingLog = nullptr;
    if (file_) std::fclose(file_);
}

void DesktopLog::open()
{
    file_ = std::fopen(path_.c_str(), "a");
    if (!file_) {
        std::fprintf(stderr, "lumora: cannot write the log %s: %s\n", path_.c_str(), std::strerror(errno));
        path_.clear();
        return;
    }
    size_ = std::ftell(file_);
}

void DesktopLog::toFile(const std::string& line)
{
    if (!file_) return;
    if (size_ > kLogFileLimit) {
        std::fclose(file_);
        file_ = nullptr;
        std::rename(path_.c_str(), (path_ + ".1").c_str());
        open();
        if (!file_) return;
    }
    std::string stamped = timeOfDay() + " " + line + "\n";
    std::fwrite(stamped.data(), 1, stamped.size(), file_);
    std::fflush(file_);  // a crash keeps every line before it
    size_ += static_cast<long>(stamped.size());
}

void DesktopLog::write(const char* tag, const char* text)
{
    std::string line = std::string(tag) + ": " + text;
    toFile(line);
    if (verbose_ || isNotice(tag, text)) std::fprintf(stderr, "%s\n", line.c_str());
}

void DesktopLog::say(const std::string& text)
{
    std::string line = "lumora: " + text;
    toFile(line);
    std::fprintf(stderr, "%s\n", line.c_str());
}

void say(const std::string& text)
{
    if (sayingLog) sayingLog->say(text);
    else std::fprintf(stderr, "lumora: %s\n", text.c_str());
}

void setSayingLog(DesktopLog* log) { sayingLog = log; }

}  // namespace lumora::desktop
