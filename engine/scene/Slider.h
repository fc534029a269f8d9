// The slider widget: a bar picture, its filled part and a thumb. Its value is a
// whole percentage 0 ... 100; dragging the thumb (or touching the bar) moves it
// along the bar's length in the slider's own space, so a rotated slider works
// upright. Changes call the listener with PercentChanged.
#pragma once
#include <functional>

#include "engine/scene/ProgressBar.h"
#include "engine/scene/Sprite.h"

namespace lum {

class Slider : public Node {
public:
    enum class EventType { PercentChanged, SlideBallDown, SlideBallUp, SlideBallCancel };
    using Listener = std::function<void(Slider* sender, EventType type)>;

    static Slider* create(const std::string& barFile, const std::string& filledFile, const std::string& thumbFile);
    Slider(std::string barFile, std::string filledFile, std::string thumbFile);
    bool init() override;

    void setPercent(int p);  // clamps to 0 ... 100; does not call the listener
    int percent() const { return percent_; }
    void addEventListener(Listener l) { listener_ = std::move(l); }
    // Asked at every touch: while it answers false the slider takes none, and a
    // drag in progress ends where it stands, unannounced.
    void setTouchGate(std::function<bool()> gate) { gate_ = std::move(gate); }

    void draw(Renderer& r, const Affine& world, uint8_t opacity) override;
    const char* typeName() const override { return "Slider"; }

private:
    void layoutParts();
    void onTouch(Vec2 worldPoint, EventType phase);
    std::string barFile_, filledFile_, thumbFile_;
    Sprite* bar_ = nullptr;
    ProgressBar* filled_ = nullptr;  // the bar's filled part: percent of its width
    Sprite* thumb_ = nullptr;
    int percent_ = 0;
    bool dragging_ = false;
    Listener listener_;
    std::function<bool()> gate_;
};

}  // namespace lum
