#include "toolkit/qt/element_views.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QPixmapCache>

namespace zappling {

QPixmap sharedPicture(const QString& path) {
    QPixmap picture;
    if (!QPixmapCache::find(path, &picture)) {
        picture.load(path);
        QPixmapCache::insert(path, picture);
    }
    return picture;
}

PictureView::PictureView(const QString& picture, QWidget* parent)
    : QWidget(parent), picture_(picture) {
    setAttribute(Qt::WA_OpaquePaintEvent);          // the picture covers every pixel
    setAttribute(Qt::WA_TransparentForMouseEvents); // presses are routed by the window
}

void PictureView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, sharedPicture(picture_));
}

ShapeView::ShapeView(bool filled, QWidget* parent) : QWidget(parent), filled_(filled) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (filled) {
        // All one colour: a bar that shrinks needs no repaint of its own, one that grows only of
        // the strip it gains.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_StaticContents);
    }
}

void ShapeView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.setBrush(filled_ ? QBrush(Qt::black) : QBrush(Qt::NoBrush));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

namespace {
const QEvent::Type PaintAgain = static_cast<QEvent::Type>(QEvent::registerEventType());
}

template <typename Handling> void PushButtonView::paintedLater(Handling handle) {
    setUpdatesEnabled(false);
    handle();
    // Posted behind the window's pending repaint, which thus shows what the click did first.
    QCoreApplication::postEvent(this, new QEvent(PaintAgain), Qt::LowEventPriority);
}

bool PushButtonView::event(QEvent* event) {
    if (event->type() == PaintAgain) {
        setUpdatesEnabled(true); // schedules the repaint that was held back
        return true;
    }
    const bool handled = QPushButton::event(event);
    if (event->type() == QEvent::Polish) {
        setAttribute(Qt::WA_Hover, false); // the style turns hover on as it polishes
    }
    return handled;
}

void PushButtonView::mousePressEvent(QMouseEvent* event) {
    paintedLater([&] { QPushButton::mousePressEvent(event); });
}

void PushButtonView::mouseReleaseEvent(QMouseEvent* event) {
    paintedLater([&] { QPushButton::mouseReleaseEvent(event); });
}

} // namespace zappling
