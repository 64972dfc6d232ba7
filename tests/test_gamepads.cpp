// Played with gamepads on the real window, offscreen: SDL's virtual joysticks stand in for the
// pads, plugged in and out mid-game, pressed, and played with for a whole round.
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>

#include <SDL.h>

#include "rules/names.h"
#include "scene/zappling_scene.h"
#include "tests/answer_the_dialog.h"
#include "tests/standard_error.h"
#include "toolkit/qt/qt_binding.h"

using namespace zappling;
using namespace zappling::names;

namespace {

constexpr std::array<std::string_view, 3> Birds{Bild1, Bild2, Bild3};
constexpr std::array<SDL_GameControllerButton, 3> BirdButtons{
    SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_BUTTON_B};
constexpr qint64 Reaction = 400;            // ms from a bird showing to the player's press
constexpr qint64 LongestRound = 120 * 1000; // ms
constexpr int LongestRead = 1000;           // ms that the reader may take to read a change
constexpr int FirstBirdDue = 1500;          // ms into the game

// One of SDL's virtual pads, laid out as the common ones, each of SDL's game controller buttons
// at its own index. SDL has it at once; the game's reader, once told that a pad may be there, as
// the input devices would tell it of a real one. While plugged in it holds SDL's joysticks, so
// that it can be plugged in while the reader has SDL stopped; let go, SDL stops with the reader
// as it does in the game.
class VirtualPad {
public:
    VirtualPad() {
        if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
            return;
        }
        const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6,
                                                     SDL_CONTROLLER_BUTTON_MAX, 0);
        joystick_ = device < 0 ? nullptr : SDL_JoystickOpen(device);
        if (!joystick_) {
            SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        }
    }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;
    ~VirtualPad() { unplug(); }

    bool plugged() const { return joystick_ != nullptr; }

    void unplug() {
        if (!joystick_) {
            return;
        }
        const SDL_JoystickID self = SDL_JoystickInstanceID(joystick_);
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        for (int device = 0; device < SDL_NumJoysticks(); ++device) {
            if (SDL_JoystickGetDeviceInstanceID(device) == self) {
                SDL_JoystickDetachVirtual(device);
            }
        }
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }

    void hold(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
    }

    // Whether the game's reader has the pad open as a game controller.
    bool taken() const {
        return SDL_GameControllerFromInstanceID(SDL_JoystickInstanceID(joystick_)) != nullptr;
    }

    // Whether SDL's last read of the pad, the game's reader's, found the button down.
    bool readDown(SDL_GameControllerButton button) const {
        return SDL_JoystickGetButton(joystick_, button) == 1;
    }

private:
    SDL_Joystick* joystick_ = nullptr;
};

// A press of the button and its release, each held until the reader has read it, and the press
// handed on to the game.
void tap(VirtualPad& pad, SDL_GameControllerButton button) {
    for (const bool down : {true, false}) {
        pad.hold(button, down);
        QVERIFY(QTest::qWaitFor([&] { return pad.readDown(button) == down; }, LongestRead));
        QCoreApplication::processEvents();
    }
}

struct Score {
    int kills = 0;
    int wastedShots = 0; // shots that killed nothing
};

} // namespace

class GamepadsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QtBinding> game;

    float ammunition() { return game->scene().element(S_Bullets).width; }
    int killed() { return std::stoi(game->scene().element(E_Killed).text); }
    bool gunIsEmpty() { return ammunition() <= 50.f; }
    bool buttonsAreTold() { return game->window().accessibleDescription().contains("button X"); }
    bool aBirdIsUp() {
        return std::any_of(Birds.begin(), Birds.end(), [&](std::string_view bird) {
            return game->scene().element(bird).visible;
        });
    }
    bool sdlStarted() { return SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0; }

    // A player who uses only the pad and answers each bird `Reaction` after it showed, on the
    // real clock: the bird's button, and A first where the gun is empty. Every shot that kills
    // nothing is counted as wasted.
    Score playARound(VirtualPad& pad) {
        Score score;
        bool answered = false;
        whenTheDialogOpensOver(this, game->window(), [&](QMessageBox& box) {
            score.kills = killed();
            answered = true;
            box.button(QMessageBox::Yes)->click();
        });
        std::array<std::optional<qint64>, 3> upSince{};
        std::array<bool, 3> pressed{};
        QElapsedTimer clock;
        clock.start();
        while (!answered && clock.elapsed() < LongestRound && !QTest::currentTestFailed()) {
            QTest::qWait(1);
            for (std::size_t b = 0; b < Birds.size() && !answered; ++b) {
                if (!game->scene().element(Birds[b]).visible) {
                    upSince[b].reset();
                    pressed[b] = false;
                    continue;
                }
                upSince[b] = upSince[b].value_or(clock.elapsed());
                if (pressed[b] || clock.elapsed() - *upSince[b] < Reaction) {
                    continue;
                }
                pressed[b] = true;
                if (gunIsEmpty()) {
                    tap(pad, SDL_CONTROLLER_BUTTON_A);
                }
                const int kills = killed();
                tap(pad, BirdButtons[b]);
                if (!answered && killed() == kills) {
                    ++score.wastedShots;
                }
            }
        }
        return score;
    }

private slots:
    void initTestCase() { SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1"); }

    void init() {
        QSettings("zappling", "zappling").clear();
        game = std::make_unique<QtBinding>(zapplingScene(), zapplingRoutes());
        game->show();
        QVERIFY(QTest::qWaitForWindowActive(&game->window()));
    }
    void cleanup() { game.reset(); }

    void lookingWhereNoPadIsLeavesSdlStopped() {
        game->gamepads().lookForPads();
        QVERIFY(!game->gamepads().reading());
        QVERIFY(!sdlStarted());
        QVERIFY(!buttonsAreTold());
    }

    // Mid-game: taken, the pause held past the first bird's time and play on again, a shot and a
    // load, let go; and not a word on standard error.
    void aPadPluggedInMidGamePausesShootsLoadsAndIsLetGo() {
        QTest::qWait(200);
        const QByteArray said = withoutTheSoundOutput(standardErrorOf([&] {
            VirtualPad pad;
            QVERIFY(pad.plugged());
            QVERIFY(!sdlStarted());
            game->gamepads().lookForPads();
            QVERIFY(game->gamepads().reading());
            QVERIFY(buttonsAreTold());
            tap(pad, SDL_CONTROLLER_BUTTON_START);
            QVERIFY(game->dispatcher().paused());
            QTest::qWait(FirstBirdDue); // held past the time that the first bird was due
            QVERIFY(!aBirdIsUp());
            tap(pad, SDL_CONTROLLER_BUTTON_START);
            QVERIFY(!game->dispatcher().paused());
            QVERIFY(QTest::qWaitFor([&] { return aBirdIsUp(); }, FirstBirdDue));
            tap(pad, SDL_CONTROLLER_BUTTON_X);
            QCOMPARE(ammunition(), 905.f);
            tap(pad, SDL_CONTROLLER_BUTTON_A);
            QCOMPARE(ammunition(), 1905.f);
            pad.unplug();
            QVERIFY(QTest::qWaitFor([&] { return !game->gamepads().reading(); }, LongestRead));
            QVERIFY(!sdlStarted());
            QVERIFY(!buttonsAreTold());
        }));
        QCOMPARE(said, QByteArray());
    }

    void theReadingStopsOnlyWhenTheLastPadGoes() {
        VirtualPad first;
        game->gamepads().lookForPads();
        VirtualPad second;
        QVERIFY(first.plugged() && second.plugged());
        first.unplug(); // before the reader has read of the second
        QVERIFY(QTest::qWaitFor([&] { return second.taken(); }, LongestRead));
        tap(second, SDL_CONTROLLER_BUTTON_B);
        QVERIFY(game->gamepads().reading());
        QCOMPARE(ammunition(), 905.f);
        second.unplug();
        QVERIFY(QTest::qWaitFor([&] { return !game->gamepads().reading(); }, LongestRead));
        QVERIFY(!sdlStarted());
    }

    // A pad is anybody's: while the player is in another window, its presses are not the game's.
    void aPressWhileAnotherWindowIsActiveIsNotTaken() {
        VirtualPad pad;
        game->gamepads().lookForPads();
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        tap(pad, SDL_CONTROLLER_BUTTON_X);
        QCOMPARE(ammunition(), 1005.f);
        game->window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&game->window()));
        tap(pad, SDL_CONTROLLER_BUTTON_X);
        QCOMPARE(ammunition(), 905.f);
    }

    // As the dialog's own keys: the cross moves between the answers, A gives the one in the
    // focus; a bird's button does nothing to it.
    void aPadAnswersTheDialog_data() {
        QTest::addColumn<QList<int>>("buttons");
        QTest::addColumn<Answer>("expected");
        QTest::newRow("A: Yes, the default") << QList<int>{SDL_CONTROLLER_BUTTON_A} << Answer::Yes;
        QTest::newRow("right, A: No")
            << QList<int>{SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_A} << Answer::No;
        QTest::newRow("right, left, A: Yes")
            << QList<int>{SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_LEFT,
                          SDL_CONTROLLER_BUTTON_A}
            << Answer::Yes;
        QTest::newRow("X, right, A: No")
            << QList<int>{SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
                          SDL_CONTROLLER_BUTTON_A}
            << Answer::No;
    }
    void aPadAnswersTheDialog() {
        QFETCH(QList<int>, buttons);
        QFETCH(Answer, expected);
        VirtualPad pad;
        game->gamepads().lookForPads();
        QVERIFY(QTest::qWaitFor([&] { return pad.taken(); }, LongestRead));
        bool answeredByThePad = false;
        const auto shown = whenTheDialogOpensOver(this, game->window(), [&](QMessageBox& box) {
            for (const int button : buttons) {
                tap(pad, static_cast<SDL_GameControllerButton>(button));
            }
            answeredByThePad = !box.isVisible();
        });
        QCOMPARE(game->messageBox("a round", Buttons::YesNo, "Congratulations"), expected);
        QVERIFY(*shown);
        QVERIFY(answeredByThePad);
    }

    void aPadPlayerScoresTenKillsWithoutWastingAShot() {
        VirtualPad pad;
        game->gamepads().lookForPads();
        const Score score = playARound(pad);
        QCOMPARE(score.kills, 10);
        QCOMPARE(score.wastedShots, 0);
    }
};

QTEST_MAIN(GamepadsTest)
#include "test_gamepads.moc"
