#pragma once

#include <span>
#include <string>
#include <string_view>

#include "toolkit/keys.h"

namespace zappling {

// How the page marks the player's keys: written into the start scene, and again by the binding
// whenever the player changes them.

// The keys that press an element, as aria-keyshortcuts lists them: a screen reader tells them
// with the element ("Load Gun, shortcut R"). The game area's are all of them.
std::string shortcutsOf(std::span<const KeyBinding> keys, std::string_view element);
std::string allShortcuts(std::span<const KeyBinding> keys);

// What start.js takes for the game's keys: what each types, as a JSON list, and the places of
// those whose place is the point, separated by spaces.
std::string typedKeys(std::span<const KeyBinding> keys);
std::string keyPlaces(std::span<const KeyBinding> keys);

} // namespace zappling
