// Level1: the story reader. Four stories read as one run of twelve pages, turned
// with a next and a previous button; entering a story starts its narration.
#pragma once
#include <array>
#include <string>

#include "app/Screen.h"

namespace lumora {

class Level1 : public Screen {
    LUMORA_SCREEN(Level1)
public:
    bool init() override;
    void onTouchesBegan(const lum::Touches& touches) override;
    void onTouchesEnded(const lum::Touches& touches) override;
    void onKeyReleased(int keyCode) override;

    int page() const { return page_; }

private:
    void addBackground();
    void addLabels();
    void addButtons();
    void startFirstNarration();
    void turnForward();
    void turnBack();
    // Shows page `page_`; when `enteringStory`, also its story's title and narration.
    void showPage(bool enteringStory);
    void pulse(lum::Node* button);

    int page_ = 1;                       // 1 ... 12
    int narration_ = -1;                 // the play of the last narration started
    std::array<std::string, 13> pages_;  // [1] ... [12]
    std::array<std::string, 5> titles_;  // [1] ... [4]
    lum::Sprite* background_ = nullptr;
    lum::Sprite* frame_ = nullptr;
    lum::Label* lblStory_ = nullptr;
    lum::Label* lblTitle_ = nullptr;
    lum::Sprite* next_ = nullptr;
    lum::Sprite* prev_ = nullptr;
};

}  // namespace lumora
