/*
 * Turns a key stroke or pad button into a KeyOutcome, which says what to press, whether to pause,
 * what to show and what to say, and leaves the doing to the dispatcher. A running remapping gets
 * the input first; otherwise the player's mapping finds the key's row and act carries out its
 * action. Settings and mapping are read from the binding once, on construction, and written back
 * when the player changes them. The bird up longest is known only through shown, which must hear
 * of each write of Visible.
 */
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
    // The type held here chooses the storedValue overload when the setting is read, and keeps an
    // int member from being compared with a bool one in keep.
    std::variant<int PlayerSettings::*, bool PlayerSettings::*> member;
};

// A setting that is to be kept needs its row here, since keep finds the row by member and uses it
// unchecked. Changing a name makes a value kept under the old one go unread.
constexpr std::array<Setting, 4> Settings{{
    {"pace", &PlayerSettings::pace},
    {"oneSwitch", &PlayerSettings::oneSwitch},
    {"sound", &PlayerSettings::sound},
    {"mono", &PlayerSettings::mono},
}};

// With paces from 1 to 10, "7" gives 7, while "2.5" and "11" give the default. Text that is no
// number throws a Failure, which ends here so that a bad kept value cannot stop the start.
int storedValue(std::string_view stored, int byDefault) {
    try {
        const double pace = TextToNumber(stored);
        // The range is tested before the cast, because a number too large for an int has no
        // defined conversion.
        if (pace == std::floor(pace) && pace >= FastestPace && pace <= SlowestPace) {
            return static_cast<int>(pace);
        }
    } catch (const Failure&) {
    }
    return byDefault;
}

// Only the opposite of the default can change anything: where the default is true, "off" gives
// false, and "on" or any other text leaves true.
bool storedValue(std::string_view stored, bool byDefault) {
    return stored == storedText(!byDefault) ? !byDefault : byDefault;
}

PlayerSettings keptSettings(const Binding& binding) {
    PlayerSettings settings;
    for (const Setting& s : Settings) {
        if (const auto kept = binding.keptSetting(s.name)) {
            // The member still holds its default at this point, so it serves as the fallback for
            // its own kept text.
            std::visit(
                [&](auto member) { settings.*member = storedValue(*kept, settings.*member); },
                s.member);
        }
    }
    return settings;
}

template <typename Value>
void keep(Binding& binding, const PlayerSettings& settings, Value PlayerSettings::*member) {
    // get_if gives null for a row of the other type, so such a row is passed over before the
    // members are compared.
    const auto row = std::find_if(Settings.begin(), Settings.end(), [member](const Setting& s) {
        const auto* same = std::get_if<Value PlayerSettings::*>(&s.member);
        return same && *same == member;
    });
    binding.keepSetting(row->name, storedText(settings.*member));
}

// The player's mapping, kept beside the settings.
constexpr std::string_view KeptKeys = "keys";
constexpr std::string_view KeptButtons = "buttons";

constexpr std::string_view Between = ". ";

// The first row with the action wins; the result is empty when no row has it.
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

// The buttons are mentioned only while a pad is there, and "any button" holds because
// buttonPressed sends a button to oneSwitch while the assist is on, save the two exceptions made
// there.
std::string oneSwitchWords(bool on, std::span<const KeyBinding> keys, bool withButtons) {
    if (!on) {
        return "One switch off";
    }
    return "One switch on: " + keyName(keyFor(keys, KeyAction::ShootLongestUp)) +
           (withButtons ? " or any button" : "") +
           " loads the empty gun, or shoots the bird up longest";
}

std::string soundWords(bool on) { return on ? "Sound on" : "Sound off"; }

std::string monoWords(bool on) {
    return on ? "Mono: both ears hear the same, a bird's height by its pitch"
              : "Stereo: each bird heard where it is";
}

} // namespace

// The mapping starts as the scene's own table, and kept keys and kept buttons are laid over it
// separately, so either may be absent without touching the other.
Controls::Controls(const Scene& scene, Binding& binding)
    : scene_(scene), binding_(binding), settings_(keptSettings(binding)),
      mapping_(scene.definition().keys) {
    if (const auto kept = binding.keptSetting(KeptKeys)) {
        mapping_.readKeys(*kept);
    }
    if (const auto kept = binding.keptSetting(KeptButtons)) {
        mapping_.readButtons(*kept);
    }
}

// everyKeyWanted follows remapping_, so keysChanged has to be called after remapping_ is set or
// reset, not before.
KeysNow Controls::keysNow() const {
    return {.keys = mapping_.keys(),
            .list = keyList(mapping_.keys(), padConnected_),
            .everyKeyWanted = remapping_.has_value()};
}

bool Controls::takes(const KeyStroke& stroke) const {
    return remapping_ || mapping_.byStroke(stroke);
}

// While a remapping runs, a key that has an action of its own is taken as an answer and does not
// act. A stroke without a row gives an empty outcome, from which nothing follows.
KeyOutcome Controls::pressed(const KeyStroke& press, bool paused) {
    if (remapping_) {
        return remapped(remapping_->key(press));
    }
    const KeyBinding* key = mapping_.byStroke(press);
    return key ? act(*key, paused) : KeyOutcome{};
}

// With the assist on, every button does what the one switch does, but for those that pause and
// switch the assist off: a player with one switch has no other, wherever it is plugged in.
KeyOutcome Controls::buttonPressed(std::string_view button, bool paused) {
    if (remapping_) {
        return remapped(remapping_->button(button));
    }
    const KeyBinding* key = mapping_.byButton(button);
    const bool keepsItsOwn =
        key && (key->action == KeyAction::Pause || key->action == KeyAction::OneSwitch);
    // A button with no row at all also counts as the one switch here.
    if (settings_.oneSwitch && !keepsItsOwn) {
        return {.press = oneSwitch()};
    }
    return key ? act(*key, paused) : KeyOutcome{};
}

void Controls::padConnected(bool connected) {
    // Only a real change is passed on, so a repeated report of the same state does not announce
    // the keys again.
    if (padConnected_ != connected) {
        padConnected_ = connected;
        binding_.keysChanged(keysNow());
    }
}

DialogStep Controls::dialogStep(std::string_view button) const {
    // The assist is tested first, so that even a button of the cross gives the answer instead of
    // moving the focus.
    if (settings_.oneSwitch || button == "a") {
        return DialogStep::Give;
    }
    if (button == "dpright" || button == "dpdown") {
        return DialogStep::Next;
    }
    if (button == "dpleft" || button == "dpup") {
        return DialogStep::Previous;
    }
    return DialogStep::None;
}

void Controls::shown(const Element& picture) {
    // Erasing first keeps a picture from being listed twice, and one written visible again goes to
    // the end, as if it had just come up.
    std::erase(upInOrder_, &picture);
    if (picture.visible) {
        upInOrder_.push_back(&picture);
    }
}

KeyOutcome Controls::act(const KeyBinding& key, bool paused) {
    const auto keys = mapping_.keys();
    switch (key.action) {
    case KeyAction::Shoot:
        return {.press = shotAt(key.target)};
    case KeyAction::ShootLongestUp:
        // The two differ when no bird is up: shotAt turns the empty name into a shot at the field,
        // while oneSwitch leaves it empty and nothing is pressed.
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
        return {.words = oneSwitchWords(toggle(&PlayerSettings::oneSwitch), keys, padConnected_)};
    case KeyAction::Sound:
        return {.words = soundWords(toggle(&PlayerSettings::sound))};
    case KeyAction::Mono:
        return {.words = monoWords(toggle(&PlayerSettings::mono))};
    case KeyAction::SayKeys:
        return {.words = keyList(keys, padConnected_)};
    case KeyAction::ChangeKeys:
        return startRemapping(paused);
    case KeyAction::DefaultKeys:
        return putTheTableBack();
    }
    return {};
}

// The game waits while the player gives the keys, its field showing which action waits.
KeyOutcome Controls::startRemapping(bool paused) {
    remapping_.emplace(mapping_.keys(), mapping_.assignment(), padConnected_);
    // Remembered so that remapped can leave a game that was already paused as it was.
    pausedBeforeRemapping_ = paused;
    binding_.keysChanged(keysNow());
    // A game already paused is not paused again; the notice alone is enough for the dispatcher to
    // show the prompt.
    return {.pause = paused ? std::nullopt : std::optional(true),
            .notice = remapping_->prompt(),
            .words = remapping_->opening() + std::string(Between) + remapping_->prompt()};
}

KeyOutcome Controls::remapped(const Remapping::Step& step) {
    if (!step.ended) {
        return {.notice = remapping_->prompt(), .words = step.words};
    }
    // The new assignment has to be taken before the reset destroys the remapping that holds it.
    mapping_.assign(remapping_->assignment());
    remapping_.reset();
    keepTheMapping();
    binding_.keysChanged(keysNow());
    // The paused notice replaces the last prompt where the game stays paused; otherwise play goes
    // on.
    if (pausedBeforeRemapping_) {
        return {.notice = pausedNotice(), .words = step.words};
    }
    return {.pause = false, .words = step.words};
}

KeyOutcome Controls::putTheTableBack() {
    // Only the mapping goes back to the table, and it is kept so for the next game; pace and
    // switches stay.
    mapping_.assign(mapping_.tableAssignment());
    keepTheMapping();
    binding_.keysChanged(keysNow());
    return {.words = "Every key and button back as it was"};
}

void Controls::keepTheMapping() {
    binding_.keepSetting(KeptKeys, mapping_.keptKeys());
    binding_.keepSetting(KeptButtons, mapping_.keptButtons());
}

// As a press on the target where it shows, else on the field: a shot either way.
std::string_view Controls::shotAt(std::string_view target) const {
    // longestUp gives an empty target when no bird is up, so that is tested before the scene is
    // asked for the element.
    return !target.empty() && scene_.element(target).visible
               ? target
               : scene_.definition().windowEventSource;
}

// Of the pictures that a key shoots, the one that came up first of those that show; none if
// none shows.
std::string_view Controls::longestUp() const {
    const auto keys = mapping_.keys();
    const auto shotByAKey = [&](const Element* e) {
        return std::any_of(keys.begin(), keys.end(), [e](const KeyBinding& k) {
            return k.action == KeyAction::Shoot && k.target == e->name();
        });
    };
    // The list runs from the first up to the last, so the first match is the longest up; shown
    // elements that no key shoots are passed over.
    const auto found = std::find_if(upInOrder_.begin(), upInOrder_.end(), shotByAKey);
    return found == upInOrder_.end() ? std::string_view() : (*found)->name();
}

// The next useful thing, and nothing that wastes a shot: the empty gun loaded, else the bird
// up longest shot; else nothing.
std::string_view Controls::oneSwitch() const {
    // A row's whenEmpty names the meter to watch and its target is what loads it. These rows come
    // before any bird, since an empty gun makes loading the useful press.
    for (const KeyBinding& k : mapping_.keys()) {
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
    // At either end the pace stays put, so Slower at 10 gives 10 again, which is still kept and
    // said.
    settings_.pace = std::clamp(settings_.pace + step, FastestPace, SlowestPace);
    keep(binding_, settings_, &PlayerSettings::pace);
    return paceWords(settings_.pace);
}

bool Controls::toggle(bool PlayerSettings::*setting) {
    settings_.*setting = !(settings_.*setting);
    keep(binding_, settings_, setting);
    return settings_.*setting;
}

std::string keyList(std::span<const KeyBinding> keys, bool withButtons) {
    std::string list = "Keys: ";
    for (const KeyBinding& k : keys) {
        // Comparing addresses singles out the first row, so the separator stands only between
        // rows.
        if (&k != keys.data()) {
            list += Between;
        }
        list += keyName(k.key);
        if (withButtons && !k.button.empty()) {
            list += " or button " + buttonName(k.button);
        }
        list += " " + std::string(k.does);
    }
    return list;
}

std::string pausedNotice() { return pauseWords(true); }

// These are the texts that storedValue reads back; with other wording, values kept earlier would
// fall back to their defaults.
std::string storedText(int pace) { return NumberToText(pace); }
std::string storedText(bool on) { return on ? "on" : "off"; }

} // namespace zappling
