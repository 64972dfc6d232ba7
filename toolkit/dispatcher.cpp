#include "toolkit/dispatcher.h"

#include <algorithm>
#include <utility>

#include "toolkit/failure.h"

namespace zappling {

Dispatcher::Dispatcher(const SceneDefinition& definition, std::span<const Route> routes,
                       Binding& binding, RandomSource& random, Milliseconds start)
    : binding_(binding), speech_(binding), scene_(definition, binding, speech_),
      game_(scene_, binding, random, speech_), routes_(routes), timers_(scene_, start) {
    scene_.onIntervalWritten([this](const Element& timer) {
        tickRewrotePeriod_ = tickRewrotePeriod_ || &timer == ticking_;
    });
}

void Dispatcher::press(float x, float y) {
    const Element* target = scene_.elementAt(x, y);
    routeInput(target ? target->name() : scene_.definition().windowEventSource);
}

void Dispatcher::click(std::string_view element) { routeInput(element); }

// Handlers never overlap: the player's input waits for none, it is simply not taken meanwhile.
void Dispatcher::routeInput(std::string_view source) {
    if (!handlerRunning_) {
        route(source, Event::Click);
        speech_.sayGathered();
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
