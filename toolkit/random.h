#pragma once

#include <cstdint>
#include <random>

#include "toolkit/binding.h"

namespace zappling {

// 24 random bits as a float in [0, 1): every value is exact, and 1.0 never comes up.
inline float uniformFloat(std::uint32_t bits) { return static_cast<float>(bits >> 8) * 0x1p-24f; }

// The program's generator, seeded once from the system's entropy.
class EntropyRandom final : public RandomSource {
public:
    EntropyRandom() : engine_(std::random_device{}()) {}

    float next() override { return uniformFloat(engine_()); }

private:
    std::mt19937 engine_;
};

} // namespace zappling
