// The game window on the desktops players have: a dark colour scheme, a German desktop. Runs
// with a German locale, under the game's own application object.
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include <functional>

#include "scene/zappling_scene.h"
#include "toolkit/qt/game_application.h"
#include "toolkit/qt/qt_binding.h"

using namespace zappling;

namespace {

// WCAG's relative luminance and contrast ratio.
double luminance(const QColor& colour) {
    const auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const auto [darker, lighter] = std::minmax({luminance(a), luminance(b)});
    return (lighter + 0.05) / (darker + 0.05);
}

// A dark scheme like the ones of qt6ct and KDE: light text on dark windows, boxes and buttons.
QPalette darkScheme() {
    QPalette dark(QColor(0xEE, 0xEE, 0xEE), QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::ButtonText, QColor(0xEE, 0xEE, 0xEE));
    return dark;
}

} // namespace

class DesktopsTest : public QObject {
    Q_OBJECT

private slots:
    // Text that lies on the white field, and the counters and the button with their own
    // backgrounds, all at a contrast of at least 4.5:1; the dialog follows the desktop.
    void underADarkSchemeEverythingOnTheFieldStaysReadable() {
        const QPalette desktop = QApplication::palette();
        const auto restore = qScopeGuard([&] { QApplication::setPalette(desktop); });
        QApplication::setPalette(darkScheme());
        QtBinding game(zapplingScene(), zapplingRoutes());
        const QColor field = game.window().palette().color(QPalette::Window);
        QCOMPARE(field, QColor(Qt::white));

        struct Text {
            const char* element;
            QPalette::ColorRole text;
            QPalette::ColorRole background;
        };
        for (const Text& t : {Text{"Label1", QPalette::WindowText, QPalette::Window},
                              Text{"Label2", QPalette::WindowText, QPalette::Window},
                              Text{"E_Killed", QPalette::Text, QPalette::Base},
                              Text{"E_Missed", QPalette::Text, QPalette::Base},
                              Text{"B_Reload", QPalette::ButtonText, QPalette::Button}}) {
            const QPalette& colours = game.window().view(t.element)->palette();
            QVERIFY2(contrast(colours.color(t.text), colours.color(t.background)) >= 4.5,
                     t.element);
            QVERIFY2(contrast(colours.color(t.text), field) >= 4.5, t.element);
        }

        QTimer::singleShot(0, [&] {
            auto* box = game.window().findChild<QMessageBox*>();
            QVERIFY(box);
            const auto answer = qScopeGuard([box] { box->close(); });
            QCOMPARE(box->palette().color(QPalette::Window), QColor(0x30, 0x30, 0x30));
        });
        game.messageBox("Frage", Buttons::YesNo, "Titel");
    }

    // Return and Escape play on; No keeps its mnemonic, which the real dialog's test presses.
    void theDialogsButtonsSpeakTheDesktopsLanguageAndKeepTheirKeys_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }
    void theDialogsButtonsSpeakTheDesktopsLanguageAndKeepTheirKeys() {
        QFETCH(int, key);
        QtBinding game(zapplingScene(), zapplingRoutes());
        game.show();
        QTimer::singleShot(0, [&] {
            auto* box = game.window().findChild<QMessageBox*>();
            QVERIFY(box);
            const auto answerAnyway = qScopeGuard([box] { box->done(0); });
            QCOMPARE(box->button(QMessageBox::Yes)->text(), "&Ja");
            QCOMPARE(box->button(QMessageBox::No)->text(), "&Nein");
            QVERIFY(QTest::qWaitForWindowActive(box));
            QCOMPARE(box->button(QMessageBox::No)->shortcut(), QKeySequence("Alt+N"));
            QTest::keyClick(box, Qt::Key(key));
            QVERIFY2(!box->isVisible(), "the key left the dialog open");
        });
        QCOMPARE(game.messageBox("Frage", Buttons::YesNo, "Congratulations"), Answer::Yes);
        // the game's own texts stay as they are
        QCOMPARE(game.window().windowTitle(), "Zappling");
        QCOMPARE(qobject_cast<QPushButton*>(game.window().view("B_Reload"))->text(), "Load Gun");
        QCOMPARE(qobject_cast<QLabel*>(game.window().view("Label1"))->text(), "Killed:");
    }
};

int main(int argc, char* argv[]) {
    GameApplication app(argc, argv);
    DesktopsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_desktops.moc"
