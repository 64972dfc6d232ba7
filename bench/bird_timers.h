#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "rules/bird_cycle.h"
#include "scene/zappling_scene.h"
#include "toolkit/routing.h"

namespace zappling {

// The game's routes, each bird timer's tick going to the handler given for that bird (the
// first bird's first) instead: a benchmark's way to time the ticks as they reach the rules.
inline std::vector<Route> routesWithBirdTimers(const std::array<Handler, 3>& instead) {
    constexpr std::array<Handler, 3> birdTimers{Ti_Bild1_Timer, Ti_Bild2_Timer, Ti_Bild3_Timer};
    std::vector<Route> routes(zapplingRoutes().begin(), zapplingRoutes().end());
    for (Route& route : routes) {
        for (std::size_t bird = 0; bird < birdTimers.size(); ++bird) {
            if (route.handler == birdTimers[bird]) {
                route.handler = instead[bird];
            }
        }
    }
    return routes;
}

} // namespace zappling
