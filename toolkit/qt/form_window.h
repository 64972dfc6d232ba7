#pragma once

#include <vector>

#include <QWidget>

#include "toolkit/dispatcher.h"

namespace zappling {

// The game window: one widget per visible element, stacked as the scene orders them. Presses
// on the field, the pictures, the labels and the shapes are routed by the scene's own hit
// testing; the button and the text boxes handle their own.
class FormWindow final : public QWidget {
public:
    explicit FormWindow(Dispatcher& dispatcher);

    // Shows a property that has just been written.
    void showChange(const Element& element, Property property);

    // The widget showing an element, or nullptr for a timer.
    QWidget* view(std::string_view name) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QWidget* createView(const Element& element);
    void chainTabOrder();
    void press(QMouseEvent* event);

    Dispatcher& dispatcher_;
    std::vector<QWidget*> views_; // by index in the scene's elements
};

} // namespace zappling
