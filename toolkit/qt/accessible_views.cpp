#include "toolkit/qt/accessible_views.h"

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QLabel>
#include <QMessageBox>
#if QT_VERSION >= QT_VERSION_CHECK(6, 9, 0)
#include <QAccessibleAttributesInterface>
#endif

#include "toolkit/accessibility.h"
#include "toolkit/qt/form_window.h"
#include "toolkit/qt/text.h"

namespace zappling {

namespace {

// The window offers its views in the scene's reading order, which is not the order of the
// widgets (made from the back to the front), and leaves out what a meter speaks for.
class WindowAccessible final : public QAccessibleWidget {
public:
    explicit WindowAccessible(FormWindow* window)
        : QAccessibleWidget(window, QAccessible::Window), window_(window) {}

    int childCount() const override { return static_cast<int>(offered().size()); }

    QAccessibleInterface* child(int index) const override {
        const QWidgetList views = offered();
        return index >= 0 && index < views.size()
                   ? QAccessible::queryAccessibleInterface(views[index])
                   : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        return child ? static_cast<int>(offered().indexOf(child->object())) : -1;
    }

private:
    QWidgetList offered() const {
        QWidgetList views;
        for (const std::size_t index : readingOrder(window_->scene().elements())) {
            views.append(window_->view(index));
        }
        return views;
    }

    FormWindow* window_;
};

// The meter: a progress bar whose value is its reading, heard as a number and in words.
class MeterAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    MeterAccessible(QWidget* view, const FormWindow& window, const Element& meter)
        : QAccessibleWidget(view, QAccessible::ProgressBar), window_(window), meter_(meter) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) {
            return static_cast<QAccessibleValueInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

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

// The dialog: an alert named by its title and described by its whole text, which Qt's own
// interface leaves to its label (a screen reader that reads the description then reads it all).
class DialogAccessible final : public QAccessibleWidget {
public:
    explicit DialogAccessible(QMessageBox* box)
        : QAccessibleWidget(box, QAccessible::AlertMessage), box_(box) {}

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name:
            return box_->windowTitle();
        case QAccessible::Description:
        case QAccessible::Value:
            return box_->text();
        default:
            return QAccessibleWidget::text(t);
        }
    }

private:
    QMessageBox* box_;
};

#if QT_VERSION >= QT_VERSION_CHECK(6, 9, 0)
// The dialog's prompt, marked with the language that the scene gives it, so that a screen
// reader speaks the German prompt with a German voice on any desktop.
class PromptAccessible final : public QAccessibleWidget, public QAccessibleAttributesInterface {
public:
    PromptAccessible(QLabel* prompt, const QLocale& language)
        : QAccessibleWidget(prompt, QAccessible::StaticText), prompt_(prompt), language_(language) {
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::AttributesInterface) {
            return static_cast<QAccessibleAttributesInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? prompt_->text() : QAccessibleWidget::text(t);
    }

    QList<QAccessible::Attribute> attributeKeys() const override {
        return {QAccessible::Attribute::Locale};
    }
    QVariant attributeValue(QAccessible::Attribute key) const override {
        return key == QAccessible::Attribute::Locale ? QVariant(language_) : QVariant();
    }

private:
    QLabel* prompt_;
    QLocale language_;
};

// The prompt of a dialog over the game window, where the scene gives its language.
QAccessibleInterface* accessiblePrompt(QObject* object) {
    auto* prompt = qobject_cast<QLabel*>(object);
    auto* box = prompt ? qobject_cast<QMessageBox*>(prompt->window()) : nullptr;
    auto* window = box ? dynamic_cast<const FormWindow*>(box->parentWidget()) : nullptr;
    if (!window || prompt->text() != box->text()) {
        return nullptr;
    }
    const std::string_view language = window->scene().definition().promptLanguage;
    return language.empty() ? nullptr : new PromptAccessible(prompt, QLocale(qText(language)));
}
#endif

QAccessibleInterface* accessibleView(const QString&, QObject* object) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 9, 0)
    if (QAccessibleInterface* prompt = accessiblePrompt(object)) {
        return prompt;
    }
#endif
    if (auto* window = dynamic_cast<FormWindow*>(object)) {
        return new WindowAccessible(window);
    }
    if (auto* box = qobject_cast<QMessageBox*>(object)) {
        return new DialogAccessible(box);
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
    case Role::Hidden:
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
