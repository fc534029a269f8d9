// The settings panel every activity carries: a back button (top left) that
// opens the exit popup and a more-apps button (top right). It hears touches
// beside its activity, which receives the same touches.
#pragma once
#include "app/Screen.h"

namespace lumora {

class setting_penal : public Screen {
    LUMORA_SCREEN(setting_penal)
public:
    bool init() override;
    void onTouchesBegan(const lum::Touches& touches) override;

    // Blanks the more-apps button's picture (activities without it).
    void hideMoreApps();

private:
    void addButtons();
    void pulse(lum::Node* button);
    void openExitPopup();

    lum::Sprite* backButton_ = nullptr;
    lum::Sprite* moreAppsButton_ = nullptr;
};

}  // namespace lumora
