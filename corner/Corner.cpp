/*
 * Runs the grown-ups' pages over the game: a gate of sums first, then the family's choices.
 * takeInput() sorts the queued input and hands the corner's own touches to touch(), which drives
 * the gate or the choice buttons according to page_; the remainder stays queued for the game.
 * draw() paints from the same page_ and the same button rectangles. open() builds choices_ if
 * start() has not done so yet, and both leave() and the store button go through close().
 */
#include "corner/Corner.h"

#include <array>
#include <iterator>

#include "app/PlatformContract.h"

namespace lumora::corner {

namespace {

constexpr lum::Color4 kBackdrop{34, 40, 58, 255};
constexpr lum::Color4 kInk{255, 255, 255, 255};
constexpr lum::Color4 kSoftInk{190, 196, 214, 255};
constexpr lum::Color4 kDarkInk{30, 30, 40, 255};
constexpr lum::Color4 kAnswer{70, 90, 160, 255};
constexpr lum::Color4 kBack{250, 214, 92, 255};
constexpr lum::Color4 kMusicOn{70, 150, 85, 255};
constexpr lum::Color4 kMusicOff{112, 112, 126, 255};
constexpr lum::Color4 kMoreApps{140, 210, 120, 255};
constexpr lum::Color4 kStepOff{86, 94, 118, 255};

constexpr float kCentre = lum::kDesignSize.width / 2;

// The choices' buttons by index; more apps last, left out without a store.
enum ChoiceButton { kMusic, kQuieter, kLouder, kLeave, kMore };
// The order must be that of ChoiceButton: the index Buttons::touch() gives back is what choose()
// switches on.
constexpr std::array<lum::Rect, 5> kChoiceButtons{Corner::kMusicButton, Corner::kQuieterButton, Corner::kLouderButton,
                                                  Corner::kBackButton, Corner::kMoreAppsButton};

// A lit button is the one under the finger: a lighter shade of its colour.
lum::Color4 lit(lum::Color4 c)
{
    // A third of the way to white: 70 becomes 70 + 185 / 3 = 131, and 255 stays 255, so no channel
    // can overflow.
    auto up = [](uint8_t v) { return static_cast<uint8_t>(v + (255 - v) / 3); };
    return {up(c.r), up(c.g), up(c.b), c.a};
}

void say(const std::string& text) { lum::logPrint(kLogTag, "%s", text.c_str()); }

std::string steps(int level) { return lum::formatString("%d of %d", level, Choices::kSteps); }

}  // namespace

Corner::Corner(CornerOptions options) : options_(std::move(options)), dice_(options_.seed) {}

// Building Choices reads the file and applies gain and music at once, so calling this early puts
// the family's sound in place before the corner is ever opened.
void Corner::start() { choices_.emplace(options_.file, options_.apply); }

void Corner::open()
{
    if (isOpen()) return;  // a second "showMore" while it shows changes nothing
    if (!choices_) start();
    page_ = Page::Gate;
    gate_.emplace(dice_);
    gateSum_ = 0;
    showGateSum();
}

// fingers_ is not cleared here: a finger still down from the corner stays in it until it lifts, so
// the game gets no move or lift for a touch whose start it never saw.
void Corner::close()
{
    page_ = Page::Closed;
    gate_.reset();
    buttons_.reset();
}

void Corner::showGateSum()
{
    // Remembered so that touch() logs a sum once, when the number changes, and not on every move
    // of a finger.
    gateSum_ = gate_->sumNumber();
    std::string answers;
    for (int n : gate_->answers()) answers += lum::formatString(" %d", n);
    say(lum::formatString("the gate, sum %d of %d: %s; answers%s", gateSum_, Gate::kSums, gate_->task().c_str(),
                          answers.c_str()));
}

void Corner::leave(const char* why)
{
    close();
    say(lum::formatString("back to the game (%s)", why));
}

void Corner::takeInput(lum::InputQueue& input)
{
    std::deque<lum::InputEvent> forTheGame;
    for (lum::InputEvent& e : input.events()) {
        if (e.kind == lum::InputEvent::Kind::KeyReleased) {
            // Asked anew for each event: after a back key has closed the corner, a second one in
            // the same queue goes to the game.
            if (!isOpen()) forTheGame.push_back(std::move(e));
            else if (e.keyCode == lum::kKeyBack) leave("the back key");
            continue;  // the corner's other keys are nobody's
        }
        // One event may carry fingers of both sides. The copy keeps the kind and phase and gets
        // back only the game's points: with one finger of the corner's and one of the game's, the
        // game sees an event of one point.
        lum::InputEvent rest = e;
        rest.points.clear();
        for (const lum::TouchPoint& p : e.points) {
            bool mine = false;
            switch (e.phase) {
            case lum::TouchPhase::Began:
                // A touch that begins while the corner is closed is the game's,
                // whatever became of an earlier one of that id.
                mine = isOpen();
                if (mine) fingers_.insert(p.id);
                else fingers_.erase(p.id);
                break;
            case lum::TouchPhase::Moved:
                mine = fingers_.count(p.id) > 0;
                break;
            case lum::TouchPhase::Ended:
            case lum::TouchPhase::Cancelled:
                mine = fingers_.erase(p.id) > 0;
                break;
            }
            // An earlier point may have closed the corner; its remaining points are then dropped,
            // since gate_ is gone and touch() would use it.
            if (!mine) rest.points.push_back(p);
            else if (isOpen()) touch(e.phase, p.id, p.location);
        }
        if (!rest.points.empty()) forTheGame.push_back(std::move(rest));
    }
    input.events().swap(forTheGame);
}

void Corner::touch(lum::TouchPhase phase, int id, lum::Vec2 p)
{
    if (page_ == Page::Choices) {
        choose(buttons_.touch(phase, id, p, choiceButtons()));
        return;
    }
    gate_->touch(phase, id, p);
    // Passing resets the gate and leave() destroys it through close(), so nothing after this
    // switch may use gate_.
    switch (gate_->outcome()) {
    case Gate::Outcome::Waiting:
        if (gate_->sumNumber() != gateSum_) showGateSum();
        break;
    case Gate::Outcome::Passed:
        page_ = Page::Choices;
        gate_.reset();
        buttons_.reset();
        say(lum::formatString("the gate is passed: the family's choices (%s)", describeChoices().c_str()));
        break;
    case Gate::Outcome::Wrong:
        leave("a wrong answer");
        break;
    case Gate::Outcome::Back:
        leave("the back button");
        break;
    }
}

std::string Corner::describeSound() const
{
    return lum::formatString("sound level %s%s", steps(choices_->level()).c_str(), choices_->muted() ? ", muted" : "");
}

std::string Corner::describeChoices() const
{
    return lum::formatString("music %s, %s", choices_->music() ? "on" : "off", describeSound().c_str());
}

std::span<const lum::Rect> Corner::choiceButtons() const
{
    // kMore is 4: first(4) ends before the store button, first(5) takes it in.
    return std::span<const lum::Rect>(kChoiceButtons).first(hasStore() ? kMore + 1 : kMore);
}

void Corner::choose(int button)
{
    auto saySound = [this] { say(describeSound()); };
    switch (button) {
    case kMusic:
        choices_->setMusic(!choices_->music());
        say(choices_->music() ? "music on" : "music off");
        break;
    case kQuieter:
        choices_->quieter();
        saySound();
        break;
    case kLouder:
        choices_->louder();
        saySound();
        break;
    case kLeave:
        leave("the back button");
        break;
    case kMore:
        // The corner is already closed when openStore() runs. No check is needed here, as the
        // button can be hit only when hasStore() is true.
        close();
        say("more apps: the store page");
        options_.openStore();
        break;
    default:
        break;
    }
}

// --- drawing ---

void Corner::drawButton(lum::Renderer& r, const lum::Rect& box, bool isLit, lum::Color4 fill)
{
    r.drawRect(box, isLit ? lit(fill) : fill);
}

void Corner::draw(lum::Renderer& r)
{
    if (!isOpen()) return;
    r.beginFrame(kBackdrop);
    r.drawRect({0, 0, lum::kDesignSize.width, lum::kDesignSize.height}, kBackdrop);
    lettering_.draw(r, "For grown-ups", 56, {kCentre, 960}, kInk);
    if (page_ == Page::Gate) drawGate(r);
    else drawChoices(r);
    r.endFrame();
}

void Corner::drawGate(lum::Renderer& r)
{
    const Gate& g = *gate_;
    lettering_.draw(r, lum::formatString("sum %d of %d", g.sumNumber(), Gate::kSums), 30, {kCentre, 885}, kSoftInk);
    lettering_.draw(r, g.task(), 64, {kCentre, 790}, kInk);
    lettering_.draw(r, "tap the answer", 30, {kCentre, 690}, kSoftInk);
    for (int i = 0; i < Gate::kAnswers; ++i) {
        const lum::Rect& box = Gate::kAnswerButtons[static_cast<size_t>(i)];
        drawButton(r, box, g.pressed() == i, kAnswer);
        lettering_.draw(r, std::to_string(g.answers()[static_cast<size_t>(i)]), 72, {box.midX(), box.midY()}, kInk);
    }
    // The gate counts its back button after the answers, so that button's index is kAnswers.
    drawButton(r, kBackButton, g.pressed() == Gate::kAnswers, kBack);
    lettering_.draw(r, "back to the game", 40, {kBackButton.midX(), kBackButton.midY()}, kDarkInk);
}

void Corner::drawChoices(lum::Renderer& r)
{
    int pressed = buttons_.pressed();
    lettering_.draw(r, "the title music and the spelling music", 26, {kCentre, 860}, kSoftInk);
    drawButton(r, kMusicButton, pressed == kMusic, choices_->music() ? kMusicOn : kMusicOff);
    lettering_.draw(r, choices_->music() ? "Music: on" : "Music: off", 52, {kMusicButton.midX(), kMusicButton.midY()},
                    kInk);

    std::string level =
        lum::formatString("Sound level: %s", choices_->muted() ? "muted" : steps(choices_->level()).c_str());
    lettering_.draw(r, level, 36, {kCentre, 625}, kInk);
    drawButton(r, kQuieterButton, pressed == kQuieter, kAnswer);
    lettering_.draw(r, "\u2212", 90, {kQuieterButton.midX(), kQuieterButton.midY()}, kInk);
    drawButton(r, kLouderButton, pressed == kLouder, kAnswer);
    lettering_.draw(r, "+", 90, {kLouderButton.midX(), kLouderButton.midY()}, kInk);
    // The ten steps, rising, between the two buttons; those up to the level lit.
    for (int i = 0; i < Choices::kSteps; ++i) {
        // Bars 20 wide, one every 27: the first at x 252 is 40 high, the last at 495 is 130 high.
        // Level 3 lights bars 0 to 2; muted lights none.
        float x = 252 + 27.0f * static_cast<float>(i), h = 40 + 10.0f * static_cast<float>(i);
        bool on = i < choices_->level() && !choices_->muted();
        r.drawRect({x, 455, 20, h}, on ? kInk : kStepOff);
    }

    if (hasStore()) {
        drawButton(r, kMoreAppsButton, pressed == kMore, kMoreApps);
        lettering_.draw(r, "More apps", 44, {kMoreAppsButton.midX(), kMoreAppsButton.midY()}, kDarkInk);
    }
    drawButton(r, kBackButton, pressed == kLeave, kBack);
    lettering_.draw(r, "back to the game", 40, {kBackButton.midX(), kBackButton.midY()}, kDarkInk);
}

// --- the phone's calls ---

bool CornerCalls::callStaticVoid(const std::string& classPath, const std::string& method)
{
    // Both names must match; any other call goes on to the wrapped inner_, whose answer is
    // returned.
    if (classPath == activity_ && method == platform::kShowMore) {
        corner_.open();
        return true;
    }
    return inner_->callStaticVoid(classPath, method);
}

}  // namespace lumora::corner
