#include "toolkit/timer_schedule.h"

#include <algorithm>
#include <tuple>

namespace zappling {

TimerSchedule::TimerSchedule(const Scene& scene, Milliseconds start) {
    const auto elements = scene.elements();
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (elements[i].kind() == Kind::Timer) {
            timers_.push_back({i, start + elements[i].interval});
        }
    }
}

std::optional<Milliseconds> TimerSchedule::nextDue() const {
    if (paused()) {
        return std::nullopt;
    }
    const auto earliest = std::min_element(timers_.begin(), timers_.end(),
                                           [](const Due& a, const Due& b) { return a.at < b.at; });
    if (earliest == timers_.end()) {
        return std::nullopt;
    }
    return earliest->at;
}

std::vector<TimerSchedule::Due> TimerSchedule::dueBy(Milliseconds now) const {
    std::vector<Due> due;
    if (paused()) {
        return due;
    }
    std::copy_if(timers_.begin(), timers_.end(), std::back_inserter(due),
                 [now](const Due& t) { return t.at <= now; });
    // Scene order decides among ticks due at the same moment.
    std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
        return std::tie(a.at, a.timer) < std::tie(b.at, b.timer);
    });
    return due;
}

void TimerSchedule::pause(Milliseconds now) {
    if (!paused()) {
        pausedAt_ = now;
    }
}

void TimerSchedule::resume(Milliseconds now) {
    if (!paused()) {
        return;
    }
    const Milliseconds pausedFor = std::max<Milliseconds>(0, now - *pausedAt_);
    for (Due& timer : timers_) {
        timer.at += pausedFor;
    }
    pausedAt_.reset();
}

void TimerSchedule::ticked(const Due& due, Milliseconds now, std::int32_t interval, Period period) {
    // A period written in the tick counts from the tick as delivered: a bird that came up late
    // still stays up its whole second. A tick delivered a little late otherwise keeps the beat;
    // one late by a whole period or more, or an Interval of 0, counts from now, so a stalled
    // clock never brings a burst of catch-up ticks and an Interval of 0 ticks again on the next
    // pass.
    const Milliseconds onBeat = due.at + interval;
    const Milliseconds next = period == Period::Kept && onBeat > now ? onBeat : now + interval;
    for (Due& timer : timers_) {
        if (timer.timer == due.timer) {
            timer.at = next;
        }
    }
}

} // namespace zappling
