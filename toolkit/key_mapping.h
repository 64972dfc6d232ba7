#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/held_keys.h"
#include "toolkit/keys.h"

namespace zappling {

// The key and the button that one row of the key table has: the table's own, or the player's.
struct Assigned {
    std::string key;
    std::string place;
    std::string button;
};
using Assignment = std::vector<Assigned>; // one for each row of the table, in its order

// Whether the stroke is the key that a row has: by its place where the row has one, else by
// what it types.
bool strokeIs(const KeyStroke& stroke, const Assigned& row);
// Which row other than `except` already has the key, or the button; none if no row does.
std::optional<std::size_t> keyHolder(const Assignment& rows, const KeyStroke& key,
                                     std::size_t except);
std::optional<std::size_t> buttonHolder(const Assignment& rows, std::string_view button,
                                        std::size_t except);

// The scene's key table with each row's key and button as the player has given them. Kept as
// two settings: the keys, and the buttons, each read back whole or not at all.
class KeyMapping {
public:
    explicit KeyMapping(std::span<const KeyBinding> table);
    KeyMapping(const KeyMapping&) = delete; // its rows point into its own strings
    KeyMapping& operator=(const KeyMapping&) = delete;

    std::span<const KeyBinding> keys() const { return rows_; }
    const Assignment& assignment() const { return assigned_; }
    Assignment tableAssignment() const;
    void assign(Assignment assignment);

    // The row whose key the stroke is, by its place first; the row with the button.
    const KeyBinding* byStroke(const KeyStroke& stroke) const;
    const KeyBinding* byButton(std::string_view button) const;

    // As kept: "bird1=1@Digit1 bird2=..." and "bird1=x ...", each key's bytes outside letters and
    // digits as %XX. Read back only where it is sound: every movable row named once with a key
    // that may be given, or at most once with a button, and no two rows sharing one; else the
    // mapping stays as it is.
    std::string keptKeys() const;
    std::string keptButtons() const;
    void readKeys(std::string_view kept);
    void readButtons(std::string_view kept);

private:
    std::span<const KeyBinding> table_;
    Assignment assigned_;
    std::vector<KeyBinding> rows_; // the table's, with the views of assigned_
};

} // namespace zappling
