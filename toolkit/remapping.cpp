#include "toolkit/remapping.h"

namespace zappling {

namespace {

constexpr std::string_view EndKey = "Escape";

// The first movable row from `from` on; the table's size where none is left.
std::size_t movableFrom(std::span<const KeyBinding> keys, std::size_t from) {
    while (from < keys.size() && !isMovable(keys[from].action)) {
        ++from;
    }
    return from;
}

std::string keyOf(std::span<const KeyBinding> keys, const Assignment& rows, KeyAction action) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].action == action) {
            return keyName(rows[i].key);
        }
    }
    return {};
}

} // namespace

Remapping::Remapping(std::span<const KeyBinding> keys, Assignment assignment, bool withButtons)
    : keys_(keys), edited_(std::move(assignment)), waiting_(movableFrom(keys, 0)),
      withButtons_(withButtons) {}

std::string Remapping::opening() const {
    return withButtons_ ? "Changing the keys: press each one's new key or button, its own to keep "
                          "it, Escape to end"
                        : "Changing the keys: press each one's new key, its own to keep it, "
                          "Escape to end";
}

std::string Remapping::prompt() const {
    const Assigned& row = edited_[waiting_];
    std::string words =
        "Key that " + std::string(keys_[waiting_].does) + ": now " + keyName(row.key);
    if (withButtons_) {
        words += row.button.empty() ? ", no button" : ", button " + buttonName(row.button);
    }
    return words;
}

Remapping::Step Remapping::key(const KeyStroke& press) {
    if (press.key == EndKey) {
        return done();
    }
    if (strokeIs(press, edited_[waiting_])) {
        return onToTheNext(); // its own, by its place or by what it types: kept as it is
    }
    if (!isGivableKey(press.key)) {
        return {.words = "Not a key for the game: another, please"};
    }
    if (const auto holder = keyHolder(edited_, press, waiting_)) {
        return {.words = refusal(*holder, keyName(press.key))};
    }
    edited_[waiting_].key = std::string(press.key);
    edited_[waiting_].place = std::string(press.place);
    return onToTheNext();
}

Remapping::Step Remapping::button(std::string_view button) {
    if (!isButton(button)) {
        return {.words = "Not a button for the game: another, please"};
    }
    if (const auto holder = buttonHolder(edited_, button, waiting_)) {
        return {.words = refusal(*holder, "Button " + buttonName(button))};
    }
    edited_[waiting_].button = std::string(button);
    return onToTheNext();
}

Remapping::Step Remapping::onToTheNext() {
    waiting_ = movableFrom(keys_, waiting_ + 1);
    return waiting_ == keys_.size() ? done() : Step{.words = prompt()};
}

Remapping::Step Remapping::done() const {
    return {.words = "Keys set: " + keyOf(keys_, edited_, KeyAction::SayKeys) + " says them",
            .ended = true};
}

std::string Remapping::refusal(std::size_t holder, const std::string& name) const {
    return name + " already " + std::string(keys_[holder].does);
}

} // namespace zappling
