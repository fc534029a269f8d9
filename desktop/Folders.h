// Where the desktop build finds and keeps its files: beside the binary, the
// user's folders, a temporary one for a headless run.
#pragma once
#include <string>

namespace lumora::desktop {

// The folder the running binary is in ("." if unknown).
std::string folderOfExecutable();

// mkdir -p: every missing folder on the way; true if the last one exists.
bool makeFolders(const std::string& path);

// The user's settings file for a window run: $XDG_CONFIG_HOME/lumora/ or
// ~/.config/lumora/; "" (in memory) when neither is known.
std::string userSettingsPath();

// A fresh folder for a headless run's settings file, removed at the end.
class TempFolder {
public:
    TempFolder() = default;
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();

    bool make();
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace lumora::desktop
