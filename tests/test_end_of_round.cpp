// The tenth kill of a round: the score dialog and what each answer does.
#include <QTest>

#include "tests/zappling_game.h"

using namespace zappling;
using namespace zappling::names;

namespace {

// A game one kill short of the end of the round, with Bild1 up to be shot.
void nineKillsAnd(ZapplingGame& game, const char* missed) {
    // The counts live as text in the two boxes and the game reads them back, so writing "9" makes
    // the next kill the tenth. `missed` is passed as text so that a test can also write what is no
    // number, such as "abc".
    game.scene().setText(E_Killed, "9");
    game.scene().setText(E_Missed, missed);
    game.showAt(Bild1, 3000.f, 3000.f);
}

// Splits at character 13 alone; a line feed in the prompt would stay inside its line and fail the
// comparison.
QStringList lines(const std::string& prompt) {
    return QString::fromStdString(prompt).split(QChar('\r'));
}

} // namespace

// Each test builds its own ZapplingGame, so no count, script or clock reading carries over from
// one to the next.
class EndOfRoundTest : public QObject {
    Q_OBJECT

private slots:
    void theTenthKillAsksWithinThePressWithTheMarkerUp() {
        ZapplingGame game;
        nineKillsAnd(game, "3");
        bool markerUp = false;
        std::string killCount;
        // The dialog opens and is answered inside pressOn, so the state at that moment can be seen
        // only from this callback. It is copied out and checked later, as a failing QCOMPARE in
        // the lambda would leave only the lambda.
        game.whileDialogOpen([&](Headless&) {
            markerUp = game.shown(Killed);
            killCount = game.text(E_Killed);
        });
        game.pressOn(Bild1);
        QCOMPARE(game.dialogs().size(), 1u);
        QVERIFY(markerUp);
        QCOMPARE(killCount, "10");
        QCOMPARE(game.dialogs().front().title, "Congratulations");
        QCOMPARE(game.dialogs().front().buttons, Buttons::YesNo);
    }

    // A result that is not negative has a blank where the minus would stand: 10-3 gives "=", two
    // blanks and 7, while 10-12 gives "=", one blank and -2.
    void thePromptShowsTheScoreWithABlankForItsSign_data() {
        QTest::addColumn<QString>("missed");
        QTest::addColumn<QString>("scoreLine");
        QTest::newRow("3 misses") << "3"
                                  << "Ihre Highscore beträgt 10-3 =  7";
        QTest::newRow("no miss") << "0"
                                 << "Ihre Highscore beträgt 10-0 =  10";
        QTest::newRow("10 misses") << "10"
                                   << "Ihre Highscore beträgt 10-10 =  0";
        QTest::newRow("12 misses") << "12"
                                   << "Ihre Highscore beträgt 10-12 = -2";
        // counts that play never produces, written through the model
        QTest::newRow("huge") << "1e308"
                              << "Ihre Highscore beträgt 10-1e308 = -1e+308";
        // The miss count goes into the line as its own text, hence the two minus signs, while the
        // result is computed: 10 - (-5) = 15.
        QTest::newRow("negative") << "-5"
                                  << "Ihre Highscore beträgt 10--5 =  15";
    }
    void thePromptShowsTheScoreWithABlankForItsSign() {
        QFETCH(QString, missed);
        QFETCH(QString, scoreLine);
        ZapplingGame game;
        // The temporary byte array lives until the end of this statement, so the pointer is good
        // for the call but must not be kept.
        nineKillsAnd(game, missed.toUtf8().constData());
        game.pressOn(Bild1);
        QCOMPARE(game.dialogs().size(), 1u);
        QCOMPARE(lines(game.dialogs().front().prompt),
                 QStringList({"Herzlichen Glückwunsch, Sie haben es geschafft.", scoreLine,
                              "Wollen Sie noch ein Spiel?"}));
        QVERIFY(game.errors().empty());
        // No answer is scripted here, and the reset still runs as it does after Yes.
        QCOMPARE(game.text(E_Missed), "0");
    }

    void thePromptIsJoinedWithCharacter13Only() {
        ZapplingGame game;
        nineKillsAnd(game, "3");
        game.pressOn(Bild1);
        const QString prompt = QString::fromStdString(game.dialogs().front().prompt);
        // 47 + 32 + 26 characters for the three lines and 2 separators make 107. QString counts
        // each umlaut as one, where the UTF-8 bytes would come to 109.
        QCOMPARE(prompt.size(), 107);
        QCOMPARE(prompt.count(QChar('\r')), 2);
        QVERIFY(!prompt.contains(QChar('\n')));
    }

    void yesClearsTheFieldAndTheCountsAndPlayGoesOn() {
        ZapplingGame game;
        // Play runs first, giving the timers time to change their intervals. The counts are
        // written afterwards, so misses from these six seconds do not matter.
        game.advance(6000);
        nineKillsAnd(game, "3");
        game.showAt(Bild2, 6000.f, 0.f);
        game.showAt(Bild3, 0.f, 3000.f);
        // Taken before the press, to show that neither the kill nor the reset touches the timers.
        const int intervals[] = {game.interval(Ti_Bild1), game.interval(Ti_Bild2),
                                 game.interval(Ti_Bild3), game.interval(Timer1)};
        game.scriptAnswers({Answer::Yes});
        game.pressOn(Bild1);
        for (std::string_view picture : {Bild1, Bild2, Bild3, Killed}) {
            QVERIFY2(!game.shown(picture), picture.data());
        }
        QCOMPARE(game.text(E_Killed), "0");
        QCOMPARE(game.text(E_Missed), "0");
        // 1005 at the start less 100 for the one shot.
        QCOMPARE(game.ammunition(), 905.f); // the ammunition carries over
        QCOMPARE(game.interval(Ti_Bild1), intervals[0]);
        QCOMPARE(game.interval(Ti_Bild2), intervals[1]);
        QCOMPARE(game.interval(Ti_Bild3), intervals[2]);
        QCOMPARE(game.interval(Timer1), intervals[3]);
        QVERIFY(!game.ended());

        // One more kill must count from 0 to 1.
        game.showAt(Bild1, 3000.f, 3000.f);
        game.pressOn(Bild1);
        QCOMPARE(game.text(E_Killed), "1");
    }

    void noEndsTheProgramWithNothingReset() {
        ZapplingGame game;
        nineKillsAnd(game, "3");
        // Must come before the press, which does not return until the dialog has its answer.
        game.scriptAnswers({Answer::No});
        game.pressOn(Bild1);
        QVERIFY(game.ended());
        QCOMPARE(game.text(E_Killed), "10");
        QCOMPARE(game.text(E_Missed), "3");
        QVERIFY(game.shown(Killed));
        game.advance(20000); // nothing runs any more
        game.pressAt(8000.f, 6000.f);
        // Still 1005 less the tenth kill's 100: the press after the end costs nothing.
        QCOMPARE(game.ammunition(), 905.f);
        QVERIFY(!game.shown(Bild1));
    }

    void aMissCountThatIsNoNumberGivesNoDialog_data() {
        QTest::addColumn<QString>("missed");
        QTest::newRow("letters") << "abc";
        // An empty box is an error like letters, not a count of 0.
        QTest::newRow("empty") << "";
    }
    void aMissCountThatIsNoNumberGivesNoDialog() {
        QFETCH(QString, missed);
        ZapplingGame game;
        nineKillsAnd(game, missed.toUtf8().constData());
        game.pressOn(Bild1);
        QVERIFY(game.dialogs().empty());
        QCOMPARE(game.errors(), std::vector<std::string>{"Bild1_Click: \"" + missed.toStdString() +
                                                         "\" is not a number"});
        // The tenth kill is counted and marked before the score is worked out, so both stand
        // although the handler fails there.
        QCOMPARE(game.text(E_Killed), "10"); // nothing reset
        QVERIFY(game.shown(Killed));
    }

    void aFailureWithinTheResetLeavesWhatWasAlreadyDone() {
        ZapplingGame game;
        nineKillsAnd(game, "3");
        game.showAt(Bild3, 0.f, 3000.f);
        // Set only after showAt has put Bild3 up, so that the first write to fail is the reset's.
        game.failOnWrite(Bild3, Property::Visible);
        game.pressOn(Bild1);
        QVERIFY(!game.shown(Bild1));
        QVERIFY(!game.shown(Bild2));
        QVERIFY(game.shown(Killed)); // the step after the failing one never came
        QCOMPARE(game.text(E_Killed), "10");
        // Both counts are cleared after the pictures are hidden, so a failure at Bild3 leaves them
        // at 10 and 3.
        QCOMPARE(game.text(E_Missed), "3");
        QCOMPARE(game.errors(), std::vector<std::string>{"Bild1_Click: Bild3 cannot be shown"});
    }

    // Ticks go on while the dialog is open; the reset after Yes clears what they did. Meanwhile
    // Bild1 comes up and gets away (a miss), and Bild2 comes up.
    void theResetOverridesWhatTicksDidWhileTheDialogWasOpen() {
        ZapplingGame game;
        // Enough for 3.5 seconds: two numbers for each of the two birds that come up, and one for
        // Bild1's rest once it has got away.
        game.scriptRandom({0.5f, 0.5f, 0.5f, 0.5f, 0.5f});
        nineKillsAnd(game, "3");
        bool bild2UpMeanwhile = false;
        std::string missedMeanwhile;
        game.whileDialogOpen([&](Headless& open) {
            // Bild1 comes up at 1.5 s and gets away at 2.5 s, which turns 3 misses into 4; Bild2
            // comes up at 3.5 s, just as this stretch ends.
            open.advance(3500);
            bild2UpMeanwhile = game.shown(Bild2);
            missedMeanwhile = game.text(E_Missed);
        });
        game.pressOn(Bild1);
        // The clock moved only by what the callback advanced; the press itself takes no time.
        QCOMPARE(game.now(), 3500);
        QVERIFY(bild2UpMeanwhile);
        QCOMPARE(missedMeanwhile, "4");
        QVERIFY(!game.shown(Bild2));
        QCOMPARE(game.text(E_Missed), "0");
    }
};

// Creates no application object; the game here is played headless.
QTEST_APPLESS_MAIN(EndOfRoundTest)
#include "test_end_of_round.moc"
