// Which screen comes next. An activity whose screen is not written yet leads to
// a placeholder of its class (app/PlaceholderActivities.h).
#include "ScreenTable.h"

#include <array>
#include <utility>

#include "PlaceholderActivities.h"
#include "menus/LevelScreen.h"
#include "menus/MainScreen.h"
#include "menus/StartScreen.h"

#if __has_include("activities/reading/Level1.h")
#include "activities/reading/Level1.h"
#define LUMORA_LEVEL1 &Level1::createScene
#else
#define LUMORA_LEVEL1 &PlaceholderActivity<1>::createScene
#endif
#if __has_include("activities/puzzles/Level2.h")
#include "activities/puzzles/Level2.h"
#define LUMORA_LEVEL2 &Level2::createScene
#else
#define LUMORA_LEVEL2 &PlaceholderActivity<2>::createScene
#endif
#if __has_include("activities/reading/Level3.h")
#include "activities/reading/Level3.h"
#define LUMORA_LEVEL3 &Level3::createScene
#else
#define LUMORA_LEVEL3 &PlaceholderActivity<3>::createScene
#endif
#if __has_include("activities/reading/Level4.h")
#include "activities/reading/Level4.h"
#define LUMORA_LEVEL4 &Level4::createScene
#else
#define LUMORA_LEVEL4 &PlaceholderActivity<4>::createScene
#endif
#if __has_include("activities/reading/Level5.h")
#include "activities/reading/Level5.h"
#define LUMORA_LEVEL5 &Level5::createScene
#else
#define LUMORA_LEVEL5 &PlaceholderActivity<5>::createScene
#endif
#if __has_include("activities/puzzles/Level6.h")
#include "activities/puzzles/Level6.h"
#define LUMORA_LEVEL6 &Level6::createScene
#else
#define LUMORA_LEVEL6 &PlaceholderActivity<6>::createScene
#endif
#if __has_include("activities/reading/Level7.h")
#include "activities/reading/Level7.h"
#define LUMORA_LEVEL7 &Level7::createScene
#else
#define LUMORA_LEVEL7 &PlaceholderActivity<7>::createScene
#endif
#if __has_include("activities/puzzles/Level8.h")
#include "activities/puzzles/Level8.h"
#define LUMORA_LEVEL8 &Level8::createScene
#else
#define LUMORA_LEVEL8 &PlaceholderActivity<8>::createScene
#endif
#if __has_include("activities/puzzles/Level9.h")
#include "activities/puzzles/Level9.h"
#define LUMORA_LEVEL9 &Level9::createScene
#else
#define LUMORA_LEVEL9 &PlaceholderActivity<9>::createScene
#endif
#if __has_include("activities/reading/Level10.h")
#include "activities/reading/Level10.h"
#define LUMORA_LEVEL10 &Level10::createScene
#else
#define LUMORA_LEVEL10 &PlaceholderActivity<10>::createScene
#endif

namespace lumora {

namespace {
// Selection button k starts kActivities[k - 1].
constexpr std::array<SceneFactory, 10> kActivities{
    LUMORA_LEVEL1, LUMORA_LEVEL2, LUMORA_LEVEL5, LUMORA_LEVEL4, LUMORA_LEVEL8,
    LUMORA_LEVEL6, LUMORA_LEVEL7, LUMORA_LEVEL3, LUMORA_LEVEL9, LUMORA_LEVEL10,
};

constexpr std::array<std::pair<std::string_view, SceneFactory>, 13> kScreens{{
    {"StartScreen", &StartScreen::createScene},
    {"MainScreen", &MainScreen::createScene},
    {"LevelScreen", &LevelScreen::createScene},
    {"Level1", LUMORA_LEVEL1},
    {"Level2", LUMORA_LEVEL2},
    {"Level3", LUMORA_LEVEL3},
    {"Level4", LUMORA_LEVEL4},
    {"Level5", LUMORA_LEVEL5},
    {"Level6", LUMORA_LEVEL6},
    {"Level7", LUMORA_LEVEL7},
    {"Level8", LUMORA_LEVEL8},
    {"Level9", LUMORA_LEVEL9},
    {"Level10", LUMORA_LEVEL10},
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
