#include "toolkit/keys.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace zappling {

namespace {

// The keys that type nothing and that a player may give an action. The function keys are the
// browser's (reload, find, full screen), Insert is the screen reader's.
constexpr std::array<std::string_view, 11> NamedKeys{
    "Enter",    "Backspace", "Delete",    "Home",      "End",       "PageUp",
    "PageDown", "ArrowUp",   "ArrowDown", "ArrowLeft", "ArrowRight"};

// The common pad's buttons and their names for people; the guide button is the system's.
constexpr std::array<std::pair<std::string_view, std::string_view>, 14> Buttons{{
    {"a", "A"},
    {"b", "B"},
    {"x", "X"},
    {"y", "Y"},
    {"back", "Back"},
    {"start", "Start"},
    {"leftstick", "left stick"},
    {"rightstick", "right stick"},
    {"leftshoulder", "left shoulder"},
    {"rightshoulder", "right shoulder"},
    {"dpup", "pad up"},
    {"dpdown", "pad down"},
    {"dpleft", "pad left"},
    {"dpright", "pad right"},
}};

// The length of the UTF-8 sequence that the byte starts, 0 where it starts none.
std::size_t sequenceLength(unsigned char first) {
    if (first < 0x80) {
        return 1;
    }
    if (first >= 0xC2 && first < 0xE0) {
        return 2;
    }
    if (first >= 0xE0 && first < 0xF0) {
        return 3;
    }
    return first >= 0xF0 && first < 0xF5 ? 4 : 0;
}

bool isOneCharacter(std::string_view key) {
    if (key.empty() || sequenceLength(static_cast<unsigned char>(key[0])) != key.size()) {
        return false;
    }
    const auto first = static_cast<unsigned char>(key[0]);
    return std::all_of(key.begin() + 1, key.end(),
                       [](unsigned char c) { return (c & 0xC0) == 0x80; }) &&
           (key.size() > 1 || (first >= 0x20 && first != 0x7F));
}

} // namespace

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
    if (key.size() == 1) {
        return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(key[0]))));
    }
    // A named key in words, "ArrowUp" as "Arrow Up"; a character beyond ASCII as it is.
    std::string name;
    for (const char c : key) {
        if (!name.empty() && std::isupper(static_cast<unsigned char>(c))) {
            name += ' ';
        }
        name += c;
    }
    return name;
}

std::string buttonName(std::string_view button) {
    const auto found = std::find_if(Buttons.begin(), Buttons.end(),
                                    [button](const auto& b) { return b.first == button; });
    return found == Buttons.end() ? std::string(button) : std::string(found->second);
}

bool isGivableKey(std::string_view key) {
    return isOneCharacter(key) ||
           std::find(NamedKeys.begin(), NamedKeys.end(), key) != NamedKeys.end();
}

bool isButton(std::string_view button) {
    return std::any_of(Buttons.begin(), Buttons.end(),
                       [button](const auto& b) { return b.first == button; });
}

} // namespace zappling
