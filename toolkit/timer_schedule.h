#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "toolkit/scene.h"

namespace zappling {

using Milliseconds = std::int64_t;

// When each timer of the scene ticks next, on whatever clock the binding keeps.
class TimerSchedule {
public:
    struct Due {
        std::size_t timer; // index in the scene's elements
        Milliseconds at;
    };

    // Every timer counts its first period from `start`.
    TimerSchedule(const Scene& scene, Milliseconds start);

    // None while paused.
    std::optional<Milliseconds> nextDue() const;

    // The ticks due by `now`, earliest first and in scene order among equals; none while paused.
    std::vector<Due> dueBy(Milliseconds now) const;

    // Paused, every timer keeps the time it has left until it is resumed, however long that is.
    void pause(Milliseconds now);
    void resume(Milliseconds now);
    bool paused() const { return pausedAt_.has_value(); }

    // Whether a timer's Interval was written during its own tick.
    enum class Period { Kept, Rewritten };

    // The timer has ticked, at `now`, for the tick due at `due`; `interval` is its period from
    // now on.
    void ticked(const Due& due, Milliseconds now, std::int32_t interval, Period period);

private:
    std::vector<Due> timers_; // in scene order
    std::optional<Milliseconds> pausedAt_;
};

} // namespace zappling
