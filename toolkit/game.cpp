#include "toolkit/game.h"

#include <algorithm>

namespace zappling {

namespace {

// Where the element is within the room that the field leaves it: at the left-most place it can
// take, it is heard full left.
Place placeOf(const Scene& form, std::string_view name) {
    const std::string_view window = form.definition().window.name;
    const auto share = [](float offset, float room) {
        return room > 0 ? std::clamp(offset / room, 0.0f, 1.0f) : 0.5f;
    };
    return {.across = share(form.left(name), form.width(window) - form.width(name)),
            .up = 1.0f - share(form.top(name), form.height(window) - form.height(name))};
}

} // namespace

void Game::Play(Cue cue, std::string_view from, int bird) {
    if (!settings_.sound || speech_.dialogWaits()) {
        return;
    }
    const Place place = from.empty() ? Place{} : placeOf(form, from);
    binding_.play({.cue = cue, .place = place, .bird = bird, .mono = settings_.mono});
}

} // namespace zappling
