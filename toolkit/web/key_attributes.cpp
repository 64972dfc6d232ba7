#include "toolkit/web/key_attributes.h"

namespace zappling {

namespace {

// A key as aria-keyshortcuts names it: the list's own separators, Space and Plus, by their names
// for people; the rest as each types (letters in either case are the same key) or as the DOM
// names it.
std::string shortcut(std::string_view key) {
    return key == " " || key == "+" ? keyName(key) : std::string(key);
}

template <typename Wanted>
std::string shortcutsWhere(std::span<const KeyBinding> keys, const Wanted& wanted) {
    std::string shortcuts;
    for (const KeyBinding& k : keys) {
        if (wanted(k)) {
            shortcuts += (shortcuts.empty() ? "" : " ") + shortcut(k.key);
        }
    }
    return shortcuts;
}

} // namespace

std::string shortcutsOf(std::span<const KeyBinding> keys, std::string_view element) {
    return shortcutsWhere(keys, [element](const KeyBinding& k) { return k.target == element; });
}

std::string allShortcuts(std::span<const KeyBinding> keys) {
    return shortcutsWhere(keys, [](const KeyBinding&) { return true; });
}

std::string typedKeys(std::span<const KeyBinding> keys) {
    std::string list = "[";
    for (const KeyBinding& k : keys) {
        list += list.size() > 1 ? ",\"" : "\"";
        for (const char c : k.key) {
            if (c == '"' || c == '\\') {
                list += '\\';
            }
            list += c;
        }
        list += '"';
    }
    return list + "]";
}

std::string keyPlaces(std::span<const KeyBinding> keys) {
    std::string places;
    for (const KeyBinding& k : keys) {
        if (!k.place.empty()) {
            places += (places.empty() ? "" : " ") + std::string(k.place);
        }
    }
    return places;
}

} // namespace zappling
