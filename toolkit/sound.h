#pragma once

#include <span>
#include <vector>

namespace zappling {

// The game's sounds, made here as samples (no sound files): what each binding plays, and all
// that a player who cannot see the field goes by. Each is short, so that one bird's is over
// before the next can start, and a bird's tells which bird and where it is.
enum class Cue {
    BirdUp,     // one, two or three pulses for the first, second or third bird, where it shows
    BirdShot,   // a quick fall in pitch, where the bird was
    BirdGone,   // a slow, soft fall, where the bird was
    ShotWasted, // a low thud: a shot at the field
    GunEmpty,   // a dry click: the shot was not fired
    GunLoaded,  // two rising notes
};

// Where a sound comes from: across the field from its left edge (0) to its right (1), and up it
// from the bottom (0) to the top (1).
struct Place {
    float across = 0.5f;
    float up = 0.5f;
};

inline constexpr int SampleRate = 48000;     // frames per second
inline constexpr float LoudestSample = 0.3f; // a cue's peak: a few of them mixed never clip

// A bird's pitch at the bottom of the field; at the top it is an octave higher.
inline constexpr float LowestBirdPitch = 660.0f; // Hz

// Two channels of samples in [-1, 1], at SampleRate.
struct Sound {
    std::vector<float> left;
    std::vector<float> right;

    std::size_t frames() const { return left.size(); }
};

// The cue as it sounds from `place`; `bird` (1 to 3) counts a BirdUp's pulses. Panned so that the
// share of the right channel's energy is the place across; in mono both channels are the same,
// and only a bird's pitch tells where it is.
Sound synthesise(Cue cue, Place place, int bird, bool mono);

// The two halves of synthesise, for a binding that makes a cue's tone once and places it anew at
// each play: the tone as one channel, and the gains that place it across.
std::vector<float> toneOf(Cue cue, Place place, int bird);
struct Gains {
    float left;
    float right;
};
Gains gainsAt(Place place, bool mono);

// Whether the cue's tone is the same from every place: all but a bird's showing, whose pitch is
// its height and whose pulses its number.
constexpr bool toneIsFixed(Cue cue) { return cue != Cue::BirdUp; }

// A sound the game asks for, not yet made: a binding makes its samples where that holds up
// nothing the player sees (the desktop on the sound's own thread), and not at all where no sound
// can be heard.
struct SoundRequest {
    Cue cue;
    Place place;
    int bird = 1;
    bool mono = false;
};

inline Sound synthesise(const SoundRequest& request) {
    return synthesise(request.cue, request.place, request.bird, request.mono);
}

} // namespace zappling
