// The exit popup: yes leaves the activity for the selection screen, no closes
// the popup, more apps asks the platform side for its page. While it exists
// isExitShow is true and "rectads" tells the platform side it shows.
#pragma once
#include "app/Screen.h"

namespace lumora {

class ExitPopoupView : public Screen {
    LUMORA_SCREEN(ExitPopoupView)
public:
    bool init() override;
    void onTouchesBegan(const lum::Touches& touches) override;
    void onTouchesEnded(const lum::Touches& touches) override;
    void onKeyReleased(int keyCode) override;

    void more_app();

private:
    void addParts();
    lum::Sprite* addPart(const char* image, lum::Vec2 pos);
    void pulse(lum::Node* button);
    void leaveActivity();
    void close();

    lum::Layer* container_ = nullptr;
    lum::Sprite* background_ = nullptr;
    lum::Sprite* title_ = nullptr;
    lum::Sprite* yesButton_ = nullptr;
    lum::Sprite* noButton_ = nullptr;
    lum::Sprite* moreAppsButton_ = nullptr;
    bool closing_ = false;
};

}  // namespace lumora
