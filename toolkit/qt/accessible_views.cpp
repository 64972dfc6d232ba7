#include "toolkit/qt/accessible_views.h"

#include <QAccessibleObject>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QLabel>
#include <QMessageBox>

#include "toolkit/accessibility.h"
#include "toolkit/qt/element_views.h"
#include "toolkit/qt/form_window.h"
#include "toolkit/qt/read_only_text_accessible.h"
#include "toolkit/qt/status_bar.h"
#include "toolkit/qt/text.h"

namespace zappling {

namespace {

// The interface of the object at `index` among a parent's children, or nullptr.
template <typename Children>
QAccessibleInterface* childInterface(const Children& children, int index) {
    return index >= 0 && index < children.size()
               ? QAccessible::queryAccessibleInterface(children[index])
               : nullptr;
}

// Where a child's object stands among a parent's children, or -1.
template <typename Children>
int indexAmong(const Children& children, const QAccessibleInterface* child) {
    return child ? static_cast<int>(children.indexOf(child->object())) : -1;
}

// The window offers its views in the scene's reading order, which is not the order of the
// widgets (made from the back to the front), and leaves out what a meter speaks for. A meter
// stands in the status bar, which takes its place.
class WindowAccessible final : public QAccessibleWidget {
public:
    explicit WindowAccessible(FormWindow* window)
        : QAccessibleWidget(window, QAccessible::Window), window_(window) {}

    int childCount() const override {
        return static_cast<int>(window_->accessibleChildren().size());
    }
    QAccessibleInterface* child(int index) const override {
        return childInterface(window_->accessibleChildren(), index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return indexAmong(window_->accessibleChildren(), child);
    }

private:
    FormWindow* window_;
};

// The status bar: no widget, only the meters that it holds and the notices that show.
class StatusBarAccessible final : public QAccessibleObject {
public:
    explicit StatusBarAccessible(FormWindow* window)
        : QAccessibleObject(window->statusBar().object()), window_(window) {}

    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(window_);
    }
    int childCount() const override { return static_cast<int>(children().size()); }
    QAccessibleInterface* child(int index) const override {
        return childInterface(children(), index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return indexAmong(children(), child);
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }

    QString text(QAccessible::Text) const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::StatusBar; }
    QAccessible::State state() const override { return {}; }
    QWindow* window() const override { return window_->windowHandle(); }
    QRect rect() const override {
        QRect covered;
        for (QWidget* view : children()) {
            covered |= QRect(view->mapToGlobal(QPoint(0, 0)), view->size());
        }
        return covered;
    }

private:
    QWidgetList children() const { return window_->statusBar().children(); }

    FormWindow* window_;
};

// A view that stands in its window's status bar.
template <QAccessible::Role TheRole> class InStatusBar : public QAccessibleWidget {
public:
    InStatusBar(QWidget* view, const FormWindow& window)
        : QAccessibleWidget(view, TheRole), window_(window) {}

    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(window_.statusBar().object());
    }

private:
    const FormWindow& window_;
};

// The meter: a progress bar whose value is its reading, heard as a number and in words.
class MeterAccessible final : public InStatusBar<QAccessible::ProgressBar>,
                              public QAccessibleValueInterface
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    ,
                              public QAccessibleAttributesInterface
#endif
{
public:
    MeterAccessible(QWidget* view, const FormWindow& window, const Element& meter)
        : InStatusBar(view, window), window_(window), meter_(meter) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) {
            return static_cast<QAccessibleValueInterface*>(this);
        }
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        if (type == QAccessible::AttributesInterface) {
            return static_cast<QAccessibleAttributesInterface*>(this);
        }
#endif
        return QAccessibleWidget::interface_cast(type);
    }

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // The value in words, as screen readers read it where a program gives it ("valuetext").
    QList<QAccessible::Attribute> attributeKeys() const override {
        return {QAccessible::Attribute::Custom};
    }
    QVariant attributeValue(QAccessible::Attribute key) const override {
        if (key != QAccessible::Attribute::Custom) {
            return {};
        }
        return QVariant::fromValue(
            QHash<QString, QString>{{QStringLiteral("valuetext"), qText(reading().text)}});
    }
#endif

    QString text(QAccessible::Text t) const override {
        // Screen readers read a progress bar's value as a percentage: the words say what it is.
        if (t == QAccessible::Value || t == QAccessible::Description) {
            return qText(reading().text);
        }
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return reading().value; }
    void setCurrentValue(const QVariant&) override {} // only the game changes it
    QVariant maximumValue() const override { return reading().maximum; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

private:
    MeterReading reading() const { return meterReading(window_.scene().elements(), meter_); }

    const FormWindow& window_;
    const Element& meter_;
};

// What Qt names the label that shows a message box's prompt.
const QString PromptName = QStringLiteral("qt_msgbox_label");

// The prompt of a dialog over the game window, marked with the language that the scene gives it.
QAccessibleInterface* accessiblePrompt(QObject* object) {
    auto* prompt = qobject_cast<QLabel*>(object);
    auto* box = prompt ? qobject_cast<QMessageBox*>(prompt->window()) : nullptr;
    auto* window = box ? dynamic_cast<const FormWindow*>(box->parentWidget()) : nullptr;
    if (!window || prompt->objectName() != PromptName) {
        return nullptr;
    }
    const std::string_view language = window->scene().definition().promptLanguage;
    return new ReadOnlyTextAccessible<QLabel>(prompt, QAccessible::StaticText, qText(language));
}

// The status bar of a game window, or one of its notices.
QAccessibleInterface* accessibleStatus(QObject* object) {
    auto* window = object ? dynamic_cast<FormWindow*>(object->parent()) : nullptr;
    if (!window) {
        return nullptr;
    }
    if (object == window->statusBar().object()) {
        return new StatusBarAccessible(window);
    }
    if (window->statusBar().isNotice(object)) {
        return new InStatusBar<QAccessible::Notification>(static_cast<QWidget*>(object), *window);
    }
    return nullptr;
}

QAccessibleInterface* accessibleView(const QString&, QObject* object) {
    if (QAccessibleInterface* prompt = accessiblePrompt(object)) {
        return prompt;
    }
    if (QAccessibleInterface* status = accessibleStatus(object)) {
        return status;
    }
    if (auto* window = dynamic_cast<FormWindow*>(object)) {
        return new WindowAccessible(window);
    }
    // Known by its kind, as Qt asks already while the window sets it up (making it read-only).
    if (auto* counter = dynamic_cast<CounterView*>(object)) {
        return new ReadOnlyTextAccessible<CounterView>(counter, QAccessible::EditableText);
    }
    // The dialog: an alert, named by its title. Its prompt, a label, is its text: described by
    // it as well, it would be read twice.
    if (auto* box = qobject_cast<QMessageBox*>(object)) {
        return new QAccessibleWidget(box, QAccessible::AlertMessage);
    }
    auto* view = qobject_cast<QWidget*>(object);
    const auto* window = view ? dynamic_cast<const FormWindow*>(view->parentWidget()) : nullptr;
    const Element* element = window ? window->elementShownBy(view) : nullptr;
    if (!element) {
        return nullptr;
    }
    switch (roleOf(*element)) {
    case Role::Meter:
        return new MeterAccessible(view, *window, *element);
    case Role::Picture:
        return new QAccessibleWidget(view, QAccessible::Graphic);
    case Role::NotOffered:
        // Drawn but not offered: the window leaves it out of its children.
        return new QAccessibleWidget(view, QAccessible::NoRole);
    default:
        return nullptr; // Qt's own widget speaks for itself
    }
}

} // namespace

void installAccessibleViews() {
    static const bool installed = (QAccessible::installFactory(accessibleView), true);
    Q_UNUSED(installed);
}

} // namespace zappling
