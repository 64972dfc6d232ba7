// The real window as a screen reader meets it through Qt's accessibility interfaces, offscreen:
// what each view is called and is, what names the counters and how their text is offered, the
// meter's value, which pictures are offered, what is said at once, and the dialog. (What a screen
// reader is told as it happens is for the end-to-end tests: Qt sends accessibility events only to
// a platform bridge.)
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <functional>
#include <memory>

#include "rules/names.h"
#include "scene/zappling_scene.h"
#include "tests/answer_the_dialog.h"
#include "toolkit/qt/accessible_views.h"
#include "toolkit/qt/qt_binding.h"

using namespace zappling;
using namespace zappling::names;

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
// What Qt announces, as a platform bridge would be told.
QStringList heard;
void hear(QAccessibleEvent* event) {
    if (event->type() == QAccessible::Announcement) {
        heard << static_cast<QAccessibleAnnouncementEvent*>(event)->message();
    }
}
#endif

class AccessibleWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QtBinding> game;

    QWidget* view(std::string_view name) { return game->window().view(name); }
    QAccessibleInterface* accessible(QObject* object) {
        return QAccessible::queryAccessibleInterface(object);
    }
    QAccessibleInterface* accessible(std::string_view name) {
        return accessible(name == F_Zappling ? &game->window() : view(name));
    }
    QStringList namesOfChildren(QAccessibleInterface* parent) {
        QStringList names;
        for (int i = 0; i < parent->childCount(); ++i) {
            QAccessibleInterface* child = parent->child(i);
            if (parent->indexOfChild(child) != i || child->parent() != parent) {
                return {QString("child %1 is not its parent's own").arg(i)};
            }
            names << child->text(QAccessible::Name);
        }
        return names;
    }

    // Where a widget draws anything dark: its text, on the light colours it shows text on.
    static QRect inkOf(QWidget& widget) {
        const QImage image = widget.grab().toImage();
        QRect ink;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qGray(image.pixel(x, y)) < 100) {
                    ink |= QRect(x, y, 1, 1);
                }
            }
        }
        return ink;
    }

    // The characters' boxes together begin and end with the ink, and hold it all.
    static void boxesLieOnTheInk(QWidget& widget, QAccessibleTextInterface* text) {
        QVERIFY(text);
        QRect boxes;
        for (int offset = 0; offset < text->characterCount(); ++offset) {
            if (text->text(offset, offset + 1) != "\n") {
                boxes |= text->characterRect(offset);
            }
        }
        boxes.translate(-widget.mapToGlobal(QPoint(0, 0)));
        const QRect ink = inkOf(widget);
        QVERIFY2(boxes.contains(ink),
                 qPrintable(QString("ink %1,%2 %3x%4 outside boxes %5,%6 %7x%8")
                                .arg(ink.x())
                                .arg(ink.y())
                                .arg(ink.width())
                                .arg(ink.height())
                                .arg(boxes.x())
                                .arg(boxes.y())
                                .arg(boxes.width())
                                .arg(boxes.height())));
        QVERIFY2(ink.left() - boxes.left() <= 1, "the boxes begin left of the text");
        QVERIFY2(ink.top() - boxes.top() <= 3, "the boxes begin above the text");
    }

    // What a screen reader has been given to say: on Qt 6.8 what it heard announced, before
    // 6.8 the notices in the status bar.
    QStringList saidSoFar() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        return heard;
#else
        QStringList notices = namesOfChildren(accessible(game->window().statusBar().object()));
        notices.removeOne("Ammunition");
        return notices;
#endif
    }

private slots:
    void initTestCase() { installAccessibleViews(); }
    void init() {
        game = std::make_unique<QtBinding>(zapplingScene(), zapplingRoutes());
        game->show();
        QVERIFY(QTest::qWaitForWindowExposed(&game->window()));
    }
    void cleanup() { game.reset(); }

    void everyViewSaysWhatItIsWhatItIsCalledAndWhatItHolds_data() {
        QTest::addColumn<QAccessible::Role>("role");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::newRow(F_Zappling.data()) << QAccessible::Window << "Zappling"
                                         << "";
        QTest::newRow(Label1.data()) << QAccessible::StaticText << "Killed:"
                                     << "";
        QTest::newRow(E_Killed.data()) << QAccessible::EditableText << "Killed:"
                                       << "0";
        QTest::newRow(E_Missed.data()) << QAccessible::EditableText << "Missed:"
                                       << "0";
        QTest::newRow(B_Reload.data()) << QAccessible::Button << "Load Gun"
                                       << "";
        QTest::newRow(Shape1.data()) << QAccessible::ProgressBar << "Ammunition"
                                     << "10 shots left";
        QTest::newRow(Bild1.data()) << QAccessible::Graphic << "Bird"
                                    << "";
        QTest::newRow(Killed.data()) << QAccessible::Graphic << "Shot bird"
                                     << "";
    }
    void everyViewSaysWhatItIsWhatItIsCalledAndWhatItHolds() {
        QFETCH(QAccessible::Role, role);
        QFETCH(QString, name);
        QFETCH(QString, value);
        QAccessibleInterface* it = accessible(QTest::currentDataTag());
        QVERIFY(it);
        QCOMPARE(it->role(), role);
        QCOMPARE(it->text(QAccessible::Name), name);
        QCOMPARE(it->text(QAccessible::Value), value);
    }

    // A player who has never seen the game learns its keys from the window's description.
    void theWindowsDescriptionListsTheKeys() {
        const QString description = accessible(F_Zappling)->text(QAccessible::Description);
        for (const char* key : {"Keys: 1 shoots the first bird", "Space shoots the bird up longest",
                                "R loads the gun", "P pauses", "H says these keys"}) {
            QVERIFY2(description.contains(key), key);
        }
    }

    void eachCounterIsLabelledByItsLabel() {
        for (const auto& [counter, label] : {std::pair(E_Killed, Label1), {E_Missed, Label2}}) {
            const auto relations = accessible(counter)->relations(QAccessible::Label);
            QCOMPARE(relations.size(), 1);
            QCOMPARE(relations.front().first->object(), view(label));
        }
    }

    // In reading order, each caption with its counter, and without the bar's fill, for which the
    // meter speaks. The meter stands in the status bar, where what is said at once shows too.
    void theWindowOffersItsViewsInReadingOrder() {
        QAccessibleInterface* window = accessible(F_Zappling);
        QCOMPARE(namesOfChildren(window),
                 QStringList({"Killed:", "Killed:", "Missed:", "Missed:", "Load Gun", "", "Bird",
                              "Bird", "Shot bird", "Bird"}));
        QAccessibleInterface* statusBar = window->child(5);
        QCOMPARE(statusBar->role(), QAccessible::StatusBar);
        QCOMPARE(namesOfChildren(statusBar).first(), "Ammunition");
        QCOMPARE(statusBar->child(0)->object(), view(Shape1));
    }

    // Reached by the keyboard, a count is not selected, and its text is one run of attributes
    // from its first character to its last, where Qt 6.4's own field gave an empty run at each
    // offset: a screen reader that splits the text by its runs lost the last digit.
    void aCounterOffersItsWholeCountUnselected() {
        game->scene().setText(E_Missed, "17");
        view(E_Missed)->setFocus(Qt::TabFocusReason);
        QAccessibleTextInterface* text = accessible(E_Missed)->textInterface();
        QVERIFY(text);
        QCOMPARE(text->selectionCount(), 0);
        QCOMPARE(text->text(0, text->characterCount()), "17");
        int start = -1, end = -1;
        text->attributes(1, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(0, 2));
        QVERIFY(accessible(E_Missed)->state().readOnly);
    }

    // The character boxes lie on the characters as drawn, inside the frame and the margins, where
    // a magnifier or a screen reader's review of the screen looks for them.
    void eachCharacterBoxLiesOnItsCharacter() {
        game->scene().setText(E_Missed, "47");
        boxesLieOnTheInk(*view(E_Missed), accessible(E_Missed)->textInterface());
    }

    void onlyAPictureThatIsUpIsShowing() {
        QVERIFY(accessible(Bild2)->state().invisible);
        game->scene().setVisible(Bild2, true);
        QVERIFY(!accessible(Bild2)->state().invisible);
    }

    // The meter's value is the shots left, and a shot takes one.
    void aShotTakesOneFromTheMetersValue() {
        QAccessibleInterface* meter = accessible(Shape1);
        QAccessibleValueInterface* value = meter->valueInterface();
        QVERIFY(value);
        QCOMPARE(value->currentValue(), QVariant(10));
        QCOMPARE(value->minimumValue(), QVariant(0));
        QCOMPARE(value->maximumValue(), QVariant(20));
        QTest::mousePress(&game->window(), Qt::LeftButton, {}, QPoint(400, 300));
        QCOMPARE(value->currentValue(), QVariant(9));
        QCOMPARE(meter->text(QAccessible::Value), "9 shots left");
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        // In words too, where a screen reader looks for them on Qt 6.8's bridge.
        auto* attributes = static_cast<QAccessibleAttributesInterface*>(
            meter->interface_cast(QAccessible::AttributesInterface));
        QVERIFY(attributes);
        using Custom = QHash<QString, QString>;
        const auto custom =
            attributes->attributeValue(QAccessible::Attribute::Custom).value<Custom>();
        QCOMPARE(custom.value("valuetext"), "9 shots left");
#endif
    }

    // Each phrase is said on its own: what a press had to say as one. Qt 6.8 announces it; before
    // 6.8 it shows as a notice of its own in the status bar, named with its words and never
    // renamed, so that a phrase that follows at once cannot take them before they are read. A
    // notice said shows no more, and a review of the status bar finds no stale words. The words
    // of a press, and those after them, are said a moment later, once a screen reader has the
    // press: handling it, Orca stops speaking.
    void eachPhraseIsSaidOnItsOwn() {
        game->scene().setWidth(S_Bullets, 105.f); // the last shot
        game->scene().setLeft(Bild1, 3000.f);
        game->scene().setTop(Bild1, 3000.f);
        game->scene().setVisible(Bild1, true);
        QAccessible::setActive(true); // as with a screen reader
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        heard.clear();
        const auto platforms = QAccessible::installUpdateHandler(&hear);
#endif
        QTest::mousePress(&game->window(), Qt::LeftButton, {}, QPoint(220, 220)); // a kill
        const auto release = qScopeGuard(
            [&] { QTest::mouseRelease(&game->window(), Qt::LeftButton, {}, QPoint(220, 220)); });
        game->say("Missed: 3");
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        QCOMPARE(heard, QStringList());
        QTRY_COMPARE(heard, QStringList({"Ammunition: empty. Killed: 1", "Missed: 3"}));
        QAccessible::installUpdateHandler(platforms);
#else
        QAccessibleInterface* bar = accessible(game->window().statusBar().object());
        QCOMPARE(namesOfChildren(bar), QStringList({"Ammunition"}));
        QTRY_COMPARE(namesOfChildren(bar),
                     QStringList({"Ammunition", "Ammunition: empty. Killed: 1", "Missed: 3"}));
        QAccessibleInterface* first = bar->child(1);
        QCOMPARE(first->role(), QAccessible::Notification);
        QVERIFY(!first->state().invisible);
        QTRY_VERIFY_WITH_TIMEOUT(first->state().invisible, 5000);
        QCOMPARE(bar->indexOfChild(first), -1);
        QCOMPARE(first->text(QAccessible::Name), "Ammunition: empty. Killed: 1");
#endif
    }

    // Only a press holds its words back, as a screen reader has yet to handle it: a key's and a
    // click's of Load Gun (on the release, which a screen reader passes by) are said at once.
    void theWordsOfAKeyOrAClickAreSaidAtOnce_data() {
        QTest::addColumn<std::function<void(QWidget & window, QWidget & loadGun)>>("reload");
        using Reload = std::function<void(QWidget&, QWidget&)>;
        QTest::newRow("R") << Reload(
            [](QWidget& window, QWidget&) { QTest::keyClick(&window, Qt::Key_R); });
        QTest::newRow("Load Gun clicked") << Reload(
            [](QWidget&, QWidget& loadGun) { QTest::mouseClick(&loadGun, Qt::LeftButton); });
    }
    void theWordsOfAKeyOrAClickAreSaidAtOnce() {
        QFETCH(std::function<void(QWidget & window, QWidget & loadGun)>, reload);
        game->scene().setWidth(S_Bullets, 5.f); // an empty gun, loaded
        QAccessible::setActive(true);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        heard.clear();
        const auto platforms = QAccessible::installUpdateHandler(&hear);
        const auto restore = qScopeGuard([&] { QAccessible::installUpdateHandler(platforms); });
#endif
        reload(game->window(), *view(B_Reload));
        QCOMPARE(game->scene().element(S_Bullets).width, 1005.f);
        QCOMPARE(saidSoFar().size(), 1);
    }

    // What is said is for a screen reader: without one, nothing is made for it.
    void withoutAScreenReaderNothingIsSaid() {
        QAccessible::setActive(false);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        heard.clear();
        const auto platforms = QAccessible::installUpdateHandler(&hear);
        game->say("Missed: 3");
        QAccessible::installUpdateHandler(platforms);
        QCOMPARE(heard, QStringList());
#else
        game->say("Missed: 3");
        QCOMPARE(namesOfChildren(accessible(game->window().statusBar().object())),
                 QStringList({"Ammunition"}));
#endif
    }

    // An alert named by its title, whose text is its prompt's, not its description as well
    // (read twice, then); the prompt marked German over its whole text, and Yes in the focus.
    void theDialogIsAnAlertReadOnceInGermanWithYesInTheFocus() {
        whenTheDialogOpensOver(this, game->window(), [&](QMessageBox& box) {
            QAccessibleInterface* alert = accessible(&box);
            QCOMPARE(alert->role(), QAccessible::AlertMessage);
            QCOMPARE(alert->text(QAccessible::Name), "Congratulations");
            QCOMPARE(alert->text(QAccessible::Description), "");
            auto* prompt = box.findChild<QLabel*>("qt_msgbox_label");
            QVERIFY(prompt);
            QAccessibleTextInterface* text = accessible(prompt)->textInterface();
            QVERIFY(text);
            QCOMPARE(text->text(0, text->characterCount()), "first line\nsecond line");
            int start = -1, end = -1;
            QCOMPARE(text->attributes(3, &start, &end), "language:de;");
            QCOMPARE(std::pair(start, end), std::pair(0, text->characterCount()));
            boxesLieOnTheInk(*prompt, text);
            QTRY_COMPARE(box.focusWidget(), box.button(QMessageBox::Yes));
            box.button(QMessageBox::Yes)->click();
        });
        QCOMPARE(game->messageBox("first line\rsecond line", Buttons::YesNo, "Congratulations"),
                 Answer::Yes);
    }

    // The dialog that a press opened shows once a screen reader has had the press and, a while
    // later, the words that led to it: at once without one, later with one.
    void theDialogOfAPressWaitsForAScreenReaderOnly_data() {
        QTest::addColumn<bool>("screenReader");
        QTest::newRow("none") << false;
        QTest::newRow("listening") << true;
    }
    void theDialogOfAPressWaitsForAScreenReaderOnly() {
        QFETCH(bool, screenReader);
        QAccessible::setActive(screenReader);
        QTest::mousePress(&game->window(), Qt::LeftButton, {}, QPoint(400, 300));
        const auto release = qScopeGuard(
            [&] { QTest::mouseRelease(&game->window(), Qt::LeftButton, {}, QPoint(400, 300)); });
        QElapsedTimer pressed;
        pressed.start();
        game->say("Killed: 10");
        qint64 shownAfter = -1;
        const auto shown = whenTheDialogOpensOver(this, game->window(), [&](QMessageBox& box) {
            shownAfter = pressed.elapsed();
            box.button(QMessageBox::Yes)->click();
        });
        QCOMPARE(game->messageBox("prompt", Buttons::YesNo, "Congratulations"), Answer::Yes);
        QVERIFY2(*shown, "the dialog never showed");
        if (screenReader) {
            QVERIFY2(shownAfter >= 650, qPrintable(QString::number(shownAfter)));
        } else {
            QVERIFY2(shownAfter < 400, qPrintable(QString::number(shownAfter)));
        }
    }
};

QTEST_MAIN(AccessibleWindowTest)
#include "test_accessible_window.moc"
