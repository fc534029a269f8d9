// Level4: the letters. The attention animation runs from half a second after
// creation until the back key cancels the screen's timers; it is not restarted
// when the exit popup closes. A letter chosen while it still animates gets a
// second sequence alongside the first.
#include "Level4.h"

#include "Level4Content.h"

namespace lumora {

using namespace level4;

LUMORA_SCREEN_FACTORY(Level4)

Level4::Level4() : CardPager(kPager) {}

void Level4::onCardsAdded()
{
    schedule([this](float) { randomAlpha(); }, kAttentionEvery, kAttentionFirst, "randomAlpha");
}

namespace {

lum::Action* attentionSequence(Attention kind)
{
    using lum::ScaleTo;
    switch (kind) {
    case Attention::FlipLeftRight:
        return lum::Sequence::create({ScaleTo::create(kAttentionStep, -1.0f, 1.0f),
                                      ScaleTo::create(kAttentionStep, 0.0f, 1.0f),
                                      ScaleTo::create(kAttentionStep, 1.0f)});
    case Attention::Pulse:
        return lum::Sequence::create({ScaleTo::create(kAttentionStep, 0.8f), ScaleTo::create(kAttentionStep, 1.0f)});
    case Attention::FlipTopBottom:
        return lum::Sequence::create({ScaleTo::create(kAttentionStep, 1.0f, -1.0f),
                                      ScaleTo::create(kAttentionStep, 1.0f, 0.0f),
                                      ScaleTo::create(kAttentionStep, 1.0f)});
    }
    return nullptr;
}

}  // namespace

void Level4::randomAlpha()
{
    const PageAttention& page = kAttention[pageIndex()];
    const int c = lum::Random::get().intIn(page.firstCard, page.lastCard);
    card(c)->runAction(attentionSequence(page.kind));
}

}  // namespace lumora
