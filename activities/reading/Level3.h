// Level3: the prayers viewer. Ten prayers, one page each, turned with two arrows;
// a turn slides the old page out to one side while the new one slides in from
// the other, and plays the narration of the prayer now shown.
#pragma once
#include <array>

#include "Level3Content.h"
#include "app/Screen.h"

namespace lumora {

class Level3 : public Screen {
    LUMORA_SCREEN(Level3)
public:
    bool init() override;
    void onTouchesBegan(const lum::Touches& touches) override;
    void onKeyReleased(int keyCode) override;

    // Builds everything after the background, and the home slots.
    void createPAObjects();
    void NextImage();
    void PreviousImage();

    int pageIndex() const { return pageIndex_; }

private:
    enum class Side { Left, Right };
    void addBackground();
    void addPanels();
    void addPrayer(int n);
    void addArrows();
    lum::Vec2 homeOf(level3::Part part) const;
    // A place in design units, lowered by the layout's fixed offset in points.
    lum::Vec2 lowered(DesignPos p) const { return {p.x * POSX, level3::yOnScreen(p.y, POSY)}; }
    lum::Vec2 awayPoint(level3::Part part, Side side) const;
    void slideOut(int prayer, Side side);
    void slideIn(int prayer);
    void lockInputForTurn();
    void playNarration(int prayer);
    void holdNeighbours();

    // [part][prayer], both from 1.
    std::array<std::array<lum::Sprite*, level3::kPrayers + 1>, level3::Caption + 1> pictures_{};
    std::array<lum::Vec2, level3::kHomeSlots + 1> home_{};        // [1] ... [5]
    std::array<lum::Sprite*, level3::kPanelCount + 1> panels_{};  // [1] ... [3]
    lum::Sprite* background_ = nullptr;
    lum::Sprite* overlay_ = nullptr;
    lum::Sprite* next_ = nullptr;
    lum::Sprite* prev_ = nullptr;
    int pageIndex_ = 0;  // 0 ... 9: prayer pageIndex_ + 1 is shown
};

}  // namespace lumora
