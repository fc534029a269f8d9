/*
 * Lays a read-only package over the device's files. Each call first asks inPackage() where the
 * path belongs: under the root it is served from the package by its remaining name, otherwise it
 * goes to the device unchanged. Package reads look up the size first and accept only exactly the
 * expected number of bytes, while writes and renames that touch the package are refused.
 */
#include "engine/platform/PackageFiles.h"

#include <algorithm>

namespace lum {

namespace {

class PackageFiles final : public FileSystem {
public:
    PackageFiles(std::unique_ptr<Package> package, std::string root, std::shared_ptr<FileSystem> device)
        : package_(std::move(package)), prefix_(std::move(root) + "/"), device_(std::move(device))
    {}

    ReadResult read(const std::string& path, std::string& out, size_t maxBytes) override
    {
        auto name = inPackage(path);
        if (!name) return device_->read(path, out, maxBytes);
        auto size = package_->size(*name);
        if (!size) return ReadResult::Missing;
        // Missing and TooLarge return before out is cleared, so for a package path the caller's
        // old contents survive them; a failed read leaves it empty.
        if (*size > maxBytes) return ReadResult::TooLarge;
        out.clear();
        if (!package_->read(*name, out) || out.size() != *size) {
            out.clear();
            return ReadResult::Failed;
        }
        return ReadResult::Ok;
    }

    ReadResult readStart(const std::string& path, std::string& out, size_t bytes) override
    {
        auto name = inPackage(path);
        if (!name) return device_->readStart(path, out, bytes);
        auto size = package_->size(*name);
        if (!size) return ReadResult::Missing;
        out.clear();
        // A file shorter than asked is no error: 10 bytes stored and 64 wanted reads 10. Taking
        // the minimum in 64 bits first keeps the cast from cutting off a large size.
        const size_t want = static_cast<size_t>(std::min<uint64_t>(*size, bytes));
        if (!package_->readStart(*name, out, want) || out.size() != want) {
            out.clear();
            return ReadResult::Failed;
        }
        return ReadResult::Ok;
    }

    FileInfo info(const std::string& path) override
    {
        auto name = inPackage(path);
        if (!name) return device_->info(path);
        auto size = package_->size(*name);
        return size ? FileInfo{true, true, *size} : FileInfo{};
    }

    bool writeAtomically(const std::string& path, std::string_view data, FileError& error) override
    {
        if (inPackage(path)) return readOnly(error);
        return device_->writeAtomically(path, data, error);
    }

    bool rename(const std::string& from, const std::string& to, FileError& error) override
    {
        // Either end inside the package is enough to refuse, as a move out would have to remove
        // the entry.
        if (inPackage(from) || inPackage(to)) return readOnly(error);
        return device_->rename(from, to, error);
    }

private:
    // The name inside the package, for a path under its root (asset names are
    // bare: Director::assetPath refuses any with a slash).
    std::optional<std::string> inPackage(const std::string& path) const
    {
        // The prefix ends in a slash, so with root "assets" the path "assets/a.png" gives "a.png",
        // while "assets2/a.png" goes to the device. Paths are compared as text, so
        // "./assets/a.png" does too.
        if (path.compare(0, prefix_.size(), prefix_) != 0) return std::nullopt;
        return path.substr(prefix_.size());
    }

    static bool readOnly(FileError& error)
    {
        error = {"write", "the package is read-only"};
        return false;
    }

    std::unique_ptr<Package> package_;
    std::string prefix_;
    std::shared_ptr<FileSystem> device_;
};

}  // namespace

std::shared_ptr<FileSystem> packageFiles(std::unique_ptr<Package> package, std::string root,
                                         std::shared_ptr<FileSystem> device)
{
    return std::make_shared<PackageFiles>(std::move(package), std::move(root), std::move(device));
}

}  // namespace lum
