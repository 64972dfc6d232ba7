// The picture view of the Qt binding: which picture it paints at which device pixel ratio, and what
// it shows of a picture that cannot be decoded.
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include "tests/standard_error.h"
#include "toolkit/qt/element_views.h"

using namespace zappling;

namespace {

const QSize PictureSize(92, 144); // in logical pixels, at every ratio
const QRgb Unpainted = qRgb(255, 0, 255);

// What the view paints into an image of `ratio` device pixels to a pixel, which starts out
// magenta, so that a pixel the view leaves unpainted shows.
QImage painted(PictureView& view, qreal ratio) {
    QImage image(PictureSize * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Unpainted);
    view.render(&image);
    return image;
}

int differingPixels(const QImage& a, const QImage& b) {
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            differing += a.pixel(x, y) != b.pixel(x, y);
        }
    }
    return differing;
}

int pixelsOfColour(const QImage& image, QRgb colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += image.pixel(x, y) == colour;
        }
    }
    return count;
}

} // namespace

class PictureViewTest : public QObject {
    Q_OBJECT

private slots:
    void eachRatioIsPaintedFromItsOwnPicturePixelForPixel_data() {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QString>("expected");
        QTest::newRow("bird at 1") << ":/pictures/bird.gif" << 1.0 << ":/pictures/bird.gif";
        QTest::newRow("bird at 2") << ":/pictures/bird.gif" << 2.0 << ":/pictures/bird@2x.gif";
        QTest::newRow("marker at 1") << ":/pictures/marker.gif" << 1.0 << ":/pictures/marker.gif";
        QTest::newRow("marker at 2")
            << ":/pictures/marker.gif" << 2.0 << ":/pictures/marker@2x.gif";
    }
    void eachRatioIsPaintedFromItsOwnPicturePixelForPixel() {
        QFETCH(QString, picture);
        QFETCH(qreal, ratio);
        QFETCH(QString, expected);
        PictureView view(picture, nullptr);
        view.resize(PictureSize);
        const QImage shown = painted(view, ratio);
        const QImage drawn = QImage(expected).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), drawn.size());
        QCOMPARE(differingPixels(shown, drawn), 0);
    }

    // However many views show it and however often they repaint, and though the window icon takes
    // it too: one line for each picture file that cannot be decoded.
    void anUndecodablePictureIsReportedOnceAndStillShowsWhereItIs_data() {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QStringList>("reported");
        QTest::newRow("at 1") << 1.0 << QStringList{"broken.gif"};
        // the views take the picture drawn at twice the size, the icon the natural one
        QTest::newRow("at 2") << 2.0 << QStringList{"broken@2x.gif", "broken.gif"};
    }
    void anUndecodablePictureIsReportedOnceAndStillShowsWhereItIs() {
        QFETCH(qreal, ratio);
        QFETCH(QStringList, reported);
        const QTemporaryDir folder;
        for (const char* name : {"broken.gif", "broken@2x.gif"}) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("not a picture") > 0);
        }
        const QString picture = folder.filePath("broken.gif");
        PictureView first(picture, nullptr);
        PictureView second(picture, nullptr);
        first.resize(PictureSize);
        second.resize(PictureSize);

        QImage shown;
        const QByteArray report = standardErrorOf([&] {
            for (int i = 0; i < 3; ++i) {
                shown = painted(first, ratio);
                painted(second, ratio);
            }
            sharedPicture(picture); // as the window icon takes it
            painted(second, ratio);
        });

        QByteArray expected;
        for (const QString& name : reported) {
            expected +=
                "zappling: cannot show the picture " + folder.filePath(name).toUtf8() + "\n";
        }
        QCOMPARE(report, expected);
        // in its place something covers the whole view, and it is not the white of the window
        QCOMPARE(pixelsOfColour(shown, Unpainted), 0);
        QVERIFY(pixelsOfColour(shown, qRgb(255, 255, 255)) < shown.width() * shown.height());
    }
};

QTEST_MAIN(PictureViewTest)
#include "test_picture_view.moc"
