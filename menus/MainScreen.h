// The title menu: a character rides in carrying the play and more-apps
// buttons, which jump down to their places; the title drops in and pulses; two
// frogs hop once after 12 s. The back key closes the app.
#pragma once
#include <array>

#include "app/Screen.h"
#include "menus/MainScreenContent.h"

namespace lumora {

class MainScreen : public Screen {
    LUMORA_SCREEN(MainScreen)
public:
    bool init() override;
    void EntrySound() override;
    void onTouchesBegan(const lum::Touches& touches) override;
    void onTouchesEnded(const lum::Touches& touches) override;
    void onKeyReleased(int keyCode) override;

    void IdealEffect();
    void FrogAnim();
    void redirectToLevel();
    void moreapp();

private:
    void addLayout();
    void rideIn();
    void pressButton(int i);
    void playPressed();
    void morePressed();

    lum::Sprite* background_ = nullptr;
    lum::Sprite* title_ = nullptr;
    lum::Sprite* character_ = nullptr;
    // By number, from 1.
    std::array<lum::Sprite*, titlemenu::kButtons + 1> buttons_{};  // 1 play, 2 more apps
    std::array<lum::Sprite*, titlemenu::kFrogs + 1> frogs_{};
    std::array<lum::Sprite*, titlemenu::kWheels + 1> wheels_{};
    std::array<lum::Vec2, titlemenu::kButtons + 1> ridePos_{};      // A
    std::array<lum::Vec2, titlemenu::kButtons + 1> buttonPlace_{};  // B
    int frogStep_ = 1;
};

}  // namespace lumora
