// The corner's own random draws (the gate's sums and where their answers lie).
// Apart from the game's generator, so that opening the corner changes none of
// the game's draws; seeded from the run's seed, so a scripted run repeats.
#pragma once
#include <cstdint>

namespace lumora::corner {

class Dice {
public:
    explicit Dice(uint64_t seed = 1) : state_(seed) {}
    // Uniform in [lo, hi], both ends included (splitmix64; the bias of the
    // modulo is below 1e-17 for these ranges).
    int in(int lo, int hi)
    {
        state_ += 0x9e3779b97f4a7c15ull;
        uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        z ^= z >> 31;
        return lo + static_cast<int>(z % static_cast<uint64_t>(hi - lo + 1));
    }

private:
    uint64_t state_;
};

}  // namespace lumora::corner
