// The slider: bar, filled part (a bar progress display over the filled picture)
// and thumb as children, in that drawing order. The slider's box is the bar's;
// the thumb sits on the bar's centre line at percent of its length. Touches are
// read in the slider's own space, so a slider turned upright still slides along
// its bar. Its tint colours all three parts.
#include "engine/scene/Slider.h"

#include <algorithm>
#include <cmath>

namespace lum {

Slider* Slider::create(const std::string& barFile, const std::string& filledFile, const std::string& thumbFile)
{
    return makeNode<Slider>(barFile, filledFile, thumbFile);
}

Slider::Slider(std::string barFile, std::string filledFile, std::string thumbFile)
    : barFile_(std::move(barFile)), filledFile_(std::move(filledFile)), thumbFile_(std::move(thumbFile))
{}

bool Slider::init()
{
    setAnchorPoint({0.5f, 0.5f});
    bar_ = Sprite::create(barFile_);
    filled_ = ProgressBar::create(filledFile_);
    thumb_ = Sprite::create(thumbFile_);
    if (!bar_ || !filled_ || !thumb_) return false;
    filled_->setMidpoint({0, 0.5f});
    filled_->setBarChangeRate({1, 0});
    addChild(bar_, 0);
    addChild(filled_, 1);
    addChild(thumb_, 2);
    setContentSize(bar_->contentSize());
    layoutParts();

    TouchHandlers h;
    h.began = [this](const Touches& t) {
        if (!t.empty()) onTouch(t.front().location, EventType::SlideBallDown);
    };
    h.moved = [this](const Touches& t) {
        if (!t.empty()) onTouch(t.front().location, EventType::PercentChanged);
    };
    h.ended = [this](const Touches& t) {
        if (!t.empty()) onTouch(t.front().location, EventType::SlideBallUp);
    };
    h.cancelled = [this](const Touches& t) {
        if (!t.empty()) onTouch(t.front().location, EventType::SlideBallCancel);
    };
    addTouchListener(std::move(h));
    return true;
}

void Slider::setPercent(int p)
{
    percent_ = std::clamp(p, 0, 100);
    layoutParts();
}

void Slider::layoutParts()
{
    Size s = contentSize();
    Vec2 centre{s.width / 2, s.height / 2};
    bar_->setAnchorPoint({0.5f, 0.5f});
    bar_->setPosition(centre);
    filled_->setAnchorPoint({0.5f, 0.5f});
    filled_->setPosition(centre);
    filled_->setPercentage(static_cast<float>(percent_));
    thumb_->setAnchorPoint({0.5f, 0.5f});
    thumb_->setPosition({s.width * static_cast<float>(percent_) / 100.0f, centre.y});
}

void Slider::onTouch(Vec2 worldPoint, EventType phase)
{
    if (!isVisible()) return;
    if (gate_ && !gate_()) {
        dragging_ = false;
        return;
    }
    Vec2 p = convertToNodeSpace(worldPoint);
    if (phase == EventType::SlideBallDown) {
        dragging_ = hit(thumb_, p) || hit(bar_, p);
        if (!dragging_) return;
    } else if (!dragging_) {
        return;
    }
    float length = contentSize().width;
    if (length > 0 && phase != EventType::SlideBallCancel) {
        int now = static_cast<int>(std::clamp(p.x / length, 0.0f, 1.0f) * 100.0f);
        if (now != percent_) {
            setPercent(now);
            if (listener_) listener_(this, EventType::PercentChanged);
        }
    }
    if (phase == EventType::SlideBallUp || phase == EventType::SlideBallCancel) dragging_ = false;
    if (phase != EventType::PercentChanged && listener_) listener_(this, phase);
}

void Slider::draw(Renderer& r, const Affine& world, uint8_t opacity)
{
    // The parts are drawn as children; they take the slider's tint.
    bar_->setColor(color());
    filled_->setColor(color());
    thumb_->setColor(color());
}

}  // namespace lum
