#include <QApplication>

#include "scene/zappling_scene.h"
#include "toolkit/qt/qt_binding.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    zappling::QtBinding game(zappling::zapplingScene(), zappling::zapplingRoutes());
    game.show();
    return app.exec();
}
