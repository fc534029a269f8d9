// Which screen comes next, as one table: the activity of each selection
// button, and every screen by class name.
#include "ScreenTable.h"

#include <array>

namespace lumora {

// Each screen's .cpp defines screens::createClass() (LUMORA_SCREEN_FACTORY), so
// the table needs no screen's header; a row whose screen has no factory fails
// to link, naming the function.
namespace screens {
#define LUMORA_SCREEN_ROW(Class, ...) lum::Scene* create##Class();
#include "app/ScreenTable.def"
#undef LUMORA_SCREEN_ROW
}  // namespace screens

namespace {
// One factory a row, in the order of kScreenRows.
constexpr auto kFactories = std::to_array<SceneFactory>({
#define LUMORA_SCREEN_ROW(Class, ...) &screens::create##Class,
#include "app/ScreenTable.def"
#undef LUMORA_SCREEN_ROW
});
static_assert(kFactories.size() == kScreenRows.size());

SceneFactory find(std::string_view className)
{
    for (std::size_t i = 0; i < kScreenRows.size(); ++i)
        if (kScreenRows[i].className == className) return kFactories[i];
    return nullptr;
}
}  // namespace

SceneFactory activityForButton(int k)
{
    if (k < 1 || k > kActivityCount) return nullptr;
    return find(kActivities[k - 1]);
}

SceneFactory screenByName(std::string_view className) { return find(className); }

}  // namespace lumora
