// The toolkit core on a small scene of its own: property access, hit testing by stacking
// order, the views in stacking order, timers on the virtual clock, what comes while the dialog
// waits, and the default error report.
#include <QTest>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "toolkit/game.h"
#include "toolkit/headless/headless.h"
#include "toolkit/runtime.h"
#include "toolkit/views.h"

using namespace zappling;

// A failed comparison of what the handlers did shows it in order.
template <> char* QTest::toString(const std::vector<std::string>& handlers) {
    std::string joined;
    for (const std::string& h : handlers) {
        joined += (joined.empty() ? "" : ", ") + h;
    }
    return qstrdup(joined.c_str());
}

namespace {

// What the handlers of the small scene did, in order.
std::vector<std::string> handled;

void record(std::string what) { handled.push_back(std::move(what)); }

//  Button  (0,0)-(1000,500)      Box (1200,0)-(2200,500)      Label (2400,0)-(3400,200)
//  Ask, a button that opens the dialog: (3500,0)-(4000,500)
//  Front   (0,1000)-(1000,2000), in front of Back (500,1500)-(1500,2500)
//  Bar, a shape, over both: (0,1800)-(3000,1900);  Hidden at (2000,1000)-(3000,2000)
constexpr std::array<ElementDefinition, 12> elements{{
    {.kind = Kind::Button, .name = "Button", .width = 1000, .height = 500, .text = "Press"},
    {.kind = Kind::Button, .name = "Ask", .left = 3500, .width = 500, .height = 500, .text = "?"},
    {.kind = Kind::TextBox, .name = "Box", .left = 1200, .width = 1000, .height = 500, .text = "0"},
    {.kind = Kind::Label,
     .name = "Label",
     .left = 2400,
     .width = 1000,
     .height = 200,
     .text = "Caption"},
    {.kind = Kind::Shape, .name = "Bar", .top = 1800, .width = 3000, .height = 100, .filled = true},
    {.kind = Kind::Image, .name = "Front", .top = 1000, .width = 1000, .height = 1000},
    {.kind = Kind::Image, .name = "Back", .left = 500, .top = 1500, .width = 1000, .height = 1000},
    {.kind = Kind::Image,
     .name = "Hidden",
     .left = 2000,
     .top = 1000,
     .width = 1000,
     .height = 1000,
     .visible = false},
    {.kind = Kind::Timer, .name = "Early", .interval = 300},
    {.kind = Kind::Timer, .name = "Late", .interval = 300},
    {.kind = Kind::Timer, .name = "Retimed", .interval = 250},
    {.kind = Kind::Timer, .name = "Idle", .interval = 100000},
}};

constexpr SceneDefinition scene{
    .window = {.kind = Kind::Form, .name = "Window", .width = 4000, .height = 3000},
    .windowEventSource = "Form",
    .background = 0xFFFFFF,
    .elements = elements,
};

// Retimed ticks at 250, then 0 (so once more at once), then every 700 ms.
void retime(Game& game) {
    static const std::array<int, 2> next{0, 700};
    const auto ticks = std::count(handled.begin(), handled.end(), std::string("Retimed"));
    record("Retimed");
    game.form.setInterval("Retimed", next[std::min<std::size_t>(ticks, 1)]);
}

// Writes the box, then reads a property that a label does not have.
void failHalfway(Game& game) {
    game.form.setText("Box", "written");
    record("before the failure");
    game.form.text("Label");
    record("after the failure");
}

// Asks, and says when the answer has come.
void ask(Game& game) {
    record("asking");
    game.MessageBox("Play on?", Buttons::YesNo, "Question");
    record("answered");
}

constexpr std::array<Route, 10> routes{{
    {"Form", Event::Click, "Form_Click", [](Game&) { record("Form"); }},
    {"Ask", Event::Click, "Ask_Click", ask},
    {"Button", Event::Click, "Button_Click", [](Game&) { record("Button"); }},
    {"Front", Event::Click, "Front_Click", [](Game&) { record("Front"); }},
    {"Back", Event::Click, "Back_Click", failHalfway},
    {"Hidden", Event::Click, "Hidden_Click", [](Game&) { record("Hidden"); }},
    {"Early", Event::Timer, "Early_Timer", [](Game&) { record("Early"); }},
    {"Late", Event::Timer, "Late_Timer", [](Game&) { record("Late"); }},
    {"Retimed", Event::Timer, "Retimed_Timer", retime},
    {"Idle", Event::Timer, "Idle_Timer", [](Game&) { record("Idle"); }},
}};

// Which view each element gets, in the order they are made: "<kind> <index> <name>".
class RecordingMaker final : public ViewMaker {
public:
    std::vector<std::string> made;

    void makePicture(std::size_t i, const Element& e) override { note("picture", i, e); }
    void makeShape(std::size_t i, const Element& e) override { note("shape", i, e); }
    void makeLabel(std::size_t i, const Element& e) override { note("label", i, e); }
    void makeTextBox(std::size_t i, const Element& e) override { note("text box", i, e); }
    void makeButton(std::size_t i, const Element& e) override { note("button", i, e); }

private:
    void note(const char* kind, std::size_t index, const Element& e) {
        made.push_back(std::string(kind) + " " + std::to_string(index) + " " +
                       std::string(e.name()));
    }
};

// Only the handlers of `names`, keeping their order.
std::vector<std::string> only(std::initializer_list<std::string> names) {
    std::vector<std::string> kept;
    std::copy_if(handled.begin(), handled.end(), std::back_inserter(kept),
                 [&](const std::string& h) {
                     return std::find(names.begin(), names.end(), h) != names.end();
                 });
    return kept;
}

} // namespace

class ToolkitTest : public QObject {
    Q_OBJECT

private slots:
    void init() { handled.clear(); }

    void aPressGoesToTheElementInFront_data() {
        QTest::addColumn<float>("x");
        QTest::addColumn<float>("y");
        QTest::addColumn<QString>("handler"); // empty: no handler runs
        QTest::newRow("empty field") << 3500.f << 2800.f << "Form";
        QTest::newRow("button") << 500.f << 250.f << "Button";
        QTest::newRow("front alone") << 200.f << 1200.f << "Front";
        QTest::newRow("front over back") << 700.f << 1700.f << "Front";
        QTest::newRow("back alone") << 1200.f << 2200.f << "before the failure";
        QTest::newRow("shape over front") << 200.f << 1850.f << "Front";
        QTest::newRow("shape over the field") << 2500.f << 1850.f << "Form";
        QTest::newRow("hidden picture") << 2500.f << 1500.f << "Form";
        QTest::newRow("text box") << 1500.f << 250.f << "";
        QTest::newRow("label") << 2500.f << 100.f << "";
        QTest::newRow("just right of the button") << 1000.f << 250.f << "Form";
    }
    void aPressGoesToTheElementInFront() {
        QFETCH(float, x);
        QFETCH(float, y);
        QFETCH(QString, handler);
        Headless play(scene, routes);
        play.pressAt(x, y);
        QCOMPARE(handled.empty() ? QString() : QString::fromStdString(handled.front()), handler);
    }

    // What is drawn is what is hit: a press lands at the middle of the pixel pressed, and a
    // picture is drawn on the pixels whose middle lies inside it, also where its edge is not on a
    // whole pixel. Front is 1000 twips (66.7 px) wide.
    void aPressHitsAPictureOnEveryPixelItIsDrawnOnAndNoOther_data() {
        QTest::addColumn<float>("left");      // of Front, in twips
        QTest::addColumn<double>("pressedX"); // where the pointer is, in pixels
        QTest::addColumn<bool>("hits");
        QTest::newRow("left edge at 133.49: the pixel before") << 2002.35f << 132.99 << false;
        QTest::newRow("left edge at 133.49: its first column") << 2002.35f << 133.0 << true;
        QTest::newRow("left edge at 133.49: its last column") << 2002.35f << 199.99 << true;
        QTest::newRow("left edge at 133.49: the pixel after") << 2002.35f << 200.0 << false;
        QTest::newRow("left edge at 133.51: the pixel before") << 2002.65f << 133.99 << false;
        QTest::newRow("left edge at 133.51: its first column") << 2002.65f << 134.0 << true;
        QTest::newRow("left edge at 133.5: the pixel before") << 2002.5f << 132.5 << false;
        QTest::newRow("left edge at 133.5: its first column") << 2002.5f << 133.5 << true;
        QTest::newRow("left 133.83, right edge at 200.5: its last column")
            << 2007.5f << 199.5 << true;
        QTest::newRow("left 133.83, right edge at 200.5: the pixel after")
            << 2007.5f << 200.5 << false;
    }
    void aPressHitsAPictureOnEveryPixelItIsDrawnOnAndNoOther() {
        QFETCH(float, left);
        QFETCH(double, pressedX);
        QFETCH(bool, hits);
        Headless play(scene, routes);
        play.scene().setLeft("Front", left);
        const PixelRect drawn = pixelBounds(play.scene().element("Front"));
        const int column = static_cast<int>(std::floor(pressedX));
        QVERIFY2((column >= drawn.left && column < drawn.left + drawn.width) == hits,
                 "the picture is not drawn where the row says");
        play.pressAt(pressedTwips(pressedX), pressedTwips(80.5)); // Front's rows, clear of the bar
        QVERIFY2((handled == std::vector<std::string>{"Front"}) == hits,
                 "a press must hit a picture on the pixels it is drawn on, and on no other");
    }

    // The window counts as element 0 and has no view, nor have the timers; a window system that
    // lays each view over the ones before stacks them as the scene does.
    void viewsAreMadeFromTheBackToTheFrontForEveryElementThatShows() {
        RecordingMaker maker;
        makeViewsBackToFront(elementsAtStart(scene), maker);
        const std::vector<std::string> expected{
            "picture 8 Hidden", "picture 7 Back", "picture 6 Front", "shape 5 Bar",
            "label 4 Label",    "text box 3 Box", "button 2 Ask",    "button 1 Button"};
        QCOMPARE(maker.made, expected);
    }

    void theDoubleSizePictureLiesBesideThePicture_data() {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("doubleSize");
        QTest::newRow("resource") << ":/pictures/bird.gif"
                                  << ":/pictures/bird@2x.gif";
        QTest::newRow("two dots") << "bird.old.gif"
                                  << "bird.old@2x.gif";
        QTest::newRow("dot in the folder only") << "v1.2/bird"
                                                << "v1.2/bird@2x";
    }
    void theDoubleSizePictureLiesBesideThePicture() {
        QFETCH(QString, picture);
        QFETCH(QString, doubleSize);
        QCOMPARE(QString::fromStdString(doubleSizePicture(picture.toStdString())), doubleSize);
    }

    void timersTickOncePerPeriodFromTheStart() {
        Headless play(scene, routes);
        play.advance(299);
        QVERIFY(only({"Early"}).empty());
        play.advance(1);
        QCOMPARE(only({"Early"}).size(), 1u);
        play.advance(600);
        QCOMPARE(only({"Early"}).size(), 3u);
        QCOMPARE(play.now(), 900);
    }

    void ticksDueTogetherComeInSceneOrder() {
        Headless play(scene, routes);
        play.advance(900);
        const std::vector<std::string> expected{"Early", "Late", "Early", "Late", "Early", "Late"};
        QCOMPARE(only({"Early", "Late"}), expected);
    }

    void anIntervalWrittenInTheOwnTickCountsFromThatTick() {
        Headless play(scene, routes);
        play.advance(249);
        QCOMPARE(only({"Retimed"}).size(), 0u);
        play.advance(1); // 250: sets 0, so it ticks again at once and sets 700
        QCOMPARE(only({"Retimed"}).size(), 2u);
        play.advance(699);
        QCOMPARE(only({"Retimed"}).size(), 2u);
        play.advance(1); // 950
        QCOMPARE(only({"Retimed"}).size(), 3u);
        play.advance(700); // 1650
        QCOMPARE(only({"Retimed"}).size(), 4u);
    }

    // After a stall the ticks that fell due meanwhile come in one pass: in the order in which they
    // fell due, and among those due at the same moment in the scene's order. Retimed fell due at
    // 250, Early and Late at 300.
    void ticksDeliveredLateTogetherComeInDueOrderThenSceneOrder() {
        Headless play(scene, routes);
        play.stall(400);
        play.advance(0); // Retimed, setting 0, is due again at once: that waits for the next pass
        const std::vector<std::string> expected{"Retimed", "Early", "Late", "Retimed"};
        QCOMPARE(only({"Retimed", "Early", "Late"}), expected);
    }

    // A tick delivered late keeps the beat while less than a whole period was lost; late by a
    // whole period or more, it counts from its delivery, so no tick is due again at once. A period
    // written in the tick always counts from its delivery.
    void aLateTickKeepsTheBeatUnlessAWholePeriodWasLost_data() {
        QTest::addColumn<Milliseconds>("deliveredAt"); // of the tick due at 300, period 300
        QTest::addColumn<bool>("rewritten");
        QTest::addColumn<Milliseconds>("nextDue");
        QTest::newRow("on time") << Milliseconds{300} << false << Milliseconds{600};
        QTest::newRow("5 ms late") << Milliseconds{305} << false << Milliseconds{600};
        QTest::newRow("1 ms short of a period") << Milliseconds{599} << false << Milliseconds{600};
        QTest::newRow("a whole period late") << Milliseconds{600} << false << Milliseconds{900};
        QTest::newRow("four periods lost") << Milliseconds{1700} << false << Milliseconds{2000};
        QTest::newRow("5 ms late, period written")
            << Milliseconds{305} << true << Milliseconds{605};
    }
    void aLateTickKeepsTheBeatUnlessAWholePeriodWasLost() {
        QFETCH(Milliseconds, deliveredAt);
        QFETCH(bool, rewritten);
        QFETCH(Milliseconds, nextDue);
        Headless play(scene, routes);
        TimerSchedule schedule(play.scene(), 0);
        const std::size_t early = play.scene().indexOf("Early");
        schedule.ticked({early, 300}, deliveredAt, 300,
                        rewritten ? TimerSchedule::Period::Rewritten : TimerSchedule::Period::Kept);
        const auto due = schedule.dueBy(std::numeric_limits<Milliseconds>::max());
        const auto next =
            std::find_if(due.begin(), due.end(), [&](const auto& d) { return d.timer == early; });
        QVERIFY(next != due.end());
        QCOMPARE(next->at, nextDue);
    }

    // The headless binding's choice: ticks come while the dialog waits, as the test advances the
    // clock meanwhile. Presses do not, whoever sends them: handlers never overlap.
    void whileTheDialogWaitsTicksComeButNoPress() {
        Headless play(scene, routes);
        play.whileDialogOpen([](Headless& open) {
            open.pressAt(200.f, 1200.f); // Front
            open.advance(300);
            open.pressAt(3500.f, 2800.f); // the field
        });
        play.pressOn("Ask");
        const std::vector<std::string> expected{"asking", "Retimed", "Retimed",
                                                "Early",  "Late",    "answered"};
        QCOMPARE(handled, expected);
        QCOMPARE(play.dialogs().size(), 1u);
        play.pressAt(200.f, 1200.f); // once the handler has ended, presses come again
        QCOMPARE(handled.back(), "Front");
    }

    void aFailureEndsOnlyItsHandlerAndIsReported() {
        Headless play(scene, routes);
        play.pressAt(1200.f, 2200.f); // Back: writes the box, then fails
        QCOMPARE(handled, std::vector<std::string>{"before the failure"});
        QCOMPARE(play.scene().element("Box").text, "written");
        QCOMPARE(play.errors(), std::vector<std::string>{"Back_Click: Label.Text cannot be read"});
        play.pressAt(200.f, 1200.f);
        QCOMPARE(handled.back(), "Front");
    }

    void propertyAccessFailsWhereTheKindOffersNone_data() {
        QTest::addColumn<std::function<void(Scene&)>>("access");
        QTest::addColumn<QString>("failure");
        using Access = std::function<void(Scene&)>;
        QTest::newRow("unknown element")
            << Access([](Scene& s) { s.visible("Nobody"); }) << "there is no element Nobody";
        QTest::newRow("window width written") << Access([](Scene& s) { s.setWidth("Window", 1); })
                                              << "Window.Width cannot be written";
        QTest::newRow("text of an image")
            << Access([](Scene& s) { s.text("Front"); }) << "Front.Text cannot be read";
        QTest::newRow("interval read")
            << Access([](Scene& s) { s.setLeft("Early", 1); }) << "Early.Left cannot be written";
        QTest::newRow("negative width") << Access([](Scene& s) { s.setWidth("Bar", -1); })
                                        << "Bar.Width: invalid property value";
        QTest::newRow("negative interval") << Access([](Scene& s) { s.setInterval("Early", -1); })
                                           << "Early.Interval: invalid property value";
        QTest::newRow("infinite place")
            << Access([](Scene& s) { s.setTop("Front", std::numeric_limits<float>::infinity()); })
            << "Front.Top: invalid property value";
    }
    void propertyAccessFailsWhereTheKindOffersNone() {
        QFETCH(std::function<void(Scene&)>, access);
        QFETCH(QString, failure);
        Headless play(scene, routes);
        try {
            access(play.scene());
            QFAIL("the access did not fail");
        } catch (const Failure& f) {
            QCOMPARE(QString(f.what()), failure);
        }
    }

    void theWindowReportsItsOuterSize() {
        Headless play(scene, routes);
        QCOMPARE(play.scene().width("Window"), 4000.f + Headless::FrameWidth);
        play.setOuterSize(1000.f, 900.f);
        QCOMPARE(play.scene().width("Window"), 1000.f);
        QCOMPARE(play.scene().height("Window"), 900.f);
    }
};

QTEST_APPLESS_MAIN(ToolkitTest)
#include "test_toolkit.moc"
