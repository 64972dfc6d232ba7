#include "toolkit/qt/element_views.h"

#include <QPainter>

namespace zappling {

PictureView::PictureView(const QPixmap& picture, QWidget* parent)
    : QWidget(parent), picture_(picture) {
    setAttribute(Qt::WA_OpaquePaintEvent);          // the picture covers every pixel
    setAttribute(Qt::WA_TransparentForMouseEvents); // presses are routed by the window
}

void PictureView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
}

ShapeView::ShapeView(bool filled, QWidget* parent) : QWidget(parent), filled_(filled) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (filled) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
}

void ShapeView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.setBrush(filled_ ? QBrush(Qt::black) : QBrush(Qt::NoBrush));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace zappling
