// The corner over the game: whose touches are whose, what the choices do, and
// how the music switch silences the music files and nothing else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activities/puzzles/Level6Content.h"
#include "app/PlatformContract.h"
#include "corner/Corner.h"
#include "corner/MusicSwitch.h"
#include "menus/MainScreenContent.h"

namespace {

using lum::InputQueue;
using lum::TouchPhase;
using lumora::corner::Corner;
using lumora::corner::Gate;

lum::Vec2 centre(const lum::Rect& r) { return {r.midX(), r.midY()}; }

// Looks up the sum now showing and gives the middle of the first button whose number is right, or
// wrong when right is false. The gate must be showing, since c.gate() is dereferenced. The place
// holds only for this sum: ask again once an answer has been given.
lum::Vec2 answer(const Corner& c, bool right)
{
    const Gate& g = *c.gate();
    for (int i = 0; i < Gate::kAnswers; ++i)
        if ((g.answers()[static_cast<size_t>(i)] == g.first() + g.second()) == right)
            return centre(Gate::kAnswerButtons[static_cast<size_t>(i)]);
    return {};
}

// On none of the gate's buttons, so a finger can rest here without answering.
constexpr lum::Vec2 kNowhere{384, 660};

// One frame's input through the corner: what is left for the game.
size_t through(Corner& c, InputQueue& q)
{
    // takeInput leaves only the game's events in the queue. They are counted first and then
    // cleared, as if the game had read them; otherwise the next frame would count them again.
    c.takeInput(q);
    size_t left = q.events().size();
    q.clear();
    return left;
}

// Down in one frame, up in the next. The result counts the events that got past the corner: 0 when
// it kept both, 2 when it kept neither.
size_t tapThrough(Corner& c, lum::Vec2 p, int id = 0)
{
    InputQueue q;
    q.pushTouch(TouchPhase::Began, id, p);
    size_t left = through(c, q);
    q.pushTouch(TouchPhase::Ended, id, p);
    return left + through(c, q);
}

// Needs a gate at its first sum. The right button is looked up anew on each turn, because each
// answer brings up another sum.
void passGate(Corner& c)
{
    for (int sum = 0; sum < Gate::kSums; ++sum) tapThrough(c, answer(c, true));
}

}  // namespace

TEST(Corner, TheFingerThatAnswersPressesNothingBehindIt)
{
    Corner c({.seed = 5});
    c.open();
    InputQueue q;
    q.pushTouch(TouchPhase::Began, 0, answer(c, false));
    EXPECT_EQ(through(c, q), 0u);
    EXPECT_TRUE(c.isOpen());  // an answer counts as the finger lifts
    q.pushTouch(TouchPhase::Ended, 0, answer(c, false));
    // The answer's place was worked out while the gate still showed; after this frame it is gone
    // and could not be asked for.
    EXPECT_EQ(through(c, q), 0u);
    EXPECT_FALSE(c.isOpen());  // a wrong answer: back to the game, and the lift was the corner's

    // The next touch is the game's.
    q.pushTouch(TouchPhase::Began, 0, kNowhere);
    EXPECT_EQ(through(c, q), 1u);
}

TEST(Corner, AFingerOnTheCornerStaysItsOwnAfterItCloses)
{
    Corner c({.seed = 5});
    c.open();
    InputQueue q;
    q.pushTouch(TouchPhase::Began, 3, kNowhere);
    q.pushTouch(TouchPhase::Began, 4, kNowhere);  // a second finger
    EXPECT_EQ(through(c, q), 0u);
    // The back key closes the corner while fingers 3 and 4 are still down, and the key itself does
    // not reach the game either.
    q.pushKey(lum::kKeyBack);
    EXPECT_EQ(through(c, q), 0u);
    EXPECT_FALSE(c.isOpen());
    // The corner is closed by now but must still know ids 3 and 4 as its own until each is lifted
    // or cancelled.
    q.pushTouch(TouchPhase::Moved, 3, {100, 100});
    q.pushTouch(TouchPhase::Ended, 3, {100, 100});
    q.pushTouch(TouchPhase::Cancelled, 4, {100, 100});
    EXPECT_EQ(through(c, q), 0u);  // no half touches for the game
    q.pushTouch(TouchPhase::Began, 3, kNowhere);
    q.pushTouch(TouchPhase::Ended, 3, kNowhere);
    // Lifting finger 3 ended the corner's claim on that id, so its next touch goes to the game
    // whole: down and up, 2 events.
    EXPECT_EQ(through(c, q), 2u);
}

TEST(Corner, ATouchThatBeganOnTheGameEndsOnTheGame)
{
    Corner c({.seed = 5});
    InputQueue q;
    q.pushTouch(TouchPhase::Began, 0, {200, 200});
    EXPECT_EQ(through(c, q), 1u);
    c.open();
    q.pushTouch(TouchPhase::Moved, 0, {220, 200});
    q.pushTouch(TouchPhase::Ended, 0, {220, 200});
    q.pushKey(4);  // a key while it shows is the corner's
    // Three events went in: the move and the lift of the game's finger come through, the key does
    // not. Who owns a touch is settled when it begins, not by what shows when it ends.
    EXPECT_EQ(through(c, q), 2u);
    EXPECT_TRUE(c.isOpen());
}

TEST(Corner, ASecondFingerAnswersNothing)
{
    Corner c({.seed = 5});
    c.open();
    InputQueue q;
    // Finger 0 stays down for the rest of the test, so finger 1 is a second finger each time.
    q.pushTouch(TouchPhase::Began, 0, kNowhere);
    through(c, q);
    EXPECT_EQ(tapThrough(c, answer(c, true), 1), 0u);
    // Had the tap counted, a right answer would have moved on to sum 2, and the wrong one below
    // would have closed the corner.
    EXPECT_EQ(c.gate()->sumNumber(), 1);
    EXPECT_EQ(tapThrough(c, answer(c, false), 1), 0u);
    EXPECT_TRUE(c.isOpen());
}

TEST(Corner, BehindTheGateTheChoicesChangeTheSound)
{
    // No choice gives a gain of -1, so the first check after start() can only hold if the callback
    // was called.
    float gain = -1;
    bool music = true;
    int storeOpened = 0;
    for (bool store : {false, true}) {
        SCOPED_TRACE(store ? "with a store page" : "without a store page");
        lumora::corner::CornerOptions o{.seed = 9};
        o.apply = {.gain = [&](float g) { gain = g; }, .music = [&](bool on) { music = on; }};
        if (store) o.openStore = [&] { ++storeOpened; };
        Corner c(std::move(o));
        // start() hands the choices to the callbacks before the corner is ever opened.
        c.start();
        EXPECT_FLOAT_EQ(gain, 1.0f);
        EXPECT_TRUE(music);
        c.open();
        passGate(c);
        ASSERT_EQ(c.page(), Corner::Page::Choices);

        tapThrough(c, centre(Corner::kMusicButton));
        EXPECT_FALSE(music);
        tapThrough(c, centre(Corner::kMusicButton));
        EXPECT_TRUE(music);
        tapThrough(c, centre(Corner::kQuieterButton));
        tapThrough(c, centre(Corner::kQuieterButton));
        EXPECT_EQ(c.choices().level(), 8);
        // The gain is the square of the level's share: two steps down from 10 is 8, and 0.8 * 0.8
        // = 0.64.
        EXPECT_NEAR(gain, 0.64f, 1e-6);
        tapThrough(c, centre(Corner::kLouderButton));
        EXPECT_EQ(c.choices().level(), 9);

        tapThrough(c, centre(Corner::kMoreAppsButton));
        // Without a store page the tap does nothing and the corner stays, to be left by the back
        // button below. With one, the tap opens the store once and closes the corner.
        EXPECT_EQ(c.isOpen(), !store);  // only a store page makes it a button
        EXPECT_EQ(storeOpened, store ? 1 : 0);
        if (c.isOpen()) tapThrough(c, centre(Corner::kBackButton));
        EXPECT_FALSE(c.isOpen());
    }
}

TEST(Corner, OpeningAgainStartsANewGate)
{
    Corner c({.seed = 5});
    c.open();
    std::string first = c.gate()->task();
    tapThrough(c, centre(Gate::kBackButton));
    EXPECT_FALSE(c.isOpen());
    std::vector<std::string> tasks{first};
    for (int i = 0; i < 5; ++i) {
        c.open();
        c.open();  // a second showMore while it shows changes nothing
        tasks.push_back(c.gate()->task());
        c.close();
    }
    // unique() drops only neighbours that are equal, hence the sort. Six gates need give no more
    // than two different tasks, since a random sum may come up again.
    std::sort(tasks.begin(), tasks.end());
    EXPECT_GT(std::unique(tasks.begin(), tasks.end()) - tasks.begin(), 1);
}

// --- the music switch ---

namespace {

// A device that keeps what it was asked to do.
class Recorder final : public lum::AudioDevice {
public:
    std::vector<std::string> calls;
    // Ids count up from 0 in the order of play, so a test can name them: the first effect is 0,
    // the second 1.
    int nextId = 0;
    int playEffect(const std::string& path, bool, float, float, float gain) override
    {
        calls.push_back("play " + path + " " + std::to_string(gain));
        return nextId++;
    }
    void stopEffect(int id) override { calls.push_back("stop " + std::to_string(id)); }
    void stopAllEffects() override { calls.push_back("stop"); }
    // The calls with empty bodies leave no entry, so the lists compared below hold only plays,
    // stops and gains.
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    void setEffectsVolume(float) override {}
    void setEffectGain(int id, float gain) override
    {
        calls.push_back("gain " + std::to_string(id) + " " + std::to_string(gain));
    }
    bool playMusic(const std::string& path, bool) override
    {
        calls.push_back("music " + path);
        return true;
    }
    void setMusicGain(float gain) override { calls.push_back("music gain " + std::to_string(gain)); }
    void pauseMusic() override {}
    void resumeMusic() override {}
    void stopMusic() override {}
};

// Writes a gain just as Recorder does, so the expected strings match to the last digit: 0.5 gives
// "0.500000".
std::string g(float v) { return std::to_string(v); }

}  // namespace

TEST(MusicSwitch, TheTableNamesTheTitleAndTheSpellingMusic)
{
    std::vector<std::string> table(std::begin(lumora::platform::kMusicFiles), std::end(lumora::platform::kMusicFiles));
    EXPECT_EQ(table, (std::vector<std::string>{lumora::titlemenu::kTitleMusic, lumora::spelling::kMusic}));
    EXPECT_TRUE(lumora::corner::isMusicFile("assets/Brindlewick.mp3"));
    EXPECT_TRUE(lumora::corner::isMusicFile("bg_music_crossword.mp3"));
    EXPECT_FALSE(lumora::corner::isMusicFile("assets/pop_13.mp3"));
    // The folder is ignored, but the file name must match whole; ending in a music file's name is
    // not enough.
    EXPECT_FALSE(lumora::corner::isMusicFile("assets/xBrindlewick.mp3"));
}

TEST(MusicSwitch, OffSilencesTheMusicFilesOnlyAndOnBringsThemBack)
{
    auto owned = std::make_unique<Recorder>();
    // The switch takes over the device, so this reference is the only way left to read its calls,
    // and it is good only while sw lives.
    Recorder& rec = *owned;
    lumora::corner::MusicSwitch sw(std::move(owned));
    sw.setMusicOn(false);
    EXPECT_EQ(sw.playEffect("a/Brindlewick.mp3", false, 1, 0, 1), 0);
    EXPECT_EQ(sw.playEffect("a/pop_13.mp3", false, 1, 0, 0.5f), 1);
    EXPECT_TRUE(sw.playMusic("a/bg_music_crossword.mp3", false));
    // Silenced music is still played, at gain 0, so it has an id and can be brought back. The
    // track's gain is set before the track starts, so not even its first moment is heard.
    std::vector<std::string> off{"play a/Brindlewick.mp3 " + g(0), "play a/pop_13.mp3 " + g(0.5f), "music gain " + g(0),
                                 "music a/bg_music_crossword.mp3"};
    EXPECT_EQ(rec.calls, off);

    rec.calls.clear();
    sw.setMusicOn(true);  // while they play: heard again, at the gain they were asked for
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"gain 0 " + g(1), "music gain " + g(1)}));

    // A music effect stopped on its own is forgotten; a sound that is not
    // music is never touched.
    rec.calls.clear();
    sw.stopEffect(0);
    sw.setMusicOn(false);
    // The track still plays, so its gain goes to 0, but there is no "gain 0" call for the stopped
    // effect.
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"stop 0", "music gain " + g(0)}));

    // A track that is not music is never silenced.
    rec.calls.clear();
    sw.playMusic("a/story.mp3", false);
    sw.setMusicOn(true);
    sw.setMusicOn(false);
    // The switch was off, with the music gain left at 0, so it goes back to 1 before the story
    // track starts. Turning the switch on and off afterwards adds no call.
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"music gain " + g(1), "music a/story.mp3"}));
}
