// The floor the game is measured against: the least a Qt window does for what the game shows
// at start. A fixed-size window with one line of text and a black bar where the game has its
// bar; a press redraws the bar, shorter by a shot, or full where the game has "Load Gun".
// With --push-button a stock push button stands there, as the game's does, and its click fills
// the bar: the game's press on "Load Gun" is measured against that. Every press also plays a
// short tone, made and played on a thread of its own: the least that a window with sound does,
// which opens the default sound output as it starts.
#include <QApplication>
#include <QAudioSink>
#include <QMediaDevices>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QThread>
#include <QWidget>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "bench/layout.h"
#include "rules/ammunition.h"
#include "scene/zappling_scene.h"
#include "toolkit/pixels.h"

namespace {

QRect qRect(const layout::Rect& r) { return QRect(r.x, r.y, r.width, r.height); }

const QRect LoadGun = qRect(layout::LoadGun);

// The default sound output, on the thread that it is moved to: each play makes a tone there and
// hands it to the sink.
class Tone final : public QObject {
public:
    void open() {
        QAudioFormat format;
        format.setSampleRate(Rate);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Float);
        sink_ = std::make_unique<QAudioSink>(QMediaDevices::defaultAudioOutput(), format);
        device_ = sink_->start();
    }

    void play() {
        if (!device_) {
            return;
        }
        std::vector<float> samples(Rate * LengthMs / 1000);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            samples[i] = Loudness * std::sin(2 * std::numbers::pi_v<float> * Pitch * i / Rate);
        }
        device_->write(reinterpret_cast<const char*>(samples.data()),
                       static_cast<qint64>(samples.size() * sizeof(float)));
    }

private:
    static constexpr int Rate = 48000;
    static constexpr int LengthMs = 60;
    static constexpr float Pitch = 660.0f;
    static constexpr float Loudness = 0.3f;
    std::unique_ptr<QAudioSink> sink_;
    QIODevice* device_ = nullptr;
};

class SoundThread {
public:
    SoundThread() {
        tone_->moveToThread(&thread_);
        QObject::connect(&thread_, &QThread::finished, tone_, &QObject::deleteLater);
        thread_.start();
        QMetaObject::invokeMethod(tone_, &Tone::open, Qt::QueuedConnection);
    }
    ~SoundThread() {
        thread_.quit();
        thread_.wait();
    }

    void play() { QMetaObject::invokeMethod(tone_, &Tone::play, Qt::QueuedConnection); }

private:
    QThread thread_;
    Tone* tone_ = new Tone;
};

class Floor final : public QWidget {
public:
    Floor(bool withPushButton, SoundThread& sound) : sound_(sound) {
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
        sound_.play();
        const QRect before = bar();
        ammunition_ = twips;
        update(before.united(bar()));
    }

    QRect bar() const {
        using layout::Bar;
        return QRect(Bar.x, Bar.y, zappling::toPixels(ammunition_), Bar.height);
    }

    float ammunition_ = zappling::StartAmmunition; // in twips
    SoundThread& sound_;
};

} // namespace

int main(int argc, char* argv[]) {
    // Without a sound server Qt's sound backend warns at every start: the bench's output keeps to
    // its table.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QApplication app(argc, argv);
    SoundThread sound;
    Floor floor(app.arguments().contains("--push-button"), sound);
    floor.show();
    return app.exec();
}
