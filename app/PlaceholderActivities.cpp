// Placeholder activity screens: the shared frame around an empty screen.
#include "PlaceholderActivities.h"

#include <array>

#include "ScreenFrame.h"

namespace lumora {

namespace {
// Indexed by the activity number itself: the empty slot 0 puts "Level1" at 1 and "Level10" at 10.
constexpr std::array<const char*, 11> kNames{"",       "Level1", "Level2", "Level3", "Level4", "Level5",
                                              "Level6", "Level7", "Level8", "Level9", "Level10"};
}

template <int N>
PlaceholderActivity<N>* PlaceholderActivity<N>::create()
{
    return lum::Node::makeNode<PlaceholderActivity<N>>();
}

template <int N>
lum::Scene* PlaceholderActivity<N>::createScene()
{
    // When create() returns null the scene is still returned, just without a screen.
    return makeScreenScene<PlaceholderActivity<N>>();
}

template <int N>
const char* PlaceholderActivity<N>::className() const
{
    return kNames[N];
}

template <int N>
bool PlaceholderActivity<N>::init()
{
    // A failed begin() fails init() too, and end() is then not run.
    if (!ScreenFrame::begin(*this, kActivityFrame)) return false;
    ScreenFrame::end(*this, kActivityFrame);
    return true;
}

template <int N>
void PlaceholderActivity<N>::onKeyReleased(int keyCode)
{
    ScreenFrame::activityBackKey(*this, keyCode);
}

// The member definitions are in this .cpp, so other sources can link only the numbers instantiated
// here; an 11 would also need a twelfth name in kNames.
template class PlaceholderActivity<1>;
template class PlaceholderActivity<2>;
template class PlaceholderActivity<3>;
template class PlaceholderActivity<4>;
template class PlaceholderActivity<5>;
template class PlaceholderActivity<6>;
template class PlaceholderActivity<7>;
template class PlaceholderActivity<8>;
template class PlaceholderActivity<9>;
template class PlaceholderActivity<10>;

}  // namespace lumora
