// The one seeded random generator of the game: hints, starting letters,
// attention animations. Same seed, same draws, so scripted runs repeat.
#pragma once
#include <cstdint>
#include <random>

namespace lum {

class Random {
public:
    static Random& get();
    void seed(uint64_t s) { engine_.seed(s); }
    // Uniform integer in [lo, hi], both ends included.
    int intIn(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(engine_); }
    // Uniform float in [lo, hi).
    float floatIn(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(engine_); }
    // Uniform in [-1, 1], for particle variances.
    float minus1to1() { return floatIn(-1.0f, 1.0f); }

private:
    std::mt19937_64 engine_{1};
};

}  // namespace lum
