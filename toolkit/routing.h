#pragma once

#include <string_view>

namespace zappling {

class Game;

enum class Event { Click, Timer };

using Handler = void (*)(Game&);

// One row of the event routing table: the event of this source runs this handler.
struct Route {
    std::string_view source;
    Event event;
    std::string_view handlerName; // as the error report names it
    Handler handler;
};

} // namespace zappling
