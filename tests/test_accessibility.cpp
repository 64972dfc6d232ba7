// What a screen reader is told of the game, as the core writes it once for every binding: each
// element's role and name, the reading order, the ammunition as shots left, and what is said at
// once as play goes on.
#include <QTest>

#include "tests/zappling_game.h"
#include "toolkit/accessibility.h"

using namespace zappling;
using namespace zappling::names;

using Phrases = std::vector<std::string>;

Q_DECLARE_METATYPE(zappling::Role)

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void everyElementSaysWhatItIsAndWhatItIsCalled_data() {
        QTest::addColumn<Role>("role");
        QTest::addColumn<QString>("name");
        QTest::newRow(F_Zappling.data()) << Role::Window << "Zappling";
        QTest::newRow(Label1.data()) << Role::Label << "Killed:";
        QTest::newRow(E_Killed.data()) << Role::TextField << "Killed:";
        QTest::newRow(E_Missed.data()) << Role::TextField << "Missed:";
        QTest::newRow(B_Reload.data()) << Role::Button << "Load Gun";
        QTest::newRow(Shape1.data()) << Role::Meter << "Ammunition";
        QTest::newRow(S_Bullets.data()) << Role::NotOffered << "";
        QTest::newRow(Bild1.data()) << Role::Picture << "Bird";
        QTest::newRow(Killed.data()) << Role::Picture << "Shot bird";
        QTest::newRow(Ti_Bild1.data()) << Role::NotOffered << "";
    }
    void everyElementSaysWhatItIsAndWhatItIsCalled() {
        QFETCH(Role, role);
        QFETCH(QString, name);
        ZapplingGame game;
        const Element& e = game.element(QTest::currentDataTag());
        QCOMPARE(roleOf(e), role);
        QCOMPARE(QString::fromStdString(accessibleName(game.scene().elements(), e)), name);
    }

    // Each caption with its counter, then Load Gun, then the meter and the pictures from the
    // front; the keyboard's order is the scene's tab order, labels and all.
    void eachCaptionIsReadWithItsCounterInTheTabOrder() {
        ZapplingGame game;
        QStringList names;
        for (const std::size_t i : readingOrder(game.scene().elements())) {
            names << QString::fromUtf8(game.scene().elements()[i].name());
        }
        QCOMPARE(names, QStringList({"Label1", "E_Killed", "Label2", "E_Missed", "B_Reload",
                                     "Shape1", "Bild3", "Bild1", "Killed", "Bild2"}));
        names.clear();
        for (const std::size_t i : tabOrder(game.scene().elements())) {
            names << QString::fromUtf8(game.scene().elements()[i].name());
        }
        QCOMPARE(names, QStringList({"Label1", "Label2", "E_Killed", "E_Missed", "B_Reload"}));
    }

    void theAmmunitionReadsAsTheShotsLeftOfTwenty_data() {
        QTest::addColumn<float>("bar");
        QTest::addColumn<int>("shots");
        QTest::addColumn<QString>("words");
        QTest::newRow("full") << 2000.f << 20 << "20 shots left";
        QTest::newRow("start") << 1005.f << 10 << "10 shots left";
        QTest::newRow("one left") << 105.f << 1 << "1 shot left";
        QTest::newRow("just over empty") << 51.f << 1 << "1 shot left";
        QTest::newRow("empty at 50") << 50.f << 0 << "empty";
        QTest::newRow("the sliver after ten shots") << 5.f << 0 << "empty";
    }
    void theAmmunitionReadsAsTheShotsLeftOfTwenty() {
        QFETCH(float, bar);
        QFETCH(int, shots);
        QFETCH(QString, words);
        ZapplingGame game;
        game.scene().setWidth(S_Bullets, bar);
        const MeterReading reading = meterReading(game.scene().elements(), game.element(Shape1));
        QCOMPARE(reading.value, shots);
        QCOMPARE(reading.maximum, 20);
        QCOMPARE(QString::fromStdString(reading.text), words);
    }

    // A kill, a miss, an empty gun and a reload are said at once; a step down of the bar is only
    // the meter's new value, which a screen reader reads when asked.
    void whatHappensInPlayIsSaidButNotEveryShot() {
        ZapplingGame game;
        game.scene().setWidth(S_Bullets, 205.f); // two shots left
        game.showAt(Bild1, 0.f, 1000.f);
        game.pressOn(Bild1);      // a kill: one shot left
        game.pressAt(5000, 5000); // empty
        game.pressAt(5000, 5000); // nothing more to say
        game.pressOn(B_Reload);   // ten shots
        game.pressOn(B_Reload);   // full
        game.scriptRandom({0.5f, 0.5f, 0.5f});
        game.advance(2500); // Bild1 comes up at 1.5 s and gets away at 2.5 s
        QCOMPARE(game.meterValues(), std::vector<int>({2, 1, 0, 10, 20}));
        QCOMPARE(game.said(),
                 Phrases({"Killed: 1", "Ammunition: empty", "Ammunition: 10 shots left",
                          "Ammunition: 20 shots left", "Missed: 1"}));
    }

    // What one press or one pass of ticks has to say is one phrase, said as it ends: a second
    // phrase would cut off the first, or rename the notice that carries it before it is read.
    void whatOneTurnHasToSayIsOnePhrase() {
        ZapplingGame game;
        game.scene().setWidth(S_Bullets, 105.f); // the last shot
        game.showAt(Bild1, 0.f, 1000.f);
        game.pressOn(Bild1);
        game.showAt(Bild1, 0.f, 1000.f);
        game.showAt(Bild2, 2000.f, 1000.f);
        game.stall(3500); // Bild1's and Bild2's ticks come late, in one pass: both get away
        game.advance(0);
        QCOMPARE(game.said(), Phrases({"Ammunition: empty. Killed: 1", "Missed: 1. Missed: 2"}));
    }

    // The tenth kill and the gun it empties are said before the dialog opens; nothing play says
    // while it waits is heard over it; after Yes, the new round's counts.
    void theWordsThatLedToTheDialogComeFirstAndNothingIsSaidOverIt() {
        ZapplingGame game;
        Phrases beforeTheDialog;
        game.whileDialogOpen([&](Headless& open) {
            beforeTheDialog = open.said();
            open.pressOn(B_Reload); // dropped, as every press is while the dialog waits
            open.advance(10000);    // birds come and get away, the marker goes
        });
        for (int kill = 1; kill <= 10; ++kill) { // the tenth with the gun's last shot
            game.showAt(Bild1, 0.f, 1000.f);
            game.pressOn(Bild1);
        }
        QCOMPARE(beforeTheDialog.size(), std::size_t{10});
        QCOMPARE(beforeTheDialog.back(), "Ammunition: empty. Killed: 10");
        beforeTheDialog.push_back("Killed: 0. Missed: 0");
        QCOMPARE(game.said(), beforeTheDialog);
    }
};

QTEST_MAIN(AccessibilityTest)
#include "test_accessibility.moc"
