// The runtime operations that the rules count and convert with.
#include <QTest>

#include <cmath>
#include <limits>

#include "toolkit/runtime.h"

using namespace zappling;

class RuntimeTest : public QObject {
    Q_OBJECT

private slots:
    void roundToLongRoundsHalvesToEven_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("expected");
        QTest::newRow("312.5") << 312.5 << 312;
        QTest::newRow("0.5") << 0.5 << 0;
        QTest::newRow("1.5") << 1.5 << 2;
        QTest::newRow("2.5") << 2.5 << 2;
        QTest::newRow("9999.9") << 9999.9 << 10000;
        QTest::newRow("0.4") << 0.4 << 0;
        QTest::newRow("-0.5") << -0.5 << 0;
        QTest::newRow("-1.5") << -1.5 << -2;
        QTest::newRow("largest") << 2147483647.0 << 2147483647;
        QTest::newRow("smallest") << -2147483648.0 << int(-2147483647 - 1);
    }
    void roundToLongRoundsHalvesToEven() {
        QFETCH(double, x);
        QFETCH(int, expected);
        QCOMPARE(RoundToLong(x), expected);
    }

    void roundToLongFailsOutsideThe32BitRange_data() {
        QTest::addColumn<double>("x");
        QTest::newRow("2^31") << 2147483648.0;
        QTest::newRow("-2^31 - 1") << -2147483649.0;
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN();
    }
    void roundToLongFailsOutsideThe32BitRange() {
        QFETCH(double, x);
        QVERIFY_THROWS_EXCEPTION(Failure, RoundToLong(x));
    }

    void numberToTextIsShortestWithoutPointForWholeNumbers_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("ten") << 10.0 << "10";
        QTest::newRow("negative") << -2.0 << "-2";
        QTest::newRow("fraction") << 312.5 << "312.5";
        QTest::newRow("round trip") << 0.1 + 0.2 << "0.30000000000000004";
        QTest::newRow("huge") << 1e308 << "1e+308";
        // a count reads in digits as long as a double holds it exactly, not as "1e+05"
        QTest::newRow("a count of a hundred thousand") << 1e5 << "100000";
        QTest::newRow("sixteen digits") << 1e15 << "1000000000000000";
        QTest::newRow("seventeen digits") << 1e16 << "1e+16";
    }
    void numberToTextIsShortestWithoutPointForWholeNumbers() {
        QFETCH(double, x);
        QFETCH(QString, expected);
        QCOMPARE(QString::fromStdString(NumberToText(x)), expected);
    }

    void numberToTextFailsForNumbersThatAreNotFinite() {
        QVERIFY_THROWS_EXCEPTION(Failure, NumberToText(std::numeric_limits<double>::infinity()));
        QVERIFY_THROWS_EXCEPTION(Failure, NumberToText(std::nan("")));
    }

    void signedNumberTextLeavesTheSignPositionBlank_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("expected");
        QTest::newRow("positive") << 7.0 << " 7";
        QTest::newRow("zero") << 0.0 << " 0";
        QTest::newRow("ten") << 10.0 << " 10";
        QTest::newRow("negative") << -2.0 << "-2";
        QTest::newRow("negative fraction") << -0.5 << "-0.5";
    }
    void signedNumberTextLeavesTheSignPositionBlank() {
        QFETCH(double, x);
        QFETCH(QString, expected);
        QCOMPARE(QString::fromStdString(SignedNumberText(x)), expected);
    }

    void textToNumberAcceptsPlainDecimals_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("zero") << "0" << 0.0;
        QTest::newRow("ten") << "10" << 10.0;
        QTest::newRow("blanks around") << "  9 " << 9.0;
        QTest::newRow("tab before") << "\t7" << 7.0;
        QTest::newRow("plus") << "+3" << 3.0;
        QTest::newRow("minus") << "-2" << -2.0;
        QTest::newRow("fraction") << "1.5" << 1.5;
        QTest::newRow("leading point") << ".5" << 0.5;
        QTest::newRow("trailing point") << "5." << 5.0;
        QTest::newRow("exponent") << "1e3" << 1000.0;
        QTest::newRow("negative exponent") << "2E-1" << 0.2;
        QTest::newRow("huge") << "1e308" << 1e308;
        QTest::newRow("signed exponent") << "25e+2" << 2500.0;
        // rounded to the nearest double, ties to even, however long the digits
        QTest::newRow("tie to even") << "9007199254740993" << 9007199254740992.0;
        QTest::newRow("hard to round") << "2.2250738585072011e-308" << 2.2250738585072011e-308;
        QTest::newRow("tenth") << "0.1000000000000000055511151231257827" << 0.1;
        QTest::newRow("below the least") << "1e-400" << 0.0;
    }
    void textToNumberAcceptsPlainDecimals() {
        QFETCH(QString, text);
        QFETCH(double, expected);
        QCOMPARE(TextToNumber(text.toStdString()), expected);
    }

    void textToNumberRefusesEverythingElse_data() {
        QTest::addColumn<QString>("text");
        for (const char* text :
             {"",     " ",     "abc", "10abc", "1,5",   "1 000", "--1", "+-1",
              "- 1",  "1e",    "e3",  ".",     "inf",   "-inf",  "nan", "infinity",
              "0x10", "1e400", "1e+", "1.2.3", "1e3.5", "0x1p3"}) {
            QTest::newRow(text) << text;
        }
    }
    void textToNumberRefusesEverythingElse() {
        QFETCH(QString, text);
        QVERIFY_THROWS_EXCEPTION(Failure, TextToNumber(text.toStdString()));
    }

    void checkedRefusesResultsThatAreNotFinite() {
        const float huge = std::numeric_limits<float>::max();
        QCOMPARE(Checked(1.0f + 2.0f), 3.0f);
        QVERIFY_THROWS_EXCEPTION(Failure, Checked(huge * 2.0f));
        QVERIFY_THROWS_EXCEPTION(Failure, Checked(0.0f * (huge * 2.0f)));
    }
};

QTEST_APPLESS_MAIN(RuntimeTest)
#include "test_runtime.moc"
