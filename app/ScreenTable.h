// Which screen comes next, as one table: the activity of each selection
// button, and every screen by class name (the runner's --scene). The rows
// live in app/ScreenTable.def, which the asset tools read too.
#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "engine/Engine.h"

namespace lumora {

using SceneFactory = lum::Scene* (*)();

enum class ScreenKind { Splash, Menu, Reading, Puzzle };

constexpr bool isActivity(ScreenKind kind) { return kind == ScreenKind::Reading || kind == ScreenKind::Puzzle; }

struct ScreenRow {
    std::string_view className;
    ScreenKind kind;
    std::string_view buttonLabel;  // activities only
};

// Every screen, in the order of app/ScreenTable.def.
inline constexpr auto kScreenRows = std::to_array<ScreenRow>({
#define LUMORA_SCREEN_ROW(Class, Kind, Label, Icon, Modules, ...) {#Class, ScreenKind::Kind, Label},
#include "app/ScreenTable.def"
#undef LUMORA_SCREEN_ROW
});

namespace detail {
template <bool Activities>
constexpr auto screenNamesWhere()
{
    constexpr auto n = static_cast<std::size_t>(
        std::ranges::count_if(kScreenRows, [](const ScreenRow& r) { return isActivity(r.kind) == Activities; }));
    std::array<std::string_view, n> names{};
    std::size_t i = 0;
    for (const ScreenRow& r : kScreenRows)
        if (isActivity(r.kind) == Activities) names[i++] = r.className;
    return names;
}

constexpr bool rowsAreSound()
{
    for (std::size_t i = 0; i < kScreenRows.size(); ++i) {
        if (isActivity(kScreenRows[i].kind) == kScreenRows[i].buttonLabel.empty()) return false;
        for (std::size_t j = 0; j < i; ++j)
            if (kScreenRows[j].className == kScreenRows[i].className) return false;
    }
    return true;
}
static_assert(rowsAreSound(),
              "app/ScreenTable.def: every class once, a button label on each activity row and none on the others");
}  // namespace detail

// The activities by class name, in the order of the selection screen's
// buttons: button k starts kActivities[k - 1]. Everything that counts the
// activities (the selection strip, the asset jobs and checks, the tests)
// follows this list.
inline constexpr auto kActivities = detail::screenNamesWhere<true>();
inline constexpr int kActivityCount = static_cast<int>(kActivities.size());

// The screens that are not activities, in the order the game shows them.
inline constexpr auto kMenuScreens = detail::screenNamesWhere<false>();

// The activity that selection button k (1 ... kActivityCount) starts; null for other k.
SceneFactory activityForButton(int k);
// Any screen by its class name ("LevelScreen", "Level6"); null when unknown.
SceneFactory screenByName(std::string_view className);

}  // namespace lumora
