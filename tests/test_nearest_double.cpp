// The nearest double to a decimal, held against the C library's reading, which rounds exactly.
#include <QTest>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include <locale.h>

#include "toolkit/nearest_double.h"

using namespace zappling;

namespace {

double cLibraryReading(const std::string& text) {
    static const locale_t pointAsDecimal = newlocale(LC_NUMERIC_MASK, "C", nullptr);
    return strtod_l(text.c_str(), nullptr, pointAsDecimal);
}

bool sameDouble(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// 2^-1075, half the least double, written out whole: a tie between zero and the least.
const std::string HalfTheLeast =
    "2.470328229206232720882843964341106861825299013071623822127928412503377536351043759326499181"
    "80817996189898282347722858865463328355177969898199387398005390939063150356595155702263922908"
    "58392449105184435931802849936536152500319370457678249219365623669863658480757001585769269903"
    "70631192827955855133292783433840935197801553124659726357957462276646527282722005637400648549"
    "99770965994704540208281662262378573934507363390079677619305775067401763246736009689513405355"
    "37458516661134223766678604162159680461914467291840300530057530849048765391711386591646239524"
    "91262365388187963623937328042389101867234849766823508986338858792562830275599565752445550725"
    "51893136908362547791869486679949683240497058210285131854513962138377228261454376934125320985"
    "91327667236328125e-324";

// Digits of one shape: how many, where the point falls among them, how far the exponent moves it.
std::string randomDecimal(std::mt19937_64& random) {
    std::uniform_int_distribution<int> digitCount(1, 40);
    std::uniform_int_distribution<int> digit(0, 9);
    std::bernoulli_distribution longDigits(0.02);
    const int count = longDigits(random) ? 790 + digitCount(random) : digitCount(random);
    std::string text;
    for (int i = 0; i < count; ++i) {
        text.push_back(static_cast<char>('0' + digit(random)));
    }
    std::uniform_int_distribution<int> point(0, count);
    text.insert(static_cast<std::size_t>(point(random)), 1, '.');
    if (text == ".") {
        text = "0";
    }
    std::uniform_int_distribution<int> exponent(-360, 330);
    return text + "e" + std::to_string(exponent(random));
}

} // namespace

class NearestDoubleTest : public QObject {
    Q_OBJECT

private slots:
    void readsTheCasesWhereRoundingIsHard_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        const double least = std::numeric_limits<double>::denorm_min();
        const double largest = std::numeric_limits<double>::max();
        const double infinity = std::numeric_limits<double>::infinity();
        QTest::newRow("short") << "12.5" << 12.5;
        QTest::newRow("a tie to even below") << "9007199254740993" << 9007199254740992.0;
        QTest::newRow("a tie to even above") << "9007199254740995" << 9007199254740996.0;
        QTest::newRow("just past a tie")
            << "9007199254740993.000000000000000000000001" << 9007199254740994.0;
        QTest::newRow("a tenth, long") << "0.1000000000000000055511151231257827" << 0.1;
        QTest::newRow("least normal, hard") << "2.2250738585072011e-308" << 2.2250738585072011e-308;
        QTest::newRow("least normal")
            << "2.2250738585072014e-308" << std::numeric_limits<double>::min();
        QTest::newRow("subnormal") << "1e-310" << 1e-310;
        QTest::newRow("least") << "4.9406564584124654e-324" << least;
        QTest::newRow("half the least, a tie to zero")
            << QString::fromStdString(HalfTheLeast) << 0.0;
        QTest::newRow("just past half the least")
            << QString::fromStdString(HalfTheLeast).replace("e-", "1e-") << least;
        QTest::newRow("past half the least, far past the digits kept")
            << QString::fromStdString(HalfTheLeast).replace("e-", QString(100, '0') + "1e-")
            << least;
        QTest::newRow("just below half the least") << "2.4703282292062327e-324" << 0.0;
        QTest::newRow("far below") << "1e-400" << 0.0;
        QTest::newRow("largest") << "1.7976931348623157e308" << largest;
        QTest::newRow("below the midpoint past the largest") << "1.7976931348623158e308" << largest;
        QTest::newRow("past the midpoint") << "1.7976931348623159e308" << infinity;
        QTest::newRow("far beyond") << "1e400" << infinity;
        QTest::newRow("an exponent too long to hold") << "1e99999999999999999999" << infinity;
        QTest::newRow("zeros far below") << "0.000e-99999999999999999999" << 0.0;
        QTest::newRow("zeros around") << "000120.0500e0" << 120.05;
        QTest::newRow("a thousand digits") << QString("1") + QString(999, '0') + "e-999" << 1.0;
    }
    void readsTheCasesWhereRoundingIsHard() {
        QFETCH(QString, text);
        QFETCH(double, expected);
        QVERIFY(sameDouble(nearestDouble(text.toStdString()), expected));
    }

    void readsAsTheCLibraryDoes() {
        std::mt19937_64 random(20270103);
        for (int i = 0; i < 200000; ++i) {
            const std::string text = randomDecimal(random);
            const double read = nearestDouble(text);
            const double expected = cLibraryReading(text);
            if (!sameDouble(read, expected)) {
                QFAIL(qPrintable(QString("%1: %2 for %3")
                                     .arg(QString::fromStdString(text))
                                     .arg(read, 0, 'g', 17)
                                     .arg(expected, 0, 'g', 17)));
            }
        }
    }
};

QTEST_APPLESS_MAIN(NearestDoubleTest)
#include "test_nearest_double.moc"
