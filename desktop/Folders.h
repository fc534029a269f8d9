// Where the desktop build finds and keeps its files: beside the binary, the
// user's folders, a temporary one for a headless run.
#pragma once
#include <string>

namespace lumora::desktop {

// The folder the running binary is in ("." if unknown).
std::string folderOfExecutable();

// mkdir -p: every missing folder on the way; true if the last one exists and
// is a folder, else false with the reason in `why` ("PATH: what is wrong").
bool makeFolders(const std::string& path, std::string* why = nullptr);

// The folder part of a path ("." for a bare name); a folder that exists.
std::string folderOf(const std::string& path);
bool isFolder(const std::string& path);

// The user's folders for a window run, made when missing; "" with the reason
// in `why` when neither the XDG variable nor HOME is known, or the folder
// cannot be made (a file in its place, a folder that cannot be written):
//   config    $XDG_CONFIG_HOME/lumora, else ~/.config/lumora (the game's
//             settings.json, the desktop's own desktop.json)
//   state     $XDG_STATE_HOME/lumora, else ~/.local/state/lumora (lumora.log)
//   pictures  the pictures folder of user-dirs.dirs, else ~/Pictures; then Lumora/
std::string userConfigFolder(std::string* why = nullptr);
std::string userStateFolder(std::string* why = nullptr);
std::string userPicturesFolder(std::string* why = nullptr);

// The XDG_PICTURES_DIR that `xdg-user-dir PICTURES` would find in the text of
// a user-dirs.dirs file ("$HOME/..." or an absolute path); "" when it names
// none or only the home folder itself (the user switched it off).
std::string picturesDirIn(const std::string& userDirs, const std::string& home);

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
