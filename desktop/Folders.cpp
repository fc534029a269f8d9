#include "desktop/Folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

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

bool readWholeFile(const std::string& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return false;
    out = ss.str();
    return true;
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
    for (const char* f : {"/settings.json", "/settings.json.corrupt"}) ::unlink((path_ + f).c_str());
    ::rmdir(path_.c_str());
}

}  // namespace lumora::desktop
