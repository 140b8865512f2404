/*
 * Runs ValueText::format() over a table of values, decimals, plus flags and units, and compares
 * the whole text each time. format_data() fills the table, grouped by rule: rounding, the sign of
 * zero, the unit, other counts of decimals, and values that are not finite. format() then runs
 * once for each row. The last test changes the default locale to show that the text keeps its
 * decimal point.
 */
#include "ValueText.h"

#include <QtTest>

#include <cmath>
#include <limits>

// The one text of a shown value, as the cards, the copy text, the detailed results page, the
// text export, the report and the CSV write it.
class TstValueText : public QObject
{
    Q_OBJECT

private slots:
    void format_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<bool>("plus");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("expected");
        const double inf = std::numeric_limits<double>::infinity();
        const double nan = std::numeric_limits<double>::quiet_NaN();

        // Exact halves in binary (the eighth-diopter steps) go away from zero.
        QTest::newRow("0.125") << 0.125 << 2 << false << ""
                               << "0.13";
        // The tie goes by magnitude: rounding half up or half to even would both give -0.12 here.
        QTest::newRow("-0.125") << -0.125 << 2 << false << ""
                                << "-0.13";
        QTest::newRow("0.375 signed") << 0.375 << 2 << true << " D"
                                      << "+0.38 D";
        QTest::newRow("-0.375 signed") << -0.375 << 2 << true << " D"
                                       << "-0.38 D";
        QTest::newRow("1.125") << 1.125 << 2 << false << "D"
                               << "1.13D";
        // Half to even would give 2.
        QTest::newRow("2.5 whole") << 2.5 << 0 << false << ""
                                   << "3";
        QTest::newRow("-2.5 whole") << -2.5 << 0 << false << ""
                                    << "-3";
        // Decimal halves are judged on the stored double: below the half, above it.
        QTest::newRow("1.005 below") << 1.005 << 2 << false << ""
                                     << "1.00";
        // The nearest double to 2.675 is slightly less than it, about 2.6749999999999998, hence
        // 2.67. Multiplying by 100 before rounding would give exactly 267.5 and so the wrong 2.68.
        QTest::newRow("2.675 below") << 2.675 << 2 << false << ""
                                     << "2.67";
        QTest::newRow("7.765 below") << 7.765 << 2 << false << " mm"
                                     << "7.76 mm";
        // For negative values too the magnitude is judged: the stored number lies a little nearer
        // to zero than the half.
        QTest::newRow("-0.835 below") << -0.835 << 2 << false << "D"
                                      << "-0.83D";
        QTest::newRow("9.995 below") << 9.995 << 2 << false << ""
                                     << "9.99";
        QTest::newRow("7.785 above") << 7.785 << 2 << false << " mm"
                                     << "7.79 mm";
        // Here the stored magnitude is a little more than 0.005, so the last digit goes up and the
        // minus stays.
        QTest::newRow("-0.005 above") << -0.005 << 2 << false << ""
                                      << "-0.01";
        // The carry runs through both decimals into the whole part.
        QTest::newRow("0.9951 carries") << 0.9951 << 2 << false << ""
                                        << "1.00";
        // The carry adds a digit in front, and the plus still stands before it.
        QTest::newRow("99.999 carries") << 99.999 << 2 << true << ""
                                        << "+100.00";

        // Zero carries no sign, whether it is -0 or a value that rounds to it.
        QTest::newRow("0") << 0.0 << 2 << true << " D"
                           << "0.00 D";
        // Negative zero compares equal to 0 but has its sign bit set, which ordinary number
        // formatting can show as -0.00.
        QTest::newRow("-0") << -0.0 << 2 << true << " D"
                            << "0.00 D";
        // The sign is decided by the rounded text. Taken from the raw value it would give -0.00.
        QTest::newRow("-0.004") << -0.004 << 2 << false << ""
                                << "0.00";
        // The same holds for the plus: it is asked for, but the shown number is zero.
        QTest::newRow("0.004 signed") << 0.004 << 2 << true << " D"
                                      << "0.00 D";
        QTest::newRow("-0.4 whole") << -0.4 << 0 << false << ""
                                    << "0";
        QTest::newRow("1e-7") << 1e-7 << 2 << true << ""
                              << "0.00";

        // The sign and the unit.
        QTest::newRow("signed above zero") << 1.5 << 2 << true << " D"
                                           << "+1.50 D";
        QTest::newRow("unsigned above zero") << 1.5 << 2 << false << " D"
                                             << "1.50 D";
        QTest::newRow("negative") << -0.25 << 2 << true << " D"
                                  << "-0.25 D";
        QTest::newRow("radius") << 7.8 << 2 << true << " mm"
                                << "+7.80 mm";
        // The unit is appended as given, with no blank put in between. That is why the other rows
        // pass " D" or " mm" with their own leading blank.
        QTest::newRow("axis unit") << 175.0 << 2 << false << QString::fromUtf16(u"\u00BA")
                                   << QString::fromUtf16(u"175.00\u00BA");
        QTest::newRow("no unit") << -1.25 << 2 << false << ""
                                 << "-1.25";
        // Blanks at the end of the unit are kept, not trimmed.
        QTest::newRow("unit with blanks") << 43.254 << 2 << false << " D  "
                                          << "43.25 D  ";

        // Other counts of decimals, and numbers of every size without an exponent or grouping.
        QTest::newRow("one decimal") << 0.25 << 1 << false << ""
                                     << "0.3";
        // 0.4 of the last shown digit rounds to zero, so the minus goes here as well.
        QTest::newRow("four decimals") << -0.00004 << 4 << false << ""
                                       << "0.0000";
        QTest::newRow("negative decimals as none") << 2.4 << -1 << false << ""
                                                   << "2";
        QTest::newRow("thousands") << 12345.678 << 2 << false << ""
                                   << "12345.68";
        // 1e21 is far beyond a 64-bit integer, which ends near 9.2e18, so rounding by way of a
        // scaled integer would overflow. The double holds 1e21 exactly, so the digits are all
        // zeros after the 1.
        QTest::newRow("1e21") << 1e21 << 2 << false << ""
                              << "1000000000000000000000.00";

        // No finite number: written as such, signed and with the unit like a number.
        QTest::newRow("NaN") << nan << 2 << true << " D"
                             << "nan D";
        // Infinity takes the plus when asked, whereas NaN in the row before takes no sign under
        // the same flag.
        QTest::newRow("infinity") << inf << 2 << true << " D"
                                  << "+inf D";
        QTest::newRow("infinity unsigned") << inf << 2 << false << " mm"
                                           << "inf mm";
        QTest::newRow("minus infinity") << -inf << 2 << true << ""
                                        << "-inf";
    }

    void format()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(bool, plus);
        QFETCH(QString, unit);
        QFETCH(QString, expected);
        QCOMPARE(ValueText::format(value, decimals, plus, unit), expected);
    }

    // The text does not follow the language of the process.
    void pointInEveryLanguage()
    {
        // A copy of the default locale as it is now, needed to put it back, since the default
        // applies to the whole process.
        const QLocale before;
        // German swaps the two marks: text that followed the locale could read -1.234,50. The
        // value has thousands and decimals so that either mark would show.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(ValueText::format(-1234.5, 2, true, u" D"), QStringLiteral("-1234.50 D"));
        QLocale::setDefault(before);
    }
};

QTEST_APPLESS_MAIN(TstValueText)
#include "tst_valuetext.moc"
