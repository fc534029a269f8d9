// What `lumora --help` and `--version` print, and the list of screens that an
// unknown --scene is answered with. The screen names come from the screen
// table (app/ScreenTable.h) alone.
#pragma once
#include <string>

namespace lumora::desktop {

// Every option with its meaning, the window's keys, the screens, where a
// window run keeps its files and the exit statuses.
std::string helpText();

// One line: "lumora VERSION".
std::string versionText();

// "StartScreen, MainScreen, LevelScreen, Level1, Level2, ...": the menus in
// the order the game shows them, then the activities in button order.
std::string screenNames();

}  // namespace lumora::desktop
