#include "toolkit/qt/start.h"

#include <QApplication>

#include "toolkit/qt/plain_dialog_style.h"
#include "toolkit/qt/qt_binding.h"

namespace zappling {

int Start(const SceneDefinition& scene, std::span<const Route> routes) {
    QApplication::setStyle(new PlainDialogStyle); // before any widget, so none is polished twice
    QtBinding game(scene, routes);
    game.show();
    return QApplication::exec();
}

} // namespace zappling
