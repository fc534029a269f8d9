/*
 * Finds folders from the environment, from /proc and from the text of user-dirs.dirs, and makes
 * those that get written to. The config and state folders share one rule in xdgFolder; the
 * pictures folder takes its own way through picturesDirIn, and both ways end in makeFolders.
 * Failure is an empty string, with the reason handed back through an optional pointer. Only
 * TempFolder keeps state: the path it made, which its destructor empties and removes.
 */
#include "desktop/Folders.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace lumora::desktop {

std::string folderOfExecutable()
{
    char buf[4096];
    // readlink writes no terminating zero, so the string is built from the returned length.
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    std::string path(buf, static_cast<size_t>(n));
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::string folderOf(const std::string& path)
{
    auto slash = path.find_last_of('/');
    // "a.txt" gives ".", "/a.txt" gives "/", and an empty path stays empty.
    if (slash == std::string::npos) return path.empty() ? std::string() : ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool isFolder(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool makeFolders(const std::string& path, std::string* why)
{
    auto fail = [&](const std::string& part, const char* reason) {
        if (why) *why = part + ": " + reason;
        return false;
    };
    // Cuts the path at each slash and at its end: "/a/b" makes "/a", then "/a/b". Starting at 1
    // keeps a leading slash from giving an empty part. An empty path makes nothing and returns
    // true.
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '/') continue;
        std::string part = path.substr(0, i);
        if (::mkdir(part.c_str(), 0755) == 0) continue;
        if (errno != EEXIST) return fail(part, std::strerror(errno));
        // EEXIST says only that something has the name: a file there is no folder.
        if (!isFolder(part)) return fail(part, "not a folder");
    }
    return true;
}

namespace {

std::string home()
{
    const char* h = std::getenv("HOME");
    return h && *h == '/' ? std::string(h) : std::string();
}

// $VARIABLE/lumora, else HOME/fallback/lumora; made when missing.
std::string xdgFolder(const char* variable, const char* fallback, std::string* why)
{
    std::string base;
    // A relative value counts as unset, so the base is an absolute path.
    if (const char* x = std::getenv(variable); x && *x == '/') base = x;
    else if (std::string h = home(); !h.empty()) base = h + "/" + fallback;
    if (base.empty()) {
        if (why) *why = std::string("no folder (neither ") + variable + " nor HOME is set)";
        return {};
    }
    std::string folder = base + "/lumora";
    return makeFolders(folder, why) ? folder : std::string();
}

}  // namespace

std::string userConfigFolder(std::string* why) { return xdgFolder("XDG_CONFIG_HOME", ".config", why); }

std::string userStateFolder(std::string* why) { return xdgFolder("XDG_STATE_HOME", ".local/state", why); }

std::string picturesDirIn(const std::string& userDirs, const std::string& home)
{
    std::istringstream lines(userDirs);
    std::string found;
    for (std::string line; std::getline(lines, line);) {
        const std::string key = "XDG_PICTURES_DIR=";
        if (line.rfind(key, 0) != 0) continue;
        std::string v = line.substr(key.size());
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        // With home "/home/u", "$HOME/Pics/" becomes "/home/u/Pics/" and loses its last slash
        // below, so the comparison with home at the end can match.
        if (v.rfind("$HOME", 0) == 0) v = home + v.substr(5);
        if (v.empty() || v.front() != '/') continue;
        while (v.size() > 1 && v.back() == '/') v.pop_back();
        found = v;  // the last one counts, as when the shell reads the file
    }
    return found == home ? std::string() : found;
}

std::string userPicturesFolder(std::string* why)
{
    std::string h = home();
    std::string config;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x == '/') config = x;
    else if (!h.empty()) config = h + "/.config";
    std::string pictures;
    // Without a config folder the stream's path would be "/user-dirs.dirs"; the empty check keeps
    // that file from being read.
    if (std::ifstream in(config + "/user-dirs.dirs"); !config.empty() && in) {
        std::ostringstream text;
        text << in.rdbuf();
        pictures = picturesDirIn(text.str(), h);
    }
    if (pictures.empty() && !h.empty()) pictures = h + "/Pictures";
    if (pictures.empty()) {
        if (why) *why = "no pictures folder (HOME is not set)";
        return {};
    }
    std::string folder = pictures + "/Lumora";
    return makeFolders(folder, why) ? folder : std::string();
}

bool TempFolder::make()
{
    const char* t = std::getenv("TMPDIR");
    std::string pattern = std::string(t && *t ? t : "/tmp") + "/lumora-run-XXXXXX";
    // mkdtemp replaces the X's in place, hence the writable buffer. path_ is set only after
    // success, so the destructor does nothing when no folder was made.
    if (!::mkdtemp(pattern.data())) return false;
    path_ = pattern;
    return true;
}

TempFolder::~TempFolder()
{
    if (path_.empty()) return;
    // Only the store's files are in it: the file, its temporaries, what it moved aside.
    if (DIR* dir = ::opendir(path_.c_str())) {
        // Skipping names with a leading dot leaves out "." and "..". Subfolders are not entered.
        while (dirent* e = ::readdir(dir))
            if (e->d_name[0] != '.') ::unlink((path_ + "/" + e->d_name).c_str());
        ::closedir(dir);
    }
    ::rmdir(path_.c_str());
}

}  // namespace lumora::desktop
