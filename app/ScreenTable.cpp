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
// Every screen by class name; each name of kActivities and kMenuScreens needs its row.
constexpr auto kScreens = std::to_array<std::pair<std::string_view, SceneFactory>>({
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
});

constexpr SceneFactory find(std::string_view className)
{
    for (const auto& [name, factory] : kScreens)
        if (name == className) return factory;
    return nullptr;
}

template <std::size_t N>
constexpr bool allListed(const std::array<std::string_view, N>& names)
{
    for (std::string_view name : names)
        if (!find(name)) return false;
    return true;
}
static_assert(allListed(kActivities) && allListed(kMenuScreens),
              "a screen of kActivities or kMenuScreens has no row in kScreens: add {\"Name\", &Name::createScene}");
static_assert(kScreens.size() == kActivities.size() + kMenuScreens.size(),
              "kScreens needs exactly one row per name of kActivities and kMenuScreens");
}  // namespace

SceneFactory activityForButton(int k)
{
    if (k < 1 || k > kActivityCount) return nullptr;
    return find(kActivities[k - 1]);
}

SceneFactory screenByName(std::string_view className) { return find(className); }

}  // namespace lumora
