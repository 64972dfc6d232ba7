// Shots, kills and reloads: what a press costs and what it changes.
#include <QTest>

#include "tests/count_text_rows.h"
#include "tests/zappling_game.h"

using namespace zappling;
using namespace zappling::names;

namespace {

// Three birds up at places far apart, as if their timers had raised them.
void allBirdsUp(ZapplingGame& game) {
    game.showAt(Bild1, 0.f, 1000.f);
    game.showAt(Bild2, 3000.f, 1000.f);
    game.showAt(Bild3, 6000.f, 1000.f);
}

} // namespace

class ShootingTest : public QObject {
    Q_OBJECT

private slots:
    void aReloadAddsAThousandBelowAThousandElseFillsTheBar_data() {
        QTest::addColumn<float>("before");
        QTest::addColumn<float>("after");
        QTest::newRow("5") << 5.f << 1005.f;
        QTest::newRow("0") << 0.f << 1000.f;
        QTest::newRow("905") << 905.f << 1905.f;
        QTest::newRow("1000") << 1000.f << 2000.f;
        QTest::newRow("1005, the start") << 1005.f << 2000.f;
        QTest::newRow("2000") << 2000.f << 2000.f;
    }
    void aReloadAddsAThousandBelowAThousandElseFillsTheBar() {
        QFETCH(float, before);
        QFETCH(float, after);
        ZapplingGame game;
        game.scene().setWidth(S_Bullets, before);
        game.pressOn(B_Reload);
        QCOMPARE(game.ammunition(), after);
    }

    void aShotIsFiredOnlyWhileTheBarIsWiderThan50_data() {
        QTest::addColumn<float>("before");
        QTest::addColumn<float>("after");
        QTest::newRow("exactly 50 is empty") << 50.f << 50.f;
        QTest::newRow("5") << 5.f << 5.f;
        QTest::newRow("0") << 0.f << 0.f;
        QTest::newRow("150") << 150.f << 50.f;
        QTest::newRow("105") << 105.f << 5.f;
        QTest::newRow("100") << 100.f << 0.f;
    }
    void aShotIsFiredOnlyWhileTheBarIsWiderThan50() {
        QFETCH(float, before);
        QFETCH(float, after);
        ZapplingGame game;
        game.scene().setWidth(S_Bullets, before);
        game.pressAt(5000.f, 5000.f);
        QCOMPARE(game.ammunition(), after);
    }

    void tenShotsFromTheStartEmptyTheGunWhateverTheyHit() {
        ZapplingGame game;
        for (int shot = 0; shot < 10; ++shot) {
            if (shot % 3 == 0) {
                game.showAt(Bild1, 0.f, 1000.f);
                game.pressOn(Bild1);
            } else {
                game.pressAt(8000.f, 6000.f);
            }
        }
        QCOMPARE(game.ammunition(), 5.f);
        QCOMPARE(game.text(E_Killed), "4");

        allBirdsUp(game);
        game.pressOn(Bild2);
        game.pressOn(Killed);
        game.pressAt(8000.f, 6000.f);
        QCOMPARE(game.ammunition(), 5.f);
        QVERIFY(game.shown(Bild2));
        QCOMPARE(game.text(E_Killed), "4");
    }

    void twentyShotsFromAFullBarLeaveNothing() {
        ZapplingGame game;
        game.pressOn(B_Reload);
        for (int shot = 0; shot < 21; ++shot) {
            game.pressAt(8000.f, 6000.f);
        }
        QCOMPARE(game.ammunition(), 0.f);
        game.pressOn(B_Reload);
        QCOMPARE(game.ammunition(), 1000.f);
    }

    void aKillHidesOnlyThatBirdAndPutsTheMarkerInItsPlace() {
        ZapplingGame game;
        game.advance(6000); // every timer has ticked: the birds' periods are under way
        allBirdsUp(game);
        const int intervals[] = {game.interval(Ti_Bild1), game.interval(Ti_Bild2),
                                 game.interval(Ti_Bild3), game.interval(Timer1)};
        game.pressOn(Bild2);
        QVERIFY(game.shown(Bild1) && !game.shown(Bild2) && game.shown(Bild3));
        QVERIFY(game.shown(Killed));
        QCOMPARE(game.element(Killed).left, 3000.f);
        QCOMPARE(game.element(Killed).top, 1000.f);
        QCOMPARE(game.text(E_Killed), "1");
        QCOMPARE(game.ammunition(), 905.f);
        QCOMPARE(game.interval(Ti_Bild1), intervals[0]);
        QCOMPARE(game.interval(Ti_Bild2), intervals[1]);
        QCOMPARE(game.interval(Ti_Bild3), intervals[2]);
        QCOMPARE(game.interval(Timer1), intervals[3]);
    }

    void twoKillsInARowMoveTheMarker() {
        ZapplingGame game;
        allBirdsUp(game);
        game.pressOn(Bild1);
        game.pressOn(Bild3);
        QCOMPARE(game.element(Killed).left, 6000.f);
        QCOMPARE(game.element(Killed).top, 1000.f);
        QVERIFY(game.shown(Killed));
        QCOMPARE(game.text(E_Killed), "2");
    }

    void aShotAtTheMarkerCostsAShotAndCountsNothing() {
        ZapplingGame game;
        allBirdsUp(game);
        game.pressOn(Bild1);
        game.pressOn(Killed);
        QCOMPARE(game.ammunition(), 805.f);
        QCOMPARE(game.text(E_Killed), "1");
        QCOMPARE(game.text(E_Missed), "0");
        QVERIFY(game.shown(Killed));
    }

    void loadingTheGunChangesNoCountBirdOrMarker() {
        ZapplingGame game;
        allBirdsUp(game);
        game.pressOn(Bild1);
        game.pressOn(B_Reload);
        game.pressOn(B_Reload);
        QCOMPARE(game.ammunition(), 2000.f);
        QCOMPARE(game.text(E_Killed), "1");
        QCOMPARE(game.text(E_Missed), "0");
        QVERIFY(!game.shown(Bild1) && game.shown(Bild2) && game.shown(Bild3));
        QVERIFY(game.shown(Killed));
        QCOMPARE(game.element(Killed).left, 0.f);
    }

    // The shot is taken and the bird hidden before the count is read; a count that is no number
    // fails with one report line, and play goes on. (A count of 9 would end the round.)
    void aKillAddsOneToTheKillCount_data() { addCountTextRows(); }
    void aKillAddsOneToTheKillCount() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, failure);
        ZapplingGame game;
        allBirdsUp(game);
        game.scene().setText(E_Killed, before.toStdString());
        game.pressOn(Bild1);
        QCOMPARE(game.ammunition(), 905.f);
        QVERIFY(!game.shown(Bild1));
        QVERIFY(game.shown(Killed));
        QCOMPARE(QString::fromStdString(game.text(E_Killed)), after);
        QCOMPARE(game.text(E_Missed), "0");
        QCOMPARE(game.errors().size(), failure.isEmpty() ? 0u : 1u);
        if (!failure.isEmpty()) {
            QCOMPARE(QString::fromStdString(game.errors().front()), "Bild1_Click: " + failure);
        }
        QVERIFY(game.dialogs().empty());

        game.pressAt(8000.f, 6000.f); // and play goes on
        QCOMPARE(game.ammunition(), 805.f);
    }
};

QTEST_APPLESS_MAIN(ShootingTest)
#include "test_shooting.moc"
