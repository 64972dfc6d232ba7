#pragma once

#include <span>

#include "toolkit/element.h"
#include "toolkit/routing.h"

namespace zappling {

// Builds the window from the scene, shows it and runs the event loop until the program ends;
// does not return. The QApplication must exist already.
[[noreturn]] void Start(const SceneDefinition& scene, std::span<const Route> routes);

} // namespace zappling
