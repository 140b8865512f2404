/*
 * Checks ages counted in whole months and years from a birthday typed as text. Each table row
 * sends one text and one day through the month, year, screening and birth date functions, so their
 * answers are held against each other. A last test leaves the day out and counts to the day set in
 * Timing, which cleanup sets back.
 */
#include "PatientAge.h"
#include "Timing.h"

#include <QtTest>

class TstPatientAge : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test function and data row, failed ones too, so a fixed day does not reach
    // the next test.
    void cleanup() { Timing::setToday(QDate()); }

    // months and years -1: unknown.
    void ages_data()
    {
        QTest::addColumn<QString>("birthday");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("months");
        QTest::addColumn<int>("years");
        // Equals months where that is above 0, otherwise the fallback of 60.
        QTest::addColumn<int>("screening");
        // March 2016 to March 2026 is 120 months, less one because the 14th comes before the 15th:
        // 119, and 119 / 12 gives 9 years.
        QTest::newRow("day before the 10th birthday") << "15/03/2016" << QDate(2026, 3, 14) << 119 << 9 << 119;
        QTest::newRow("10th birthday") << "15/03/2016" << QDate(2026, 3, 15) << 120 << 10 << 120;
        QTest::newRow("day after") << "15/03/2016" << QDate(2026, 3, 16) << 120 << 10 << 120;
        // These ten years have 3652 days; divided by 365.25 that is just under 10, so counting by
        // days would give 9.
        QTest::newRow("birthday after two leap days") << "01/03/2016" << QDate(2026, 3, 1) << 120 << 10 << 120;
        QTest::newRow("fifth birthday") << "15/06/2020" << QDate(2025, 6, 15) << 60 << 5 << 60;
        QTest::newRow("day before the fifth") << "15/06/2020" << QDate(2025, 6, 14) << 59 << 4 << 59;
        QTest::newRow("31st, before the day") << "31/12/2020" << QDate(2026, 12, 15) << 71 << 5 << 71;
        // The last day of a short month does not stand in for the 31st: 71 months less one is 70.
        QTest::newRow("31st in a shorter month") << "31/12/2020" << QDate(2026, 11, 30) << 70 << 5 << 70;
        QTest::newRow("29 February, 28th") << "29/02/2016" << QDate(2025, 2, 28) << 107 << 8 << 107;
        // 109 calendar months less one, as the 1st comes before the 29th, so the birthday falls on
        // 1 March in common years.
        QTest::newRow("29 February, 1 March") << "29/02/2016" << QDate(2025, 3, 1) << 108 << 9 << 108;
        QTest::newRow("iso") << "2016-03-15" << QDate(2026, 3, 15) << 120 << 10 << 120;
        QTest::newRow("padded") << "  15/03/2016 " << QDate(2026, 3, 15) << 120 << 10 << 120;
        QTest::newRow("one-digit day and month") << "1/3/2016" << QDate(2026, 3, 1) << 120 << 10 << 120;
        QTest::newRow("one-digit day, before it") << "9/12/2016" << QDate(2026, 12, 8) << 119 << 9 << 119;
        QTest::newRow("year first with slashes: iso") << "2016/03/15" << QDate(2026, 3, 15) << 120 << 10 << 120;
        QTest::newRow("three-digit day") << "015/03/2016" << QDate(2026, 3, 15) << 120 << 10 << 120;
        // The year is taken as written, the year 16: 2010 years, or 24120 months.
        QTest::newRow("two-digit year") << "15/03/16" << QDate(2026, 3, 15) << 24120 << 2010 << 24120;
        QTest::newRow("month 13") << "15/13/2016" << QDate(2026, 3, 15) << -1 << -1 << 60;
        QTest::newRow("one month") << "14/05/2025" << QDate(2025, 6, 15) << 1 << 0 << 1;
        // Known, but the screening reads an age of 0 as none given.
        QTest::newRow("born today") << "15/06/2025" << QDate(2025, 6, 15) << 0 << 0 << 60;
        QTest::newRow("tomorrow") << "16/06/2025" << QDate(2025, 6, 15) << -1 << -1 << 60;
        QTest::newRow("future year") << "01/01/2030" << QDate(2026, 3, 15) << -1 << -1 << 60;
        QTest::newRow("empty") << "" << QDate(2026, 3, 15) << -1 << -1 << 60;
        QTest::newRow("dash") << "-" << QDate(2026, 3, 15) << -1 << -1 << 60;
        QTest::newRow("no such day") << "31/02/2016" << QDate(2026, 3, 15) << -1 << -1 << 60;
        QTest::newRow("not numbers") << "aa/bb/cccc" << QDate(2026, 3, 15) << -1 << -1 << 60;
        QTest::newRow("two parts") << "03/2016" << QDate(2026, 3, 15) << -1 << -1 << 60;
        QTest::newRow("four parts") << "15/03/2016/1" << QDate(2026, 3, 15) << -1 << -1 << 60;
    }
    void ages()
    {
        QFETCH(QString, birthday);
        QFETCH(QDate, today);
        QFETCH(int, months);
        QFETCH(int, years);
        QFETCH(int, screening);
        // An empty optional becomes the table's -1, which no known age can be.
        QCOMPARE(PatientAge::months(birthday, today).value_or(-1), months);
        QCOMPARE(PatientAge::years(birthday, today).value_or(-1), years);
        QCOMPARE(PatientAge::screeningMonths(birthday, today), screening);
        // A birthday after the given day has no valid birth date either, though the calendar has
        // it.
        QCOMPARE(PatientAge::birthDate(birthday, today).isValid(), months >= 0);
    }

    void countsToTheApplicationClock()
    {
        Timing::setToday(QDate(2026, 3, 15));
        QCOMPARE(PatientAge::years(QStringLiteral("15/03/2016")), std::optional<int>(10));
        // Born on the clock's day: 0 months, which screening takes as unknown.
        QCOMPARE(PatientAge::screeningMonths(QStringLiteral("15/03/2026")), PatientAge::UnknownMonths);
        // One day back, the first birthday is not reached yet and the second lies in the future.
        Timing::setToday(QDate(2026, 3, 14));
        QCOMPARE(PatientAge::years(QStringLiteral("15/03/2016")), std::optional<int>(9));
        QVERIFY(!PatientAge::months(QStringLiteral("15/03/2026")).has_value());
    }
};

QTEST_GUILESS_MAIN(TstPatientAge)
#include "tst_patientage.moc"
