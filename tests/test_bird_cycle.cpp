// The birds' timers on the virtual clock: when birds come up, where, how long they stay, how
// long they rest after getting away, and the marker's timer.
#include <QTest>

#include "tests/count_text_rows.h"
#include "tests/zappling_game.h"

using namespace zappling;
using namespace zappling::names;

namespace {

constexpr float BirdWidth = 1380.f;
constexpr float BirdHeight = 2160.f;
constexpr float OuterWidth = 9075.f + Headless::FrameWidth;
constexpr float OuterHeight = 6390.f + Headless::FrameHeight;

} // namespace

class BirdCycleTest : public QObject {
    Q_OBJECT

private slots:
    // Rests of 9000 ms keep each bird away for the rest of the first 7 s.
    void withoutPressesEachBirdComesUpOnItsTimerAndGetsAwayASecondLater() {
        ZapplingGame game;
        game.scriptRandom({0.5f, 0.5f, 0.9f, 0.5f, 0.5f, 0.9f, 0.5f, 0.5f, 0.9f});
        struct Moment {
            Milliseconds at;
            bool bild1, bild2, bild3;
            const char* missed;
        };
        const Moment timeline[] = {
            {1499, false, false, false, "0"}, {1500, true, false, false, "0"},
            {2499, true, false, false, "0"},  {2500, false, false, false, "1"},
            {3499, false, false, false, "1"}, {3500, false, true, false, "1"},
            {4499, false, true, false, "1"},  {4500, false, false, false, "2"},
            {5499, false, false, false, "2"}, {5500, false, false, true, "2"},
            {6499, false, false, true, "2"},  {6500, false, false, false, "3"},
            {7000, false, false, false, "3"},
        };
        for (const Moment& m : timeline) {
            game.advance(m.at - game.now());
            const QByteArray when = QByteArray::number(m.at) + " ms";
            QVERIFY2(game.shown(Bild1) == m.bild1, when);
            QVERIFY2(game.shown(Bild2) == m.bild2, when);
            QVERIFY2(game.shown(Bild3) == m.bild3, when);
            QCOMPARE(game.text(E_Missed), m.missed);
        }
        QCOMPARE(game.interval(Ti_Bild1), 9000);
        QVERIFY(game.errors().empty());
    }

    void aBirdHitComesBackAtTheEndOfItsSecondAtANewPlace() {
        ZapplingGame game;
        game.scriptRandom({0.25f, 0.5f, 0.75f, 0.125f});
        game.advance(1700); // up since 1500
        game.pressOn(Bild1);
        QVERIFY(!game.shown(Bild1));
        game.advance(799);
        QVERIFY(!game.shown(Bild1));
        game.advance(1); // 2500
        QVERIFY(game.shown(Bild1));
        QCOMPARE(game.element(Bild1).left, 0.75f * (OuterWidth - BirdWidth));
        QCOMPARE(game.element(Bild1).top, 0.125f * (OuterHeight - BirdHeight));
        QCOMPARE(game.text(E_Missed), "0");
        QCOMPARE(game.interval(Ti_Bild1), 1000);
    }

    // On a busy machine a tick comes late. The bird's tick writes its period, so its second
    // counts from when it was shown; the marker's timer writes none and keeps its beat. Back
    // after a hit, the bird's timer has its second already and the tick writes the same 1000
    // again: a write all the same.
    void aBirdThatCameUpLateStaysUpItsWholeSecond_data() {
        QTest::addColumn<bool>("hitBefore");
        QTest::newRow("first time up, from the start wait") << false;
        QTest::newRow("back after a hit, the same period") << true;
    }
    void aBirdThatCameUpLateStaysUpItsWholeSecond() {
        QFETCH(bool, hitBefore);
        ZapplingGame game;
        game.scriptRandom({0.5f, 0.5f, 0.5f, 0.5f, 0.9f});
        if (hitBefore) {
            game.advance(1500);
            game.pressOn(Bild1);
        }
        const Milliseconds lateBy = 200;
        const Milliseconds shownAt = *game.nextTickDue() + lateBy;
        game.stall(shownAt - game.now());
        game.advance(0);
        QVERIFY(game.shown(Bild1));
        game.advance(999);
        QVERIFY(game.shown(Bild1));
        game.advance(1);
        QCOMPARE(game.now(), shownAt + 1000);
        QVERIFY(!game.shown(Bild1));
        QCOMPARE(game.text(E_Missed), "1");
    }

    void theMarkerTimerKeepsItsBeatAfterALateTick() {
        ZapplingGame game;
        game.stall(10300); // the tick due at 10000 comes 300 ms late
        game.advance(0);
        game.showAt(Killed, 100.f, 100.f);
        game.advance(9699);
        QVERIFY(game.shown(Killed));
        game.advance(1); // 20000
        QVERIFY(!game.shown(Killed));
    }

    void aBirdThatGotAwayRestsForTheDrawnTime_data() {
        QTest::addColumn<float>("drawn");
        QTest::addColumn<int>("rest");
        QTest::newRow("half to even") << 0.03125f << 312;
        QTest::newRow("nearly one") << 0.99999f << 10000;
        QTest::newRow("half") << 0.5f << 5000;
        QTest::newRow("nearly nothing") << 0.00004f << 0;
        QTest::newRow("nothing") << 0.0f << 0;
    }
    void aBirdThatGotAwayRestsForTheDrawnTime() {
        QFETCH(float, drawn);
        QFETCH(int, rest);
        ZapplingGame game;
        game.scriptRandom({0.5f, 0.5f, drawn});
        game.advance(2500); // up at 1500, away at 2500
        if (rest > 0) {
            QCOMPARE(game.interval(Ti_Bild1), rest);
            game.advance(rest - 1);
            QVERIFY(!game.shown(Bild1));
            game.advance(1);
        }
        // back, even after a rest of 0: the timer ticks again on the next pass
        QVERIFY(game.shown(Bild1));
        QCOMPARE(game.interval(Ti_Bild1), 1000);
    }

    void aBirdComesUpAnywhereInTheWindowsOuterSizeUnclamped_data() {
        QTest::addColumn<float>("outerWidth");
        QTest::addColumn<float>("outerHeight");
        QTest::addColumn<float>("r1");
        QTest::addColumn<float>("r2");
        QTest::addColumn<float>("left");
        QTest::addColumn<float>("top");
        QTest::newRow("the corner") << OuterWidth << OuterHeight << 0.f << 0.f << 0.f << 0.f;
        QTest::newRow("the middle")
            << OuterWidth << OuterHeight << 0.5f << 0.5f << 3907.5f << 2317.5f;
        QTest::newRow("the far end, past the client area")
            << OuterWidth << OuterHeight << 0.999f << 0.999f << 0.999f * 7815.f << 0.999f * 4635.f;
        QTest::newRow("a window narrower than the bird")
            << 1000.f << 1500.f << 0.5f << 0.25f << -190.f << -165.f;
    }
    void aBirdComesUpAnywhereInTheWindowsOuterSizeUnclamped() {
        QFETCH(float, outerWidth);
        QFETCH(float, outerHeight);
        QFETCH(float, r1);
        QFETCH(float, r2);
        QFETCH(float, left);
        QFETCH(float, top);
        ZapplingGame game;
        game.setOuterSize(outerWidth, outerHeight);
        game.scriptRandom({r1, r2});
        game.advance(1500);
        QCOMPARE(game.element(Bild1).left, left);
        QCOMPARE(game.element(Bild1).top, top);
        QCOMPARE(game.scriptedRandomLeft(), 0u); // two draws, Left first
    }

    // A count text that is no number fails only after the bird is away and its rest is set;
    // play goes on after each.
    void aMissAddsOneToTheMissCount_data() {
        addCountTextRows();
        QTest::newRow("9") << "9"
                           << "10"
                           << "";
        QTest::newRow("10 ends nothing") << "10"
                                         << "11"
                                         << "";
    }
    void aMissAddsOneToTheMissCount() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, failure);
        ZapplingGame game;
        game.scriptRandom({0.5f, 0.5f, 0.25f, 0.5f, 0.5f});
        game.advance(1500);
        game.scene().setText(E_Missed, before.toStdString());
        game.advance(1000);
        QVERIFY(!game.shown(Bild1));
        QCOMPARE(game.interval(Ti_Bild1), 2500);
        QCOMPARE(QString::fromStdString(game.text(E_Missed)), after);
        QCOMPARE(game.text(E_Killed), "0");
        QCOMPARE(game.errors().size(), failure.isEmpty() ? 0u : 1u);
        if (!failure.isEmpty()) {
            QCOMPARE(QString::fromStdString(game.errors().front()), "Ti_Bild1_Timer: " + failure);
        }
        QVERIFY(game.dialogs().empty());

        game.advance(2500); // and play goes on: the bird comes back after its rest
        QVERIFY(game.shown(Bild1));
    }

    void theMarkerGoesAtEachTickOfItsTimerWhenEverItCameUp() {
        ZapplingGame game;
        game.scriptRandom({0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f});
        game.advance(9900);
        game.showAt(Killed, 100.f, 100.f);
        game.advance(99);
        QVERIFY(game.shown(Killed));
        game.advance(1); // 10000
        QVERIFY(!game.shown(Killed));
        game.advance(1);
        game.showAt(Killed, 100.f, 100.f);
        game.advance(9998);
        QVERIFY(game.shown(Killed));
        game.advance(1); // 20000
        QVERIFY(!game.shown(Killed));
        game.advance(10000); // a tick while it is hidden changes nothing
        QVERIFY(!game.shown(Killed));
        QVERIFY(game.errors().empty());
    }

    // Ti_Bild1 gets away at 2500 with a rest of 1000 ms, so at 3500 it ticks together with
    // Ti_Bild2's first tick. Ti_Bild2 lies earlier in the scene: it draws first.
    void ticksDueTogetherDrawInSceneOrder() {
        ZapplingGame game;
        game.scriptRandom({0.5f, 0.5f, 0.1f, 0.125f, 0.25f, 0.375f, 0.5f});
        game.advance(3500);
        QVERIFY(game.shown(Bild1) && game.shown(Bild2));
        QCOMPARE(game.element(Bild2).left, 0.125f * (OuterWidth - BirdWidth));
        QCOMPARE(game.element(Bild2).top, 0.25f * (OuterHeight - BirdHeight));
        QCOMPARE(game.element(Bild1).left, 0.375f * (OuterWidth - BirdWidth));
        QCOMPARE(game.element(Bild1).top, 0.5f * (OuterHeight - BirdHeight));
    }
};

QTEST_APPLESS_MAIN(BirdCycleTest)
#include "test_bird_cycle.moc"
