#pragma once

// Writes the game's start scene as HTML: the window with its title and the field with every
// element as the scene definition starts it. The page shows it from its first frame, before the
// game's code has loaded; the web binding then takes these same nodes over (page.js), so no node
// is made twice and the page cannot show another scene than the game plays.
#include <ostream>

#include "toolkit/element.h"

namespace zappling {

void writeStartScene(const SceneDefinition& scene, std::ostream& out);

} // namespace zappling
