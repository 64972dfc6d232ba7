#include "toolkit/held_keys.h"

#include <algorithm>

namespace zappling {

bool HeldKeys::pressIsRepeat(const KeyStroke& press) {
    Key& k = key(press);
    const bool releasedWithIt = press.sentAt && k.releasedAt == press.sentAt;
    const bool repeat = press.saidRepeat || k.down || releasedWithIt;
    k.down = true;
    return repeat;
}

void HeldKeys::released(const KeyStroke& release) {
    Key& k = key(release);
    k.down = false;
    k.releasedAt = release.sentAt;
}

// A key is the same by its place, whatever it types there as Shift goes up or down.
HeldKeys::Key& HeldKeys::key(const KeyStroke& stroke) {
    const std::string_view name = stroke.place.empty() ? stroke.key : stroke.place;
    const auto found =
        std::find_if(keys_.begin(), keys_.end(), [name](const Key& k) { return k.name == name; });
    return found != keys_.end() ? *found
                                : keys_.emplace_back(Key{
                                      .name = std::string(name), .down = false, .releasedAt = {}});
}

} // namespace zappling
