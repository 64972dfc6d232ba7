#pragma once

#include <span>
#include <vector>

#include "toolkit/sound.h"

namespace zappling {

// Sounds that overlap, played together: each starts with the next frame rendered, none waits
// for another. For a binding whose platform plays one stream (the page's Web Audio mixes its own).
class Mixer {
public:
    void add(Sound sound);

    // The next frames of the sounds playing, two channels interleaved (left, right), silence where
    // none plays; the sum is held within [-1, 1]. Whether any sound played in them.
    bool render(std::span<float> interleaved);

    bool playing() const { return !voices_.empty(); }
    std::size_t soundsPlaying() const { return voices_.size(); }

private:
    struct Voice {
        Sound sound;
        std::size_t next = 0; // the first frame not yet rendered
    };
    std::vector<Voice> voices_;
};

} // namespace zappling
