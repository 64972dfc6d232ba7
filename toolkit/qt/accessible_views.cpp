#include "toolkit/qt/accessible_views.h"

#include <algorithm>
#include <type_traits>
#include <utility>

#include <QAccessibleObject>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QStyle>

#include "toolkit/accessibility.h"
#include "toolkit/qt/element_views.h"
#include "toolkit/qt/form_window.h"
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

// Where a read-only text is drawn: a count on its line, a label's text inside its margins,
// placed as the label aligns it.
QRect textArea(const CounterView* counter) { return counter->textLine(); }
QRect textArea(const QLabel* label) {
    const int margin = label->margin();
    QRect area = label->contentsRect().marginsRemoved({margin, margin, margin, margin});
    area.setLeft(area.left() + std::max(0, label->indent()));
    const QSize size = label->fontMetrics().size(0, label->text());
    return QStyle::alignedRect(label->layoutDirection(), label->alignment(), size, area);
}

// A text that the player reads but cannot change: a count, the dialog's prompt, offered with its
// selection, its characters' places and its attributes as one run over the whole text. Qt 6.4's own
// line edit offers an empty run at each offset, from which a screen reader that splits the text by
// its runs (Orca, to switch languages) loses the last character, and a one-digit count altogether.
// A `language` (a BCP 47 tag) is one of the run's attributes: a screen reader that switches voices
// by it speaks the text in that language (neither Orca 43 nor Orca 48 does yet).
template <typename View>
class ReadOnlyTextAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    ReadOnlyTextAccessible(View* view, QAccessible::Role role, QString language = {})
        : QAccessibleWidget(view, role), view_(view), language_(std::move(language)) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.selectableText = true;
        return state;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value ||
            (t == QAccessible::Name && view_->accessibleName().isEmpty())) {
            return view_->text();
        }
        return QAccessibleWidget::text(t);
    }

    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index == 0 && view_->hasSelectedText()) {
            *start = view_->selectionStart();
            *end = *start + static_cast<int>(view_->selectedText().size());
        }
    }
    int selectionCount() const override { return view_->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override { view_->setSelection(0, 0); }
    void setSelection(int, int start, int end) override { view_->setSelection(start, end - start); }

    int cursorPosition() const override {
        if constexpr (std::is_same_v<View, CounterView>) {
            return view_->cursorPosition();
        } else {
            return 0;
        }
    }
    void setCursorPosition(int position) override {
        if constexpr (std::is_same_v<View, CounterView>) {
            view_->setCursorPosition(position);
        } else {
            Q_UNUSED(position);
        }
    }

    QString text(int start, int end) const override {
        return view_->text().mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(view_->text().size()); }

    // Where each character stands: along its line from where the text is drawn, as the counts and
    // the prompt's lines are laid out, left-aligned.
    QRect characterRect(int offset) const override {
        const QString text = view_->text();
        if (offset < 0 || offset >= text.size()) {
            return {};
        }
        const QFontMetrics metrics = view_->fontMetrics();
        const int lineStart = static_cast<int>(text.lastIndexOf(u'\n', offset - 1)) + 1;
        const int line = static_cast<int>(text.left(offset).count(u'\n'));
        const QRect area = textArea(view_);
        const QPoint at(area.left() +
                            metrics.horizontalAdvance(text.mid(lineStart, offset - lineStart)),
                        area.top() + line * metrics.lineSpacing());
        const QRect character(at,
                              QSize(metrics.horizontalAdvance(text.at(offset)), metrics.height()));
        return QRect(view_->mapToGlobal(character.topLeft()), character.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        for (int offset = 0; offset < characterCount(); ++offset) {
            if (characterRect(offset).contains(point)) {
                return offset;
            }
        }
        return -1;
    }
    void scrollToSubstring(int, int) override {} // the whole text is always in view

    QString attributes(int offset, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        if (offset < 0 || offset > *end) {
            *start = *end = -1;
            return {};
        }
        return language_.isEmpty() ? QString() : QStringLiteral("language:%1;").arg(language_);
    }

private:
    View* view_;
    QString language_;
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
