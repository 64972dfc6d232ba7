// The shortest text of a double, held against the standard library's shortest digits, which are
// also the nearest of the shortest.
#include <QTest>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "toolkit/nearest_double.h"
#include "toolkit/shortest_text.h"

using namespace zappling;

namespace {

// A decimal's significant digits, and the power of ten of the first, whichever way it is
// written ("0.0012", "1.2e-03").
struct Digits {
    std::string digits;
    int exponent = 0;
    bool operator==(const Digits&) const = default;
};

// Both notations end in the same value: "0.0012" starts at power 0 and loses one for each of its
// three leading zeros, giving digits "12" and power -3, as "1.2e-03" does directly.
Digits digitsOf(const std::string& text) {
    const std::size_t e = text.find('e');
    const std::string written = text.substr(0, e);
    int exponent = e == std::string::npos ? 0 : std::stoi(text.substr(e + 1));
    // With no point written, the whole text stands before it: "1e+23" has its point at 1, so the
    // first digit's power stays 23.
    const std::size_t point = std::min(written.find('.'), written.size());
    exponent += static_cast<int>(point) - 1;
    Digits digits{"", exponent};
    for (const char c : written) {
        if (c == '.') {
            continue;
        }
        if (c == '0' && digits.digits.empty()) {
            --digits.exponent;
        } else {
            digits.digits.push_back(c);
        }
    }
    // Trailing zeros carry no precision, so "100" and "1e+02" both become "1" with power 2.
    while (digits.digits.size() > 1 && digits.digits.back() == '0') {
        digits.digits.pop_back();
    }
    return digits;
}

// Given no precision, to_chars writes the fewest digits that read back as x. It adds no
// terminating null, so the string is built from the two pointers.
std::string standardShortest(double x) {
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, x, std::chars_format::scientific);
    return {text, written.ptr};
}

} // namespace

class ShortestTextTest : public QObject {
    Q_OBJECT

private slots:
    void writesPlainDigitsNearThePointAndAnExponentFarFromIt_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a fraction") << 312.5 << "312.5";
        QTest::newRow("a ten-thousandth") << 1e-4 << "0.0001";
        QTest::newRow("a hundred-thousandth") << 1e-5 << "1e-05";
        // Doubles here lie 0.25 apart, so the value held ends in 6.75; 6.7 and 6.8 are equally
        // near, and the even last digit wins.
        QTest::newRow("the sixteenth place, a tie to the even")
            << 1234567890123456.7 << "1234567890123456.8";
        QTest::newRow("the seventeenth") << 12345678901234567.0 << "1.2345678901234568e+16";
        QTest::newRow("the least") << std::numeric_limits<double>::denorm_min() << "5e-324";
        QTest::newRow("the largest")
            << std::numeric_limits<double>::max() << "1.7976931348623157e+308";
        QTest::newRow("seventeen digits, as sixteen read back as another")
            << 0.1 + 0.2 << "0.30000000000000004";
        // 1e23 lies halfway between two doubles and is held as the lower, 99999999999999991611392,
        // yet the single digit still reads back as it.
        QTest::newRow("a carry into a digit more") << 1e23 << "1e+23";
        QTest::newRow("a power of two, whose gap below is half that above")
            << std::ldexp(1.0, 60) << "1.152921504606847e+18";
    }
    void writesPlainDigitsNearThePointAndAnExponentFarFromIt() {
        QFETCH(double, x);
        QFETCH(QString, expected);
        QCOMPARE(QString::fromStdString(shortestText(x)), expected);
    }

    // Doubles of every size, from their bits, and short decimals as a player's numbers are.
    void writesTheShortestDigitsThatReadBack() {
        std::mt19937_64 random(20270103);
        std::uniform_int_distribution<int> cents(1, 10'000'000);
        for (int i = 0; i < 40000; ++i) {
            // Clearing the top bit drops the sign; the random exponent bits then reach subnormal
            // and huge values alike.
            const std::uint64_t bits = random() & ~(std::uint64_t{1} << 63);
            double fromBits = 0;
            std::memcpy(&fromBits, &bits, sizeof fromBits);
            for (const double x : {fromBits, cents(random) / 100.0}) {
                // Random bits can also spell infinity, a NaN or zero, which have no significant
                // digits to compare.
                if (!std::isfinite(x) || x == 0.0) {
                    continue;
                }
                const std::string text = shortestText(x);
                // Reading back alone would let needless digits pass, so the digits must match too;
                // they are compared as Digits because the standard's text always has an exponent.
                if (nearestDouble(text) != x ||
                    !(digitsOf(text) == digitsOf(standardShortest(x)))) {
                    QFAIL(qPrintable(QString("%1 written %2, the standard's %3")
                                         .arg(x, 0, 'g', 17)
                                         .arg(QString::fromStdString(text))
                                         .arg(QString::fromStdString(standardShortest(x)))));
                }
            }
        }
    }
};

QTEST_APPLESS_MAIN(ShortestTextTest)
#include "test_shortest_text.moc"
