// The settings store. The file is read through a SAX handler that keeps only
// the top-level scalars, so nested values cost nothing and no input (however
// deep or large) can throw out of the store. Writes go to a unique temporary
// file in the same folder, are fsynced, renamed over the old file and the
// folder is fsynced: a kill at any moment leaves the old or the new file.
#include "engine/settings/Settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace lum {

namespace {

using json = nlohmann::json;

constexpr size_t kMaxFileBytes = 1 << 20;

// Collects the scalars of a top-level object; anything deeper is skipped.
class FlatObjectReader : public nlohmann::json_sax<json> {
public:
    explicit FlatObjectReader(std::map<std::string, Settings::Value>& out) : out_(out) {}

    bool null() override { return scalar(); }
    bool boolean(bool v) override { return store(v); }
    bool number_integer(number_integer_t v) override { return store(static_cast<double>(v)); }
    bool number_unsigned(number_unsigned_t v) override { return store(static_cast<double>(v)); }
    bool number_float(number_float_t v, const string_t&) override { return store(static_cast<double>(v)); }
    bool string(string_t& v) override { return store(std::move(v)); }
    bool binary(binary_t&) override { return scalar(); }
    bool start_object(std::size_t) override
    {
        if (depth_ == 0 && sawRoot_) return false;
        sawRoot_ = true;
        ++depth_;
        return true;
    }
    bool key(string_t& k) override
    {
        if (depth_ == 1) key_ = std::move(k);
        return true;
    }
    bool end_object() override
    {
        --depth_;
        return true;
    }
    bool start_array(std::size_t) override
    {
        if (depth_ == 0) return false;  // the root must be an object
        ++depth_;
        return true;
    }
    bool end_array() override
    {
        --depth_;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override
    {
        return false;
    }

private:
    bool scalar() { return depth_ > 0; }  // a bare scalar is no object
    bool store(Settings::Value v)
    {
        if (depth_ == 0) return false;
        if (depth_ == 1) out_[key_] = std::move(v);
        return true;
    }

    std::map<std::string, Settings::Value>& out_;
    std::string key_;
    int depth_ = 0;
    bool sawRoot_ = false;
};

// The shortest decimal that reads back as the same float, so 0.85f is kept as
// 0.85 in the file rather than 0.8500000238418579.
double floatAsDecimal(float v)
{
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    if (ec != std::errc()) return v;
    double d = 0;
    std::from_chars(buf, end, d);
    return d;
}

std::string baseName(const std::string& path)
{
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string folderOf(const std::string& path)
{
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool writeAll(int fd, const std::string& data)
{
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Reads the whole file. Missing: true with `exists` false.
bool readFile(const std::string& path, std::string& out, bool& exists)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        exists = errno != ENOENT;
        return !exists;
    }
    exists = true;
    out.clear();
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

}  // namespace

Settings& Settings::get()
{
    static Settings settings;
    return settings;
}

bool Settings::parse(const std::string& text, std::map<std::string, Value>& out)
{
    // The JSON reader stops at a NUL as at the end of a C string; no valid
    // file holds one, so one anywhere (a zero-filled tail) means corrupt.
    if (text.find('\0') != std::string::npos) return false;
    std::map<std::string, Value> values;
    try {
        FlatObjectReader reader(values);
        if (!json::sax_parse(text, &reader)) return false;
    } catch (...) {  // allocation failure on a hostile file: treat it as corrupt
        return false;
    }
    out = std::move(values);
    return true;
}

std::string Settings::serialize(const std::map<std::string, Value>& values)
{
    json j = json::object();
    // Not a structured binding: clang 14 cannot capture one in a lambda.
    for (const auto& entry : values) {
        const std::string& key = entry.first;
        std::visit([&j, &key](const auto& v) { j[key] = v; }, entry.second);
    }
    // Invalid UTF-8 in a string is replaced rather than thrown.
    return j.dump(1, ' ', false, json::error_handler_t::replace) + "\n";
}

void Settings::open(const std::string& path)
{
    path_ = path;
    values_.clear();
    writeFailureLogged_ = false;
    wrongTypeLogged_ = false;
    if (path.empty()) return;

    std::string text;
    bool exists = false;
    bool read = readFile(path, text, exists);
    if (!exists) return;
    // The store holds a handful of keys: a file this large is damaged, and
    // rewriting it on every flush would stall the game.
    bool tooLarge = read && text.size() > kMaxFileBytes;
    if (read && !tooLarge && parse(text, values_)) return;

    values_.clear();
    const char* why = tooLarge ? "too large" : "corrupt";
    std::string aside = path + ".corrupt";
    if (std::rename(path.c_str(), aside.c_str()) == 0)
        logPrint(kGameLogTag, "settings: %s %s moved aside", why, baseName(path).c_str());
    else
        logPrint(kGameLogTag, "settings: %s %s not moved aside: %s", why, baseName(path).c_str(),
                 std::strerror(errno));
}

void Settings::logWrongType(const std::string& key, const char* type) const
{
    if (wrongTypeLogged_) return;
    wrongTypeLogged_ = true;
    logPrint(kGameLogTag, "settings: %s: %s is not %s", path_.empty() ? "the store" : baseName(path_).c_str(),
             key.c_str(), type);
}

bool Settings::getBool(const std::string& key) const
{
    auto it = values_.find(key);
    if (it == values_.end()) return false;
    const bool* v = std::get_if<bool>(&it->second);
    if (!v) logWrongType(key, "a bool");
    return v ? *v : false;
}

float Settings::getFloat(const std::string& key) const
{
    auto it = values_.find(key);
    if (it == values_.end()) return 0.0f;
    const double* v = std::get_if<double>(&it->second);
    if (!v) logWrongType(key, "a number");
    return v ? static_cast<float>(*v) : 0.0f;
}

std::string Settings::getString(const std::string& key) const
{
    auto it = values_.find(key);
    if (it == values_.end()) return {};
    const std::string* v = std::get_if<std::string>(&it->second);
    if (!v) logWrongType(key, "a string");
    return v ? *v : std::string();
}

void Settings::setBool(const std::string& key, bool v)
{
    values_[key] = v;
    Trace::get().emit("settings", "set " + key + (v ? " true" : " false"));
}

void Settings::setFloat(const std::string& key, float v)
{
    values_[key] = floatAsDecimal(v);
    Trace::get().emit("settings", "set " + key + " " + traceNumber(v));
}

void Settings::setString(const std::string& key, const std::string& v)
{
    values_[key] = v;
    Trace::get().emit("settings", "set " + key + " " + v);
}

bool Settings::flush()
{
    Trace::get().emit("settings", "flush");
    return writeFile();
}

void Settings::platformSetBool(const std::string& key, bool v)
{
    values_[key] = v;
    writeFile();
}

void Settings::platformSetFloat(const std::string& key, float v)
{
    values_[key] = floatAsDecimal(v);
    writeFile();
}

void Settings::platformSetString(const std::string& key, const std::string& v)
{
    values_[key] = v;
    writeFile();
}

bool Settings::writeFile()
{
    if (path_.empty()) return true;
    std::string tmp = path_ + ".tmp.XXXXXX";
    int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    auto fail = [&](const char* step) {
        int err = errno;
        if (fd >= 0) {
            ::close(fd);
            ::unlink(tmp.c_str());
        }
        if (!writeFailureLogged_) {
            writeFailureLogged_ = true;
            logPrint(kGameLogTag, "settings: cannot %s %s: %s", step, baseName(path_).c_str(),
                     std::strerror(err));
        }
        return false;
    };
    if (fd < 0) return fail("create");
    ::fchmod(fd, 0644);
    if (!writeAll(fd, serialize(values_))) return fail("write");
    if (::fsync(fd) != 0) return fail("sync");
    if (std::rename(tmp.c_str(), path_.c_str()) != 0) return fail("replace");
    ::close(fd);
    // The rename is durable only once the folder's entry is on disk.
    int dir = ::open(folderOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    writeFailureLogged_ = false;
    return true;
}

}  // namespace lum
