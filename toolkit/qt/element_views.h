#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

#include "toolkit/element.h"

namespace zappling {

// A picture at its natural size, covering its whole rectangle.
class PictureView final : public QWidget {
public:
    PictureView(const QString& picture, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString picture_; // decoded when first drawn: every picture starts hidden
};

// A picture of the resources, decoded once and shared by everything that shows it.
QPixmap sharedPicture(const QString& path);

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
