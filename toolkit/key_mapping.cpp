/*
 * Lays the player's keys and gamepad buttons over the game's table, finds the row that a stroke or
 * button belongs to, and turns the movable rows into text to keep and back. The table, the
 * assignment and the merged rows share one order, so an index means the same row in each. Reading
 * works on a copy, which replaces the assignment only when the whole text is valid and no two rows
 * clash; otherwise the mapping stays as it was.
 */
#include "toolkit/key_mapping.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace zappling {

namespace {

constexpr char Escape = '%';
constexpr char AtPlace = '@';
constexpr std::size_t LongestPlace = 32;

// The cast matters: isalnum is undefined for a negative char, which a byte of a UTF-8 character
// can be.
bool isLetterOrDigit(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// Works byte by byte: "+" is 0x2B and becomes "%2B". Space, "=", "@" and "%" are escaped too, so
// an escaped key cannot be confused with the separators of the kept text.
std::string escaped(std::string_view key) {
    static constexpr std::string_view Hex = "0123456789ABCDEF";
    std::string text;
    for (const char c : key) {
        if (isLetterOrDigit(c)) {
            text += c;
        } else {
            const auto byte = static_cast<unsigned char>(c);
            text += Escape;
            text += Hex[byte >> 4];
            text += Hex[byte & 0xF];
        }
    }
    return text;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper >= 'A' && upper <= 'F' ? upper - 'A' + 10 : -1;
}

// Undoes escaped, and refuses a "%" without two hex digits after it. In "%2B" the digits give 2 *
// 16 + 11 = 43, which is "+" again.
std::optional<std::string> unescaped(std::string_view text) {
    std::string key;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != Escape) {
            key += text[i];
            continue;
        }
        // For "%4", i + 2 is 2 and so is the size: the second digit is not there to read.
        if (i + 2 >= text.size()) {
            return std::nullopt;
        }
        const int high = hexDigit(text[i + 1]);
        const int low = hexDigit(text[i + 2]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        key += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return key;
}

bool isPlace(std::string_view place) {
    return place.empty() || (place.size() <= LongestPlace &&
                             std::all_of(place.begin(), place.end(), isLetterOrDigit));
}

// The entries of a kept mapping, "name=value", separated by spaces.
struct Entry {
    std::string_view name;
    std::string_view value;
};

// An empty text gives an empty list, not a refusal. A leading or doubled space makes an entry
// without "=", which refuses the whole text; one trailing space is accepted.
std::optional<std::vector<Entry>> entriesOf(std::string_view kept) {
    std::vector<Entry> entries;
    while (!kept.empty()) {
        const std::size_t end = std::min(kept.find(' '), kept.size());
        const std::string_view entry = kept.substr(0, end);
        const std::size_t equals = entry.find('=');
        if (equals == std::string_view::npos) {
            return std::nullopt;
        }
        entries.push_back({entry.substr(0, equals), entry.substr(equals + 1)});
        // Skips the space as well. The last entry has none, and removing more than is left would
        // be undefined.
        kept.remove_prefix(std::min(end + 1, kept.size()));
    }
    return entries;
}

} // namespace

// Place or key is enough for a match. Empty fields do not count, or two rows without a place would
// seem to share one.
bool strokeIs(const KeyStroke& stroke, const Assigned& row) {
    return (!row.place.empty() && row.place == stroke.place) ||
           (!row.key.empty() && row.key == stroke.key);
}

// `except` lets a row be compared with the others without finding itself.
std::optional<std::size_t> keyHolder(const Assignment& rows, const KeyStroke& key,
                                     std::size_t except) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i != except && strokeIs(key, rows[i])) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> buttonHolder(const Assignment& rows, std::string_view button,
                                        std::size_t except) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i != except && !rows[i].button.empty() && rows[i].button == button) {
            return i;
        }
    }
    return std::nullopt;
}

KeyMapping::KeyMapping(std::span<const KeyBinding> table) : table_(table) {
    assign(tableAssignment());
}

Assignment KeyMapping::tableAssignment() const {
    Assignment rows;
    for (const KeyBinding& k : table_) {
        rows.push_back({std::string(k.key), std::string(k.place), std::string(k.button)});
    }
    return rows;
}

// Needs one entry for each row of the table, in the table's order: the indexing below is
// unchecked. Everything but key, place and button comes fresh from the table.
void KeyMapping::assign(Assignment assignment) {
    assigned_ = std::move(assignment);
    rows_.assign(table_.begin(), table_.end());
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        rows_[i].key = assigned_[i].key;
        rows_[i].place = assigned_[i].place;
        rows_[i].button = assigned_[i].button;
    }
}

// Two passes, so that a place in a later row beats a key in an earlier one. If the first row has
// key "z" and the second has place "KeyY", a "z" typed at "KeyY" goes to the second. The pointer
// leads into rows_, which assign refills, so it should not be kept across a change.
const KeyBinding* KeyMapping::byStroke(const KeyStroke& stroke) const {
    const auto byPlace = std::find_if(rows_.begin(), rows_.end(), [&](const KeyBinding& k) {
        return !k.place.empty() && k.place == stroke.place;
    });
    if (byPlace != rows_.end()) {
        return &*byPlace;
    }
    const auto byKey = std::find_if(rows_.begin(), rows_.end(), [&](const KeyBinding& k) {
        return !k.key.empty() && k.key == stroke.key;
    });
    return byKey == rows_.end() ? nullptr : &*byKey;
}

const KeyBinding* KeyMapping::byButton(std::string_view button) const {
    const auto found = std::find_if(rows_.begin(), rows_.end(), [&](const KeyBinding& k) {
        return !k.button.empty() && k.button == button;
    });
    return found == rows_.end() ? nullptr : &*found;
}

// A row named "pause" with "+" at "BracketRight" would be kept as "pause=%2B@BracketRight". Names
// and places go in unescaped, so they must not contain separators.
std::string KeyMapping::keptKeys() const {
    std::string kept;
    for (const KeyBinding& k : rows_) {
        if (isMovable(k.action)) {
            kept += (kept.empty() ? "" : " ") + std::string(k.name) + "=" + escaped(k.key) +
                    (k.place.empty() ? "" : AtPlace + std::string(k.place));
        }
    }
    return kept;
}

// A row without a button is left out, which readButtons takes to mean that it has none.
std::string KeyMapping::keptButtons() const {
    std::string kept;
    for (const KeyBinding& k : rows_) {
        if (isMovable(k.action) && !k.button.empty()) {
            kept += (kept.empty() ? "" : " ") + std::string(k.name) + "=" + std::string(k.button);
        }
    }
    return kept;
}

namespace {

// Each entry names a movable row not named before, and every one where each must have a value;
// `take` reads its value into the row, or refuses it.
template <typename Take>
std::optional<Assignment> readAssignment(std::span<const KeyBinding> table, Assignment rows,
                                         std::string_view kept, bool everyRow, const Take& take) {
    const auto entries = entriesOf(kept);
    if (!entries) {
        return std::nullopt;
    }
    std::vector<bool> named(table.size());
    for (const Entry& entry : *entries) {
        const auto row = std::find_if(table.begin(), table.end(), [&](const KeyBinding& k) {
            return k.name == entry.name && isMovable(k.action);
        });
        // For an unknown name this index is one past the end; the test of `row` comes first below,
        // so `named` and `rows` are not reached with it.
        const auto index = static_cast<std::size_t>(row - table.begin());
        if (row == table.end() || named[index] || !take(rows[index], entry.value)) {
            return std::nullopt;
        }
        named[index] = true;
    }
    const auto movable = std::count_if(table.begin(), table.end(),
                                       [](const KeyBinding& k) { return isMovable(k.action); });
    // Each entry has marked a different movable row, so equal counts mean that none is missing.
    if (everyRow && std::count(named.begin(), named.end(), true) != movable) {
        return std::nullopt;
    }
    return rows;
}

// "1@Digit1": a key that may be given, and its place if it has one.
bool readKey(Assigned& row, std::string_view value) {
    // The first "@" can only be the separator, since a key's own is written "%40". In "1@Digit1"
    // it is at 1, which leaves "1" and "Digit1"; without one, the row ends up with no place,
    // whatever it had before.
    const std::size_t at = std::min(value.find(AtPlace), value.size());
    const auto key = unescaped(value.substr(0, at));
    const bool placed = at < value.size();
    const std::string_view place = placed ? value.substr(at + 1) : "";
    if (!key || !isGivableKey(*key) || !isPlace(place) || (placed && place.empty())) {
        return false;
    }
    row.key = *key;
    row.place = std::string(place);
    return true;
}

bool readButton(Assigned& row, std::string_view value) {
    // Written before it is checked; on false, readAssignment discards its copy of the rows.
    row.button = std::string(value);
    return isButton(value);
}

} // namespace

// Each movable row must be named, so an empty text changes nothing if the table has such rows.
// Buttons are carried over from the present assignment.
void KeyMapping::readKeys(std::string_view kept) {
    const auto read = readAssignment(table_, assigned_, kept, true, readKey);
    if (!read) {
        return;
    }
    for (std::size_t i = 0; i < read->size(); ++i) {
        const Assigned& row = (*read)[i];
        // The fixed rows are in the list too, so a player's key cannot take one of theirs.
        // "a@KeyA" and "a@KeyQ" clash as well: the same key is enough.
        if (keyHolder(*read, {.key = row.key, .place = row.place}, i)) {
            return;
        }
    }
    assign(*read);
}

// Unlike readKeys, accepts a text that names only some rows. An empty one is valid and takes the
// buttons from the movable rows, while fixed rows keep theirs. Keys and places are carried over,
// so the two readers can run in either order.
void KeyMapping::readButtons(std::string_view kept) {
    Assignment rows = assigned_;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (isMovable(table_[i].action)) {
            rows[i].button.clear(); // a movable row that the kept buttons do not name has none
        }
    }
    const auto read = readAssignment(table_, rows, kept, false, readButton);
    if (!read) {
        return;
    }
    for (std::size_t i = 0; i < read->size(); ++i) {
        if (!(*read)[i].button.empty() && buttonHolder(*read, (*read)[i].button, i)) {
            return;
        }
    }
    assign(*read);
}

} // namespace zappling
