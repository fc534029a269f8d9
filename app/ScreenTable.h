// Which screen comes next, as one table: the activity of each selection
// button, and every screen by class name (the runner's --scene).
#pragma once
#include <string_view>

#include "engine/Engine.h"

namespace lumora {

using SceneFactory = lum::Scene* (*)();

// The activity that selection button k (1 ... 10) starts; null for other k.
SceneFactory activityForButton(int k);
// Any screen by its class name ("LevelScreen", "Level6"); null when unknown.
SceneFactory screenByName(std::string_view className);

}  // namespace lumora
