// Level1Content.h: the story reader's layout and its four stories. Pages and
// stories number from 1, as the child sees them.
#pragma once
#include <array>

#include "StoryText.h"
#include "app/DesignPos.h"
#include "engine/Engine.h"

namespace lumora::level1 {

inline constexpr int kPages = 12;

// The pages each story spans and the narration that starts when the reader
// enters it (from either side).
struct Story {
    int firstPage, lastPage;
    const char* narration;
};
inline constexpr std::array<Story, 4> kStories{{
    {1, 2, "Story_1.mp3"},
    {3, 6, "Story_2.mp3"},
    {7, 9, "Story_3.mp3"},
    {10, 12, "Story_4.mp3"},
}};

constexpr bool storiesMatchText()
{
    int next = 1;
    for (size_t i = 0; i < kStories.size(); ++i) {
        if (kStories[i].firstPage != next) return false;
        if (kStories[i].lastPage - kStories[i].firstPage + 1 != kStoryPageCounts[i]) return false;
        next = kStories[i].lastPage + 1;
    }
    return next == kPages + 1;
}
static_assert(storiesMatchText(), "story page ranges must follow the story text");

inline constexpr const char* kBackground = "Level1_Bg.png";
inline constexpr const char* kFrame = "Level1_Bg_1.png";  // over the text, clear where it shows
inline constexpr const char* kFont = "Station.ttf";
inline constexpr const char* kNextImage = "LS_Next.png";
inline constexpr const char* kPrevImage = "LS_Prev.png";
inline constexpr const char* kTapSound = "pop_13.mp3";

inline constexpr DesignPos kCentre{384, 512};
inline constexpr DesignPos kStoryPos{385, 368};
inline constexpr DesignPos kTitlePos{385, 772};
inline constexpr DesignPos kNextPos{740, 400};
inline constexpr DesignPos kPrevPos{30, 400};

inline constexpr float kStorySize = 30, kTitleSize = 40, kLineHeight = 40;
inline constexpr lum::Color3 kStoryColour{58, 58, 58};
inline constexpr float kButtonScale = 0.9f;

// A button's opacity is its state: only 255 reacts. The previous button starts
// at 140; a button dimmed by reaching an end of the book shows 150.
inline constexpr int kActive = 255;
inline constexpr int kDimmedAtStart = 140;
inline constexpr int kDimmed = 150;

inline constexpr float kFirstNarrationDelay = 0.5f;

inline constexpr const char* kLogFormat = "lblStory->setPosition(Vec2(POSX*%2.0f,POSY*%2.0f));";

}  // namespace lumora::level1
