// The title menu.
#include "MainScreen.h"

#include "LevelScreen.h"
#include "MainScreenContent.h"
#include "app/GameApp.h"
#include "app/ScreenFrame.h"

namespace lumora {

using namespace titlemenu;
using namespace lum;

// Runs the title menu as a set of timed actions. init builds the sprites, starts the entrance and
// sets timers for the music, the title pulse and the frogs. A touch that begins on a button starts
// its press feedback and schedules its action 0.7 s later: the level screen or the more-apps page.
// addLayout must run before rideIn, which uses its sprites and the places it stores.
LUMORA_SCREEN_FACTORY(MainScreen)

bool MainScreen::init()
{
    if (!ScreenFrame::begin(*this, kTitleFrame)) return false;
    frogStep_ = 1;
    addLayout();
    rideIn();
    scheduleOnce([this](float) { EntrySound(); }, kEntrySoundDelay, "EntrySound");
    scheduleOnce([this](float) { IdealEffect(); }, kIdleEffectDelay, "IdealEffect");
    // The calls at 12 s and 13 s make the two hops; the timer keeps ticking each second, but
    // frogStep_ is then 3 and FrogAnim does nothing.
    schedule([this](float) { FrogAnim(); }, kFrogInterval, kFrogFirstHop, "FrogAnim");
    ScreenFrame::end(*this, kTitleFrame);
    return true;
}

void MainScreen::addLayout()
{
    background_ = addSprite(kBackgroundImage, design(kBackgroundPos), 0);
    background_->setScale(POSX, POSY);

    title_ = addSprite(kTitleImage, design(kTitleStart), kTitleZ);
    title_->setScale(POSX, POSY);

    // Character and buttons start the same 1000 points to the left and share kRideTime, so they
    // move as one. With POSX at 1 the character starts at x 599 - 1000 = -401.
    character_ = addSprite(kCharacterImage, design(kCharacterEnd) - Vec2{kOffLeft, 0}, kCharacterZ);
    character_->setScale(POSX, POSY);

    for (int i = 1; i <= kButtons; ++i) {
        ridePos_[i] = design(kRidePos[i - 1]);
        buttonPlace_[i] = design(kLandPos[i - 1]);
    }
    for (int i = 1; i <= kButtons; ++i) {
        buttons_[i] = addSprite(formatString(kButtonImage, i), ridePos_[i] - Vec2{kOffLeft, 0}, kButtonZ);
        buttons_[i]->setScale(kButtonScale);
        // The bottom-centre anchor keeps a button's foot in place while rideIn squashes it.
        buttons_[i]->setAnchorPoint(kButtonAnchor);
    }
    // Frogs wait at the origin until their hop; wheels turn on the character.
    for (int i = 1; i <= kFrogs; ++i) {
        frogs_[i] = addSprite(formatString(kFrogImage, i), {}, 0);
        frogs_[i]->setScale(kFrogScale);
        // Three frogs but two wheels: i = 3 would run past wheels_ and kWheelPos.
        if (i > kWheels) continue;
        wheels_[i] = Sprite::create(kWheelImage);
        wheels_[i]->setPosition(design(kWheelPos[i - 1]));
        // As children the wheels travel with the character, so rideIn only has to turn them.
        character_->addChild(wheels_[i], kWheelZ);
    }
}

void MainScreen::rideIn()
{
    character_->runAction(MoveTo::create(kRideTime, design(kCharacterEnd)));
    // Button 1 rides 3 s, waits 0.5 s and jumps for 0.5 s, landing at 4.0 s; button 2 waits 0.8 s
    // and lands at 4.3 s.
    for (int i = 1; i <= kButtons; ++i) {
        // Ride in, jump down to the place, then squash and bounce on landing.
        buttons_[i]->runAction(Sequence::create({
            MoveTo::create(kRideTime, ridePos_[i]),
            DelayTime::create(kJumpOffDelay[i - 1]),
            Spawn::create(
                {JumpTo::create(kJumpTime, buttonPlace_[i], kJumpHeight, 1), ScaleTo::create(kJumpTime, 1.0f)}),
            Spawn::create(
                {Sequence::create({ScaleTo::create(kSquashTime, 1.0f, kSquashY), ScaleTo::create(kSquashTime, 1.0f)}),
                 JumpTo::create(kBounceTime, buttonPlace_[i], kBounceHeight, 1)}),
        }));
    }
    // Three turns of 1 s match the 3 s ride, so the wheels stop with the character; change these
    // values together.
    for (int i = 1; i <= kWheels; ++i)
        wheels_[i]->runAction(Repeat::create(RotateBy::create(kWheelTurnTime, 360), kWheelTurns));
    title_->runAction(EaseBackOut::create(MoveTo::create(kTitleDropTime, design(kTitleEnd))));
}

// The title music is a sound effect: stopping all effects silences it.
void MainScreen::EntrySound() { Audio::get().playEffect(kTitleMusic, false, 1.0f, 0.0f, 1.0f); }

void MainScreen::IdealEffect()
{
    // One cycle lasts 3 * 0.3 + 1.0 = 1.9 s, with the upward stretch held through the pause.
    title_->runAction(RepeatForever::create(Sequence::create({
        ScaleTo::create(kPulseStepTime, kPulseStretch, 1.0f),
        ScaleTo::create(kPulseStepTime, 1.0f),
        ScaleTo::create(kPulseStepTime, 1.0f, kPulseStretch),
        DelayTime::create(kPulsePause),
    })));
}

void MainScreen::FrogAnim()
{
    if (frogStep_ == 1) {
        frogStep_ = 2;
        Vec2 start = design(kFrog1Start);
        frogs_[1]->setPosition(start);
        frogs_[1]->runAction(Sequence::create({
            DelayTime::create(kFrog1Wait),
            MoveTo::create(kFrogHopTime, design(kFrog1Hop)),
            EaseBackOut::create(MoveTo::create(kFrogHopTime, start)),
        }));
    } else if (frogStep_ == 2) {
        frogStep_ = 3;
        frogs_[3]->setPosition(design(kFrog3Start));
        frogs_[3]->runAction(Sequence::create({
            MoveTo::create(kFrogHopTime, design(kFrog3Hop)),
            EaseBackOut::create(MoveTo::create(kFrogHopTime, design(kFrog3End))),
        }));
    }
}

void MainScreen::redirectToLevel() { Director::get().replaceScene(&LevelScreen::createScene, kFadeTime); }

void MainScreen::moreapp() { GameApp::ShowMore(); }

void MainScreen::pressButton(int i)
{
    // Takes 0.2 + 0.3 = 0.5 s, so the feedback ends before the button's action at 0.7 s.
    buttons_[i]->runAction(Sequence::create({
        EaseBackOut::create(ScaleTo::create(kPressDown, kPressScale)),
        ScaleTo::create(kPressUp, 1.0f),
    }));
}

void MainScreen::playPressed()
{
    pressButton(1);
    scheduleOnceUnlessPending([this] { redirectToLevel(); }, kButtonActionDelay, "redirectToLevel");
    addParticles(kPlayParticles, buttonPlace_[1], kPlayParticlesTime, kParticlesZ);
    // The engine's effects volume is global: it stays at 0.4 from here on.
    Audio::get().setEffectsVolume(kEffectsVolume);
    Audio::get().playEffect(kPlaySound);
}

void MainScreen::morePressed()
{
    pressButton(2);
    scheduleOnceUnlessPending([this] { moreapp(); }, kButtonActionDelay, "moreapp");
    addParticles(kMoreParticles, buttonPlace_[2], kMoreParticlesTime, kParticlesZ, 1.0f);
    Audio::get().setEffectsVolume(kEffectsVolume);
    Audio::get().playEffect(kMoreSound);
}

// Both buttons are tested, where they are drawn now (also while riding in).
void MainScreen::onTouchesBegan(const Touches& touches)
{
    if (game().isExitShow) return;
    Vec2 p = firstTouchPoint(touches);
    if (hit(buttons_[1], p)) playPressed();
    if (hit(buttons_[2], p)) morePressed();
}

void MainScreen::onTouchesEnded(const Touches& touches) { layoutLog(kLayoutLog, firstTouchPoint(touches)); }

void MainScreen::onKeyReleased(int keyCode)
{
    if (keyCode != kKeyBack) return;
    Audio::get().stopAllEffects();
    // Drops the timers, a pending button action included, so none fires while the app closes.
    unscheduleAllCallbacks();
    Director::get().end();
}

}  // namespace lumora
