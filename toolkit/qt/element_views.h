#pragma once

#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include "toolkit/element.h"

namespace zappling {

// A picture at its natural size, covering its whole rectangle; where it is painted with more than
// one device pixel to a pixel, from the picture drawn at twice the size. A picture that cannot be
// decoded shows as a grey box with its file name, so that the player still sees what to shoot.
class PictureView final : public QWidget {
public:
    PictureView(const QString& picture, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString picture_; // decoded when first drawn: every picture starts hidden
};

// An ordinary push button that does not light up under the passing mouse: in a shooting game
// the mouse sweeps across it all the time, and each sweep would repaint it as the mouse comes and
// again as it goes, the second time along with a shot fired just after leaving it.
class PushButtonView final : public QPushButton {
public:
    PushButtonView(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {}

protected:
    bool event(QEvent* event) override;
};

// A count that the player reads, selects and copies but cannot change. Reached by the keyboard it
// takes the focus as it is, unselected: a line edit would select its whole text on a tab focus, a
// selection that the player never made and that a screen reader reads out as one ("2 selected").
class CounterView final : public QLineEdit {
public:
    CounterView(const QString& count, QWidget* parent);

    // The line on which the count is drawn, inside the frame and the margins, as a line edit lays
    // out its text: where a magnifier or a screen reader's review finds the digits.
    QRect textLine() const;

protected:
    void focusInEvent(QFocusEvent* event) override;
};

// A picture of the resources, decoded once and shared by everything that shows it. For a device
// pixel ratio above 1 it is the picture drawn at twice the size ("bird@2x.gif" beside "bird.gif"),
// at the same size in logical pixels. Null if it cannot be decoded, which is reported once on
// standard error.
QPixmap sharedPicture(const QString& path, qreal devicePixelRatio = 1);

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
