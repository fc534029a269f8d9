// The files of a phone: the app's package (an APK's assets, read-only, served
// by the system rather than the disk) in front of the device's own files.
// Paths under the package's root folder name come from the package; every
// other path (the settings store in the app's files folder) is the device's.
//
//   director.setBackends({.files = packageFiles(std::move(apkAssets), "assets"), ...});
//   director.setAssetRoot("assets");   // "assets/pop_13.mp3" is read from the package
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/Backend.h"

namespace lum {

// Read-only files by name relative to the package root ("pop_13.mp3").
class Package {
public:
    virtual ~Package() = default;
    // The file's size; nullopt when the package has no such file.
    virtual std::optional<uint64_t> size(const std::string& name) = 0;
    // The whole file; false when it cannot be read.
    virtual bool read(const std::string& name, std::string& out) = 0;
    // The first `bytes` of the file (no more than it has); false when they
    // cannot be read.
    virtual bool readStart(const std::string& name, std::string& out, size_t bytes) = 0;
};

// Writes and renames under the root fail ("the package is read-only").
std::shared_ptr<FileSystem> packageFiles(std::unique_ptr<Package> package, std::string root,
                                         std::shared_ptr<FileSystem> device = localFiles());

}  // namespace lum
