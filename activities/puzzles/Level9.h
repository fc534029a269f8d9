// Tracing: three winding paths that change colour under the finger while it
// stays down. Each path has a tinted under-line, a cover copy and a canvas:
// a trace copies the cover into the canvas and erases it along the finger.
#pragma once
#include <array>

#include "activities/puzzles/Level9Content.h"
#include "activities/puzzles/StrokeStamps.h"
#include "app/Screen.h"

namespace lumora {

class Level9 : public Screen {
    LUMORA_SCREEN(Level9)

public:
    bool init() override;
    void onTouchesBegan(const lum::Touches& touches) override;
    void onTouchesMoved(const lum::Touches& touches) override;
    void onTouchesEnded(const lum::Touches& touches) override;
    void onKeyReleased(int keyCode) override;

    // Copies the traced path's cover picture into its canvas and hides the cover.
    void pathCapture();

    bool isDrawing() const { return drawing_; }
    lum::RenderTarget* canvas(int n) const { return canvases_[n]; }
    lum::Sprite* cover(int n) const { return covers_[n]; }
    lum::Sprite* underLine(int n) const { return underLines_[n]; }
    size_t lastStampCount() const { return stamps_.last().size(); }

private:
    void addPictures();
    void addStartMarkers();
    void addCanvases();
    void eraseAlong(lum::Vec2 L, lum::Vec2 P);

    bool drawing_ = false;
    // By path number, from 1.
    std::array<lum::Sprite*, tracing::kPaths + 1> underLines_{};
    std::array<lum::Sprite*, tracing::kPaths + 1> covers_{};
    std::array<lum::Sprite*, tracing::kPaths + 1> strayDots_{};
    std::array<lum::Sprite*, tracing::kPaths + 1> markers_{};
    std::array<lum::RenderTarget*, tracing::kPaths + 1> canvases_{};
    std::array<lum::Vec2, tracing::kPaths + 1> picturePositions_{};

    StrokeStamps stamps_;
};

}  // namespace lumora
