#pragma once

#include <span>

#include "toolkit/element.h"
#include "toolkit/routing.h"

namespace zappling {

// The game window's client area, in twips.
inline constexpr float ClientWidth = 9075.0f;
inline constexpr float ClientHeight = 6390.0f;

// The game window F_Zappling with its fifteen elements, as they are at start-up.
const SceneDefinition& zapplingScene();

// Which handler each event runs; fixed for the life of the program.
std::span<const Route> zapplingRoutes();

} // namespace zappling
