// The persistent key-value store shared with the platform side: bool, float and
// string values; an absent key (or one of another type) reads false, 0 or "".
// A read that finds another type is logged, once per opened file; the value
// stays as the file has it.
// The file is one flat JSON object, replaced atomically on flush (temporary
// file, fsync, rename, fsync of the folder): a crash leaves the old or the new
// file, never a torn one, and the temporary files a crash leaves are removed at
// the next open. The path must name a regular file or nothing yet; a symlink is
// followed and its target replaced. A corrupt file (or one over 1 MiB, on disk
// or as the store would write it back) is moved aside as NAME.corrupt (older
// ones shift to NAME.corrupt.1 ... .4), logged in one line, and the store
// starts empty. A value that would take the file past 1 MiB (or a number that
// is not finite) is refused (logged, the old value kept), so the store always
// reads back what it wrote. A failed write keeps the old file and is logged
// once; the game goes on.
// Several processes may share the file: each write, under a lock of the
// folder's writers, replaces only the keys set in this process since its last
// write and keeps what the others wrote meanwhile.
#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>

namespace lum {

class FileSystem;

class Settings {
public:
    using Value = std::variant<bool, double, std::string>;

    static Settings& get();

    // Opens (reads) the store at `path`; "" keeps it in memory only. False,
    // with one line in `error`, when the path cannot be the store (a folder, a
    // device, an unreadable file): nothing is touched and the store is in memory.
    bool open(const std::string& path, std::string* error = nullptr);
    const std::string& path() const { return path_; }

    bool getBool(const std::string& key) const;
    float getFloat(const std::string& key) const;
    std::string getString(const std::string& key) const;

    // The game's writes: traced "settings set KEY VALUE". Flush follows each.
    void setBool(const std::string& key, bool v);
    void setFloat(const std::string& key, float v);
    void setString(const std::string& key, const std::string& v);
    // Traced "settings flush"; writes the file. False when the write failed.
    bool flush();

    // Writes of the platform side: not traced, written to the file at once.
    void platformSetBool(const std::string& key, bool v);
    void platformSetFloat(const std::string& key, float v);
    void platformSetString(const std::string& key, const std::string& v);
    // The platform side's flush: not traced. False when the write failed.
    bool platformFlush() { return writeFile(); }
    // A write of the platform side into the store only, for the file to be
    // written once for a batch of them (PlatformWrites). False when refused.
    bool platformPut(const std::string& key, Value v) { return put(key, std::move(v)); }
    // A float as the store keeps it: its shortest decimal.
    static Value floatValue(float v);

    const std::map<std::string, Value>& values() const { return values_; }
    void clear()
    {
        values_.clear();
        changed_.clear();
    }

    // Parses a JSON object of flat values; false for anything else (fuzzed).
    static bool parse(const std::string& text, std::map<std::string, Value>& out);
    static std::string serialize(const std::map<std::string, Value>& values);

private:
    // Within what the file may hold, as the store lays it out.
    static bool fits(const std::map<std::string, Value>& values);
    bool put(const std::string& key, Value v);
    bool writeFile();
    std::optional<std::map<std::string, Value>> mergedWithFile(FileSystem& files) const;
    void logWrongType(const std::string& key, const char* type) const;
    std::string path_;
    std::string file_;  // path_ with its symlinks resolved: what is read and replaced
    std::map<std::string, Value> values_;
    std::set<std::string> changed_;  // set here since the file was last written
    bool writeFailureLogged_ = false;
    mutable bool wrongTypeLogged_ = false;
};

}  // namespace lum
