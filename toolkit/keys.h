#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zappling {

// What a key does. A key is named by the character that it types, lower case ("1", "r"), and
// Space by " ".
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
    std::string_view target{}; // the element that a Shoot or Click key presses
    std::string_view does{};   // for the list of the keys: "shoots the first bird"
    // A Click key that the one-switch assist presses when this meter reads empty.
    std::string_view whenEmpty{};
};

// The player's pace: how many of the game's seconds a bird stays up.
inline constexpr int FastestPace = 1;
inline constexpr int SlowestPace = 10;

// The player's settings, kept for the next game by each binding's own means.
struct PlayerSettings {
    int pace = FastestPace;
    bool oneSwitch = false;
    bool sound = true;
    bool mono = false;
};

// What a setting is stored as, and read back from what was stored: what is not a sound value
// leaves the default.
inline constexpr std::string_view PaceSetting = "pace";
inline constexpr std::string_view OneSwitchSetting = "oneSwitch";
inline constexpr std::string_view SoundSetting = "sound";
inline constexpr std::string_view MonoSetting = "mono";
int paceFrom(std::optional<std::string_view> stored);
bool switchFrom(std::optional<std::string_view> stored, bool byDefault);
std::string storedText(int pace);
std::string storedText(bool on);

// The keys in words, for a player who has never seen the game: "Keys: 1 shoots the first bird,
// ...".
std::string keyList(std::span<const KeyBinding> keys);

// What is said as a setting changes.
std::string paceWords(int pace);
std::string pauseWords(bool paused);
std::string oneSwitchWords(bool on, std::span<const KeyBinding> keys);
std::string soundWords(bool on);
std::string monoWords(bool on);

} // namespace zappling
