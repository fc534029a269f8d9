#include "desktop/Folders.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace lumora::desktop {

std::string folderOfExecutable()
{
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    std::string path(buf, static_cast<size_t>(n));
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

bool makeFolders(const std::string& path)
{
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '/') continue;
        std::string part = path.substr(0, i);
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}

std::string userSettingsPath()
{
    std::string base;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x == '/') base = x;
    else if (const char* h = std::getenv("HOME"); h && *h == '/') base = std::string(h) + "/.config";
    if (base.empty()) return {};
    std::string folder = base + "/lumora";
    return makeFolders(folder) ? folder + "/settings.json" : std::string();
}

bool TempFolder::make()
{
    const char* t = std::getenv("TMPDIR");
    std::string pattern = std::string(t && *t ? t : "/tmp") + "/lumora-run-XXXXXX";
    if (!::mkdtemp(pattern.data())) return false;
    path_ = pattern;
    return true;
}

TempFolder::~TempFolder()
{
    if (path_.empty()) return;
    // Only the store's files are in it: the file, its temporaries, what it moved aside.
    if (DIR* dir = ::opendir(path_.c_str())) {
        while (dirent* e = ::readdir(dir))
            if (e->d_name[0] != '.') ::unlink((path_ + "/" + e->d_name).c_str());
        ::closedir(dir);
    }
    ::rmdir(path_.c_str());
}

}  // namespace lumora::desktop
