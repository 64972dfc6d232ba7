#pragma once

#include <QPixmap>
#include <QWidget>

#include "toolkit/element.h"

namespace zappling {

// A picture at its natural size, covering its whole rectangle.
class PictureView final : public QWidget {
public:
    PictureView(const QPixmap& picture, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
};

// A rectangle with the default one-pixel black outline, filled solid black or see-through.
class ShapeView final : public QWidget {
public:
    ShapeView(bool filled, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool filled_;
};

} // namespace zappling
