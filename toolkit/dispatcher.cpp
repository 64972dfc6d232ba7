#include "toolkit/dispatcher.h"

#include <algorithm>
#include <utility>

#include "toolkit/accessibility.h"
#include "toolkit/failure.h"

namespace zappling {

namespace {

PlayerSettings keptSettings(const Binding& binding) {
    const PlayerSettings byDefault;
    const auto kept = [&](std::string_view name, bool PlayerSettings::*setting) {
        return switchFrom(binding.keptSetting(name), byDefault.*setting);
    };
    return {.pace = paceFrom(binding.keptSetting(PaceSetting)),
            .oneSwitch = kept(OneSwitchSetting, &PlayerSettings::oneSwitch),
            .sound = kept(SoundSetting, &PlayerSettings::sound),
            .mono = kept(MonoSetting, &PlayerSettings::mono)};
}

} // namespace

Dispatcher::Dispatcher(const SceneDefinition& definition, std::span<const Route> routes,
                       Binding& binding, RandomSource& random, Milliseconds start)
    : binding_(binding), speech_(binding), settings_(keptSettings(binding)),
      scene_(definition, binding, speech_), game_(scene_, binding, random, speech_, settings_),
      routes_(routes), timers_(scene_, start) {
    scene_.onWritten([this](const Element& e, Property property) { written(e, property); });
}

void Dispatcher::written(const Element& e, Property property) {
    if (property == Property::Interval) {
        tickRewrotePeriod_ = tickRewrotePeriod_ || &e == ticking_;
    }
    if (property == Property::Visible) {
        std::erase(upInOrder_, &e);
        if (e.visible) {
            upInOrder_.push_back(&e);
        }
    }
}

void Dispatcher::press(float x, float y) {
    const Element* target = scene_.elementAt(x, y);
    routeInput(target ? target->name() : scene_.definition().windowEventSource);
}

void Dispatcher::click(std::string_view element) { routeInput(element); }

// Handlers never overlap: the player's input waits for none, it is simply not taken meanwhile;
// nor while the game is paused.
void Dispatcher::routeInput(std::string_view source) {
    if (!handlerRunning_ && !paused()) {
        route(source, Event::Click);
        speech_.sayGathered();
    }
}

bool Dispatcher::key(const KeyStroke& press, Milliseconds now) {
    const KeyBinding* found = gameKey(press.key);
    if (!found) {
        return false;
    }
    if (!heldKeys_.pressIsRepeat(press) && !handlerRunning_) {
        act(*found, now);
        speech_.sayGathered();
    }
    return true;
}

bool Dispatcher::keyReleased(const KeyStroke& release) {
    if (!gameKey(release.key)) {
        return false;
    }
    heldKeys_.released(release);
    return true;
}

const KeyBinding* Dispatcher::gameKey(std::string_view key) const {
    const auto keys = scene_.definition().keys;
    const auto found =
        std::find_if(keys.begin(), keys.end(), [key](const KeyBinding& k) { return k.key == key; });
    return found == keys.end() ? nullptr : &*found;
}

void Dispatcher::act(const KeyBinding& key, Milliseconds now) {
    switch (key.action) {
    case KeyAction::Shoot:
        shoot(key.target);
        break;
    case KeyAction::ShootLongestUp:
        settings_.oneSwitch ? oneSwitch() : shootLongestUp();
        break;
    case KeyAction::Click:
        routeInput(key.target);
        break;
    case KeyAction::Pause:
        togglePause(now);
        break;
    case KeyAction::Slower:
        changePace(+1);
        break;
    case KeyAction::Faster:
        changePace(-1);
        break;
    case KeyAction::OneSwitch:
        toggleOneSwitch();
        break;
    case KeyAction::Sound:
        speech_.gather(soundWords(toggle(SoundSetting, settings_.sound)));
        break;
    case KeyAction::Mono:
        speech_.gather(monoWords(toggle(MonoSetting, settings_.mono)));
        break;
    case KeyAction::SayKeys:
        speech_.gather(keyList(scene_.definition().keys));
        break;
    }
}

// As a press on the target where it shows, else on the field: a shot either way.
void Dispatcher::shoot(std::string_view target) {
    routeInput(scene_.element(target).visible ? target : scene_.definition().windowEventSource);
}

void Dispatcher::shootLongestUp() {
    const Element* bird = longestUp();
    routeInput(bird ? bird->name() : scene_.definition().windowEventSource);
}

// The next useful thing, and nothing that wastes a shot: the empty gun loaded, else the bird
// up longest shot.
void Dispatcher::oneSwitch() {
    for (const KeyBinding& k : scene_.definition().keys) {
        if (!k.whenEmpty.empty() && readsEmpty(k.whenEmpty)) {
            routeInput(k.target);
            return;
        }
    }
    if (const Element* bird = longestUp()) {
        routeInput(bird->name());
    }
}

// Of the pictures that a key shoots, the one that came up first of those that show.
const Element* Dispatcher::longestUp() const {
    const auto keys = scene_.definition().keys;
    const auto shotByAKey = [&](const Element* e) {
        return std::any_of(keys.begin(), keys.end(), [e](const KeyBinding& k) {
            return k.action == KeyAction::Shoot && k.target == e->name();
        });
    };
    const auto found = std::find_if(upInOrder_.begin(), upInOrder_.end(), shotByAKey);
    return found == upInOrder_.end() ? nullptr : *found;
}

bool Dispatcher::readsEmpty(std::string_view meter) const {
    return meterReading(scene_.elements(), scene_.element(meter)).value == 0;
}

void Dispatcher::togglePause(Milliseconds now) {
    const bool pausing = !paused();
    if (pausing) {
        timers_.pause(now);
    } else {
        timers_.resume(now);
    }
    binding_.showPaused(pausing);
    speech_.gather(pauseWords(pausing));
}

void Dispatcher::changePace(int step) {
    settings_.pace = std::clamp(settings_.pace + step, FastestPace, SlowestPace);
    binding_.keepSetting(PaceSetting, storedText(settings_.pace));
    speech_.gather(paceWords(settings_.pace));
}

void Dispatcher::toggleOneSwitch() {
    speech_.gather(
        oneSwitchWords(toggle(OneSwitchSetting, settings_.oneSwitch), scene_.definition().keys));
}

bool Dispatcher::toggle(std::string_view name, bool& setting) {
    setting = !setting;
    binding_.keepSetting(name, storedText(setting));
    return setting;
}

std::optional<Milliseconds> Dispatcher::deliverDueTicks(Milliseconds now) {
    for (const TimerSchedule::Due& due : timers_.dueBy(now)) {
        const Element& timer = scene_.elements()[due.timer];
        ticking_ = &timer;
        tickRewrotePeriod_ = false;
        route(timer.name(), Event::Timer);
        ticking_ = nullptr;
        timers_.ticked(due, now, timer.interval,
                       tickRewrotePeriod_ ? TimerSchedule::Period::Rewritten
                                          : TimerSchedule::Period::Kept);
    }
    speech_.sayGathered();
    return timers_.nextDue();
}

void Dispatcher::route(std::string_view source, Event event) {
    const auto row = std::find_if(routes_.begin(), routes_.end(), [&](const Route& r) {
        return r.source == source && r.event == event;
    });
    if (row == routes_.end()) {
        return;
    }
    // A tick delivered while the dialog waits runs inside the handler that asked: when it ends,
    // that one is still running.
    const bool outer = std::exchange(handlerRunning_, true);
    try {
        row->handler(game_);
    } catch (const Failure& failure) {
        binding_.reportError(row->handlerName, failure.what());
    }
    handlerRunning_ = outer;
}

} // namespace zappling
