// The activity selection: one button per activity on a strip of pages, arrows to
// slide it, home and more-apps buttons. It opens on the page of the activity
// chosen last, so coming back shows that activity's button.
#pragma once
#include <array>

#include "app/Screen.h"
#include "app/ScreenTable.h"

namespace lumora {

class LevelScreen : public Screen {
    LUMORA_SCREEN(LevelScreen)
public:
    bool init() override;
    void EntrySound() override;
    void onTouchesBegan(const lum::Touches& touches) override;
    void onTouchesEnded(const lum::Touches& touches) override;
    void onKeyReleased(int keyCode) override;

    void randomEffect();
    void redirectToLevels();
    void redirectToHome();
    void moreapp();
    void showFullAds();

private:
    void addCornerButtons();
    void addArrows();
    void addActivityButtons();
    void pressCorner(lum::Node* button);
    void slideStrip(int direction);  // +1: next page, -1: previous page
    void chooseActivity(int k, lum::Vec2 p);
    // The first way out (home, an activity, the back key) decides: false for
    // every later one, until the screen is left.
    bool takeWayOut();
    static bool isEnabled(const lum::Node* arrow);

    lum::Sprite* background_ = nullptr;
    lum::Sprite* frame_ = nullptr;
    lum::Sprite* home_ = nullptr;
    lum::Sprite* moreApps_ = nullptr;
    lum::Sprite* next_ = nullptr;
    lum::Sprite* prev_ = nullptr;
    std::array<lum::Sprite*, kActivityCount + 1> buttons_{};  // 1 ... kActivityCount
    std::array<lum::Vec2, kActivityCount + 1> layoutPos_{};
    int page_ = 0;
    bool leaving_ = false;
};

}  // namespace lumora
