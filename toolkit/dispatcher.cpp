#include "toolkit/dispatcher.h"

#include <algorithm>
#include <utility>

#include "toolkit/failure.h"

namespace zappling {

Dispatcher::Dispatcher(const SceneDefinition& definition, std::span<const Route> routes,
                       Binding& binding, RandomSource& random, Milliseconds start)
    : binding_(binding), speech_(binding), scene_(definition, binding, speech_),
      controls_(scene_, binding), game_(scene_, binding, random, speech_, controls_.settings()),
      routes_(routes), timers_(scene_, start) {
    scene_.onWritten([this](const Element& e, Property property) { written(e, property); });
}

void Dispatcher::written(const Element& e, Property property) {
    if (property == Property::Interval) {
        tickRewrotePeriod_ = tickRewrotePeriod_ || &e == ticking_;
    }
    if (property == Property::Visible) {
        controls_.shown(e);
    }
}

std::optional<Milliseconds> Dispatcher::press(float x, float y) {
    const Element* target = scene_.elementAt(x, y);
    routeInput(target ? target->name() : scene_.definition().windowEventSource);
    return nextTickDue();
}

std::optional<Milliseconds> Dispatcher::click(std::string_view element) {
    routeInput(element);
    return nextTickDue();
}

// Handlers never overlap: the player's input waits for none, it is simply not taken meanwhile;
// nor while the game is paused.
void Dispatcher::routeInput(std::string_view source) {
    if (!handlerRunning_ && !paused()) {
        route(source, Event::Click);
        speech_.sayGathered();
    }
}

// A repeat is told as such even while a handler runs, so that the key is known to be down.
Dispatcher::KeyTaken Dispatcher::key(const KeyStroke& press, Milliseconds now) {
    if (!controls_.takes(press)) {
        return {.taken = false, .nextTickDue = nextTickDue()};
    }
    if (!controls_.isRepeat(press) && !handlerRunning_) {
        follow(controls_.pressed(press, paused()), now);
        speech_.sayGathered();
    }
    return {.taken = true, .nextTickDue = nextTickDue()};
}

void Dispatcher::keyReleased(const KeyStroke& release) {
    if (controls_.takes(release)) {
        controls_.released(release);
    }
}

std::optional<Milliseconds> Dispatcher::button(std::string_view button, Milliseconds now) {
    if (!handlerRunning_) {
        follow(controls_.buttonPressed(button, paused()), now);
        speech_.sayGathered();
    }
    return nextTickDue();
}

void Dispatcher::follow(const KeyOutcome& outcome, Milliseconds now) {
    if (outcome.pause) {
        setPaused(*outcome.pause, now);
    }
    if (outcome.pause || outcome.notice) {
        binding_.showPaused(paused(), outcome.notice.value_or(pausedNotice()));
    }
    if (!outcome.press.empty()) {
        routeInput(outcome.press);
    }
    if (!outcome.words.empty()) {
        speech_.gather(outcome.words);
    }
}

void Dispatcher::setPaused(bool pausing, Milliseconds now) {
    if (pausing) {
        timers_.pause(now);
    } else {
        timers_.resume(now);
    }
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
