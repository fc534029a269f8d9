// The splash: icon, a turning timer figure, "loading" with three popping dots
// and a bar that fills in 5 s; after 5.1 s the title menu fades in. It cannot be
// skipped, plays no sound and never switches input.
#pragma once
#include <array>

#include "app/Screen.h"
#include "menus/StartScreenContent.h"

namespace lumora {

class StartScreen : public Screen {
    LUMORA_SCREEN(StartScreen)
public:
    bool init() override;
    void onTouchesEnded(const lum::Touches& touches) override;

    void levelRedirect();
    void dotAction();

private:
    void addLayout();
    void animateTimer();
    void animateDots();
    void fillProgress();

    lum::Sprite* background_ = nullptr;
    lum::Sprite* timer_ = nullptr;
    lum::Sprite* caption_ = nullptr;
    lum::Sprite* icon_ = nullptr;
    lum::Sprite* progressBack_ = nullptr;
    lum::ProgressBar* progress_ = nullptr;
    std::array<lum::Sprite*, splash::kDots + 1> dots_{};  // from 1
    std::array<lum::Vec2, splash::kDots + 1> dotPos_{};
};

}  // namespace lumora
