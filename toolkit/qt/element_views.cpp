#include "toolkit/qt/element_views.h"

#include <QStyle>
#include <QStyleOptionFrame>

#include <cstdio>

#include <QEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmapCache>
#include <QSet>

#include "toolkit/views.h"

namespace zappling {

namespace {

// The pictures also come drawn at this many times their natural size, for fine screens.
constexpr qreal FineRatio = 2;

// What shows in place of a picture that cannot be decoded: light, so that its name reads in black.
const QColor StandInGrey(0xD3, 0xD3, 0xD3);

QString finePicture(const QString& path) {
    return QString::fromStdString(doubleSizePicture(path.toStdString()));
}

void reportUnshowable(const QString& path) {
    std::fprintf(stderr, "zappling: cannot show the picture %s\n", qUtf8Printable(path));
}

void drawStandIn(QPainter& painter, const QRect& area, const QString& picture) {
    painter.fillRect(area, StandInGrey);
    painter.setPen(Qt::black);
    painter.drawRect(QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5)); // the outline just inside
    painter.drawText(area, Qt::AlignCenter | Qt::TextWrapAnywhere, QFileInfo(picture).fileName());
}

} // namespace

QPixmap sharedPicture(const QString& path, qreal devicePixelRatio) {
    // Kept apart from the pixmap cache, which may drop what it holds: reported once, tried once.
    static QSet<QString> unshowable;
    const bool fine = devicePixelRatio > 1;
    const QString file = fine ? finePicture(path) : path;
    QPixmap picture;
    if (unshowable.contains(file) || QPixmapCache::find(file, &picture)) {
        return picture;
    }
    if (!picture.load(file)) {
        unshowable.insert(file);
        reportUnshowable(file);
        return picture;
    }
    picture.setDevicePixelRatio(fine ? FineRatio : 1);
    QPixmapCache::insert(file, picture);
    return picture;
}

PictureView::PictureView(const QString& picture, QWidget* parent)
    : QWidget(parent), picture_(picture) {
    setAttribute(Qt::WA_OpaquePaintEvent);          // the picture covers every pixel
    setAttribute(Qt::WA_TransparentForMouseEvents); // presses are routed by the window
}

void PictureView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The ratio of the device painted on: the window's, or that of whatever the view is rendered
    // into, which painter.device(), the view itself, does not tell.
    const qreal ratio = painter.paintEngine()->paintDevice()->devicePixelRatioF();
    const QPixmap picture = sharedPicture(picture_, ratio);
    if (picture.isNull()) {
        drawStandIn(painter, rect(), picture_);
        return;
    }
    // Between 1 and 2 device pixels to a pixel the fine picture is scaled down, smoothly.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(0, 0, picture);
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

bool PushButtonView::event(QEvent* event) {
    const bool handled = QPushButton::event(event);
    if (event->type() == QEvent::Polish) {
        setAttribute(Qt::WA_Hover, false); // the style turns hover on as it polishes
    }
    return handled;
}

CounterView::CounterView(const QString& count, QWidget* parent) : QLineEdit(count, parent) {
    setReadOnly(true);
    setCursor(Qt::ArrowCursor);
}

QRect CounterView::textLine() const {
    constexpr int LineEditMargin = 2; // what a line edit leaves on each side of its text
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QRect contents = style()
                               ->subElementRect(QStyle::SE_LineEditContents, &panel, this)
                               .marginsRemoved(textMargins());
    const int height = fontMetrics().height();
    return {contents.left() + LineEditMargin, contents.top() + (contents.height() - height + 1) / 2,
            contents.width() - 2 * LineEditMargin, height};
}

void CounterView::focusInEvent(QFocusEvent* event) {
    QFocusEvent unselected(event->type(), Qt::OtherFocusReason);
    QLineEdit::focusInEvent(&unselected);
}

} // namespace zappling
