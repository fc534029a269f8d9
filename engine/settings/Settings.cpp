// The settings store. The file is read through a SAX handler that keeps only
// the top-level scalars, so nested values cost nothing and no input (however
// deep or large) can throw out of the store. Writes replace the file atomically
// through the engine's file system: a kill at any moment leaves the old or the
// new file.
#include "engine/settings/Settings.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace lum {

namespace {

using json = nlohmann::json;

constexpr size_t kMaxFileBytes = 1 << 20;
constexpr int kKeptCorrupt = 5;  // NAME.corrupt and NAME.corrupt.1 .. .4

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
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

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

// NAME.corrupt is the newest; the older ones shift up one number and the
// oldest beyond the kept few goes.
bool moveAside(FileSystem& files, const std::string& file, FileError& error)
{
    auto slot = [&file](int i) {
        std::string name = file + ".corrupt";
        if (i > 0) name += '.' + std::to_string(i);
        return name;
    };
    for (int i = kKeptCorrupt - 2; i >= 0; --i) {
        FileError missing;  // most slots are empty
        files.rename(slot(i), slot(i + 1), missing);
    }
    return files.rename(file, slot(0), error);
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

bool Settings::open(const std::string& path, std::string* error)
{
    path_.clear();
    file_.clear();
    values_.clear();
    changed_.clear();
    writeFailureLogged_ = false;
    wrongTypeLogged_ = false;
    if (path.empty()) return true;

    auto refuse = [&](const char* why) {
        if (error) *error = "settings: " + path + ": " + why;
        return false;
    };
    FileSystem& files = Director::get().files();
    // Replacing anything but a regular file would move a folder or a device
    // aside; a symlink is followed so that its target is what gets replaced.
    std::string file = files.resolve(path);
    if (file.empty()) return refuse("a symlink to nothing");
    FileInfo info = files.info(file);
    if (info.folder) return refuse("a folder, not a file");
    if (info.exists && !info.regular) return refuse("not a regular file");
    std::string text;
    // The store holds a handful of keys: a file this large is damaged, and
    // rewriting it on every flush would stall the game.
    ReadResult read = info.exists ? files.read(file, text, kMaxFileBytes) : ReadResult::Missing;
    if (read == ReadResult::Failed) return refuse("cannot be read");
    path_ = path;
    file_ = file;
    {
        // Under the writers' lock a temporary file left beside the store has
        // no live writer: one that is still being written is never removed.
        auto held = files.lockWriters(file_);
        if (held) files.removeLeftovers(file_);
    }
    if (read == ReadResult::Missing) return true;
    bool parsed = read == ReadResult::Ok && parse(text, values_);
    // One size rule for reading and writing: what is kept must fit as the
    // store lays it out, or its first write would make a file the next open
    // sets aside.
    if (parsed && fits(values_)) return true;

    values_.clear();
    const char* why = read == ReadResult::TooLarge || parsed ? "too large" : "corrupt";
    FileError failed;
    if (moveAside(files, file_, failed))
        logPrint(kGameLogTag, "settings: %s %s moved aside", why, baseName(path_).c_str());
    else
        logPrint(kGameLogTag, "settings: %s %s not moved aside: %s", why, baseName(path_).c_str(),
                 failed.reason.c_str());
    return true;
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

bool Settings::fits(const std::map<std::string, Value>& values) { return serialize(values).size() <= kMaxFileBytes; }

// Stores the value unless the file would pass what open() reads back.
bool Settings::put(const std::string& key, Value v)
{
    // JSON has no infinity or NaN: it would be written as null and read back as absent.
    if (const double* d = std::get_if<double>(&v); d && !std::isfinite(*d)) {
        logPrint(kGameLogTag, "settings: %s not stored: not a finite number", key.c_str());
        return false;
    }
    auto it = values_.find(key);
    std::optional<Value> old;
    if (it != values_.end()) old = std::move(it->second);
    values_[key] = std::move(v);
    if (fits(values_)) {
        changed_.insert(key);
        return true;
    }
    if (old) values_[key] = std::move(*old);
    else values_.erase(key);
    logPrint(kGameLogTag, "settings: %s not stored: the store would pass 1 MiB", key.c_str());
    return false;
}

void Settings::setBool(const std::string& key, bool v)
{
    Trace::get().emit(TraceKind::Settings, "set " + key + (v ? " true" : " false"));
    put(key, v);
}

void Settings::setFloat(const std::string& key, float v)
{
    Trace::get().emit(TraceKind::Settings, "set " + key + " " + traceNumber(v));
    put(key, floatAsDecimal(v));
}

void Settings::setString(const std::string& key, const std::string& v)
{
    Trace::get().emit(TraceKind::Settings, "set " + key + " " + v);
    put(key, v);
}

bool Settings::flush()
{
    Trace::get().emit(TraceKind::Settings, "flush");
    return writeFile();
}

Settings::Value Settings::floatValue(float v) { return floatAsDecimal(v); }

void Settings::platformSetBool(const std::string& key, bool v)
{
    if (put(key, v)) writeFile();
}

void Settings::platformSetFloat(const std::string& key, float v)
{
    if (put(key, floatAsDecimal(v))) writeFile();
}

void Settings::platformSetString(const std::string& key, const std::string& v)
{
    if (put(key, v)) writeFile();
}

// Another process may share the file (a second window, a tool): under the
// writers' lock the file is read again and only the keys set here since the
// last write replace its values, so a value another process wrote after this
// one read the file is kept, and is seen here from then on.
std::optional<std::map<std::string, Settings::Value>> Settings::mergedWithFile(FileSystem& files) const
{
    std::string text;
    std::map<std::string, Value> merged;
    if (files.read(file_, text, kMaxFileBytes) != ReadResult::Ok || !parse(text, merged)) return values_;
    for (const std::string& key : changed_)
        if (auto it = values_.find(key); it != values_.end()) merged[key] = it->second;
    if (!fits(merged)) return std::nullopt;
    return merged;
}

bool Settings::writeFile()
{
    if (path_.empty()) return true;
    FileSystem& files = Director::get().files();
    auto held = files.lockWriters(file_);
    FileError error{"write", "the store would pass 1 MiB"};
    std::optional<std::map<std::string, Value>> merged = held ? mergedWithFile(files) : values_;
    if (!merged || !files.writeAtomically(file_, serialize(*merged), error)) {
        if (!writeFailureLogged_) {
            writeFailureLogged_ = true;
            logPrint(kGameLogTag, "settings: cannot %s %s: %s", error.step.c_str(), baseName(path_).c_str(),
                     error.reason.c_str());
        }
        return false;
    }
    values_ = std::move(*merged);
    changed_.clear();
    writeFailureLogged_ = false;
    return true;
}

}  // namespace lum
