#pragma once

#include <string>
#include <string_view>

namespace zappling {

// What a key does. A key is named by the character that it types, lower case ("1", "r"), and
// Space by " "; a key whose place is the point (the top row's first three, one for each bird)
// also by its place on the keyboard, as the DOM's KeyboardEvent.code names it ("Digit1"), and it
// acts by its place whatever the layout has it type there: "&" on a French keyboard.
enum class KeyAction {
    Shoot,          // the target when it shows, exactly as a press on it; else a shot at the field
    ShootLongestUp, // the shown target of a Shoot key that came up first; else as Shoot
    Click,          // the target's click, as a push button's
    Pause,          // holds every timer with its time left, and lets them go on
    Slower,         // the player's pace one step slower, or faster
    Faster,
    OneSwitch, // the one-switch assist on or off
    Sound,     // the game's sounds on or off
    Mono,      // both ears hear the same, or each bird is heard where it is
    SayKeys,   // the list of the keys, said
};

struct KeyBinding {
    std::string_view key;
    KeyAction action;
    std::string_view place{};
    std::string_view target{}; // the element that a Shoot or Click key presses
    std::string_view does{};   // for the list of the keys: "shoots the first bird"
    // A Click key that the one-switch assist presses when this meter reads empty.
    std::string_view whenEmpty{};
};

// A key as a player reads it on the keyboard: "Space", "Plus", "R".
std::string keyName(std::string_view key);

} // namespace zappling
