#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/timer_schedule.h"

namespace zappling {

// A key as the window system sends it: named by what it types and by its place, as keys.h names
// them, where the system tells them; with the time the system stamped on it where it gives one
// (its own clock, not the game's), and whether the system calls it a repeat.
struct KeyStroke {
    std::string_view key;
    std::string_view place{};
    std::optional<Milliseconds> sentAt{};
    bool saidRepeat = false;
};

// Tells a key's own press from the repeats of the key held down, whatever the system says of
// them. Qt on X11 calls a press a repeat only when it finds it queued right behind a release of
// the same time, and on a busy machine the press may not have come from the X server yet; but
// the X server stamps a repeat's release and press with one time. Elsewhere a repeat comes as a
// press of a key that is still down.
class HeldKeys {
public:
    // Whether the press is a repeat; from here on the key is down.
    bool pressIsRepeat(const KeyStroke& press);
    void released(const KeyStroke& release);
    // The keyboard has gone to another window: the releases still to come go there.
    void forgetAll() { keys_.clear(); }

private:
    struct Key {
        std::string name;
        bool down = false;
        std::optional<Milliseconds> releasedAt{};
    };
    Key& key(const KeyStroke& stroke);

    std::vector<Key> keys_; // the few keys of the game that have been pressed, by place or name
};

} // namespace zappling
