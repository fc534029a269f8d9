// Colouring: twenty outline pictures painted with two brushes, an eraser and
// sixteen colours. The paint lives in one canvas under the outline picture.
#pragma once
#include <array>
#include <vector>

#include "activities/puzzles/Level8Content.h"
#include "activities/puzzles/StrokeStamps.h"
#include "app/Screen.h"

namespace lumora {

class Level8 : public Screen {
    LUMORA_SCREEN(Level8)

public:
    bool init() override;
    void onTouchesBegan(const lum::Touches& touches) override;
    void onTouchesMoved(const lum::Touches& touches) override;
    void onTouchesEnded(const lum::Touches& touches) override;
    void onKeyReleased(int keyCode) override;

    void sliderEvent(lum::Slider* sender, lum::Slider::EventType type);
    void pathCapture() {}

    // State a test can read.
    int currentTool() const { return tool_; }
    bool isErasing() const { return eraser_; }
    int currentPicture() const { return picture_; }
    float brushScale() const { return brushScale_; }
    lum::RenderTarget* canvas() const { return canvas_; }
    // The stamps of the last move, in drawing order.
    const std::vector<lum::Sprite*>& lastStamps() const { return stamps_.last(); }
    size_t lastStampCount() const { return stamps_.last().size(); }

private:
    void addBackgroundAndPanels();
    void addToolButtons();
    void addColourButtons();
    void addPictureAndCanvas();
    void addSlider();
    void tapNext();
    void chooseColour(int k);
    void chooseTool(int k);
    void paintStroke(lum::Vec2 from, lum::Vec2 to);
    void pulse(lum::Node* n);

    int tool_ = 0;
    bool eraser_ = false;
    int colour_ = 1;
    int picture_ = 1;
    float brushScale_ = 0;  // kStartBrushScale from init()

    // By tool and colour number, from 1.
    std::array<lum::Sprite*, colouring::kTools + 1> toolButtons_{};
    std::array<lum::Sprite*, colouring::kColours + 1> colourButtons_{};
    lum::Sprite* colourMarker_ = nullptr;
    lum::Sprite* toolMarker_ = nullptr;
    lum::Sprite* nextButton_ = nullptr;
    lum::Sprite* pictureSprite_ = nullptr;
    lum::Slider* slider_ = nullptr;
    lum::RenderTarget* canvas_ = nullptr;

    StrokeStamps stamps_;
};

}  // namespace lumora
