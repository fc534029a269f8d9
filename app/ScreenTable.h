// Which screen comes next, as one table: the activity of each selection
// button, and every screen by class name (the runner's --scene).
#pragma once
#include <array>
#include <string_view>

#include "engine/Engine.h"

namespace lumora {

using SceneFactory = lum::Scene* (*)();

// The activities by class name, in the order of the selection screen's
// buttons: button k starts kActivities[k - 1]. Everything that counts the
// activities (the selection strip, the asset jobs and checks, the tests)
// reads this list; tools/assetgen parses it, so keep one quoted name a row.
inline constexpr auto kActivities = std::to_array<std::string_view>({
    "Level1",
    "Level2",
    "Level5",
    "Level4",
    "Level8",
    "Level6",
    "Level7",
    "Level3",
    "Level9",
    "Level10",
});
inline constexpr int kActivityCount = static_cast<int>(kActivities.size());

// The screens that are not activities, in the order the game shows them.
inline constexpr auto kMenuScreens = std::to_array<std::string_view>({"StartScreen", "MainScreen", "LevelScreen"});

// The activity that selection button k (1 ... kActivityCount) starts; null for other k.
SceneFactory activityForButton(int k);
// Any screen by its class name ("LevelScreen", "Level6"); null when unknown.
SceneFactory screenByName(std::string_view className);

}  // namespace lumora
