// The two pictures: their GIF form as stored in the program's resources, and what Qt decodes.
#include <QFile>
#include <QImage>
#include <QTest>

namespace {

const QRgb CrossRed = qRgb(0xCE, 0x0D, 0x13);
const QRect CrossBox(QPoint(3, 4), QPoint(90, 138)); // first and last column and row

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

} // namespace

class PicturesTest : public QObject {
    Q_OBJECT

private slots:
    void bothAreOpaqueAndShareOnePaletteOf256Colours_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("bird") << ":/pictures/bird.gif";
        QTest::newRow("marker") << ":/pictures/marker.gif";
    }
    void bothAreOpaqueAndShareOnePaletteOf256Colours() {
        QFETCH(QString, path);
        const GifFacts gif = readGif(path);
        QCOMPARE(gif.width, 92);
        QCOMPARE(gif.height, 144);
        QCOMPARE(gif.palette.size(), 3 * 256);
        QCOMPARE(gif.palette, readGif(":/pictures/bird.gif").palette);
        QVERIFY(!gif.transparent);

        const QImage decoded(path);
        QCOMPARE(decoded.size(), QSize(92, 144));
        QVERIFY(!decoded.hasAlphaChannel());
        QCOMPARE(decoded.pixel(0, 0), qRgb(255, 255, 255)); // the white background
    }

    void theMarkerIsTheBirdWithARedCrossInItsBox() {
        const QImage bird(":/pictures/bird.gif");
        const QImage marker(":/pictures/marker.gif");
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
        QCOMPARE(crossed, CrossBox);
        // both strokes: each corner of the box and the middle are red
        for (const QPoint p : {CrossBox.topLeft(), CrossBox.topRight(), CrossBox.bottomLeft(),
                               CrossBox.bottomRight(), CrossBox.center()}) {
            QCOMPARE(marker.pixel(p), CrossRed);
        }
    }
};

QTEST_GUILESS_MAIN(PicturesTest)
#include "test_pictures.moc"
