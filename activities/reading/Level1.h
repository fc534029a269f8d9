// Level1: the story reader. Four stories read as one run of twelve pages, turned
// with a next and a previous button; entering a story starts its narration.
#pragma once
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "activities/reading/Level1Content.h"
#include "app/Screen.h"

namespace lumora {

class Level1 : public Screen {
    LUMORA_SCREEN(Level1)
public:
    bool init() override;
    void onTouchesBegan(const lum::Touches& touches) override;
    void onTouchesEnded(const lum::Touches& touches) override;
    void onKeyReleased(int keyCode) override;
    void update(float dt) override;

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
    void startNarration(int story);
    // Read along: the mark on the word said now, or the glow past the page.
    void followNarration();
    void endReadAlong();
    void markWord(int index);
    void showGlow(bool on);

    struct WordTime {
        float start, end;
    };
    using Timing = std::vector<std::vector<WordTime>>;  // [part - 1][word]

    int page_ = 1;                                         // 1 ... 12
    int narration_ = -1;                                   // the play of the last narration started
    std::array<Timing, level1::kStoryCount + 1> timings_;  // [1] ... [4], read when first told
    int reading_ = 0;                                      // the story its voice reads now, 0: none
    double readAt_ = 0;                                    // seconds into that narration
    int marked_ = -1;                                      // the word of the page marked, -1: none
    std::vector<std::pair<size_t, size_t>> pageWords_;     // each word's bytes in the page text
    lum::Sprite* mark_ = nullptr;
    lum::Sprite* glow_ = nullptr;
    std::array<std::string, level1::kPages + 1> pages_;        // [1] ... [12]
    std::array<std::string, level1::kStoryCount + 1> titles_;  // [1] ... [4]
    lum::Sprite* background_ = nullptr;
    lum::Sprite* frame_ = nullptr;
    lum::Label* lblStory_ = nullptr;
    lum::Label* lblTitle_ = nullptr;
    lum::Sprite* next_ = nullptr;
    lum::Sprite* prev_ = nullptr;
};

}  // namespace lumora
