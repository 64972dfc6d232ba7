#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QWidget>

#include "toolkit/dispatcher.h"
#include "toolkit/qt/status_bar.h"
#include "toolkit/views.h"

namespace zappling {

// The game window: one widget per visible element, stacked as the scene orders them. Presses
// on the field, the pictures, the labels and the shapes are routed by the scene's own hit
// testing; the button and the text boxes handle their own. After each press and click the
// window is told when the next tick is due.
class FormWindow final : public QWidget, private ViewMaker {
public:
    using NextTickDue = std::function<void(std::optional<Milliseconds>)>;
    FormWindow(Dispatcher& dispatcher, NextTickDue nextTickDue);

    // Shows a property that has just been written.
    void showChange(const Element& element, Property property);

    // The widget showing an element, or nullptr for a timer.
    QWidget* view(std::string_view name) const;
    QWidget* view(std::size_t index) const { return views_[index]; }
    // The element a widget of the window shows, or nullptr.
    const Element* elementShownBy(const QWidget* view) const;
    const Scene& scene() const { return dispatcher_.scene(); }

    StatusBar& statusBar() { return statusBar_; }
    const StatusBar& statusBar() const { return statusBar_; }
    // What a screen reader finds in the window, in the scene's reading order: the views, with
    // the status bar in the place of the meters that it holds.
    const QObjectList& accessibleChildren() const { return accessibleChildren_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void makePicture(std::size_t index, const Element& image) override;
    void makeShape(std::size_t index, const Element& shape) override;
    void makeLabel(std::size_t index, const Element& label) override;
    void makeTextBox(std::size_t index, const Element& textBox) override;
    void makeButton(std::size_t index, const Element& button) override;
    void adopt(std::size_t index, const Element& element, QWidget* view, const QRect& place);
    void chainTabOrder();
    void nameByLabels();
    void offerInReadingOrder();
    void press(QMouseEvent* event);

    Dispatcher& dispatcher_;
    NextTickDue nextTickDue_;
    std::vector<QWidget*> views_; // by index in the scene's elements
    StatusBar statusBar_{*this};
    QObjectList accessibleChildren_;
};

} // namespace zappling
