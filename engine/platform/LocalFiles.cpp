// The device's own files through POSIX. A write goes to a unique temporary file
// in the same folder, is fsynced, renamed over the old file and the folder is
// fsynced: a kill at any moment leaves the old or the new file.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/Backend.h"

namespace lum {

namespace {

constexpr const char* kTempInfix = ".tmp.";  // a write's temporary file: NAME.tmp.XXXXXX

std::string folderOf(const std::string& path)
{
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool writeAll(int fd, std::string_view data)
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

// flock on the folder: every store in it shares one lock, and it goes with
// the process however that ends, so no file is left behind to be cleaned up.
class FolderLock final : public FileLock {
public:
    explicit FolderLock(int fd) : fd_(fd) {}
    ~FolderLock() override { ::close(fd_); }

private:
    int fd_;
};

// Appends what `fd` holds to `out` until `out` has `limit` bytes or the file
// ends; false on a read error.
bool readUpTo(int fd, std::string& out, size_t limit)
{
    char buf[65536];
    while (out.size() < limit) {
        ssize_t n = ::read(fd, buf, std::min(sizeof buf, limit - out.size()));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    return true;
}

class LocalFiles final : public FileSystem {
public:
    ReadResult read(const std::string& path, std::string& out, size_t maxBytes) override
    {
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
        out.clear();
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
            if (static_cast<uint64_t>(st.st_size) > maxBytes) {
                ::close(fd);
                return ReadResult::TooLarge;
            }
            out.reserve(static_cast<size_t>(st.st_size));
        }
        // One byte past the limit tells a file that grew while read, or is not a plain file.
        const bool ok = readUpTo(fd, out, maxBytes == SIZE_MAX ? maxBytes : maxBytes + 1);
        ::close(fd);
        if (!ok) return ReadResult::Failed;
        if (out.size() > maxBytes) {
            out.clear();
            return ReadResult::TooLarge;
        }
        return ReadResult::Ok;
    }

    ReadResult readStart(const std::string& path, std::string& out, size_t bytes) override
    {
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
        out.clear();
        const bool ok = readUpTo(fd, out, bytes);
        ::close(fd);
        if (ok) return ReadResult::Ok;
        out.clear();
        return ReadResult::Failed;
    }

    FileInfo info(const std::string& path) override
    {
        struct stat st {};
        if (path.empty() || ::stat(path.c_str(), &st) != 0) return {};
        return {true, S_ISREG(st.st_mode), static_cast<uint64_t>(st.st_size), S_ISDIR(st.st_mode)};
    }

    bool writeAtomically(const std::string& path, std::string_view data, FileError& error) override
    {
        std::string tmp = path + kTempInfix + "XXXXXX";
        int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
        auto fail = [&](const char* step) {
            error = {step, std::strerror(errno)};
            if (fd >= 0) {
                ::close(fd);
                ::unlink(tmp.c_str());
            }
            return false;
        };
        if (fd < 0) return fail("create");
        ::fchmod(fd, 0644);
        if (!writeAll(fd, data)) return fail("write");
        if (::fsync(fd) != 0) return fail("sync");
        if (std::rename(tmp.c_str(), path.c_str()) != 0) return fail("replace");
        ::close(fd);
        // The rename is durable only once the folder's entry is on disk.
        int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
        return true;
    }

    bool rename(const std::string& from, const std::string& to, FileError& error) override
    {
        if (std::rename(from.c_str(), to.c_str()) == 0) return true;
        error = {"rename", std::strerror(errno)};
        return false;
    }

    std::string resolve(const std::string& path) override
    {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        char* real = ::realpath(path.c_str(), nullptr);
        if (!real) return {};
        std::string out = real;
        std::free(real);
        return out;
    }

    std::unique_ptr<FileLock> lockWriters(const std::string& path) override
    {
        int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return nullptr;
        // Blocking: another writer holds it for one small write (about a
        // millisecond), and a waiter is woken in turn where polling would starve.
        int r;
        do r = ::flock(fd, LOCK_EX);
        while (r != 0 && errno == EINTR);
        if (r != 0) {
            ::close(fd);
            return nullptr;
        }
        return std::make_unique<FolderLock>(fd);
    }

    void removeLeftovers(const std::string& path) override
    {
        auto slash = path.find_last_of('/');
        std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + kTempInfix;
        std::string folder = folderOf(path);
        DIR* dir = ::opendir(folder.c_str());
        if (!dir) return;
        while (dirent* e = ::readdir(dir)) {
            std::string_view name = e->d_name;
            if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
            bool ours = true;  // mkostemp's six letters and digits
            for (char c : name.substr(prefix.size())) ours = ours && std::isalnum(static_cast<unsigned char>(c));
            std::string stale = folder + "/" + std::string(name);
            struct stat st {};
            if (ours && ::lstat(stale.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(stale.c_str());
        }
        ::closedir(dir);
    }
};

}  // namespace

std::shared_ptr<FileSystem> localFiles()
{
    static const std::shared_ptr<FileSystem> files = std::make_shared<LocalFiles>();
    return files;
}

}  // namespace lum
