// Played without a mouse and at the player's pace, on the virtual clock: the keys that shoot and
// load, the pace, the pause and the one-switch assist, as the core decides them for every binding.
#include <QTest>

#include <array>
#include <functional>
#include <string>

#include "tests/zappling_game.h"

using namespace zappling;
using namespace zappling::names;

Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(zappling::DialogStep)

namespace {

constexpr std::array<std::string_view, 3> Birds{Bild1, Bild2, Bild3};
constexpr std::array<std::string_view, 3> BirdKeys{"1", "2", "3"};
constexpr std::array<std::string_view, 3> BirdButtons{"x", "y", "b"};

int count(ZapplingGame& game, std::string_view box) { return std::stoi(game.text(box)); }

bool gunIsEmpty(ZapplingGame& game) { return game.ammunition() <= 50.f; }

// A player who reads the screen (or hears it) and answers a bird with keys only: `answer` is
// called once for each bird, `reaction` after it came up, if it is still up then. Every shot
// that kills nothing is counted as wasted.
using Move = std::function<void(ZapplingGame&, std::size_t bird)>;

struct Score {
    int kills = 0;
    int wastedShots = 0; // shots that killed nothing
};

Score playUntilTheDialog(ZapplingGame& game, Milliseconds reaction, const Move& answer,
                         Milliseconds longest = 30 * 60 * 1000) {
    Score score;
    game.whileDialogOpen([&](Headless&) { score.kills = 10; });
    std::array<std::optional<Milliseconds>, 3> upSince{};
    for (Milliseconds ms = 0; ms < longest && game.dialogs().empty(); ++ms) {
        game.advance(1);
        for (std::size_t b = 0; b < Birds.size(); ++b) {
            if (!game.shown(Birds[b])) {
                upSince[b].reset();
                continue;
            }
            upSince[b] = upSince[b].value_or(game.now());
            if (game.now() - *upSince[b] != reaction) {
                continue;
            }
            const float before = game.ammunition();
            const int kills = count(game, E_Killed);
            answer(game, b);
            const bool shot = game.ammunition() < before || !game.dialogs().empty();
            if (shot && game.dialogs().empty() && count(game, E_Killed) == kills) {
                ++score.wastedShots;
            }
        }
    }
    if (game.dialogs().empty()) {
        score.kills = count(game, E_Killed);
    }
    return score;
}

void loadWhenEmpty(ZapplingGame& game) {
    if (gunIsEmpty(game)) {
        QVERIFY(game.pressKey("r"));
    }
}

} // namespace

class KeysTest : public QObject {
    Q_OBJECT

private slots:
    // As a press on that bird where it shows (its own click handler: the kill, the marker at its
    // place), else a shot at the field; Space takes the bird that came up first; R loads the gun.
    void aKeyShootsAsAPressWould_data() {
        QTest::addColumn<std::string>("key");
        QTest::addColumn<QStringList>("up"); // in the order in which they came up
        QTest::addColumn<QString>("shot");   // the bird shot, or none: a shot at the field
        QTest::newRow("1, its bird up")
            << std::string("1") << QStringList{"Bild2", "Bild1"} << "Bild1";
        QTest::newRow("3, its bird up") << std::string("3") << QStringList{"Bild3"} << "Bild3";
        QTest::newRow("2, its bird down") << std::string("2") << QStringList{"Bild1"} << "";
        QTest::newRow("Space, two up")
            << std::string(" ") << QStringList{"Bild3", "Bild1"} << "Bild3";
        QTest::newRow("Space, the first gone again")
            << std::string(" ") << QStringList{"Bild2", "Bild1", "-Bild2"} << "Bild1";
        QTest::newRow("Space, none up") << std::string(" ") << QStringList{} << "";
    }
    void aKeyShootsAsAPressWould() {
        QFETCH(std::string, key);
        QFETCH(QStringList, up);
        QFETCH(QString, shot);
        ZapplingGame game;
        float left = 0.f;
        for (const QString& bird : up) {
            const bool down = bird.startsWith('-');
            const std::string name = bird.mid(down ? 1 : 0).toStdString();
            game.showAt(name, left += 1500.f, 3000.f);
            game.scene().setVisible(name, !down);
        }
        QVERIFY(game.pressKey(key));
        QCOMPARE(game.ammunition(), 905.f); // a shot, hit or miss
        QCOMPARE(game.text(E_Killed), shot.isEmpty() ? "0" : "1");
        if (!shot.isEmpty()) {
            const std::string bird = shot.toStdString();
            QVERIFY(!game.shown(bird) && game.shown(Killed));
            QCOMPARE(game.element(Killed).left, game.element(bird).left);
        }
    }

    // The birds' keys act by their place on the keyboard, whatever the layout types there
    // (French: &, é and " without Shift; Czech: +, ě and š), the keys named for what they do by
    // what they type wherever the layout has them (Dvorak's R), and a key that says no place
    // (the keypad's, a test's) by what it types.
    void theBirdsKeysActByTheirPlaceTheOthersByWhatTheyType_data() {
        QTest::addColumn<std::string>("typed");
        QTest::addColumn<std::string>("place");
        QTest::addColumn<QString>("does"); // the bird shot, "loads", or "" for none of the game's
        const auto row = [](const char* name, const char* typed, const char* place,
                            const char* does) {
            QTest::newRow(name) << std::string(typed) << std::string(place) << QString(does);
        };
        row("US 1", "1", "Digit1", "Bild1");
        row("French &", "&", "Digit1", "Bild1");
        row("French é", "\xc3\xa9", "Digit2", "Bild2");
        row("French \"", "\"", "Digit3", "Bild3");
        row("French Shift+&, 1", "1", "Digit1", "Bild1");
        row("Czech +", "+", "Digit1", "Bild1");
        row("Dvorak R", "r", "KeyO", "loads");
        row("the keypad's 2", "2", "Numpad2", "Bild2");
        row("unplaced 3", "3", "", "Bild3");
        row("French & unplaced", "&", "", "");
        row("another digit's place", "4", "Digit4", "");
    }
    void theBirdsKeysActByTheirPlaceTheOthersByWhatTheyType() {
        QFETCH(std::string, typed);
        QFETCH(std::string, place);
        QFETCH(QString, does);
        ZapplingGame game;
        float left = 0.f;
        for (const std::string_view bird : Birds) {
            game.showAt(bird, left += 1500.f, 3000.f);
        }
        QCOMPARE(game.keyDown({.key = typed, .place = place}), !does.isEmpty());
        QCOMPARE(game.ammunition(), does.isEmpty() ? 1005.f : does == "loads" ? 2000.f : 905.f);
        for (const std::string_view bird : Birds) {
            QCOMPARE(game.shown(bird), does != QString::fromUtf8(bird.data(), bird.size()));
        }
    }

    void rLoadsTheGunFromAnywhere() {
        ZapplingGame game;
        QVERIFY(game.pressKey("r"));
        QCOMPARE(game.ammunition(), 2000.f);
    }

    // A held key's repeats and keys while the dialog waits shoot nothing; keys that are not the
    // game's are left to the window.
    void keysThatMustNotShootDoNot() {
        ZapplingGame game;
        game.showAt(Bild1, 0.f, 3000.f);
        QVERIFY(game.keyDown({.key = "1", .saidRepeat = true}));
        QVERIFY(game.keyDown({.key = " ", .saidRepeat = true}));
        game.keyUp({.key = "1"});
        game.keyUp({.key = " "});
        QCOMPARE(game.ammunition(), 1005.f);
        for (const char* notTheGames : {"x", "\t", "\r", "0", "4", "="}) {
            QVERIFY2(!game.pressKey(notTheGames), notTheGames);
        }

        game.scene().setText(E_Killed, "9");
        game.whileDialogOpen([](Headless& open) {
            for (const char* key : {"1", "2", " ", "r", "p", "+", "o"}) {
                open.pressKey(key);
            }
        });
        QVERIFY(game.pressKey("1"));
        QCOMPARE(game.dialogs().size(), std::size_t{1});
        QCOMPARE(game.ammunition(), 905.f);
        QVERIFY(!game.paused());
        QCOMPARE(game.settings().pace, 1);
        QVERIFY(!game.settings().oneSwitch);
    }

    // One press, one shot, however a held key's repeats come: as X11 sends them, a release and a
    // press stamped with one time (that Qt calls a repeat only when it already has the press),
    // as a press of a key still down (the browsers), on a busy machine late, with the
    // game's clock gone on meanwhile. Each event: v a press, V one that the system calls a
    // repeat, ^ a release, then the key and the system's time for it ("-": none, as a test's own
    // keys have); ~ the keyboard gone to another window.
    void aHeldKeyIsOneShot_data() {
        QTest::addColumn<QString>("events");
        QTest::addColumn<int>("lateBy"); // ms on the game's clock before each event comes
        QTest::addColumn<int>("shots");
        const QString xRepeats = "v1@100 ^1@600 v1@600 ^1@633 v1@633 ^1@666 v1@666 ^1@700";
        QTest::newRow("X11, Qt sure of it")
            << "v1@100 ^1@600 V1@600 ^1@633 V1@633 ^1@700" << 0 << 1;
        QTest::newRow("X11, the press not come") << xRepeats << 0 << 1;
        QTest::newRow("X11, late on a busy machine") << xRepeats << 300 << 1;
        QTest::newRow("a press while down") << "v1@100 v1@600 v1@633 V1@666 ^1@700" << 0 << 1;
        QTest::newRow("two presses") << "v1@100 ^1@180 v1@400 ^1@480" << 0 << 2;
        QTest::newRow("two presses, one stamp") << "v1@100 ^1@100 v1@900 ^1@900" << 0 << 2;
        QTest::newRow("unstamped") << "v1@- ^1@- v1@- ^1@-" << 0 << 2;
        QTest::newRow("held by another key")
            << "v1@100 v2@150 ^1@200 ^2@600 v2@600 ^2@633 v2@633 ^2@700" << 0 << 2;
        QTest::newRow("the release went elsewhere") << "v1@100 ~ v1@900 ^1@950" << 0 << 2;
    }

    void aHeldKeyIsOneShot() {
        QFETCH(QString, events);
        QFETCH(int, lateBy);
        QFETCH(int, shots);
        ZapplingGame game; // its birds come and go meanwhile
        for (const QString& event : events.split(' ')) {
            game.advance(lateBy);
            if (event == "~") {
                game.keyboardLeft();
                continue;
            }
            const std::string key = event.mid(1, 1).toStdString();
            const QString stamp = event.section('@', 1);
            std::optional<Milliseconds> sentAt;
            if (stamp != "-") {
                sentAt = stamp.toLongLong();
            }
            const KeyStroke stroke{
                .key = key, .sentAt = sentAt, .saidRepeat = event.startsWith('V')};
            if (event.startsWith('^')) {
                game.keyUp(stroke);
            } else {
                QVERIFY(game.keyDown(stroke));
            }
        }
        QCOMPARE(game.ammunition(), 1005.f - 100.f * static_cast<float>(shots));
    }

    // While paused no key and no press shoots or loads, the one-switch key neither, with a bird
    // up or the gun empty: not then, and not once the game plays on.
    void whilePausedNothingIsShotOrLoaded_data() {
        QTest::addColumn<bool>("oneSwitch");
        QTest::addColumn<float>("ammunition");
        QTest::newRow("a bird up") << false << 1005.f;
        QTest::newRow("a bird up, the one switch on") << true << 1005.f;
        QTest::newRow("the gun empty, the one switch on") << true << 5.f;
    }
    void whilePausedNothingIsShotOrLoaded() {
        QFETCH(bool, oneSwitch);
        QFETCH(float, ammunition);
        ZapplingGame game(1, {{"oneSwitch", storedText(oneSwitch)}});
        game.showAt(Bild1, 0.f, 3000.f);
        game.scene().setWidth(S_Bullets, ammunition);
        QVERIFY(game.pressKey("p"));
        for (const char* key : {"1", " ", "r"}) {
            game.advance(100);
            QVERIFY2(game.pressKey(key), key);
        }
        game.pressOn(Bild1);
        game.advance(1000);
        QVERIFY(game.pressKey("p"));
        QVERIFY(game.shown(Bild1));
        QCOMPARE(game.text(E_Killed), "0");
        QCOMPARE(game.ammunition(), ammunition);
    }

    // A bird stays up the game's second times the player's pace, from 1 to 10, said as it
    // changes and kept for the next game; the rest between its appearances does not change.
    void thePaceStretchesOnlyTheTimeABirdIsUp() {
        ZapplingGame game;
        QVERIFY(game.pressKey("+") && game.pressKey("+"));
        QCOMPARE(game.said(), std::vector<std::string>({"Pace 2: a bird stays up 2 seconds",
                                                        "Pace 3: a bird stays up 3 seconds"}));
        QCOMPARE(game.keptSettings().at("pace"), "3");
        game.scriptRandom({0.f, 0.f, 0.f, 0.f, 0.5f}); // Bild1 up, Bild2 up at 3.5 s, Bild1 away
        game.advance(1500);
        QVERIFY(game.shown(Bild1));
        QCOMPARE(game.interval(Ti_Bild1), 3000);
        game.advance(2999);
        QVERIFY(game.shown(Bild1));
        game.advance(1);
        QVERIFY(!game.shown(Bild1));
        QCOMPARE(game.interval(Ti_Bild1), 5000); // the rest as ever: half of ten seconds

        for (int i = 0; i < 12; ++i) {
            game.pressKey("+");
        }
        QCOMPARE(game.settings().pace, 10);
        for (int i = 0; i < 12; ++i) {
            game.pressKey("-");
        }
        QCOMPARE(game.settings().pace, 1);
        QCOMPARE(game.said().back(), "Pace 1: a bird stays up 1 second");
    }

    void aKeptPaceIsTakenOnlyIfItIsOneToTen_data() {
        QTest::addColumn<QString>("kept");
        QTest::addColumn<int>("pace");
        QTest::newRow("7") << "7" << 7;
        QTest::newRow("10") << "10" << 10;
        QTest::newRow("1") << "1" << 1;
        QTest::newRow("0") << "0" << 1;
        QTest::newRow("11") << "11" << 1;
        QTest::newRow("-3") << "-3" << 1;
        QTest::newRow("2.5") << "2.5" << 1;
        QTest::newRow("letters") << "fast" << 1;
        QTest::newRow("empty") << "" << 1;
        QTest::newRow("huge") << "1e400" << 1;
    }
    void aKeptPaceIsTakenOnlyIfItIsOneToTen() {
        QFETCH(QString, kept);
        QFETCH(int, pace);
        ZapplingGame game(1, {{"pace", kept.toStdString()}, {"oneSwitch", "on"}});
        QCOMPARE(game.settings().pace, pace);
        QVERIFY(game.settings().oneSwitch);
    }

    // However long the pause, a bird keeps the rest of its second, and the marker the rest of its
    // ten seconds; nothing is shot meanwhile. The pause is said and shown.
    void aPauseKeepsEveryTimersTimeLeft_data() {
        QTest::addColumn<Milliseconds>("pause");
        QTest::newRow("a millisecond") << Milliseconds{1};
        QTest::newRow("a second") << Milliseconds{1000};
        QTest::newRow("an hour") << Milliseconds{3600 * 1000};
    }
    void aPauseKeepsEveryTimersTimeLeft() {
        QFETCH(Milliseconds, pause);
        ZapplingGame game;
        game.advance(1900); // Bild1 came up at 1.5 s: 600 ms left
        QVERIFY(game.shown(Bild1));
        game.showAt(Killed, 0.f, 0.f);
        QVERIFY(game.pressKey("p"));
        game.advance(pause);
        QVERIFY(game.shown(Bild1) && game.shown(Killed));
        QCOMPARE(game.text(E_Missed), "0");
        QVERIFY(game.pressKey("p"));
        game.advance(599);
        QVERIFY(game.shown(Bild1));
        game.advance(1);
        QVERIFY(!game.shown(Bild1));
        QCOMPARE(game.text(E_Missed), "1");
        game.advance(10000 - 2500 - 1);
        QVERIFY(game.shown(Killed));
        game.advance(1);
        QVERIFY(!game.shown(Killed));
        QCOMPARE(game.pausesShown(), std::vector<bool>({true, false}));
        QCOMPARE(std::vector(game.said().begin(), game.said().begin() + 2),
                 std::vector<std::string>({"Paused", "Playing on"}));
    }

    // Off by default; on, its one key does the next useful thing and never wastes a shot.
    void theOneSwitchLoadsTheEmptyGunOrShootsTheBirdUpLongest() {
        ZapplingGame game;
        QVERIFY(game.pressKey("o"));
        QCOMPARE(game.said().back(), "One switch on: Space loads the empty gun, or shoots the bird "
                                     "up longest");
        QCOMPARE(game.keptSettings().at("oneSwitch"), "on");
        QVERIFY(game.pressKey(" ")); // nothing up, the gun not empty: nothing
        QCOMPARE(game.ammunition(), 1005.f);
        game.scene().setWidth(S_Bullets, 5.f);
        game.showAt(Bild2, 0.f, 3000.f);
        QVERIFY(game.pressKey(" "));
        QCOMPARE(game.ammunition(), 1005.f); // loaded, not shot
        QVERIFY(game.pressKey(" "));
        QCOMPARE(game.text(E_Killed), "1");
        QVERIFY(game.pressKey("o"));
        QCOMPARE(game.said().back(), "One switch off");
    }

    // A player who has never seen the game learns the keys from it.
    void hSaysEveryKey() {
        ZapplingGame game;
        QVERIFY(game.pressKey("h"));
        const QString list = QString::fromStdString(game.said().back());
        for (const char* key :
             {"Keys: 1 shoots the first bird", "2 shoots the second bird",
              "3 shoots the third bird", "Space shoots the bird up longest", "R loads the gun",
              "P pauses", "Plus", "Minus", "O switches the one-switch assist",
              "S switches the sound off and on", "M plays the sound the same in both ears",
              "H says these keys"}) {
            QVERIFY2(list.contains(key), key);
        }
    }

    // Ten kills and not one shot wasted, by a player who answers each bird 400 ms after it came
    // up, with each way of playing by keys and by a pad's buttons.
    void aKeyboardPlayerScoresTenKillsWithoutWastingAShot_data() {
        QTest::addColumn<Move>("answer");
        QTest::addColumn<bool>("oneSwitch");
        QTest::newRow("keys 1 to 3") << Move([](ZapplingGame& game, std::size_t bird) {
            loadWhenEmpty(game);
            game.pressKey(BirdKeys[bird]);
        }) << false;
        QTest::newRow("Space") << Move([](ZapplingGame& game, std::size_t) {
            loadWhenEmpty(game);
            game.pressKey(" ");
        }) << false;
        QTest::newRow("one switch") << Move([](ZapplingGame& game, std::size_t) {
            if (gunIsEmpty(game)) {
                game.pressKey(" ");
            }
            game.pressKey(" ");
        }) << true;
        QTest::newRow("buttons X, Y, B, and A to load")
            << Move([](ZapplingGame& game, std::size_t bird) {
                   if (gunIsEmpty(game)) {
                       game.pressButton("a");
                   }
                   game.pressButton(BirdButtons[bird]);
               })
            << false;
        // Any button that neither pauses nor switches the assist is the one switch.
        QTest::newRow("one switch, on a button of no action")
            << Move([](ZapplingGame& game, std::size_t) {
                   if (gunIsEmpty(game)) {
                       game.pressButton("dpup");
                   }
                   game.pressButton("dpup");
               })
            << true;
    }
    void aKeyboardPlayerScoresTenKillsWithoutWastingAShot() {
        QFETCH(Move, answer);
        QFETCH(bool, oneSwitch);
        for (std::uint32_t seed : {1u, 2u, 3u}) {
            ZapplingGame game(seed, {{"oneSwitch", oneSwitch ? "on" : "off"}});
            const Score score = playUntilTheDialog(game, 400, answer);
            QCOMPARE(score.kills, 10);
            QCOMPARE(score.wastedShots, 0);
        }
    }

    // A pad player answers the dialog as a keyboard player does; the buttons that shoot stay out
    // of it, so that a shot pressed as the dialog opens does not answer it unread.
    void aPadAnswersTheDialog_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("oneSwitch");
        QTest::addColumn<DialogStep>("step");
        QTest::newRow("A") << "a" << false << DialogStep::Give;
        QTest::newRow("right") << "dpright" << false << DialogStep::Next;
        QTest::newRow("down") << "dpdown" << false << DialogStep::Next;
        QTest::newRow("left") << "dpleft" << false << DialogStep::Previous;
        QTest::newRow("up") << "dpup" << false << DialogStep::Previous;
        QTest::newRow("X, a bird's") << "x" << false << DialogStep::None;
        QTest::newRow("Start") << "start" << false << DialogStep::None;
        QTest::newRow("X, the one switch") << "x" << true << DialogStep::Give;
        QTest::newRow("up, the one switch") << "dpup" << true << DialogStep::Give;
    }
    void aPadAnswersTheDialog() {
        QFETCH(QString, button);
        QFETCH(bool, oneSwitch);
        QFETCH(DialogStep, step);
        ZapplingGame game(1, {{"oneSwitch", storedText(oneSwitch)}});
        QCOMPARE(game.dialogStep(button.toStdString()), step);
    }

    // Slow reactions score at a slow pace, and the default pace stays the rule.
    void aPlayerWhoAnswersInThreeSecondsScoresAtPaceFiveAndNotAtOne_data() {
        QTest::addColumn<int>("pace");
        QTest::addColumn<int>("kills");
        QTest::newRow("pace 5") << 5 << 10;
        QTest::newRow("pace 1") << 1 << 0;
    }
    void aPlayerWhoAnswersInThreeSecondsScoresAtPaceFiveAndNotAtOne() {
        QFETCH(int, pace);
        QFETCH(int, kills);
        ZapplingGame game(1, {{"pace", std::to_string(pace)}});
        const Score score = playUntilTheDialog(game, 3000, [](ZapplingGame& g, std::size_t bird) {
            loadWhenEmpty(g);
            g.pressKey(BirdKeys[bird]);
        });
        QCOMPARE(score.kills, kills);
        QCOMPARE(score.wastedShots, 0);
    }
};

QTEST_MAIN(KeysTest)
#include "test_keys.moc"
