#pragma once

#include <cstdint>
#include <random>
#include <stdexcept>

#include <unistd.h>

#include "toolkit/binding.h"

namespace zappling {

// 24 random bits as a float in [0, 1): every value is exact, and 1.0 never comes up.
inline float uniformFloat(std::uint32_t bits) { return static_cast<float>(bits >> 8) * 0x1p-24f; }

// The program's generator, seeded once from the system's entropy: getentropy, which the kernel and
// the browser's crypto both give; std::random_device would bring the standard library's error
// texts, and printf with them, into the page's download.
class EntropyRandom final : public RandomSource {
public:
    EntropyRandom() : engine_(entropySeed()) {}

    float next() override { return uniformFloat(engine_()); }

private:
    static std::uint32_t entropySeed() {
        std::uint32_t seed = 0;
        if (getentropy(&seed, sizeof seed) != 0) {
            throw std::runtime_error("no entropy to seed the birds' places from");
        }
        return seed;
    }

    std::mt19937 engine_;
};

} // namespace zappling
