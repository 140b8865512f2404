/*
 * Pins the functions of DicomUids by fixed examples: the serial hash, the checks of dates, times
 * and UID roots, the timestamps, and the assembly of study, series and instance UIDs. The
 * table-driven tests take their rows from the function of the same name ending in _data, and the
 * test object holds no state. The UID tests build on the earlier parts, as they feed a hash and a
 * timestamp into the UID makers and then check length, form, prefix and uniqueness.
 */
#include "DicomTestSupport.h"
#include "DicomUids.h"

#include <QRegularExpression>
#include <QtTest>

using namespace DicomUids;

class TstDicomUids : public QObject
{
    Q_OBJECT

private slots:
    void serialHash_data()
    {
        // The expected hash is the first 16 decimal digits of the 64-bit value, not the last. The
        // offset basis 14695981039346656037 has 20 digits and becomes 1469598103934665.
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("hash");
        QTest::newRow("empty is the offset basis") << ""
                                                   << "1469598103934665";
        // FNV-1a-64("a") = 0xaf63dc4c8601ec8c = 12638187200555641996
        QTest::newRow("a") << "a"
                           << "1263818720055564";
        // FNV-1a-64("foobar") = 0x85944171f73967e8 = 9625390261332436968
        QTest::newRow("foobar") << "foobar"
                                << "9625390261332436";
    }
    void serialHash()
    {
        QFETCH(QString, serial);
        QFETCH(QString, hash);
        QCOMPARE(QString::fromStdString(DicomUids::serialHash(serial.toStdString())), hash);
    }

    void dates_data()
    {
        // Year, month and day are checked on their own: 1900 to 2100, 1 to 12 and 1 to 31. Month
        // lengths play no part, which is why 31 February passes.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("31 Feb is allowed") << "20230231" << true;
        QTest::newRow("first year") << "19000101" << true;
        QTest::newRow("last year") << "21001231" << true;
        QTest::newRow("1899") << "18991231" << false;
        QTest::newRow("2101") << "21010101" << false;
        QTest::newRow("month 13") << "20231301" << false;
        QTest::newRow("month 0") << "20230001" << false;
        QTest::newRow("day 32") << "20230132" << false;
        QTest::newRow("day 0") << "20230100" << false;
        QTest::newRow("separators") << "2023-02-01" << false;
        QTest::newRow("seven digits") << "2023021" << false;
        // The fifth character is a capital O, not a zero: the length is right and the digit check
        // has to catch it.
        QTest::newRow("letter") << "2023O201" << false;
        QTest::newRow("empty") << "" << false;
    }
    void dates()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(isValidDicomDate(text.toStdString()), valid);
    }

    void times_data()
    {
        // A valid time is exactly six digits, hours, minutes and seconds, each within its range.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("last second") << "235959" << true;
        QTest::newRow("midnight") << "000000" << true;
        QTest::newRow("hour 24") << "240000" << false;
        QTest::newRow("minute 60") << "126000" << false;
        QTest::newRow("second 60") << "120060" << false;
        QTest::newRow("four digits") << "1200" << false;
        QTest::newRow("colons") << "12:00:00" << false;
        // Six characters long, so it passes a length check. A number parser that accepts a sign
        // would let it through as well, hence the row.
        QTest::newRow("sign") << "-12000" << false;
    }
    void times()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(isValidDicomTime(text.toStdString()), valid);
    }

    void roots_data()
    {
        QTest::addColumn<QString>("root");
        QTest::addColumn<bool>("valid");
        // The limit is 27 characters, and the 28-character row below is the first length refused.
        QTest::newRow("shipped length") << testUidRoot() << true;
        // A lone 0 is a valid component. The zero is refused when more digits follow it, as in the
        // "1.02.3" row.
        QTest::newRow("zero component") << "1.2.0.5" << true;
        QTest::newRow("28 characters") << "2.25.12345678901234567890123" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("empty part") << "1.2..3" << false;
        QTest::newRow("trailing dot") << "1.2.3." << false;
        QTest::newRow("leading zero") << "1.02.3" << false;
        QTest::newRow("non-digit") << "1.2.a" << false;
    }
    void roots()
    {
        QFETCH(QString, root);
        QFETCH(bool, valid);
        QCOMPARE(isValidUidRoot(root.toStdString()), valid);
    }

    void timestampForm()
    {
        // 2024-02-29 23:59:59.007 UTC
        QCOMPARE(QString::fromStdString(utcTimestamp(1709251199007LL)), QStringLiteral("20240229235959007"));
        // The epoch checks the padding: every field keeps its full width, giving 17 digits down to
        // the milliseconds.
        QCOMPARE(QString::fromStdString(utcTimestamp(0)), QStringLiteral("19700101000000000"));
        // Without an argument the function supplies its own time, so only the form can be
        // compared.
        QVERIFY(
            QRegularExpression(QStringLiteral("^\\d{17}$")).match(QString::fromStdString(utcTimestamp())).hasMatch());
    }

    // The loop can run faster than the millisecond clock ticks, so the function has to move ahead
    // by itself when the time has not changed. Comparing as strings is enough, because timestamps
    // of 17 digits sort as text in order of time.
    void timestampsNeverRepeat()
    {
        std::string previous = nextUniqueTimestamp();
        for (int i = 0; i < 2000; ++i) {
            const std::string next = nextUniqueTimestamp();
            QVERIFY2(next > previous, next.c_str());
            previous = next;
        }
    }

    void modelDigitOnlyForPro()
    {
        // Pro gives 2. A name without it gives 1, and so does an empty name.
        QCOMPARE(modelDigit("Zenvara One Pro"), 2);
        QCOMPARE(modelDigit("Zenvara One"), 1);
        QCOMPARE(modelDigit(""), 1);
    }

    // The longest inputs under a 27-character root reach exactly 64 characters, valid UIDs.
    void longestUidsFitIn64()
    {
        const std::string root = testUidRoot();
        // The size is checked because the sum below needs a full 16-digit hash, and a small 64-bit
        // value could have fewer digits.
        const std::string hash = DicomUids::serialHash("K-serial-that-hashes-to-16-digits");
        QCOMPARE(hash.size(), std::size_t(16));
        const std::string stamp = utcTimestamp(4102444799999LL); // 2099-12-31 23:59:59.999
        const std::string uids[] = {makeInstanceUid(root, 2, hash, stamp), makeSeriesUid(root, 2, hash, stamp),
                                    makeStudyUid(root, 2, hash, "20991231", "patient id")};
        // A component is either a single 0 or starts with 1 to 9, so a part padded with zeros
        // would fail here.
        const QRegularExpression uidForm(QStringLiteral("^(0|[1-9][0-9]*)(\\.(0|[1-9][0-9]*))*$"));
        for (const std::string &uid : uids) {
            // Equality rather than at most: the root takes 27 characters, ".2.2." 5, the cut hash
            // 12 and the next dot 1, which leaves 19 of the 64 for the tail. One more character in
            // any part would break the limit.
            QCOMPARE(uid.size(), MaxUidLength);
            QVERIFY2(uidForm.match(QString::fromStdString(uid)).hasMatch(), uid.c_str());
            QVERIFY(uid.rfind(root + ".2.2." + hash.substr(0, 12) + ".", 0) == 0);
        }
        QVERIFY(uids[0] != uids[1]);
        // Without a stamp argument, two calls with equal inputs must still give different UIDs.
        QVERIFY(makeInstanceUid(root, 2, hash) != makeInstanceUid(root, 2, hash));
    }

    // A study UID is a pure function of its inputs, so files of one patient and day end up in one
    // study. Changing the patient ID or the day alone has to change it.
    void studyPerPatientAndDay()
    {
        const std::string root = testUidRoot();
        const std::string hash = DicomUids::serialHash("K100");
        const std::string a = makeStudyUid(root, 2, hash, "20260312", "P-1");
        QCOMPARE(makeStudyUid(root, 2, hash, "20260312", "P-1"), a);
        QVERIFY(makeStudyUid(root, 2, hash, "20260312", "P-2") != a);
        QVERIFY(makeStudyUid(root, 2, hash, "20260313", "P-1") != a);
        // The tail is the day, then the first eight decimal digits of the patient ID's hash, so
        // the ID itself does not appear in the UID.
        QVERIFY(
            QString::fromStdString(a).endsWith(QStringLiteral(".20260312.") + QString::number(fnv1a64("P-1")).left(8)));
    }
};

QTEST_APPLESS_MAIN(TstDicomUids)
#include "tst_dicomuids.moc"
