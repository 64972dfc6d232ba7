// The real window as a screen reader meets it through Qt's accessibility interfaces, offscreen:
// what each view is called and is, what names the counters, the meter's value and its changes,
// which pictures are offered, and the dialog.
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QLabel>
#if QT_VERSION >= QT_VERSION_CHECK(6, 9, 0)
#include <QAccessibleAttributesInterface>
#endif
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "scene/names.h"
#include "scene/zappling_scene.h"
#include "toolkit/qt/qt_binding.h"

using namespace zappling;
using namespace zappling::names;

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

    // The language that the dialog's prompt is marked with, where Qt can mark one: from 6.9, as
    // 6.8 has the attributes but no locale among them.
    QLocale languageOfPrompt(QMessageBox& box) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 9, 0)
        for (auto* label : box.findChildren<QLabel*>()) {
            QAccessibleInterface* it = accessible(label);
            auto* attributes = static_cast<QAccessibleAttributesInterface*>(
                it->interface_cast(QAccessible::AttributesInterface));
            if (label->text() == box.text() && attributes) {
                return attributes->attributeValue(QAccessible::Attribute::Locale).toLocale();
            }
        }
#else
        Q_UNUSED(box);
#endif
        return {};
    }

private slots:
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

    void eachCounterIsLabelledByItsLabel() {
        for (const auto& [counter, label] : {std::pair(E_Killed, Label1), {E_Missed, Label2}}) {
            const auto relations = accessible(counter)->relations(QAccessible::Label);
            QCOMPARE(relations.size(), 1);
            QCOMPARE(relations.front().first->object(), view(label));
        }
    }

    // In reading order, and without the bar's fill, for which the meter speaks.
    void theWindowOffersItsViewsInReadingOrder() {
        QAccessibleInterface* window = accessible(F_Zappling);
        QStringList names;
        for (int i = 0; i < window->childCount(); ++i) {
            QAccessibleInterface* child = window->child(i);
            QCOMPARE(window->indexOfChild(child), i);
            QCOMPARE(child->parent(), window);
            names << child->text(QAccessible::Name);
        }
        QCOMPARE(names, QStringList({"Killed:", "Missed:", "Killed:", "Missed:", "Load Gun",
                                     "Ammunition", "Bird", "Bird", "Shot bird", "Bird"}));
    }

    void onlyAPictureThatIsUpIsShowing() {
        QVERIFY(accessible(Bild2)->state().invisible);
        game->scene().setVisible(Bild2, true);
        QVERIFY(!accessible(Bild2)->state().invisible);
    }

    // The meter's value is the shots left, and a shot takes one. (That the change is heard is
    // for the end-to-end test: Qt sends accessibility events only to a platform bridge.)
    void aShotLowersTheMeterAndTellsTheScreenReader() {
        QAccessibleInterface* meter = accessible(Shape1);
        QAccessibleValueInterface* value = meter->valueInterface();
        QVERIFY(value);
        QCOMPARE(value->currentValue(), QVariant(10));
        QCOMPARE(value->minimumValue(), QVariant(0));
        QCOMPARE(value->maximumValue(), QVariant(20));
        QTest::mousePress(&game->window(), Qt::LeftButton, {}, QPoint(400, 300));
        QCOMPARE(value->currentValue(), QVariant(9));
        QCOMPARE(meter->text(QAccessible::Value), "9 shots left");
    }

    // An alert named by its title and described by its whole text, with Yes in the focus.
    void theDialogIsAnAlertWithItsWholeTextAndYesInTheFocus() {
        QAccessible::Role role = QAccessible::NoRole;
        QString name, description;
        QWidget* focus = nullptr;
        QPushButton* yes = nullptr;
        QLocale promptLanguage;
        QTimer::singleShot(0, this, [&] {
            auto* box = game->window().findChild<QMessageBox*>();
            QAccessibleInterface* it = accessible(box);
            role = it->role();
            name = it->text(QAccessible::Name);
            description = it->text(QAccessible::Description);

            yes = qobject_cast<QPushButton*>(box->button(QMessageBox::Yes));
            promptLanguage = languageOfPrompt(*box);
            QTRY_VERIFY(box->focusWidget());
            focus = box->focusWidget();
            box->button(QMessageBox::Yes)->click();
        });
        game->messageBox("first line\rsecond line", Buttons::YesNo, "Congratulations");
        QCOMPARE(role, QAccessible::AlertMessage);
        QCOMPARE(name, "Congratulations");
        QCOMPARE(description, "first line\nsecond line");
        QCOMPARE(focus, yes);
#if QT_VERSION >= QT_VERSION_CHECK(6, 9, 0)
        QCOMPARE(promptLanguage.language(), QLocale::German);
#endif
    }
};

QTEST_MAIN(AccessibleWindowTest)
#include "test_accessible_window.moc"
