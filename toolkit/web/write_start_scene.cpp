// Writes the page's start scene (start_scene.h), run at build time under Node.js; the HTML goes to
// standard output.
#include <iostream>

#include "scene/zappling_scene.h"
#include "toolkit/web/start_scene.h"

int main() { zappling::writeStartScene(zappling::zapplingScene(), std::cout); }
