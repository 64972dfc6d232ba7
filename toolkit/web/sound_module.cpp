// The page's synthesiser, a WebAssembly module of its own (sound.wasm): only a player who can
// hear the page needs it, so it comes after the first bird or with the player's first key or
// press (page.js), never before the game can play. The game's own module asks for a cue; this one
// makes its samples.
#include <algorithm>
#include <array>
#include <vector>

#include "toolkit/sound.h"

namespace zappling {
namespace {

// More than the longest cue's frames.
constexpr std::size_t MostFrames = SampleRate * 150 / 1000;
std::array<float, MostFrames> left;
std::array<float, MostFrames> right;

constexpr int Cues = static_cast<int>(Cue::GunLoaded) + 1;
// The tones that sound the same from every place, made once as the module comes: a press that
// shoots or loads then only places a copy, and its frame is not held up by the making.
std::array<std::vector<float>, Cues> fixedTones;

// How many frames the placed tone has.
std::size_t placed(const std::vector<float>& tone, Place place, bool mono) {
    const Gains gains = gainsAt(place, mono);
    const std::size_t frames = std::min(tone.size(), MostFrames);
    for (std::size_t i = 0; i < frames; ++i) {
        left[i] = tone[i] * gains.left;
        right[i] = tone[i] * gains.right;
    }
    return frames;
}

} // namespace
} // namespace zappling

using zappling::Cue;

extern "C" {

// Makes the tone of one cue if it is fixed, one cue a call, so that a phone's frame is never
// held up for all of them at once: the next cue to prepare, or 0 once all are.
__attribute__((export_name("prepare"))) int prepare(int cue) {
    if (cue < 0 || cue >= zappling::Cues) {
        return 0;
    }
    if (zappling::toneIsFixed(static_cast<Cue>(cue))) {
        zappling::fixedTones[cue] = zappling::toneOf(static_cast<Cue>(cue), {}, 1);
    }
    return cue + 1 < zappling::Cues ? cue + 1 : 0;
}

// The cue's frames, in left() and right() until the next cue is made; none for a cue unknown.
__attribute__((export_name("make"))) int make(int cue, float across, float up, int bird,
                                              bool mono) {
    if (cue < 0 || cue >= zappling::Cues) {
        return 0;
    }
    const Cue asked = static_cast<Cue>(cue);
    const zappling::Place place{.across = across, .up = up};
    const std::size_t frames =
        zappling::toneIsFixed(asked)
            ? zappling::placed(zappling::fixedTones[cue], place, mono)
            : zappling::placed(zappling::toneOf(asked, place, bird), place, mono);
    return static_cast<int>(frames);
}

__attribute__((export_name("left"))) const float* left() { return zappling::left.data(); }
__attribute__((export_name("right"))) const float* right() { return zappling::right.data(); }
}
