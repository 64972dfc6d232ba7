#include "scene/zappling_scene.h"
#include "toolkit/web/web_binding.h"

// The page stays when main returns: the game goes on in the browser's event loop.
int main() {
    static zappling::WebBinding game(zappling::zapplingScene(), zappling::zapplingRoutes());
}
