#include "toolkit/dispatcher.h"

#include <algorithm>

#include "toolkit/failure.h"

namespace zappling {

Dispatcher::Dispatcher(const SceneDefinition& definition, std::span<const Route> routes,
                       Binding& binding, RandomSource& random, Milliseconds start)
    : binding_(binding), scene_(definition, binding), game_(scene_, binding, random),
      routes_(routes), timers_(scene_, start) {
    scene_.onIntervalWritten([this](const Element& timer) {
        tickRewrotePeriod_ = tickRewrotePeriod_ || &timer == ticking_;
    });
}

void Dispatcher::press(float x, float y) {
    const Element* target = scene_.elementAt(x, y);
    route(target ? target->name() : scene_.definition().windowEventSource, Event::Click);
}

void Dispatcher::click(std::string_view element) { route(element, Event::Click); }

void Dispatcher::deliverDueTicks(Milliseconds now) {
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
}

void Dispatcher::route(std::string_view source, Event event) {
    const auto row = std::find_if(routes_.begin(), routes_.end(), [&](const Route& r) {
        return r.source == source && r.event == event;
    });
    if (row == routes_.end()) {
        return;
    }
    try {
        row->handler(game_);
    } catch (const Failure& failure) {
        binding_.reportError(row->handlerName, failure.what());
    }
}

} // namespace zappling
