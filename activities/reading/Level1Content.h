// Level1Content.h: the story reader's layout and its four stories. Pages and
// stories number from 1, as the child sees them.
#pragma once
#include <array>

#include "StoryText.h"
#include "app/DesignPos.h"
#include "engine/Engine.h"

namespace lumora::level1 {

inline constexpr int kPages = 12;

// The pages each story spans, the narration that starts when the reader
// enters it (from either side), and the file beside it that says when each of
// its words is said: its parts are the title (part 1), then the pages in order.
struct Story {
    int firstPage, lastPage;
    const char* narration;
    const char* timing;
};
inline constexpr int kStoryCount = 4;
inline constexpr std::array<Story, kStoryCount> kStories{{
    {1, 2, "Story_1.mp3", "Story_1.words"},
    {3, 6, "Story_2.mp3", "Story_2.words"},
    {7, 9, "Story_3.mp3", "Story_3.words"},
    {10, 12, "Story_4.mp3", "Story_4.words"},
}};
inline constexpr int kTitleParts = 1;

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

inline constexpr const char* kBackgroundImage = "Level1_Bg.png";
inline constexpr const char* kFrameImage = "Level1_Bg_1.png";  // over the text, clear where it shows
inline constexpr const char* kFont = "Station.ttf";
inline constexpr const char* kNextImage = "LS_Next.png";
inline constexpr const char* kPrevImage = "LS_Prev.png";
inline constexpr const char* kTapSound = "pop_13.mp3";
// Read along: a soft highlight behind the word being said, and a glow behind the
// next button once the voice has read past the page on screen.
inline constexpr const char* kMarkImage = "Level1_Mark.png";
inline constexpr const char* kGlowImage = "Level1_Glow.png";
inline constexpr float kMarkPadding = 5;  // beyond the word, each side

inline constexpr DesignPos kCentrePos{384, 512};
// The page, its text and the word mark; in front of them the frame, the title
// and the buttons.
inline constexpr int kPageZ = 0;
inline constexpr int kFrontZ = 10;
inline constexpr DesignPos kStoryPos{385, 368};
inline constexpr DesignPos kTitlePos{385, 772};
inline constexpr DesignPos kNextPos{740, 400};
inline constexpr DesignPos kPrevPos{30, 400};

inline constexpr float kStorySize = 30, kTitleSize = 40, kLineHeight = 40;
inline constexpr lum::Color3 kStoryColour{58, 58, 58};
inline constexpr float kButtonScale = 0.9f;
inline constexpr float kPulseScale = 0.8f, kPulseDown = 0.2f, kPulseUp = 0.3f;

// A button's opacity is its state: only 255 reacts. The previous button starts
// at 140; a button dimmed by reaching an end of the book shows 150.
inline constexpr int kActive = 255;
inline constexpr int kDimmedAtStart = 140;
inline constexpr int kDimmed = 150;

inline constexpr float kFirstNarrationDelay = 0.5f;

inline constexpr const char* kLayoutLog = "lblStory->setPosition(Vec2(POSX*%2.0f,POSY*%2.0f));";

}  // namespace lumora::level1
