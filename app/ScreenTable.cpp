// Which screen comes next, as one table: the activity of each selection
// button, and every screen by class name.
#include "ScreenTable.h"

#include <array>
#include <utility>

#include "activities/puzzles/Level2.h"
#include "activities/puzzles/Level6.h"
#include "activities/puzzles/Level8.h"
#include "activities/puzzles/Level9.h"
#include "activities/reading/Level1.h"
#include "activities/reading/Level10.h"
#include "activities/reading/Level3.h"
#include "activities/reading/Level4.h"
#include "activities/reading/Level5.h"
#include "activities/reading/Level7.h"
#include "menus/LevelScreen.h"
#include "menus/MainScreen.h"
#include "menus/StartScreen.h"

namespace lumora {

namespace {
// Selection button k starts kActivities[k - 1].
constexpr std::array<SceneFactory, 10> kActivities{
    &Level1::createScene, &Level2::createScene, &Level5::createScene, &Level4::createScene,
    &Level8::createScene, &Level6::createScene, &Level7::createScene, &Level3::createScene,
    &Level9::createScene, &Level10::createScene,
};

constexpr std::array<std::pair<std::string_view, SceneFactory>, 13> kScreens{{
    {"StartScreen", &StartScreen::createScene},
    {"MainScreen", &MainScreen::createScene},
    {"LevelScreen", &LevelScreen::createScene},
    {"Level1", &Level1::createScene},
    {"Level2", &Level2::createScene},
    {"Level3", &Level3::createScene},
    {"Level4", &Level4::createScene},
    {"Level5", &Level5::createScene},
    {"Level6", &Level6::createScene},
    {"Level7", &Level7::createScene},
    {"Level8", &Level8::createScene},
    {"Level9", &Level9::createScene},
    {"Level10", &Level10::createScene},
}};
}  // namespace

SceneFactory activityForButton(int k)
{
    if (k < 1 || k > static_cast<int>(kActivities.size())) return nullptr;
    return kActivities[k - 1];
}

SceneFactory screenByName(std::string_view className)
{
    for (const auto& [name, factory] : kScreens)
        if (name == className) return factory;
    return nullptr;
}

}  // namespace lumora
