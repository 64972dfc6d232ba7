#pragma once

#include <string>
#include <string_view>

namespace zappling {

// What a key does. A key is named by the character that it types, lower case ("1", "r"), Space
// by " ", and a key that types none by its name as the DOM's KeyboardEvent.key gives it
// ("ArrowUp"); a key whose place is the point (the top row's first three, one for each bird)
// also by its place on the keyboard, as the DOM's KeyboardEvent.code names it ("Digit1"), and it
// acts by its place whatever the layout has it type there: "&" on a French keyboard.
enum class KeyAction {
    Shoot,          // the target when it shows, exactly as a press on it; else a shot at the field
    ShootLongestUp, // the shown target of a Shoot key that came up first; else as Shoot
    Click,          // the target's click, as a push button's
    Pause,          // holds every timer with its time left, and lets them go on
    Slower,         // the player's pace one step slower, or faster
    Faster,
    OneSwitch,   // the one-switch assist on or off
    Sound,       // the game's sounds on or off
    Mono,        // both ears hear the same, or each bird is heard where it is
    SayKeys,     // the list of the keys, said
    ChangeKeys,  // the player gives each other action its key and button, one after another
    DefaultKeys, // every key and button back as the table has it
};

// A gamepad's button is named as SDL's game controller interface names it ("a", "start"), the
// buttons of a pad laid out as the common ones are, whatever its make.
struct KeyBinding {
    std::string_view name; // what the player's mapping is kept by: "bird1"
    std::string_view key;
    KeyAction action;
    std::string_view place{};
    std::string_view button{};
    std::string_view target{}; // the element that a Shoot or Click key presses
    std::string_view does{};   // for the list of the keys: "shoots the first bird"
    // A Click key that the one-switch assist presses when this meter reads empty.
    std::string_view whenEmpty{};
};

// Whether the player may give the action another key or button: all but those that do the
// giving, which stay where a player who has lost the others finds them.
inline bool isMovable(KeyAction action) {
    return action != KeyAction::ChangeKeys && action != KeyAction::DefaultKeys;
}

// A key as a player reads it on the keyboard: "Space", "Plus", "R", "Arrow Up".
std::string keyName(std::string_view key);
// A button as a player reads it on the pad: "A", "Start", "left shoulder".
std::string buttonName(std::string_view button);

// Whether a player may give an action the key or button: one that types a character, or one of
// the named keys that no browser, desktop or screen reader keeps for itself (not Escape, which
// ends the giving, nor Tab, which moves the focus); one of the common pad's buttons.
bool isGivableKey(std::string_view key);
bool isButton(std::string_view button);

} // namespace zappling
