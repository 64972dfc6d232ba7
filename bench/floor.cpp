// The floor the game is measured against: the least a Qt window does for what the game shows
// at start. A fixed-size window with one line of text and a black bar where the game has its
// bar; a press redraws the bar, shorter by a shot, or full where the game has "Load Gun".
// With --push-button a stock push button stands there, as the game's does, and its click fills
// the bar: the game's press on "Load Gun" is measured against that.
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QWidget>

#include "bench/layout.h"
#include "rules/ammunition.h"
#include "scene/zappling_scene.h"
#include "toolkit/pixels.h"

namespace {

QRect qRect(const layout::Rect& r) { return QRect(r.x, r.y, r.width, r.height); }

const QRect LoadGun = qRect(layout::LoadGun);

class Floor final : public QWidget {
public:
    explicit Floor(bool withPushButton) {
        setWindowTitle("Floor");
        setFixedSize(zappling::toPixels(zappling::ClientWidth),
                     zappling::toPixels(zappling::ClientHeight));
        QPalette white = palette();
        white.setColor(QPalette::Window, Qt::white);
        setPalette(white);
        setAutoFillBackground(true);
        if (withPushButton) {
            auto* button = new QPushButton("Load Gun", this);
            button->setGeometry(LoadGun);
            connect(button, &QPushButton::clicked, this,
                    [this] { setAmmunition(zappling::FullBar); });
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawText(qRect(layout::KilledCaption), Qt::AlignLeft | Qt::AlignVCenter, "Killed:");
        painter.fillRect(bar(), Qt::black);
    }

    void mousePressEvent(QMouseEvent* event) override {
        const bool onLoadGun = LoadGun.contains(event->position().toPoint());
        setAmmunition(onLoadGun ? zappling::FullBar : ammunition_ - zappling::ShotCost);
    }

private:
    void setAmmunition(float twips) {
        const QRect before = bar();
        ammunition_ = twips;
        update(before.united(bar()));
    }

    QRect bar() const {
        using layout::Bar;
        return QRect(Bar.x, Bar.y, zappling::toPixels(ammunition_), Bar.height);
    }

    float ammunition_ = zappling::StartAmmunition; // in twips
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    Floor floor(app.arguments().contains("--push-button"));
    floor.show();
    return app.exec();
}
