// The two pictures, at their natural size and at twice it: their GIF form as stored in the
// program's resources, and what Qt decodes.
#include <QFile>
#include <QImage>
#include <QTest>

#include <cstdlib>

namespace {

const QRgb CrossRed = qRgb(0xCE, 0x0D, 0x13);
const QRect CrossBox(QPoint(3, 4), QPoint(90, 138)); // first and last column and row
const QSize NaturalSize(92, 144);
constexpr int Fine = 2; // the fine pictures are drawn at twice the natural size

// The mean difference per colour channel, of 255, below which two pictures show the same drawing:
// the bird shifted by a single pixel already differs from itself by about 15.
constexpr double SameDrawing = 6;

// What a GIF says of itself: its size, its global palette, and whether any frame declares a
// transparent colour.
struct GifFacts {
    int width = 0;
    int height = 0;
    QByteArray palette;
    bool transparent = false;
};

int littleEndian(const QByteArray& b, qsizetype at) {
    return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}

// The data sub-blocks from `at` on; returns where they end.
qsizetype skipSubBlocks(const QByteArray& b, qsizetype at) {
    while (at < b.size() && b[at] != 0) {
        at += 1 + static_cast<unsigned char>(b[at]);
    }
    return at + 1;
}

GifFacts readGif(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray b = file.readAll();
    GifFacts facts{littleEndian(b, 6), littleEndian(b, 8), {}, false};
    const int flags = static_cast<unsigned char>(b[10]);
    qsizetype at = 13;
    if (flags & 0x80) {
        const qsizetype colours = qsizetype(2) << (flags & 0x07);
        facts.palette = b.mid(at, 3 * colours);
        at += 3 * colours;
    }
    while (at < b.size() && b[at] != 0x3B) {
        if (b[at] == 0x21) { // extension: a graphic control one may name a transparent colour
            if (static_cast<unsigned char>(b[at + 1]) == 0xF9 && (b[at + 3] & 0x01)) {
                facts.transparent = true;
            }
            at = skipSubBlocks(b, at + 2);
        } else { // image: descriptor, its own palette if any, code size, data
            const int imageFlags = static_cast<unsigned char>(b[at + 9]);
            at += 10 + ((imageFlags & 0x80) ? 3 * (qsizetype(2) << (imageFlags & 0x07)) : 0);
            at = skipSubBlocks(b, at + 1);
        }
    }
    return facts;
}

// The mean difference per colour channel between two pictures of one size.
double meanDifference(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * a.width() * a.height());
}

} // namespace

class PicturesTest : public QObject {
    Q_OBJECT

private slots:
    void eachIsOpaqueAndSharesOnePaletteOf256ColoursWithTheBirdOfItsSize_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("bird");
        QTest::newRow("bird") << ":/pictures/bird.gif" << NaturalSize << ":/pictures/bird.gif";
        QTest::newRow("marker") << ":/pictures/marker.gif" << NaturalSize << ":/pictures/bird.gif";
        QTest::newRow("bird@2x") << ":/pictures/bird@2x.gif" << NaturalSize * Fine
                                 << ":/pictures/bird@2x.gif";
        QTest::newRow("marker@2x")
            << ":/pictures/marker@2x.gif" << NaturalSize * Fine << ":/pictures/bird@2x.gif";
    }
    void eachIsOpaqueAndSharesOnePaletteOf256ColoursWithTheBirdOfItsSize() {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        QFETCH(QString, bird);
        const GifFacts gif = readGif(path);
        QCOMPARE(QSize(gif.width, gif.height), size);
        QCOMPARE(gif.palette.size(), 3 * 256);
        QCOMPARE(gif.palette, readGif(bird).palette);
        QVERIFY(!gif.transparent);

        const QImage decoded(path);
        QCOMPARE(decoded.size(), size);
        QVERIFY(!decoded.hasAlphaChannel());
        QCOMPARE(decoded.pixel(0, 0), qRgb(255, 255, 255)); // the white background
    }

    void theMarkerIsTheBirdWithARedCrossInItsBox_data() {
        QTest::addColumn<QString>("birdPath");
        QTest::addColumn<QString>("markerPath");
        QTest::addColumn<QRect>("box");
        QTest::newRow("natural size") << ":/pictures/bird.gif"
                                      << ":/pictures/marker.gif" << CrossBox;
        QTest::newRow("twice the size") << ":/pictures/bird@2x.gif"
                                        << ":/pictures/marker@2x.gif"
                                        << QRect(CrossBox.topLeft() * Fine, CrossBox.size() * Fine);
    }
    void theMarkerIsTheBirdWithARedCrossInItsBox() {
        QFETCH(QString, birdPath);
        QFETCH(QString, markerPath);
        QFETCH(QRect, box);
        const QImage bird(birdPath);
        const QImage marker(markerPath);
        QCOMPARE(marker.size(), bird.size());
        QRect crossed;
        int strayPixels = 0;
        for (int y = 0; y < bird.height(); ++y) {
            for (int x = 0; x < bird.width(); ++x) {
                strayPixels += bird.pixel(x, y) == CrossRed;
                if (marker.pixel(x, y) != bird.pixel(x, y)) {
                    strayPixels += marker.pixel(x, y) != CrossRed;
                    crossed |= QRect(x, y, 1, 1);
                }
            }
        }
        QCOMPARE(strayPixels, 0);
        QCOMPARE(crossed, box);
        // both strokes: each corner of the box and the middle are red
        for (const QPoint p :
             {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight(), box.center()}) {
            QCOMPARE(marker.pixel(p), CrossRed);
        }
    }

    // Scaled down to the natural size, each fine picture shows what the natural one shows.
    void theFinePicturesAreTheNaturalOnesDrawnAtTwiceTheSize_data() {
        QTest::addColumn<QString>("natural");
        QTest::addColumn<QString>("fine");
        QTest::newRow("bird") << ":/pictures/bird.gif"
                              << ":/pictures/bird@2x.gif";
        QTest::newRow("marker") << ":/pictures/marker.gif"
                                << ":/pictures/marker@2x.gif";
    }
    void theFinePicturesAreTheNaturalOnesDrawnAtTwiceTheSize() {
        QFETCH(QString, natural);
        QFETCH(QString, fine);
        const QImage shrunk =
            QImage(fine).scaled(NaturalSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const double difference = meanDifference(QImage(natural), shrunk);
        QVERIFY2(difference < SameDrawing, qPrintable(QString::number(difference)));
    }
};

QTEST_GUILESS_MAIN(PicturesTest)
#include "test_pictures.moc"
