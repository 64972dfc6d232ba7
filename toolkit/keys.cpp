/*
 * Puts settings and key bindings into words, some to be stored and some to be said. What
 * storedText writes, paceFrom and switchFrom read back, falling to a default for what they do not
 * recognise. The spoken phrases share one spelling of the keys, so the list and the one-switch
 * message name a key alike.
 */
#include "toolkit/keys.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "toolkit/runtime.h"

namespace zappling {

namespace {

constexpr std::string_view Between = ". ";

// A key as a player reads it on the keyboard.
std::string keyName(std::string_view key) {
    if (key == " ") {
        return "Space";
    }
    if (key == "+") {
        return "Plus";
    }
    if (key == "-") {
        return "Minus";
    }
    std::string name(key);
    // The character goes through unsigned char because toupper is undefined for negative values.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return name;
}

// The first binding with the action wins; an empty view when there is none.
std::string_view keyFor(std::span<const KeyBinding> keys, KeyAction action) {
    const auto found = std::find_if(keys.begin(), keys.end(),
                                    [action](const KeyBinding& k) { return k.action == action; });
    return found == keys.end() ? std::string_view() : found->key;
}

} // namespace

std::string storedText(int pace) { return NumberToText(pace); }
// switchFrom compares with these exact words: if they change, a switch stored earlier falls back
// to its default.
std::string storedText(bool on) { return on ? "on" : "off"; }

int paceFrom(std::optional<std::string_view> stored) {
    try {
        // Nothing stored counts as 0, which lies below the fastest pace and so gives the default.
        // Of stored numbers, 3 is taken, 2.5 is not whole and 11 is out of range.
        const double pace = stored ? TextToNumber(*stored) : 0.0;
        if (pace == std::floor(pace) && pace >= FastestPace && pace <= SlowestPace) {
            return static_cast<int>(pace);
        }
    } catch (const Failure&) {
    }
    return FastestPace;
}

bool switchFrom(std::optional<std::string_view> stored, bool byDefault) {
    // Only the opposite of the default has to be recognised. With a default of true, "off" gives
    // false, while "on", nothing and any other text give true.
    if (stored == storedText(!byDefault)) {
        return !byDefault;
    }
    return byDefault;
}

std::string keyList(std::span<const KeyBinding> keys) {
    std::string list = "Keys: ";
    for (const KeyBinding& k : keys) {
        // The address tells the first binding from the rest, so no separator follows "Keys: ".
        if (&k != keys.data()) {
            list += Between;
        }
        list += keyName(k.key) + " " + std::string(k.does);
    }
    return list;
}

std::string paceWords(int pace) {
    return "Pace " + NumberToText(pace) + ": a bird stays up " + NumberToText(pace) +
           (pace == 1 ? " second" : " seconds");
}

std::string pauseWords(bool paused) { return paused ? "Paused" : "Playing on"; }

std::string oneSwitchWords(bool on, std::span<const KeyBinding> keys) {
    if (!on) {
        return "One switch off";
    }
    return "One switch on: " + keyName(keyFor(keys, KeyAction::ShootLongestUp)) +
           " loads the empty gun, or shoots the bird up longest";
}

std::string soundWords(bool on) { return on ? "Sound on" : "Sound off"; }

std::string monoWords(bool on) {
    return on ? "Mono: both ears hear the same, a bird's height by its pitch"
              : "Stereo: each bird heard where it is";
}

} // namespace zappling
