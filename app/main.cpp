#include <QApplication>

#include "scene/zappling_scene.h"
#include "toolkit/qt/start.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // So the desktop matches the window to its entry and icon.
    QApplication::setApplicationName("zappling");
    QApplication::setApplicationVersion(ZAPPLING_VERSION);
    QApplication::setDesktopFileName(ZAPPLING_APP_ID);
    return zappling::Start(zappling::zapplingScene(), zappling::zapplingRoutes());
}
