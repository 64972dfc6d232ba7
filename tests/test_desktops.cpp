// The game window on the desktops players have: a dark colour scheme, a German desktop. Runs
// with a German locale, under the game's own application object.
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "scene/zappling_scene.h"
#include "tests/answer_the_dialog.h"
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
    // A desktop without a locale, or with one that gives no UTF-8, reads text as UTF-8 (which Qt
    // 6.8 otherwise chooses itself with four lines of warning); a UTF-8 locale and an explicit
    // LC_ALL stay as they are. A null value is a variable that is not set.
    void theGameReadsTextAsUtf8WhereTheLocaleDoesNot_data() {
        QTest::addColumn<QByteArray>("lcAll");
        QTest::addColumn<QByteArray>("lcCtype");
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<QByteArray>("chosen");
        const QByteArray unset;
        QTest::newRow("no locale") << unset << unset << unset << QByteArray("C.UTF-8");
        QTest::newRow("LANG=C") << unset << unset << QByteArray("C") << QByteArray("C.UTF-8");
        QTest::newRow("a locale that is not installed")
            << unset << unset << QByteArray("xx_XX.UTF-8") << QByteArray("C.UTF-8");
        QTest::newRow("LC_CTYPE=C before a UTF-8 LANG")
            << unset << QByteArray("C") << QByteArray("C.UTF-8") << QByteArray("C.UTF-8");
        QTest::newRow("LANG=C.UTF-8") << unset << unset << QByteArray("C.UTF-8") << unset;
        QTest::newRow("LC_ALL=C") << QByteArray("C") << unset << unset << unset;
    }
    void theGameReadsTextAsUtf8WhereTheLocaleDoesNot() {
        QFETCH(QByteArray, lcAll);
        QFETCH(QByteArray, lcCtype);
        QFETCH(QByteArray, lang);
        QFETCH(QByteArray, chosen);
        const std::array<std::pair<const char*, QByteArray>, 3> variables{
            {{"LC_ALL", lcAll}, {"LC_CTYPE", lcCtype}, {"LANG", lang}}};
        const auto set = [](const char* name, const QByteArray& value) {
            value.isNull() ? qunsetenv(name) : qputenv(name, value);
        };
        std::vector<std::pair<const char*, QByteArray>> before;
        for (const auto& [name, value] : variables) {
            before.emplace_back(name,
                                qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray());
            set(name, value);
        }
        const auto restore = qScopeGuard([&] {
            for (const auto& [name, value] : before) {
                set(name, value);
            }
        });
        detail::chooseUtf8Characters();
        const QByteArray after =
            qEnvironmentVariableIsSet("LC_CTYPE") ? qgetenv("LC_CTYPE") : QByteArray();
        QCOMPARE(after, chosen.isNull() ? lcCtype : chosen);
        QCOMPARE(qgetenv("LANG"), lang); // the language of the messages is the desktop's
    }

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

        const auto shown = whenTheDialogOpensOver(this, game.window(), [](QMessageBox& box) {
            const auto answer = qScopeGuard([&box] { box.close(); });
            QCOMPARE(box.palette().color(QPalette::Window), QColor(0x30, 0x30, 0x30));
        });
        game.messageBox("Frage", Buttons::YesNo, "Titel");
        QVERIFY2(*shown, "the dialog never showed");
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
        const auto shown = whenTheDialogOpensOver(this, game.window(), [key](QMessageBox& box) {
            QCOMPARE(box.button(QMessageBox::Yes)->text(), "&Ja");
            QCOMPARE(box.button(QMessageBox::No)->text(), "&Nein");
            QVERIFY(QTest::qWaitForWindowActive(&box));
            QCOMPARE(box.button(QMessageBox::No)->shortcut(), QKeySequence("Alt+N"));
            QTest::keyClick(&box, Qt::Key(key));
        });
        QCOMPARE(game.messageBox("Frage", Buttons::YesNo, "Congratulations"), Answer::Yes);
        QVERIFY2(*shown, "the dialog never showed");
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
