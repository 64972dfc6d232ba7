// The game window as it starts, its routing table, and which element takes a press where
// elements overlap.
#include <QTest>

#include "tests/zappling_game.h"

using namespace zappling;

Q_DECLARE_METATYPE(Kind)

namespace {

const ElementDefinition& defined(std::string_view name) {
    const auto elements = zapplingScene().elements;
    const auto found = std::find_if(elements.begin(), elements.end(),
                                    [name](const ElementDefinition& e) { return e.name == name; });
    if (found == elements.end()) {
        throw std::runtime_error("no element " + std::string(name));
    }
    return *found;
}

} // namespace

class SceneTest : public QObject {
    Q_OBJECT

private slots:
    void theWindowStartsAsDefined() {
        const SceneDefinition& scene = zapplingScene();
        QCOMPARE(scene.window.name, "F_Zappling");
        QCOMPARE(scene.windowEventSource, "Form");
        QCOMPARE(scene.window.text, "Zappling");
        QCOMPARE(scene.window.width, 9075.f);
        QCOMPARE(scene.window.height, 6390.f);
        QCOMPARE(scene.background, 0xFFFFFFu);
    }

    void everyElementStartsAsDefined_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QList<float>>("place"); // left, top, width, height
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("tabIndex");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<bool>("filled");
        using P = QList<float>;
        const QString bird = ":/pictures/bird.gif";
        // in the order of the definition: the stacking order, front first
        // clang-format off
        QTest::newRow("B_Reload") << Kind::Button << P{2160, 480, 2295, 375} << "Load Gun" << true << 0 << 4 << "" << false;
        QTest::newRow("E_Missed") << Kind::TextBox << P{840, 480, 615, 285} << "0" << true << 0 << 3 << "" << false;
        QTest::newRow("E_Killed") << Kind::TextBox << P{840, 120, 615, 285} << "0" << true << 0 << 2 << "" << false;
        QTest::newRow("Timer1") << Kind::Timer << P{0, 0, 0, 0} << "" << true << 10000 << -1 << "" << false;
        QTest::newRow("Ti_Bild3") << Kind::Timer << P{0, 0, 0, 0} << "" << true << 5500 << -1 << "" << false;
        QTest::newRow("Ti_Bild2") << Kind::Timer << P{0, 0, 0, 0} << "" << true << 3500 << -1 << "" << false;
        QTest::newRow("Ti_Bild1") << Kind::Timer << P{0, 0, 0, 0} << "" << true << 1500 << -1 << "" << false;
        QTest::newRow("S_Bullets") << Kind::Shape << P{2280, 120, 1005, 255} << "" << true << 0 << -1 << "" << true;
        QTest::newRow("Shape1") << Kind::Shape << P{2200, 80, 2200, 350} << "" << true << 0 << -1 << "" << false;
        QTest::newRow("Label2") << Kind::Label << P{120, 480, 540, 195} << "Missed:" << true << 0 << 1 << "" << false;
        QTest::newRow("Label1") << Kind::Label << P{120, 120, 420, 195} << "Killed:" << true << 0 << 0 << "" << false;
        QTest::newRow("Bild3") << Kind::Image << P{7440, 3600, 1380, 2160} << "" << false << 0 << -1 << bird << false;
        QTest::newRow("Bild1") << Kind::Image << P{3840, 3600, 1380, 2160} << "" << false << 0 << -1 << bird << false;
        QTest::newRow("Killed") << Kind::Image << P{7440, 0, 1380, 2160} << "" << false << 0 << -1 << ":/pictures/marker.gif" << false;
        QTest::newRow("Bild2") << Kind::Image << P{5640, 3600, 1380, 2160} << "" << false << 0 << -1 << bird << false;
        // clang-format on
    }
    void everyElementStartsAsDefined() {
        QFETCH(Kind, kind);
        QFETCH(QList<float>, place);
        QFETCH(QString, text);
        QFETCH(bool, visible);
        QFETCH(int, interval);
        QFETCH(int, tabIndex);
        QFETCH(QString, picture);
        QFETCH(bool, filled);
        const ElementDefinition& e = defined(QTest::currentDataTag());
        QCOMPARE(e.kind, kind);
        QCOMPARE((QList<float>{e.left, e.top, e.width, e.height}), place);
        QCOMPARE(QString::fromUtf8(e.text.data(), e.text.size()), text);
        QCOMPARE(e.visible, visible);
        QCOMPARE(e.interval, interval);
        QCOMPARE(e.tabIndex, tabIndex);
        QCOMPARE(QString::fromUtf8(e.picture.data(), e.picture.size()), picture);
        QCOMPARE(e.filled, filled);
    }

    void thereAreFifteenElementsInTheStackingOrder() {
        QStringList order;
        for (const ElementDefinition& e : zapplingScene().elements) {
            order << QString::fromUtf8(e.name.data(), e.name.size());
        }
        QCOMPARE(order, QStringList({"B_Reload", "E_Missed", "E_Killed", "Timer1", "Ti_Bild3",
                                     "Ti_Bild2", "Ti_Bild1", "S_Bullets", "Shape1", "Label2",
                                     "Label1", "Bild3", "Bild1", "Killed", "Bild2"}));
    }

    void tenEventsHaveHandlersAndNoOthers() {
        QStringList rows;
        for (const Route& r : zapplingRoutes()) {
            QVERIFY(r.handler != nullptr);
            rows << QString("%1 %2 -> %3")
                        .arg(QString::fromUtf8(r.source.data(), r.source.size()),
                             r.event == Event::Click ? "Click" : "Timer",
                             QString::fromUtf8(r.handlerName.data(), r.handlerName.size()));
        }
        QCOMPARE(rows, QStringList(
                           {"Form Click -> Form_Click", "B_Reload Click -> B_Reload_Click",
                            "Bild1 Click -> Bild1_Click", "Bild2 Click -> Bild2_Click",
                            "Bild3 Click -> Bild3_Click", "Killed Click -> Killed_Click",
                            "Ti_Bild1 Timer -> Ti_Bild1_Timer", "Ti_Bild2 Timer -> Ti_Bild2_Timer",
                            "Ti_Bild3 Timer -> Ti_Bild3_Timer", "Timer1 Timer -> Timer1_Timer"}));
    }

    void nothingRunsBeforeTheFirstTickAt1500Milliseconds() {
        ZapplingGame game;
        game.advance(1499);
        QVERIFY(!game.shown("Bild1"));
        QCOMPARE(game.interval("Ti_Bild1"), 1500);
        game.advance(1);
        QVERIFY(game.shown("Bild1"));
        QCOMPARE(game.interval("Ti_Bild1"), 1000);
    }

    // Each case puts pictures up, presses at one point and names who took the press, told
    // apart by what that handler does: a bird hit is hidden, a reload fills the bar, a shot
    // at the field or the marker only costs ammunition.
    void aPressGoesToWhatLiesInFront_data() {
        QTest::addColumn<QStringList>("shown"); // pictures put up, each at the place below
        QTest::addColumn<QList<QPointF>>("places");
        QTest::addColumn<QPointF>("press");
        QTest::addColumn<QString>("taker");
        using Points = QList<QPointF>;
        QTest::newRow("Bild3 over Bild1")
            << QStringList{"Bild1", "Bild3"} << Points{{3000, 3000}, {3500, 3500}}
            << QPointF(4000, 4000) << "Bild3";
        QTest::newRow("marker over Bild2")
            << QStringList{"Bild2", "Killed"} << Points{{3000, 3000}, {3500, 3500}}
            << QPointF(4000, 4000) << "Killed";
        QTest::newRow("Bild1 over the marker")
            << QStringList{"Killed", "Bild1"} << Points{{3000, 3000}, {3500, 3500}}
            << QPointF(4000, 4000) << "Bild1";
        QTest::newRow("button over a bird")
            << QStringList{"Bild1"} << Points{{2000, 0}} << QPointF(3000, 600) << "B_Reload";
        QTest::newRow("bar and frame let the press through to a bird")
            << QStringList{"Bild2"} << Points{{2200, 0}} << QPointF(2500, 200) << "Bild2";
        QTest::newRow("bar and frame over the field")
            << QStringList{} << Points{} << QPointF(2500, 200) << "Form";
        QTest::newRow("hidden picture lets the press through")
            << QStringList{} << Points{} << QPointF(4000, 4000) << "Form";
        QTest::newRow("label") << QStringList{} << Points{} << QPointF(200, 200) << "";
        QTest::newRow("counter over a bird")
            << QStringList{"Bild1"} << Points{{0, 0}} << QPointF(1000, 200) << "";
    }
    void aPressGoesToWhatLiesInFront() {
        QFETCH(QStringList, shown);
        QFETCH(QList<QPointF>, places);
        QFETCH(QPointF, press);
        QFETCH(QString, taker);
        ZapplingGame game;
        for (qsizetype i = 0; i < shown.size(); ++i) {
            game.showAt(shown[i].toStdString(), float(places[i].x()), float(places[i].y()));
        }
        game.pressAt(float(press.x()), float(press.y()));

        const float ammunition = game.ammunition();
        QString tookIt;
        if (ammunition == 2000.f) {
            tookIt = "B_Reload";
        }
        for (const QString& picture : shown) {
            if (!game.shown(picture.toStdString())) {
                tookIt = picture; // only a hit bird goes down
            }
        }
        if (tookIt.isEmpty() && ammunition == 905.f) {
            tookIt = shown.contains("Killed") ? "Killed" : "Form";
        }
        QCOMPARE(tookIt, taker);
        QVERIFY(game.errors().empty());
    }
};

QTEST_APPLESS_MAIN(SceneTest)
#include "test_scene.moc"
