// The real window, built offscreen: its geometry, its widgets, and real mouse presses.
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QTest>
#include <QWindow>

#include <array>
#include <functional>
#include <map>
#include <memory>

#include "rules/names.h"
#include "scene/zappling_scene.h"
#include "tests/answer_the_dialog.h"
#include "tests/standard_error.h"
#include "toolkit/qt/qt_binding.h"

using namespace zappling;
using namespace zappling::names;

Q_DECLARE_METATYPE(std::function<void(QMessageBox&)>)

namespace {

// A window whose click asks, under a timer that ticks every millisecond, counted.
int ticks = 0;
constexpr std::array<ElementDefinition, 1> tickingTimer{{
    {.kind = Kind::Timer, .name = "Often", .interval = 1},
}};
constexpr SceneDefinition askingWhileTicking{
    .window = {.kind = Kind::Form, .name = "Probe", .width = 4500, .height = 3000},
    .windowEventSource = "Form",
    .background = 0xFFFFFF,
    .elements = tickingTimer,
};
constexpr std::array<Route, 2> askingRoutes{{
    {"Form", Event::Click, "Form_Click",
     [](Game& game) { game.MessageBox("Play on?", Buttons::YesNo, "Question"); }},
    {"Often", Event::Timer, "Often_Timer", [](Game&) { ++ticks; }},
}};

// A setting of the player's as it is kept.
QString storedSetting(const PlayerSettings& settings, const QString& name) {
    if (name == "pace") {
        return QString::fromStdString(storedText(settings.pace));
    }
    const std::map<QString, bool> switches{
        {"sound", settings.sound}, {"mono", settings.mono}, {"oneSwitch", settings.oneSwitch}};
    return QString::fromStdString(storedText(switches.at(name)));
}

} // namespace

class WindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QtBinding> game;

    QWidget* view(std::string_view name) { return game->window().view(name); }
    float ammunition() { return game->scene().element(S_Bullets).width; }
    QPoint middleOf(std::string_view name) { return view(name)->geometry().center(); }

    bool pausedBandShows() {
        const QObjectList children = game->window().children();
        return std::any_of(children.begin(), children.end(), [](QObject* child) {
            auto* label = qobject_cast<QLabel*>(child);
            return label && label->isVisible() && label->text() == "Paused";
        });
    }

    void whenTheDialogOpens(std::function<void(QMessageBox&)> act) {
        whenTheDialogOpensOver(this, game->window(), act);
    }

private slots:
    void init() {
        QSettings("zappling", "zappling").clear(); // each test starts at the default pace
        game = std::make_unique<QtBinding>(zapplingScene(), zapplingRoutes());
        game->show();
        QVERIFY(QTest::qWaitForWindowExposed(&game->window()));
    }
    void cleanup() { game.reset(); }

    void theWindowHasItsTitleAndFixedClientSize() {
        QCOMPARE(game->window().windowTitle(), "Zappling");
        QCOMPARE(game->window().size(), QSize(605, 426));
        QCOMPARE(game->window().minimumSize(), game->window().maximumSize());
        QVERIFY(!game->window().windowIcon().isNull());
        // the outer size, frame included
        const QRect outer = game->window().frameGeometry();
        QCOMPARE(game->scene().width(F_Zappling), outer.width() * 15.f);
        QCOMPARE(game->scene().height(F_Zappling), outer.height() * 15.f);
        QVERIFY(outer.width() >= 605 && outer.height() >= 426);
    }

    void everyElementSitsAtItsPlaceInPixels_data() {
        QTest::addColumn<QRect>("expected");
        QTest::newRow(B_Reload.data()) << QRect(144, 32, 153, 25);
        QTest::newRow(E_Missed.data()) << QRect(56, 32, 41, 19);
        QTest::newRow(E_Killed.data()) << QRect(56, 8, 41, 19);
        QTest::newRow(S_Bullets.data()) << QRect(152, 8, 67, 17);
        QTest::newRow(Shape1.data()) << QRect(QPoint(147, 5), QPoint(292, 28)); // 146.7 to 293.3
        QTest::newRow(Bild3.data()) << QRect(496, 240, 92, 144);
        QTest::newRow(Bild1.data()) << QRect(256, 240, 92, 144);
        QTest::newRow(Killed.data()) << QRect(496, 0, 92, 144);
        QTest::newRow(Bild2.data()) << QRect(376, 240, 92, 144);
    }
    void everyElementSitsAtItsPlaceInPixels() {
        QFETCH(QRect, expected);
        QCOMPARE(view(QTest::currentDataTag())->geometry(), expected);
    }

    void onlyTheCountersTheBarAndItsFrameAndTheButtonShowAtStart() {
        for (std::string_view name :
             {B_Reload, E_Missed, E_Killed, S_Bullets, Shape1, Label1, Label2}) {
            QVERIFY2(view(name)->isVisible(), name.data());
        }
        for (std::string_view name : {Bild1, Bild2, Bild3, Killed}) {
            QVERIFY2(!view(name)->isVisible(), name.data());
        }
        QCOMPARE(qobject_cast<QLineEdit*>(view(E_Killed))->text(), "0");
        QCOMPARE(qobject_cast<QPushButton*>(view(B_Reload))->text(), "Load Gun");
    }

    void everyCaptionAndCountIsLegibleAndClearOfItsNeighbour() {
        for (std::string_view name : {Label1, Label2}) {
            auto* label = qobject_cast<QLabel*>(view(name));
            const int textWidth = label->fontMetrics().horizontalAdvance(label->text());
            QVERIFY2(label->width() >= textWidth, name.data());
            QVERIFY2(label->height() >= label->fontMetrics().ascent(), name.data());
            QVERIFY2(label->geometry().right() < view(E_Killed)->x() - 1, name.data());
        }
        for (std::string_view name : {E_Killed, E_Missed}) {
            auto* box = qobject_cast<QLineEdit*>(view(name));
            const int frame = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
            const int room = box->width() - 2 * frame - 4; // Qt keeps 2 px either side of text
            QVERIFY2(box->fontMetrics().horizontalAdvance("888") <= room, name.data());
            QVERIFY2(box->fontMetrics().height() <= box->height() - 2 * frame, name.data());
        }
        auto* button = qobject_cast<QPushButton*>(view(B_Reload));
        QVERIFY(button->fontMetrics().horizontalAdvance(button->text()) < button->width());
    }

    void theCountersAreReadOnlyButTakeTheFocusInTabOrder() {
        for (std::string_view name : {E_Killed, E_Missed}) {
            QVERIFY(qobject_cast<QLineEdit*>(view(name))->isReadOnly());
        }
        QCOMPARE(view(Label1)->focusPolicy(), Qt::NoFocus);
        QCOMPARE(view(E_Killed)->nextInFocusChain(), view(E_Missed));
        QCOMPARE(view(E_Missed)->nextInFocusChain(), view(B_Reload));
    }

    void aWrittenPropertyShowsAtOnce() {
        game->scene().setWidth(S_Bullets, 2000.f);
        QCOMPARE(view(S_Bullets)->width(), 133);
        game->scene().setText(E_Missed, "12");
        QCOMPARE(qobject_cast<QLineEdit*>(view(E_Missed))->text(), "12");
        game->scene().setLeft(Bild1, 150.f);
        game->scene().setTop(Bild1, 300.f);
        game->scene().setVisible(Bild1, true);
        QCOMPARE(view(Bild1)->geometry(), QRect(10, 20, 92, 144));
        QVERIFY(view(Bild1)->isVisible());
    }

    void aLeftPressOnTheFieldIsAShotAndOtherButtonsAreNot() {
        QTest::mousePress(&game->window(), Qt::RightButton, {}, QPoint(400, 100));
        QTest::mousePress(&game->window(), Qt::MiddleButton, {}, QPoint(400, 100));
        QCOMPARE(ammunition(), 1005.f);
        QTest::mousePress(&game->window(), Qt::LeftButton, {}, QPoint(400, 100));
        QCOMPARE(ammunition(), 905.f);
    }

    void bothPressesOfADoubleClickAreShots() {
        // As X11 delivers a double click: a press, and for the second press a double click.
        QTest::mouseClick(&game->window(), Qt::LeftButton, {}, QPoint(400, 100));
        QTest::mouseDClick(&game->window(), Qt::LeftButton, {}, QPoint(400, 100));
        QCOMPARE(ammunition(), 805.f);
    }

    void aPressOnABirdShootsIt() {
        game->scene().setLeft(Bild2, 3000.f);
        game->scene().setTop(Bild2, 3000.f);
        game->scene().setVisible(Bild2, true);
        QTest::mousePress(&game->window(), Qt::LeftButton, {}, QPoint(200, 200)); // its corner
        QVERIFY(!view(Bild2)->isVisible());
        QVERIFY(view(Killed)->isVisible());
        QCOMPARE(view(Killed)->pos(), QPoint(200, 200));
        QCOMPARE(qobject_cast<QLineEdit*>(view(E_Killed))->text(), "1");
    }

    void labelsAndCountersTakeNoShot() {
        QTest::mousePress(&game->window(), Qt::LeftButton, {}, middleOf(Label1));
        QTest::mouseClick(view(E_Killed), Qt::LeftButton);
        QTest::mouseClick(view(E_Missed), Qt::LeftButton);
        QCOMPARE(ammunition(), 1005.f);
    }

    void loadGunReloadsByMouseSpaceAndEnter() {
        QTest::mouseClick(view(B_Reload), Qt::LeftButton);
        QCOMPARE(ammunition(), 2000.f);
        game->scene().setWidth(S_Bullets, 5.f);
        view(B_Reload)->setFocus();
        QTest::keyClick(view(B_Reload), Qt::Key_Space);
        QCOMPARE(ammunition(), 1005.f);
        QTest::keyClick(view(B_Reload), Qt::Key_Return);
        QCOMPARE(ammunition(), 2000.f);
    }

    // The desktop's shortcuts and a screen reader's come with these: a digit with any of them is
    // left to the desktop, shooting nothing.
    void keysWithTheDesktopsModifiersAreLeftToIt_data() {
        QTest::addColumn<Qt::KeyboardModifier>("modifier");
        QTest::newRow("Control") << Qt::ControlModifier;
        QTest::newRow("Alt") << Qt::AltModifier;
        QTest::newRow("Super") << Qt::MetaModifier;
    }
    void keysWithTheDesktopsModifiersAreLeftToIt() {
        QFETCH(Qt::KeyboardModifier, modifier);
        game->scene().setLeft(Bild1, 3000.f);
        game->scene().setTop(Bild1, 3000.f);
        game->scene().setVisible(Bild1, true);
        for (const Qt::Key key : {Qt::Key_1, Qt::Key_R, Qt::Key_P}) {
            QTest::keyClick(view(E_Killed), key, modifier);
        }
        QVERIFY(view(Bild1)->isVisible());
        QCOMPARE(ammunition(), 1005.f);
        QVERIFY(!game->dispatcher().paused());
    }

    // The game's keys reach it wherever the focus is in the window, but a focused push button
    // keeps Space and Enter; a held key's repeats are not the game's. A pause shows over the
    // field until the game plays on.
    void theGamesKeysComeFromAnywhereInTheWindow() {
        game->scene().setLeft(Bild1, 3000.f);
        game->scene().setTop(Bild1, 3000.f);
        game->scene().setVisible(Bild1, true);
        QWidget* counter = view(E_Killed);
        counter->setFocus();
        QKeyEvent held(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, "1", true);
        QApplication::sendEvent(counter, &held);
        QTest::keyRelease(game->window().windowHandle(), Qt::Key_1); // the counter keeps its own
        QCOMPARE(ammunition(), 1005.f);
        QTest::keyClick(counter, Qt::Key_1);
        QCOMPARE(game->scene().element(E_Killed).text, "1");
        QCOMPARE(ammunition(), 905.f);

        view(B_Reload)->setFocus();
        QTest::keyClick(view(B_Reload), Qt::Key_Space); // Load Gun's, not a shot
        QCOMPARE(ammunition(), 1905.f);
        QTest::keyClick(view(B_Reload), Qt::Key_P);
        QVERIFY(pausedBandShows());
        QTest::mousePress(&game->window(), Qt::LeftButton, {}, QPoint(400, 100));
        QCOMPARE(ammunition(), 1905.f); // no shot while paused
        QTest::keyClick(view(B_Reload), Qt::Key_P);
        QVERIFY(!pausedBandShows());
        QTest::mousePress(&game->window(), Qt::LeftButton, {}, QPoint(400, 100));
        QCOMPARE(ammunition(), 1805.f);
    }

    // A held key's repeat as X11 sends it, a release and a press stamped with one time, is no
    // shot even where Qt does not call it a repeat; a press at another time is, and so is a press
    // after the keyboard went to another window, which took the release.
    void aRepeatIsKnownByTheTimeTheWindowSystemGaveIt() {
        const auto send = [this](QEvent::Type type, quint64 sentAt) {
            QKeyEvent key(type, Qt::Key_1, Qt::NoModifier, "1");
            key.setTimestamp(sentAt);
            QApplication::sendEvent(&game->window(), &key);
        };
        send(QEvent::KeyPress, 1000);
        send(QEvent::KeyRelease, 1500);
        send(QEvent::KeyPress, 1500);
        send(QEvent::KeyRelease, 1530);
        QCOMPARE(ammunition(), 905.f);
        send(QEvent::KeyPress, 2000);
        QCOMPARE(ammunition(), 805.f);
        QEvent left(QEvent::WindowDeactivate);
        QApplication::sendEvent(&game->window(), &left);
        send(QEvent::KeyPress, 3000);
        QCOMPARE(ammunition(), 705.f);
    }

    // The birds' keys by the key codes of their places, as X11 and Wayland give them: the top
    // row's first key types & on a French keyboard, and shoots as 1 does.
    void theBirdsKeysComeByTheirPlace() {
        const auto press = [this](quint32 keyCode) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_Ampersand, Qt::NoModifier, keyCode, 0, 0, "&");
            QApplication::sendEvent(&game->window(), &key);
        };
        press(0); // no place: & is no key of the game's
        QCOMPARE(ammunition(), 1005.f);
        press(10);
        QCOMPARE(ammunition(), 905.f);
    }

    // K moves the keys from the keyboard alone, the keys that type nothing too, the band over the
    // field showing which action waits; the window's description follows, and the mapping is
    // kept where the settings are.
    void theKeysAreMovedFromTheKeyboardAndTheWindowTellsThem() {
        const auto band = [this] {
            const auto labels = game->window().findChildren<QLabel*>();
            const auto shown = std::find_if(labels.begin(), labels.end(), [](QLabel* l) {
                return l->isVisible() && l->text().startsWith("Key that");
            });
            return shown == labels.end() ? QString() : (*shown)->text();
        };
        QTest::keyClick(&game->window(), Qt::Key_K);
        QTest::keyClick(&game->window(), Qt::Key_Up);
        QCOMPARE(band(), "Key that shoots the second bird: now 2");
        QTest::keyClick(&game->window(), Qt::Key_Escape);
        QVERIFY(!pausedBandShows());
        QVERIFY(game->window().accessibleDescription().startsWith(
            "Keys: Arrow Up shoots the first bird. 2 shoots"));
        QVERIFY(QSettings("zappling", "zappling")
                    .value("keys")
                    .toString()
                    .startsWith("bird1=ArrowUp bird2=2@Digit2"));

        game.reset();
        game = std::make_unique<QtBinding>(zapplingScene(), zapplingRoutes());
        QTest::keyClick(&game->window(), Qt::Key_Up);
        QCOMPARE(ammunition(), 905.f);
        QTest::keyClick(&game->window(), Qt::Key_1);
        QCOMPARE(ammunition(), 905.f);
    }

    // The player's settings are kept for the next game where Qt keeps a program's settings, and
    // read back as it starts; a kept value that the setting cannot hold leaves the default.
    void theSettingsAreKeptForTheNextGame_data() {
        QTest::addColumn<QList<Qt::Key>>("keys");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("unsound"); // a stored value that is ignored
        QTest::newRow("pace") << QList{Qt::Key_Plus, Qt::Key_Plus} << "pace"
                              << "3"
                              << "fast";
        QTest::newRow("sound") << QList{Qt::Key_S} << "sound"
                               << "off"
                               << "quiet";
        QTest::newRow("mono") << QList{Qt::Key_M} << "mono"
                              << "on"
                              << "yes";
        QTest::newRow("one switch") << QList{Qt::Key_O} << "oneSwitch"
                                    << "on"
                                    << "1";
    }
    void theSettingsAreKeptForTheNextGame() {
        QFETCH(QList<Qt::Key>, keys);
        QFETCH(QString, setting);
        QFETCH(QString, kept);
        QFETCH(QString, unsound);
        const PlayerSettings byDefault = game->dispatcher().settings();
        for (const Qt::Key key : keys) {
            QTest::keyClick(&game->window(), key);
        }
        QCOMPARE(QSettings("zappling", "zappling").value(setting).toString(), kept);
        game.reset();
        game = std::make_unique<QtBinding>(zapplingScene(), zapplingRoutes());
        QCOMPARE(storedSetting(game->dispatcher().settings(), setting), kept);
        QSettings("zappling", "zappling").setValue(setting, unsound);
        game.reset();
        game = std::make_unique<QtBinding>(zapplingScene(), zapplingRoutes());
        QCOMPARE(storedSetting(game->dispatcher().settings(), setting),
                 storedSetting(byDefault, setting));
    }

    void theDialogAsksPlainlyWithYesAsDefault_data() {
        using Act = std::function<void(QMessageBox&)>;
        QTest::addColumn<Act>("answer");
        QTest::addColumn<Answer>("expected");
        QTest::newRow("No") << Act([](QMessageBox& b) { b.button(QMessageBox::No)->click(); })
                            << Answer::No;
        QTest::newRow("Yes") << Act([](QMessageBox& b) { b.button(QMessageBox::Yes)->click(); })
                             << Answer::Yes;
        QTest::newRow("Return") << Act([](QMessageBox& b) { QTest::keyClick(&b, Qt::Key_Return); })
                                << Answer::Yes;
        QTest::newRow("Escape") << Act([](QMessageBox& b) { QTest::keyClick(&b, Qt::Key_Escape); })
                                << Answer::Yes;
        QTest::newRow("closed") << Act([](QMessageBox& b) { b.close(); }) << Answer::Yes;
    }
    // Asked a second time, as every round after the first is: the one dialog of every round
    // comes back with the new text, Yes in the focus again, and the new answer.
    void theDialogAsksPlainlyWithYesAsDefault() {
        QFETCH(std::function<void(QMessageBox&)>, answer);
        QFETCH(Answer, expected);
        whenTheDialogOpens([](QMessageBox& box) {
            QTest::keyClick(&box, Qt::Key_Tab);
            QTRY_COMPARE(box.focusWidget(), box.button(QMessageBox::No));
            QTest::keyClick(box.button(QMessageBox::No), Qt::Key_Space);
        });
        QCOMPARE(game->messageBox("an earlier round", Buttons::YesNo, "Earlier"), Answer::No);
        whenTheDialogOpens([&](QMessageBox& box) {
            QCOMPARE(box.windowTitle(), "Congratulations");
            QCOMPARE(box.text(), "first line\nsecond line\nthird line");
            QCOMPARE(box.icon(), QMessageBox::NoIcon);
            QCOMPARE(box.standardButtons(), QMessageBox::Yes | QMessageBox::No);
            QCOMPARE(box.defaultButton(), box.button(QMessageBox::Yes));
            QTRY_COMPARE(box.focusWidget(), box.button(QMessageBox::Yes));
            answer(box);
        });
        QCOMPARE(game->messageBox("first line\rsecond line\rthird line", Buttons::YesNo,
                                  "Congratulations"),
                 expected);
    }

    void theTenthKillAsksAndYesPlaysOn() {
        game->scene().setText(E_Killed, "9");
        game->scene().setLeft(Bild3, 3000.f);
        game->scene().setTop(Bild3, 3000.f);
        game->scene().setVisible(Bild3, true);
        bool markerUp = false;
        whenTheDialogOpens([&](QMessageBox& box) {
            markerUp = view(Killed)->isVisible();
            QVERIFY(box.text().contains("Ihre Highscore beträgt 10-0 =  10"));
            QTest::mousePress(&game->window(), Qt::LeftButton, {}, QPoint(400, 100));
            box.button(QMessageBox::Yes)->click();
        });
        QTest::mousePress(&game->window(), Qt::LeftButton, {}, QPoint(220, 220));
        QVERIFY(markerUp);
        QVERIFY(!view(Killed)->isVisible());
        QCOMPARE(qobject_cast<QLineEdit*>(view(E_Killed))->text(), "0");
        QCOMPARE(ammunition(), 905.f); // the press behind the open dialog fired no shot
    }

    // The desktop's choice while the dialog waits: the window takes no press and no key, so
    // nothing behind the dialog looks pressed or takes the focus. After the answer the focus is
    // where it was, and a press on the field is a shot again.
    void whileTheDialogWaitsTheWindowTakesNoInput() {
        auto* loadGun = qobject_cast<QPushButton*>(view(B_Reload));
        QWindow* window = game->window().windowHandle();
        loadGun->setFocus();
        game->scene().setText(E_Killed, "9");
        game->scene().setLeft(Bild3, 3000.f);
        game->scene().setTop(Bild3, 3000.f);
        game->scene().setVisible(Bild3, true);
        whenTheDialogOpens([&](QMessageBox& box) {
            QTest::mouseMove(window, middleOf(B_Reload));
            QTest::mousePress(window, Qt::LeftButton, {}, middleOf(B_Reload));
            QVERIFY2(!loadGun->isDown(), "Load Gun looks pressed behind the dialog");
            QTest::mouseRelease(window, Qt::LeftButton, {}, middleOf(B_Reload));
            // As the window system delivers a click: to the window, which gives the focus to
            // the widget under the pointer before that widget sees the press.
            // Qt delivers the second press of a double click as an event type of its own.
            QTest::mouseDClick(window, Qt::LeftButton, {}, middleOf(B_Reload));
            QVERIFY2(!loadGun->isDown(), "Load Gun looks pressed behind the dialog");
            QTest::mouseMove(window, middleOf(E_Missed));
            QTest::mouseClick(window, Qt::LeftButton, {}, middleOf(E_Missed));
            QTest::keyClick(window, Qt::Key_Tab);
            QVERIFY2(game->window().focusWidget() == loadGun, "the focus moved behind the dialog");
            box.button(QMessageBox::Yes)->click();
        });
        QTest::mousePress(&game->window(), Qt::LeftButton, {}, QPoint(220, 220)); // the tenth kill
        QVERIFY2(!loadGun->isDown(), "Load Gun stayed pressed once the dialog closed");
        QCOMPARE(ammunition(), 905.f); // Load Gun's clicks behind the dialog did not reload
        QTRY_COMPARE(QApplication::focusWidget(), loadGun);
        QTest::mousePress(&game->window(), Qt::LeftButton, {}, QPoint(400, 100));
        QCOMPARE(ammunition(), 805.f);
    }

    // The desktop's choice while the dialog waits: its nested loop delivers the ticks that fall
    // due meanwhile.
    void ticksGoOnWhileTheDialogWaits() {
        QtBinding asking(askingWhileTicking, askingRoutes);
        asking.show();
        QVERIFY(QTest::qWaitForWindowExposed(&asking.window()));
        int ticksWhenAsked = -1;
        whenTheDialogOpensOver(this, asking.window(), [&](QMessageBox& box) {
            ticksWhenAsked = ticks;
            QTRY_VERIFY(ticks > ticksWhenAsked + 1);
            box.button(QMessageBox::Yes)->click();
        });
        QTest::mousePress(&asking.window(), Qt::LeftButton, {}, QPoint(100, 100));
        QVERIFY(ticksWhenAsked >= 0); // the dialog did open
    }

    // The default error report: one line on standard error, naming the handler and the failure;
    // what the handler did before it failed stays done.
    void aFailureIsReportedInOneLineOnStandardError() {
        game->scene().setText(E_Killed, "abc");
        game->scene().setLeft(Bild2, 3000.f);
        game->scene().setTop(Bild2, 3000.f);
        game->scene().setVisible(Bild2, true);
        const QByteArray report = standardErrorOf(
            [&] { QTest::mousePress(&game->window(), Qt::LeftButton, {}, QPoint(220, 220)); });
        QCOMPARE(withoutTheSoundOutput(report), "zappling: Bild2_Click: \"abc\" is not a number\n");
        QVERIFY(!view(Bild2)->isVisible());
        QVERIFY(view(Killed)->isVisible());
    }

    void theButtonTakesThePressOverABird() {
        game->scene().setLeft(Bild1, 2000.f);
        game->scene().setTop(Bild1, 0.f);
        game->scene().setVisible(Bild1, true);
        QTest::mouseClick(&game->window(), Qt::LeftButton, {}, middleOf(B_Reload));
        QVERIFY(view(Bild1)->isVisible());
        QCOMPARE(ammunition(), 2000.f);
    }
};

QTEST_MAIN(WindowTest)
#include "test_window.moc"
