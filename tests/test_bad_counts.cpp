// Counts that play never produces, written into the counters through the model (the player
// cannot type into them): each gives exactly the failure it should, one report line, and the
// game plays on with nothing else changed.
#include <QTest>

#include "tests/zappling_game.h"

using namespace zappling;

namespace {

// Both the kill test and the miss test take these rows, since either counter goes up by one in the
// same way. A text that cannot be read stays as it was and gives a failure; one that can is
// written back as a number, so -5 becomes -4.
void addBadValueRows() {
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("after");   // the counter's text once the count has gone up
    QTest::addColumn<QString>("failure"); // empty: none
    QTest::newRow("letters") << "abc"
                             << "abc"
                             << "\"abc\" is not a number";
    QTest::newRow("empty") << ""
                           << ""
                           << "\"\" is not a number";
    // At this size adding one is lost in rounding, so only the spelling of the number changes. It
    // is still below the largest double, so nothing overflows.
    QTest::newRow("huge") << "1e308"
                          << "1e+308"
                          << "";
    QTest::newRow("negative") << "-5"
                              << "-4"
                              << "";
}

} // namespace

class BadCountsTest : public QObject {
    Q_OBJECT

private slots:
    void aKillWithABadKillCount_data() { addBadValueRows(); }
    void aKillWithABadKillCount() {
        QFETCH(QString, count);
        QFETCH(QString, after);
        QFETCH(QString, failure);
        ZapplingGame game;
        game.scene().setText("E_Killed", count.toStdString());
        game.showAt("Bild1", 3000.f, 3000.f);
        game.pressOn("Bild1");
        // the kill itself happened before the count was read
        QCOMPARE(game.ammunition(), 905.f);
        QVERIFY(!game.shown("Bild1"));
        QVERIFY(game.shown("Killed"));
        QCOMPARE(QString::fromStdString(game.text("E_Killed")), after);
        QCOMPARE(game.text("E_Missed"), "0");
        // One report exactly: a second would mean the press went on to fail again.
        QCOMPARE(game.errors().size(), failure.isEmpty() ? 0u : 1u);
        if (!failure.isEmpty()) {
            QCOMPARE(QString::fromStdString(game.errors().front()), "Bild1_Click: " + failure);
        }
        QVERIFY(game.dialogs().empty());

        // A press that hits no bird still costs a shot: 1005 at the start, 905 after the kill, 805
        // now.
        game.pressAt(8000.f, 6000.f); // and play goes on
        QCOMPARE(game.ammunition(), 805.f);
    }

    void aMissWithABadMissCount_data() { addBadValueRows(); }
    void aMissWithABadMissCount() {
        QFETCH(QString, count);
        QFETCH(QString, after);
        QFETCH(QString, failure);
        ZapplingGame game;
        // In the order drawn: left and top of the first showing, the rest (0.25 of 10000 ms is
        // 2500), then left and top for the return.
        game.scriptRandom({0.5f, 0.5f, 0.25f, 0.5f, 0.5f});
        game.advance(1500);
        // Written while the bird is up, so that the tick at 2500 ms, when it gets away, is the
        // first to read it.
        game.scene().setText("E_Missed", count.toStdString());
        game.advance(1000);
        QVERIFY(!game.shown("Bild1"));
        // Holds in the failing rows too: the rest is set before the count is read, or the bird
        // would not come back on time.
        QCOMPARE(game.interval("Ti_Bild1"), 2500);
        QCOMPARE(QString::fromStdString(game.text("E_Missed")), after);
        QCOMPARE(game.text("E_Killed"), "0");
        QCOMPARE(game.errors().size(), failure.isEmpty() ? 0u : 1u);
        if (!failure.isEmpty()) {
            QCOMPARE(QString::fromStdString(game.errors().front()), "Ti_Bild1_Timer: " + failure);
        }

        game.advance(2500); // and play goes on: the bird comes back after its rest
        QVERIFY(game.shown("Bild1"));
    }

    void theTenthKillWithABadMissCount_data() {
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("scoreLine"); // empty: no dialog, a failure instead
        QTest::newRow("letters") << "abc"
                                 << "";
        QTest::newRow("empty") << ""
                               << "";
        // The count stands in the sum as it was written, but the result is a number in its own
        // spelling; the 10 is lost in rounding.
        QTest::newRow("huge") << "1e308"
                              << "Ihre Highscore beträgt 10-1e308 = -1e+308";
        // 10 less -5 is 15. A positive result has a space where the minus would stand, hence two
        // after the equals sign.
        QTest::newRow("negative") << "-5"
                                  << "Ihre Highscore beträgt 10--5 =  15";
    }
    void theTenthKillWithABadMissCount() {
        QFETCH(QString, count);
        QFETCH(QString, scoreLine);
        ZapplingGame game;
        game.scene().setText("E_Killed", "9");
        game.scene().setText("E_Missed", count.toStdString());
        game.showAt("Bild1", 3000.f, 3000.f);
        game.pressOn("Bild1");
        if (scoreLine.isEmpty()) {
            QVERIFY(game.dialogs().empty());
            QCOMPARE(game.errors(),
                     std::vector<std::string>{"Bild1_Click: \"" + count.toStdString() +
                                              "\" is not a number"});
            // The kill is counted before the score needs the misses, so 9 has become 10.
            QCOMPARE(game.text("E_Killed"), "10"); // nothing reset
            QVERIFY(game.shown("Killed"));
        } else {
            QCOMPARE(game.dialogs().size(), 1u);
            // The prompt's lines are parted by carriage returns, and the score is the second.
            QCOMPARE(QString::fromStdString(game.dialogs().front().prompt).split('\r').at(1),
                     scoreLine);
            QVERIFY(game.errors().empty());
            QCOMPARE(game.text("E_Missed"), "0");
        }
    }
};

QTEST_APPLESS_MAIN(BadCountsTest)
#include "test_bad_counts.moc"
