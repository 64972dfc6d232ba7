#include "toolkit/sound.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zappling {

namespace {

// A stretch of tone gliding from one pitch to another, its loudness falling away when it
// decays.
struct Note {
    float startMs;
    float lengthMs;
    float fromHz;
    float toHz;
    float decayMs = 0.0f; // 0: held to its end
};

constexpr float EdgeMs = 3.0f; // a note fades in and out this fast: no click at either end

// A bird's pulses: three of them still end well within 150 ms.
constexpr float PulseMs = 28.0f;
constexpr float PulseGapMs = 14.0f;

constexpr std::size_t framesIn(float ms) {
    return static_cast<std::size_t>(ms * SampleRate / 1000.0f);
}

float birdPitch(Place place) {
    return LowestBirdPitch * std::exp2(std::clamp(place.up, 0.0f, 1.0f));
}

std::vector<Note> notesOf(Cue cue, Place place, int bird) {
    switch (cue) {
    case Cue::BirdUp: {
        std::vector<Note> pulses;
        const float pitch = birdPitch(place);
        for (int i = 0; i < std::clamp(bird, 1, 3); ++i) {
            pulses.push_back({i * (PulseMs + PulseGapMs), PulseMs, pitch, pitch});
        }
        return pulses;
    }
    case Cue::BirdShot:
        return {{0, 90, 1400, 350, 60}};
    case Cue::BirdGone:
        return {{0, 140, 520, 260, 0}};
    case Cue::ShotWasted:
        return {{0, 60, 180, 90, 25}};
    case Cue::GunEmpty:
        return {{0, 12, 2500, 2500, 3}};
    case Cue::GunLoaded:
        return {{0, 45, 500, 500}, {55, 45, 750, 750}};
    }
    return {};
}

// The gain of a note's sample: faded in and out at its edges, and decaying where it does.
float loudness(std::size_t i, std::size_t length, float decayMs) {
    const float edge = framesIn(EdgeMs);
    const float fromEdge = static_cast<float>(std::min(i, length - 1 - i));
    const float in = std::min(fromEdge / edge, 1.0f);
    const float fade = in * in * (3.0f - 2.0f * in); // eased: no corner at either end of the fade
    const float decay = decayMs > 0 ? std::exp(-(i * 1000.0f / SampleRate) / decayMs) : 1.0f;
    return LoudestSample * fade * decay;
}

void addNote(std::vector<float>& samples, const Note& note) {
    const std::size_t start = framesIn(note.startMs);
    const std::size_t length = framesIn(note.lengthMs);
    samples.resize(std::max(samples.size(), start + length));
    constexpr float Turn = 2.0f * std::numbers::pi_v<float>;
    float phase = 0.0f;
    for (std::size_t i = 0; i < length; ++i) {
        const float pitch = note.fromHz + (note.toHz - note.fromHz) * i / length;
        samples[start + i] += loudness(i, length, note.decayMs) * std::sin(phase);
        phase += Turn * pitch / SampleRate;
        phase -= phase >= Turn ? Turn : 0.0f; // kept small, where a float's steps are fine
    }
}

} // namespace

std::vector<float> toneOf(Cue cue, Place place, int bird) {
    std::vector<float> tone;
    for (const Note& note : notesOf(cue, place, bird)) {
        addNote(tone, note);
    }
    return tone;
}

// Equal power: the channels' energies split as the place across, the sum the same anywhere.
Gains gainsAt(Place place, bool mono) {
    const float across = mono ? 0.5f : std::clamp(place.across, 0.0f, 1.0f);
    return {.left = std::sqrt(1.0f - across), .right = std::sqrt(across)};
}

Sound synthesise(Cue cue, Place place, int bird, bool mono) {
    std::vector<float> tone = toneOf(cue, place, bird);
    const Gains gains = gainsAt(place, mono);
    Sound sound{tone, std::move(tone)};
    for (float& s : sound.left) {
        s *= gains.left;
    }
    for (float& s : sound.right) {
        s *= gains.right;
    }
    return sound;
}

} // namespace zappling
