#include "toolkit/controls.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <variant>

#include "toolkit/accessibility.h"
#include "toolkit/failure.h"
#include "toolkit/runtime.h"

namespace zappling {

namespace {

// Each setting under the name it is kept by. A pace is kept as a whole number from the fastest
// to the slowest, a switch as "on" or "off"; what else was kept leaves the default.
struct Setting {
    std::string_view name;
    std::variant<int PlayerSettings::*, bool PlayerSettings::*> member;
};

constexpr std::array<Setting, 4> Settings{{
    {"pace", &PlayerSettings::pace},
    {"oneSwitch", &PlayerSettings::oneSwitch},
    {"sound", &PlayerSettings::sound},
    {"mono", &PlayerSettings::mono},
}};

int storedValue(std::string_view stored, int byDefault) {
    try {
        const double pace = TextToNumber(stored);
        if (pace == std::floor(pace) && pace >= FastestPace && pace <= SlowestPace) {
            return static_cast<int>(pace);
        }
    } catch (const Failure&) {
    }
    return byDefault;
}

bool storedValue(std::string_view stored, bool byDefault) {
    return stored == storedText(!byDefault) ? !byDefault : byDefault;
}

PlayerSettings keptSettings(const Binding& binding) {
    PlayerSettings settings;
    for (const Setting& s : Settings) {
        if (const auto kept = binding.keptSetting(s.name)) {
            std::visit(
                [&](auto member) { settings.*member = storedValue(*kept, settings.*member); },
                s.member);
        }
    }
    return settings;
}

template <typename Value>
void keep(Binding& binding, const PlayerSettings& settings, Value PlayerSettings::*member) {
    const auto row = std::find_if(Settings.begin(), Settings.end(), [member](const Setting& s) {
        const auto* same = std::get_if<Value PlayerSettings::*>(&s.member);
        return same && *same == member;
    });
    binding.keepSetting(row->name, storedText(settings.*member));
}

constexpr std::string_view Between = ". ";

std::string_view keyFor(std::span<const KeyBinding> keys, KeyAction action) {
    const auto found = std::find_if(keys.begin(), keys.end(),
                                    [action](const KeyBinding& k) { return k.action == action; });
    return found == keys.end() ? std::string_view() : found->key;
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

} // namespace

Controls::Controls(const Scene& scene, Binding& binding)
    : scene_(scene), binding_(binding), settings_(keptSettings(binding)) {}

const KeyBinding* Controls::gameKey(const KeyStroke& stroke) const {
    const auto keys = scene_.definition().keys;
    const auto byPlace = std::find_if(keys.begin(), keys.end(), [&](const KeyBinding& k) {
        return !k.place.empty() && k.place == stroke.place;
    });
    if (byPlace != keys.end()) {
        return &*byPlace;
    }
    const auto byName = std::find_if(keys.begin(), keys.end(),
                                     [&](const KeyBinding& k) { return k.key == stroke.key; });
    return byName == keys.end() ? nullptr : &*byName;
}

void Controls::shown(const Element& picture) {
    std::erase(upInOrder_, &picture);
    if (picture.visible) {
        upInOrder_.push_back(&picture);
    }
}

KeyOutcome Controls::act(const KeyBinding& key, bool paused) {
    const auto keys = scene_.definition().keys;
    switch (key.action) {
    case KeyAction::Shoot:
        return {.press = shotAt(key.target)};
    case KeyAction::ShootLongestUp:
        return {.press = settings_.oneSwitch ? oneSwitch() : shotAt(longestUp())};
    case KeyAction::Click:
        return {.press = key.target};
    case KeyAction::Pause:
        return {.pause = !paused, .words = pauseWords(!paused)};
    case KeyAction::Slower:
        return {.words = changePace(+1)};
    case KeyAction::Faster:
        return {.words = changePace(-1)};
    case KeyAction::OneSwitch:
        return {.words = oneSwitchWords(toggle(&PlayerSettings::oneSwitch), keys)};
    case KeyAction::Sound:
        return {.words = soundWords(toggle(&PlayerSettings::sound))};
    case KeyAction::Mono:
        return {.words = monoWords(toggle(&PlayerSettings::mono))};
    case KeyAction::SayKeys:
        return {.words = keyList(keys)};
    }
    return {};
}

// As a press on the target where it shows, else on the field: a shot either way.
std::string_view Controls::shotAt(std::string_view target) const {
    return !target.empty() && scene_.element(target).visible
               ? target
               : scene_.definition().windowEventSource;
}

// Of the pictures that a key shoots, the one that came up first of those that show; none if
// none shows.
std::string_view Controls::longestUp() const {
    const auto keys = scene_.definition().keys;
    const auto shotByAKey = [&](const Element* e) {
        return std::any_of(keys.begin(), keys.end(), [e](const KeyBinding& k) {
            return k.action == KeyAction::Shoot && k.target == e->name();
        });
    };
    const auto found = std::find_if(upInOrder_.begin(), upInOrder_.end(), shotByAKey);
    return found == upInOrder_.end() ? std::string_view() : (*found)->name();
}

// The next useful thing, and nothing that wastes a shot: the empty gun loaded, else the bird
// up longest shot; else nothing.
std::string_view Controls::oneSwitch() const {
    for (const KeyBinding& k : scene_.definition().keys) {
        if (!k.whenEmpty.empty() && readsEmpty(k.whenEmpty)) {
            return k.target;
        }
    }
    return longestUp();
}

bool Controls::readsEmpty(std::string_view meter) const {
    return meterReading(scene_.elements(), scene_.element(meter)).value == 0;
}

std::string Controls::changePace(int step) {
    settings_.pace = std::clamp(settings_.pace + step, FastestPace, SlowestPace);
    keep(binding_, settings_, &PlayerSettings::pace);
    return paceWords(settings_.pace);
}

bool Controls::toggle(bool PlayerSettings::*setting) {
    settings_.*setting = !(settings_.*setting);
    keep(binding_, settings_, setting);
    return settings_.*setting;
}

std::string keyList(std::span<const KeyBinding> keys) {
    std::string list = "Keys: ";
    for (const KeyBinding& k : keys) {
        if (&k != keys.data()) {
            list += Between;
        }
        list += keyName(k.key) + " " + std::string(k.does);
    }
    return list;
}

std::string pausedNotice() { return pauseWords(true); }

std::string storedText(int pace) { return NumberToText(pace); }
std::string storedText(bool on) { return on ? "on" : "off"; }

} // namespace zappling
