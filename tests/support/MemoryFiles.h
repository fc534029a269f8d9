// Files kept in memory, the way a phone serves its package: nothing on disk.
// Records every path read (whole, or only its start), so a test sees that a
// load went through it.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Backend.h"

namespace support {

class MemoryFiles : public lum::FileSystem {
public:
    std::map<std::string, std::string> files;
    std::vector<std::string> reads;
    lum::ReadResult read(const std::string& path, std::string& out, size_t maxBytes) override
    {
        reads.push_back(path);
        auto it = files.find(path);
        if (it == files.end()) return lum::ReadResult::Missing;
        if (it->second.size() > maxBytes) return lum::ReadResult::TooLarge;
        out = it->second;
        return lum::ReadResult::Ok;
    }
    std::vector<std::pair<std::string, size_t>> startReads;  // the path and the bytes asked for
    lum::ReadResult readStart(const std::string& path, std::string& out, size_t bytes) override
    {
        startReads.emplace_back(path, bytes);
        auto it = files.find(path);
        if (it == files.end()) return lum::ReadResult::Missing;
        out = it->second.substr(0, bytes);
        return lum::ReadResult::Ok;
    }
    lum::FileInfo info(const std::string& path) override
    {
        auto it = files.find(path);
        return it == files.end() ? lum::FileInfo{} : lum::FileInfo{true, true, it->second.size()};
    }
    bool writeAtomically(const std::string& path, std::string_view data, lum::FileError&) override
    {
        files[path] = std::string(data);
        return true;
    }
    bool rename(const std::string& from, const std::string& to, lum::FileError& error) override
    {
        auto it = files.find(from);
        if (it == files.end()) {
            error = {"rename", "no such file"};
            return false;
        }
        files[to] = std::move(it->second);
        files.erase(it);
        return true;
    }
};

}  // namespace support
