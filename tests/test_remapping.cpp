// The player moves the keys and the pad's buttons, from the keyboard alone, on the virtual clock:
// one action after another, refusals in words, the mapping kept and read back only when sound.
#include <QTest>

#include <string>

#include "tests/zappling_game.h"
#include "toolkit/controls.h"

using namespace zappling;
using namespace zappling::names;

Q_DECLARE_METATYPE(std::string)

namespace {

// The keys as kept by a game whose bird 1 moved to Q and loading to L.
constexpr std::string_view MovedKeys =
    "bird1=q bird2=2@Digit2 bird3=3@Digit3 longestUp=%20 load=l pause=p slower=%2B faster=- "
    "oneSwitch=o sound=s mono=m sayKeys=h";

bool has(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

bool shoots(ZapplingGame& game, const KeyStroke& key) {
    game.showAt(Bild1, 0.f, 3000.f);
    const std::string before = game.text(E_Killed);
    game.keyDown(key);
    game.keyUp(key);
    return game.text(E_Killed) != before;
}

bool loads(ZapplingGame& game, std::string_view key) {
    game.scene().setWidth(S_Bullets, 5.f);
    game.pressKey(key);
    return game.ammunition() > 5.f;
}

} // namespace

class RemappingTest : public QObject {
    Q_OBJECT

private slots:
    // K waits for each action's new key in turn, the game held meanwhile with the action that
    // waits over its field; Escape ends it, keeping what was given, and the game plays on.
    void eachActionTakesTheNextKeyPressed() {
        ZapplingGame game;
        game.scriptRandom({0.f}); // Bild1 up at 500 ms, were the game to go on
        QVERIFY(game.pressKey("k"));
        QVERIFY(game.paused());
        QVERIFY(game.keysShown().everyKeyWanted);
        QCOMPARE(game.noticeShown(), "Key that shoots the first bird: now 1");
        QVERIFY(game.said().back().starts_with("Changing the keys: "));
        game.advance(5000);
        QVERIFY(!game.shown(Bild1));

        QVERIFY(game.pressKey("q"));
        QCOMPARE(game.said().back(), "Key that shoots the second bird: now 2");
        QCOMPARE(game.noticeShown(), game.said().back());
        QVERIFY(game.pressKey("2")); // its own: kept
        QVERIFY(game.pressKey("ArrowUp"));
        QCOMPARE(game.said().back(), "Key that shoots the bird up longest: now Space");
        QVERIFY(game.pressKey("Escape"));
        QCOMPARE(game.said().back(), "Keys set: H says them");
        QVERIFY(!game.paused());
        QVERIFY(!game.keysShown().everyKeyWanted);
        QVERIFY(has(game.keysShown().list, "Q shoots the first bird. 2 shoots the second "
                                           "bird. Arrow Up shoots the third bird"));
        QVERIFY(game.keptSettings().at("keys").starts_with("bird1=q bird2=2@Digit2 bird3=ArrowUp "
                                                           "longestUp=%20"));

        QVERIFY(!game.pressKey("1"));
        QVERIFY(shoots(game, {.key = "q"}));
        QVERIFY(game.pressKey("h"));
        QVERIFY(game.said().back().starts_with("Keys: Q shoots the first bird"));
    }

    // A key is refused with a word where it cannot be given, and the action waits on for
    // another; a held key's repeats give nothing.
    void aKeyThatCannotBeGivenIsRefused_data() {
        QTest::addColumn<std::string>("key");
        QTest::addColumn<std::string>("place");
        QTest::addColumn<std::string>("heard");
        QTest::newRow("another action's") << std::string("p") << std::string()
                                          << std::string("P already pauses the game and plays on");
        QTest::newRow("another's place, whatever it types")
            << std::string("é") << std::string("Digit2")
            << std::string("é already shoots the second bird");
        QTest::newRow("the one that changes the keys")
            << std::string("k") << std::string() << std::string("K already changes the keys");
        QTest::newRow("the one that puts them back")
            << std::string("d") << std::string()
            << std::string("D already puts every key and button back as it was");
        QTest::newRow("a key that the game cannot name")
            << std::string("Dead") << std::string()
            << std::string("Not a key for the game: another, please");
    }
    void aKeyThatCannotBeGivenIsRefused() {
        QFETCH(std::string, key);
        QFETCH(std::string, place);
        QFETCH(std::string, heard);
        ZapplingGame game;
        game.pressKey("k");
        const std::string prompt = game.noticeShown();
        QVERIFY(game.keyDown({.key = key, .place = place}));
        QCOMPARE(game.said().back(), heard);
        QVERIFY(game.keyDown({.key = key, .place = place, .saidRepeat = true}));
        game.keyUp({.key = key, .place = place});
        QCOMPARE(game.said().back(), heard);
        QCOMPARE(game.noticeShown(), prompt);
        QVERIFY(game.pressKey("1"));
        QCOMPARE(game.said().back(), "Key that shoots the second bird: now 2");
    }

    // Through to the last action, each keeping its own; the pause as it was before.
    void givingEveryKeyEndsWithThePauseAsItWas_data() {
        QTest::addColumn<bool>("pausedBefore");
        QTest::newRow("playing") << false;
        QTest::newRow("paused") << true;
    }
    void givingEveryKeyEndsWithThePauseAsItWas() {
        QFETCH(bool, pausedBefore);
        ZapplingGame game;
        if (pausedBefore) {
            game.pressKey("p");
        }
        game.pressKey("k");
        for (const char* key : {"1", "2", "3", " ", "r", "p", "+", "-", "o", "s", "m"}) {
            QVERIFY2(game.pressKey(key), key);
            QVERIFY2(game.paused(), key);
        }
        QCOMPARE(game.said().back(), "Key that says these keys: now H");
        game.pressKey("h");
        QCOMPARE(game.said().back(), "Keys set: H says them");
        QCOMPARE(game.paused(), pausedBefore);
        QCOMPARE(game.pausesShown().back(), pausedBefore);
        if (pausedBefore) {
            QCOMPARE(game.noticeShown(), pausedNotice());
        }
        QCOMPARE(std::string(ZapplingGame().keysShown().list), game.keysShown().list);
    }

    // Only an ended giving is kept: a game that ends while an action waits (its window closed)
    // leaves the kept mapping as it was. D puts every key and button back, and keeps that.
    void theMappingIsKeptOnlyOnceGivenAndDPutsItBack() {
        ZapplingGame game(1, {{"keys", std::string(MovedKeys)}});
        QVERIFY(loads(game, "l"));
        game.pressKey("k");
        game.pressKey("w");
        QCOMPARE(game.keptSettings().at("keys"), MovedKeys);

        ZapplingGame next(1, game.keptSettings());
        QVERIFY(next.pressKey("d"));
        QCOMPARE(next.said().back(), "Every key and button back as it was");
        QVERIFY(loads(next, "r"));
        QVERIFY(shoots(next, {.key = "1", .place = "Digit1"}));
        QVERIFY(!next.pressKey("q"));
        QVERIFY(!has(next.keptSettings().at("keys"), "load=l"));
        ZapplingGame after(1, next.keptSettings());
        QVERIFY(loads(after, "r"));
    }

    // A kept mapping is read back whole, or not at all: the table's keys then, and no crash.
    void aKeptMappingIsReadBackOnlyWhenSound_data() {
        QTest::addColumn<std::string>("kept");
        QTest::addColumn<bool>("taken");
        const std::string moved(MovedKeys);
        QTest::newRow("sound") << moved << true;
        QTest::newRow("an unknown action") << moved + " fly=f" << false;
        QTest::newRow("an action twice") << moved + " mono=n" << false;
        QTest::newRow("an action missing") << moved.substr(0, moved.rfind(' ')) << false;
        QTest::newRow("the key that changes the keys") << moved + " changeKeys=c" << false;
        QTest::newRow("two actions, one key") << "bird1=l" + moved.substr(moved.find(' ')) << false;
        QTest::newRow("a key taken by one that stays")
            << "bird1=k" + moved.substr(moved.find(' ')) << false;
        QTest::newRow("a broken escape") << "bird1=%2" + moved.substr(moved.find(' ')) << false;
        QTest::newRow("two characters") << "bird1=qq" + moved.substr(moved.find(' ')) << false;
        QTest::newRow("Escape") << "bird1=Escape" + moved.substr(moved.find(' ')) << false;
        QTest::newRow("an empty place") << "bird1=q@" + moved.substr(moved.find(' ')) << false;
        QTest::newRow("no entries") << std::string() << false;
        QTest::newRow("no equals sign") << std::string("bird1") << false;
    }
    void aKeptMappingIsReadBackOnlyWhenSound() {
        QFETCH(std::string, kept);
        QFETCH(bool, taken);
        ZapplingGame game(1, {{"keys", kept}});
        QCOMPARE(loads(game, "l"), taken);
        QCOMPARE(loads(game, "r"), !taken);
    }

    // With a pad there, each action waits for a key or a button, told with both; a button
    // another action has is refused, and the kept buttons are read back only when sound.
    void aPadsButtonsAreGivenAsTheKeysAre() {
        ZapplingGame game;
        game.padConnected(true);
        QVERIFY(has(game.keysShown().list, "1 or button X shoots the first bird"));
        game.pressKey("k");
        QCOMPARE(game.noticeShown(), "Key that shoots the first bird: now 1, button X");
        game.pressButton("a");
        QCOMPARE(game.said().back(), "Button A already loads the gun");
        game.pressButton("leftshoulder");
        QCOMPARE(game.said().back(), "Key that shoots the second bird: now 2, button Y");
        game.pressKey("Escape");
        QCOMPARE(game.keptSettings().at("buttons"),
                 "bird1=leftshoulder bird2=y bird3=b longestUp=rightshoulder load=a pause=start "
                 "sayKeys=back");
        game.showAt(Bild1, 0.f, 3000.f);
        game.pressButton("leftshoulder");
        QCOMPARE(game.text(E_Killed), "1");

        for (const auto& [buttons, bird1] : {std::pair{"bird1=leftshoulder", "leftshoulder"},
                                             {"bird1=misc9", "x"},
                                             {"bird1=a load=a", "x"},
                                             {"bird1=x bird1=y", "x"},
                                             {"tableKeys=x", "x"}}) {
            ZapplingGame next(1, {{"buttons", buttons}});
            next.showAt(Bild1, 0.f, 3000.f);
            next.pressButton(bird1);
            QVERIFY2(next.text(E_Killed) == "1", buttons);
        }
    }

    // With the assist on, the buttons that pause and switch it keep their own actions.
    void theAssistLeavesThePauseAndItsOwnSwitchToTheirButtons() {
        ZapplingGame game(1, {{"oneSwitch", "on"}, {"buttons", "oneSwitch=y pause=start"}});
        game.pressButton("start");
        QVERIFY(game.paused());
        game.pressButton("start");
        game.pressButton("y");
        QVERIFY(!game.settings().oneSwitch);
    }
};

QTEST_MAIN(RemappingTest)
#include "test_remapping.moc"
