#include "toolkit/qt/form_window.h"

#include <algorithm>
#include <utility>

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include "toolkit/accessibility.h"
#include "toolkit/controls.h"
#include "toolkit/qt/element_views.h"
#include "toolkit/qt/pixel_rect.h"
#include "toolkit/qt/text.h"

namespace zappling {

namespace {

// The default family, at the largest size at which "Missed:" still ends short of its counter
// and the counts fit their boxes.
constexpr int FontPixelSize = 11;

QColor colour(std::uint32_t rgb) { return QColor::fromRgb(static_cast<QRgb>(rgb)); }

} // namespace

FormWindow::FormWindow(Dispatcher& dispatcher, NextTickDue nextTickDue)
    : dispatcher_(dispatcher), nextTickDue_(std::move(nextTickDue)) {
    const Scene& scene = dispatcher.scene();
    const SceneDefinition& definition = scene.definition();

    setWindowTitle(qText(definition.window.text));
    // For a player who has never seen the game: what the keys do.
    setAccessibleDescription(qText(dispatcher.keysNow().list));
    // The icon waits until the window has been drawn: decoding it is no part of the first frame.
    if (!definition.window.picture.empty()) {
        QTimer::singleShot(0, this, [this, icon = qText(definition.window.picture)] {
            setWindowIcon(sharedPicture(icon));
        });
    }
    setFixedSize(toPixels(definition.window.width), toPixels(definition.window.height));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // The field has its own colour on every desktop, so what lies on it keeps the light scheme
    // it was made for, also when the desktop's scheme is dark. The dialog, a window of its own,
    // follows the desktop.
    QPalette light = style()->standardPalette();
    light.setColor(QPalette::Window, colour(definition.background));
    setPalette(light);
    setAutoFillBackground(true);
    QFont smaller = font();
    smaller.setPixelSize(FontPixelSize);
    setFont(smaller);
    setCursor(Qt::CrossCursor);

    // Later children lie on top: made from the back to the front, the views stack as the scene
    // orders the elements.
    views_.resize(scene.elements().size(), nullptr);
    makeViewsBackToFront(scene.elements(), *this);
    chainTabOrder();
    nameByLabels();
    offerInReadingOrder();
}

void FormWindow::offerInReadingOrder() {
    const auto elements = dispatcher_.scene().elements();
    for (const std::size_t index : readingOrder(elements)) {
        QObject* child = views_[index];
        if (roleOf(elements[index]) == Role::Meter) {
            statusBar_.holdMeter(views_[index]);
            child = statusBar_.object();
        }
        if (!accessibleChildren_.contains(child)) {
            accessibleChildren_.append(child);
        }
    }
}

void FormWindow::makePicture(std::size_t index, const Element& e) {
    adopt(index, e, new PictureView(qText(e.definition->picture), this), pixelRect(e));
}

void FormWindow::makeShape(std::size_t index, const Element& e) {
    adopt(index, e, new ShapeView(e.definition->filled, this), pixelRect(e));
}

// A text field is named by its label through the label's buddy, which Qt reports as the
// relation between the two.
void FormWindow::nameByLabels() {
    for (const Element& e : dispatcher_.scene().elements()) {
        const std::string_view label = e.definition->accessibility.labelledBy;
        if (!label.empty()) {
            qobject_cast<QLabel*>(view(label))->setBuddy(view(e.name()));
        }
    }
}

void FormWindow::makeLabel(std::size_t index, const Element& e) {
    auto* label = new QLabel(qText(e.text), this);
    label->setAutoFillBackground(true);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    adopt(index, e, label, qRect(widenedToCaption(pixelBounds(e), label->sizeHint().width())));
}

void FormWindow::makeTextBox(std::size_t index, const Element& e) {
    adopt(index, e, new CounterView(qText(e.text), this), pixelRect(e));
}

void FormWindow::makeButton(std::size_t index, const Element& e) {
    auto* button = new PushButtonView(qText(e.text), this);
    button->setAutoDefault(true); // Enter presses it when it has the focus
    button->setCursor(Qt::ArrowCursor);
    connect(button, &QPushButton::clicked, this,
            [this, name = e.name()] { nextTickDue_(dispatcher_.click(name)); });
    adopt(index, e, button, pixelRect(e));
}

// The view of an element: at its place, shown or hidden as the element is.
void FormWindow::adopt(std::size_t index, const Element& e, QWidget* view, const QRect& place) {
    views_[index] = view; // first: naming it has Qt ask what it is (accessible_views.h)
    view->setAccessibleName(qText(zappling::accessibleName(dispatcher_.scene().elements(), e)));
    view->setGeometry(place);
    view->setVisible(e.visible);
}

// The labels have a tab position too, but take no focus: the keyboard passes them by.
void FormWindow::chainTabOrder() {
    QWidget* previous = nullptr;
    for (const std::size_t i : tabOrder(dispatcher_.scene().elements())) {
        QWidget* next = views_[i];
        if (!next || next->focusPolicy() == Qt::NoFocus) {
            continue;
        }
        if (previous) {
            setTabOrder(previous, next);
        }
        previous = next;
    }
}

QWidget* FormWindow::view(std::string_view name) const {
    return views_[dispatcher_.scene().indexOf(name)];
}

const Element* FormWindow::elementShownBy(const QWidget* view) const {
    const auto found = std::find(views_.begin(), views_.end(), view);
    if (!view || found == views_.end()) {
        return nullptr;
    }
    return &dispatcher_.scene().elements()[static_cast<std::size_t>(found - views_.begin())];
}

void FormWindow::showChange(const Element& e, Property property) {
    QWidget* view = this->view(e.name());
    if (!view) {
        return;
    }
    switch (property) {
    case Property::Left:
    case Property::Top:
        view->move(pixelRect(e).topLeft());
        break;
    case Property::Width:
    case Property::Height:
        view->resize(pixelRect(e).size());
        break;
    case Property::Visible:
        view->setVisible(e.visible);
        break;
    case Property::Text:
        if (auto* box = qobject_cast<QLineEdit*>(view)) {
            box->setText(qText(e.text));
        }
        break;
    case Property::Interval:
        break;
    }
}

void FormWindow::press(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const QPointF at = event->position();
    nextTickDue_(dispatcher_.press(pressedTwips(at.x()), pressedTwips(at.y())));
}

void FormWindow::mousePressEvent(QMouseEvent* event) { press(event); }

// The second press of a double click is a shot like any other.
void FormWindow::mouseDoubleClickEvent(QMouseEvent* event) { press(event); }

} // namespace zappling
