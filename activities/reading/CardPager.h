// CardPager: a strip of picture cards laid out in pages one screen wide, two
// arrows that slide the whole strip by a page, and a tap on a card that pulses
// it and plays its sound, then (learning cards) says its words. Level4, Level7
// and Level10 are this screen with their own PagerDef.
#pragma once
#include <vector>

#include "CardPagerContent.h"
#include "app/Screen.h"

namespace lumora {

class CardPager : public Screen {
public:
    bool init() override;
    void onTouchesBegan(const lum::Touches& touches) override;
    void onTouchesEnded(const lum::Touches& touches) override;
    void onKeyReleased(int keyCode) override;

    int pageIndex() const { return pageIndex_; }
    int pageCount() const { return pager::pageCount(def_); }

protected:
    explicit CardPager(const PagerDef& def) : def_(def) {}
    // After the cards are laid out, before input is switched on.
    virtual void onCardsAdded() {}
    lum::Sprite* card(int c) const { return cards_[c]; }

private:
    void addBackground();
    void addButtons();
    void addCards();
    void turnPage(int step);
    void tapCard(int c);
    void sayWords(int c);
    static void pulseButton(lum::Node* button);

    const PagerDef& def_;
    std::vector<lum::Vec2> slots_;     // [1] ... [S], scaled once at creation
    std::vector<lum::Sprite*> cards_;  // [1] ... [N]
    lum::Sprite* background_ = nullptr;
    lum::Sprite* title_ = nullptr;
    lum::Sprite* next_ = nullptr;
    lum::Sprite* prev_ = nullptr;
    int pageIndex_ = 0;
    int words_ = -1;  // the effect id of the words last said
};

}  // namespace lumora
