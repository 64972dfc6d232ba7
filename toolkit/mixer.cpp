/*
 * Adds overlapping sounds into the caller's buffer, each voice keeping its own place between calls
 * until its last frame is rendered.
 */
#include "toolkit/mixer.h"

#include <algorithm>

namespace zappling {

void Mixer::add(Sound sound) { voices_.push_back({std::move(sound)}); }

bool Mixer::render(std::span<float> interleaved) {
    std::fill(interleaved.begin(), interleaved.end(), 0.0f);
    // Asked before finished voices are erased, so the block with a sound's last frames still
    // counts as playing.
    const bool any = playing();
    const std::size_t frames = interleaved.size() / 2;
    for (Voice& v : voices_) {
        const std::size_t count = std::min(frames, v.sound.frames() - v.next);
        for (std::size_t i = 0; i < count; ++i) {
            interleaved[2 * i] += v.sound.left[v.next + i];
            interleaved[2 * i + 1] += v.sound.right[v.next + i];
        }
        v.next += count;
    }
    std::erase_if(voices_, [](const Voice& v) { return v.next == v.sound.frames(); });
    // Clamped only after all voices are summed: 0.8 and 0.7 give 1.
    for (float& s : interleaved) {
        s = std::clamp(s, -1.0f, 1.0f);
    }
    return any;
}

} // namespace zappling
