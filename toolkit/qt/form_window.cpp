#include "toolkit/qt/form_window.h"

#include <algorithm>

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include "toolkit/qt/element_views.h"
#include "toolkit/qt/text.h"
#include "toolkit/qt/twips.h"

namespace zappling {

namespace {

// The default family, at the largest size at which "Missed:" still ends short of its counter
// and the counts fit their boxes.
constexpr int FontPixelSize = 11;

QColor colour(std::uint32_t rgb) { return QColor::fromRgb(static_cast<QRgb>(rgb)); }

} // namespace

FormWindow::FormWindow(Dispatcher& dispatcher) : dispatcher_(dispatcher) {
    const Scene& scene = dispatcher.scene();
    const SceneDefinition& definition = scene.definition();

    setWindowTitle(qText(definition.window.text));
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

    // Later children lie on top, so the elements are made from the back to the front.
    const auto elements = scene.elements();
    views_.resize(elements.size(), nullptr);
    for (std::size_t i = elements.size(); i-- > 1;) {
        views_[i] = createView(elements[i]);
    }
    chainTabOrder();
}

QWidget* FormWindow::createView(const Element& e) {
    const QString text = qText(e.text);
    QWidget* view = nullptr;
    switch (e.kind()) {
    case Kind::Image:
        view = new PictureView(qText(e.definition->picture), this);
        break;
    case Kind::Shape:
        view = new ShapeView(e.definition->filled, this);
        break;
    case Kind::Label: {
        auto* label = new QLabel(text, this);
        label->setAutoFillBackground(true);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        view = label;
        break;
    }
    case Kind::TextBox: {
        auto* box = new QLineEdit(text, this);
        box->setReadOnly(true);
        box->setCursor(Qt::ArrowCursor);
        view = box;
        break;
    }
    case Kind::Button: {
        auto* button = new PushButtonView(text, this);
        button->setAutoDefault(true); // Enter presses it when it has the focus
        button->setCursor(Qt::ArrowCursor);
        connect(button, &QPushButton::clicked, this,
                [this, name = e.name()] { dispatcher_.click(name); });
        view = button;
        break;
    }
    case Kind::Form:
    case Kind::Timer:
        return nullptr;
    }
    view->setGeometry(pixelRect(e));
    if (e.kind() == Kind::Label) {
        // A caption may be wider than its box; it runs on to the right rather than being cut.
        view->resize(std::max(view->width(), view->sizeHint().width()), view->height());
    }
    view->setVisible(e.visible);
    return view;
}

void FormWindow::chainTabOrder() {
    const auto elements = dispatcher_.scene().elements();
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (views_[i] && elements[i].definition->tabIndex >= 0 &&
            views_[i]->focusPolicy() != Qt::NoFocus) {
            order.push_back(i);
        }
    }
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return elements[a].definition->tabIndex < elements[b].definition->tabIndex;
    });
    for (std::size_t i = 1; i < order.size(); ++i) {
        setTabOrder(views_[order[i - 1]], views_[order[i]]);
    }
}

QWidget* FormWindow::view(std::string_view name) const {
    return views_[dispatcher_.scene().indexOf(name)];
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
    dispatcher_.press(pressedTwips(at.x()), pressedTwips(at.y()));
}

void FormWindow::mousePressEvent(QMouseEvent* event) { press(event); }

// The second press of a double click is a shot like any other.
void FormWindow::mouseDoubleClickEvent(QMouseEvent* event) { press(event); }

} // namespace zappling
