#pragma once

#include <span>

#include "toolkit/element.h"
#include "toolkit/routing.h"

namespace zappling {

// The game window F_Zappling with its fifteen elements, as they are at start-up.
const SceneDefinition& zapplingScene();

// Which handler each event runs; fixed for the life of the program.
std::span<const Route> zapplingRoutes();

} // namespace zappling
