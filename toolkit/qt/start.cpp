#include "toolkit/qt/start.h"

#include <QApplication>

#include "toolkit/qt/accessible_views.h"
#include "toolkit/qt/plain_dialog_style.h"
#include "toolkit/qt/qt_binding.h"

namespace zappling {

void Start(const SceneDefinition& scene, std::span<const Route> routes) {
    QApplication::setStyle(new PlainDialogStyle); // before any widget, so none is polished twice
    installAccessibleViews();
    QtBinding game(scene, routes);
    game.show();
    QApplication::exec();
    // The window is closed: the game ends as at EndProgram, at once. Tearing Qt down would buy
    // nothing, and Qt 6.4's Wayland client now and then hangs in it for good.
    game.endProgram();
}

} // namespace zappling
