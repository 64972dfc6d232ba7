#pragma once

#include <functional>
#include <memory>

#include <QMessageBox>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

// Runs `act` on the dialog over `window` once it shows (it waits for a screen reader to catch up
// with the press that opened it); `act` must answer it. Should a check in `act` fail, or `act`
// leave the dialog open, the dialog is ended all the same, so that the test ends instead of
// waiting for an answer. That counts as Yes: the check that `act` closed the dialog keeps it from
// standing in for an answer that did nothing. Gives whether the dialog showed: a test whose only
// checks are in `act` must require it, or a dialog that never shows passes.
inline std::shared_ptr<const bool> whenTheDialogOpensOver(QObject* test, QWidget& window,
                                                          std::function<void(QMessageBox&)> act) {
    auto shown = std::make_shared<bool>(false);
    auto* look = new QTimer(test);
    QObject::connect(look, &QTimer::timeout, test, [look, &window, act, shown] {
        auto* box = window.findChild<QMessageBox*>();
        if (!box || !box->isVisible()) {
            return;
        }
        look->stop();
        look->deleteLater();
        *shown = true;
        const auto answerAnyway = qScopeGuard([box] { box->done(0); });
        act(*box);
        QVERIFY2(!box->isVisible(), "the answer left the dialog open");
    });
    look->start(1);
    return shown;
}
