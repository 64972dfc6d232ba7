// The floor the game is measured against: the least a Qt window does for what the game shows
// at start. A fixed-size window with one line of text and a black bar where the game has its
// bar; a press redraws the bar, shorter by a shot, or full where the game has "Load Gun".
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

namespace {

constexpr int TwipsPerPixel = 15;
const QRect LoadGun(144, 32, 153, 25);

class Floor final : public QWidget {
public:
    Floor() {
        setWindowTitle("Floor");
        setFixedSize(605, 426);
        QPalette white = palette();
        white.setColor(QPalette::Window, Qt::white);
        setPalette(white);
        setAutoFillBackground(true);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawText(QPoint(8, 19), "Killed:");
        painter.fillRect(bar(), Qt::black);
    }

    void mousePressEvent(QMouseEvent* event) override {
        const QRect before = bar();
        barTwips_ = LoadGun.contains(event->position().toPoint()) ? 2000 : barTwips_ - 100;
        update(before.united(bar()));
    }

private:
    QRect bar() const { return QRect(152, 8, (barTwips_ + TwipsPerPixel / 2) / TwipsPerPixel, 17); }

    int barTwips_ = 1005;
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    Floor floor;
    floor.show();
    return app.exec();
}
