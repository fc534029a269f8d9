// Level5: the five pillars. A column of pillar cards taller than the screen,
// dragged up and down with a finger; tapping a pillar pulses it and plays its
// spoken explanation.
#pragma once
#include <array>

#include "activities/reading/Level5Content.h"
#include "app/Screen.h"

namespace lumora {

class Level5 : public Screen {
    LUMORA_SCREEN(Level5)
public:
    bool init() override;
    void onTouchesBegan(const lum::Touches& touches) override;
    void onTouchesMoved(const lum::Touches& touches) override;
    void onTouchesEnded(const lum::Touches& touches) override;
    void onKeyReleased(int keyCode) override;

    // Silences a pillar's explanation; the exit popup calls it before leaving.
    void StopSound();

    lum::Node* column() const { return column_; }

private:
    void addBackground();
    void addColumn();
    void playPillar(int n);

    lum::Sprite* background_ = nullptr;
    lum::Sprite* frame_ = nullptr;
    lum::Sprite* title_ = nullptr;
    lum::Sprite* quotes_ = nullptr;
    lum::Layer* column_ = nullptr;
    std::array<lum::Sprite*, level5::kPillars + 1> pillars_{};  // [1] ... [5]
    lum::Vec2 touchStart_;
};

}  // namespace lumora
