#include "scene/zappling_scene.h"
#include "toolkit/qt/game_application.h"
#include "toolkit/qt/start.h"

int main(int argc, char* argv[]) {
    zappling::GameApplication app(argc, argv);
    // So the desktop matches the window to its entry and icon.
    QApplication::setApplicationName("zappling");
    QApplication::setApplicationVersion(ZAPPLING_VERSION);
    QApplication::setDesktopFileName(ZAPPLING_APP_ID);
    zappling::Start(zappling::zapplingScene(), zappling::zapplingRoutes());
}
