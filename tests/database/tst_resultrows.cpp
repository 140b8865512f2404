/*
 * Stores device records through the built insert and reads single columns back, to check how a
 * JSON record becomes a results row. initTestCase creates the temporary database and its tables
 * first, and the storing slots share it through m_db. Their rows pile up there, so storeAndRead
 * finds its own by the id of its insert. The column lists and the two rounding functions are
 * checked directly, without the database.
 */
#include "DatabaseInitializer.h"
#include "DbColumns.h"
#include "DbTestSupport.h"
#include "ResultRowBuilder.h"

#include <QJsonDocument>
#include <QRandomGenerator>

#include <cmath>

using namespace dbtest;

class TstResultRows : public QObject
{
    Q_OBJECT

    TempPatients *m_db = nullptr;

    // Stores one record through the built insert and returns the stored value of a column.
    QVariant storeAndRead(const QJsonObject &record, const QString &column,
                          const QString &serial = QStringLiteral("K1"))
    {
        // 3 is the batch's reset index, which the "reset index from batch" row expects to find
        // stored.
        const BoundStatement insert = ResultRowBuilder::buildResultsInsert(record, serial, 3);
        DbConnection conn(m_db->file(), QStringLiteral("test"));
        if (!conn.open())
            return QStringLiteral("<no db>");
        QSqlQuery q(conn.db());
        q.prepare(insert.statement);
        // Placeholders are filled by position, so the values must come in the order of the
        // statement's columns.
        for (const QVariant &v : insert.values)
            q.addBindValue(v);
        if (!q.exec())
            return q.lastError().text();
        const qint64 id = q.lastInsertId().toLongLong();
        QSqlQuery r(conn.db());
        // A column name cannot be bound, so it goes into the text; typeof tells how SQLite really
        // stored the value.
        r.prepare(QStringLiteral("SELECT %1, typeof(%1) FROM results WHERE id = ?").arg(column));
        r.addBindValue(id);
        if (!r.exec() || !r.next())
            return QStringLiteral("<no row>");
        // NULL and integers come back as marked texts, so that a missing value is not taken for an
        // empty text, nor a stored integer 143 for a real or a text. Reals and texts are returned
        // as they are. Failures also return a text, which then shows in the failed comparison.
        if (r.value(1).toString() == QLatin1String("null"))
            return QStringLiteral("NULL");
        if (r.value(1).toString() == QLatin1String("integer"))
            return QStringLiteral("int:") + r.value(0).toString();
        return r.value(0);
    }

private slots:
    void initTestCase()
    {
        m_db = new TempPatients;
        // An empty status means that the set-up succeeded; the slots that store records need the
        // results table it makes.
        QCOMPARE(DatabaseInitializer::run(m_db->base()).status, QString());
    }
    void cleanupTestCase() { delete m_db; }

    void columnTables()
    {
        const QStringList names = DbColumns::names();
        QCOMPARE(names.size(), 125);
        // The list holds last_datetime twice, at 5 and 70, so a position cannot be found by name
        // alone: indexOf stops at the first.
        QCOMPARE(names.at(5), QStringLiteral("last_datetime"));
        QCOMPARE(names.at(70), QStringLiteral("last_datetime"));
        QVERIFY(names.indexOf(QStringLiteral("k2_mm")) < names.indexOf(QStringLiteral("k1_mm")));
        QVERIFY(!names.contains(QStringLiteral("patient_name")));
        QCOMPARE(names.last(), QStringLiteral("additional_comments"));

        // The names are split at bare commas, so a blank after a comma would stay in the name and
        // fail the lookup below.
        const QStringList insert = ResultRowBuilder::resultsInsertColumns().split(QLatin1Char(','));
        QCOMPARE(insert.size(), 64);
        QCOMPARE(insert.first(), QStringLiteral("device_serial_number"));
        QCOMPARE(insert.last(), QStringLiteral("expected_ker_count"));
        for (const QString &c : insert)
            QVERIFY2(DbColumns::resultsColumns().contains(c), qPrintable(c));
    }

    void conversions_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("stored");
        // Sphere and radii keep six significant digits, whereas zk5 and m keep six decimals:
        // 12.34567891 is stored as 12.345679, where six significant digits would leave 12.3457.
        QTest::newRow("sphere 6 significant") << "{\"sphere\": -1.2345678}"
                                              << "sphere" << QVariant(-1.23457);
        QTest::newRow("k1 6 significant") << "{\"k1_mm\": 7.891234567}"
                                          << "k1_mm" << QVariant(7.89123);
        QTest::newRow("zk 6 decimals") << "{\"zk5\": 0.00000049}"
                                       << "zk5" << QVariant(0.0);
        QTest::newRow("m 6 decimals") << "{\"m\": 12.34567891}"
                                      << "m" << QVariant(12.345679);
        QTest::newRow("num_spots integer") << "{\"num_spots\": 143}"
                                           << "num_spots" << QVariant("int:143");
        // A missing distance must stay NULL, since 0 is a value the device can send, as the next
        // row shows.
        QTest::newRow("distance missing") << "{}"
                                          << "k_distance" << QVariant("NULL");
        QTest::newRow("distance zero") << "{\"distance\": 0}"
                                       << "k_distance" << QVariant(0.0);
        QTest::newRow("counts missing") << "{}"
                                        << "expected_abe_count" << QVariant("NULL");
        QTest::newRow("count given") << "{\"temporal_ker_count\": 170}"
                                     << "expected_ker_count" << QVariant("int:170");
        // A count sent as text is not converted but treated as missing. A mistyped sphere, by
        // contrast, becomes 0 and a mistyped eye an empty text.
        QTest::newRow("count mistyped") << "{\"temporal_rxs_count\": \"80\"}"
                                        << "expected_abe_count" << QVariant("NULL");
        QTest::newRow("acq default") << "{}"
                                     << "acq_time" << QVariant("int:10");
        QTest::newRow("abe rate default") << "{}"
                                          << "abe_cam_frame_rate" << QVariant("int:8");
        QTest::newRow("ker rate default") << "{}"
                                          << "ker_cam_frame_rate" << QVariant("int:17");
        QTest::newRow("id to device_result_id") << "{\"id\": 42}"
                                                << "device_result_id" << QVariant("int:42");
        QTest::newRow("sphere mistyped") << "{\"sphere\": \"abc\"}"
                                         << "sphere" << QVariant(0.0);
        QTest::newRow("eye mistyped") << "{\"eye\": 1}"
                                      << "eye" << QVariant("");
        // Converting a double beyond the int range is undefined in C++, so the value has to be
        // limited to 2147483647 before the cast.
        QTest::newRow("axis huge clamps") << "{\"axis\": 1e300}"
                                          << "axis" << QVariant("int:2147483647");
        QTest::newRow("fogging bool") << "{\"is_fogging\": true}"
                                      << "is_fogging" << QVariant("int:1");
        QTest::newRow("quote in datetime") << "{\"datetime\": \"01/02/2024 10:00'); DROP TABLE results; --\"}"
                                           << "datetime" << QVariant("01/02/2024 10:00'); DROP TABLE results; --");
        QTest::newRow("reset index from batch") << "{\"reset_index\": 99}"
                                                << "reset_index" << QVariant("int:3");
        QTest::newRow("uploaded default") << "{}"
                                          << "uploaded" << QVariant("int:0");
        QTest::newRow("unassigned") << "{}"
                                    << "study_ID" << QVariant("NULL");
    }
    void conversions()
    {
        QFETCH(QString, record);
        QFETCH(QString, column);
        QFETCH(QVariant, stored);
        const QJsonObject obj = QJsonDocument::fromJson(record.toUtf8()).object();
        const QVariant got = storeAndRead(obj, column);
        // The type of the expected value picks the comparison: doubles as numbers, the rest as
        // texts, where the int: mark must match too.
        if (stored.typeId() == QMetaType::Double)
            QCOMPARE(got.toDouble(), stored.toDouble());
        else
            QCOMPARE(got.toString(), stored.toString());
    }

    void serialNumberIsBoundAsIs()
    {
        // Holds both quote characters, which would end a literal or a name if the serial were
        // pasted into the statement. The second check shows that the results table is still there.
        const QString serial = QStringLiteral("K'1\"x");
        QCOMPARE(storeAndRead(QJsonObject(), QStringLiteral("device_serial_number"), serial).toString(), serial);
        QCOMPARE(
            scalar(m_db->file(), QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name='results'")).toInt(), 1);
    }

    // The roundings give, to the bit, what their decimal texts read back as: ties of the
    // text's rounding, zeros of either sign, the edges of the six digits, and values of every
    // magnitude the device sends and beyond.
    void roundingsMatchTheirTexts()
    {
        QList<double> values = {0.0078125, -0.0078125, 0.0000005, -0.0000005,  2.5e-6,       1.0 / 128,
                                0.0,       -0.0,       4.9e-7,    -4.9e-7,     5.1e-7,       999999.5,
                                999999.4,  99999.95,   99999.949, 0.000999999, 0.0009999995, 1e-17,
                                1e22,      123456.5,   -123456.5, 1234567.5,   0.1,          0.7,
                                43.25,     7.80078125, 1e300,     -1e-300,     2147483647.5, 12.3456785};
        // The fixed seed gives the same values in each run, so a failure can be repeated.
        QRandomGenerator rng(46);
        for (int i = 0; i < 200000; ++i) {
            const double mantissa = rng.generateDouble() * 2 - 1;
            // The upper bound is exclusive, so the powers of ten run from -12 to 11.
            const int exponent = rng.bounded(-12, 12);
            values << mantissa * std::pow(10.0, exponent);
            // Values on the device's own grids (binary fractions, six-decimal steps) meet the ties.
            values << double(rng.bounded(-4000000, 4000000)) / 1024.0;
            // Adds 0, 1 or 2 halves of the sixth decimal, to land on or right beside its ties. The
            // grid of 1/1024 above meets exact ones: 8/1024 is 0.0078125, midway between 0.007812
            // and 0.007813.
            values << double(rng.bounded(-4000000, 4000000)) / 1e6 + double(rng.bounded(0, 3)) / 2e6;
        }
        // Compares the sign bit as well, because == takes 0.0 and -0.0 as equal.
        const auto same = [](double a, double b) {
            return a == b && std::signbit(a) == std::signbit(b);
        };
        for (double v : values) {
            // 'g' counts significant digits and 'f' digits after the point: 1e-17 survives the
            // first and becomes zero in the second.
            const double significant = QString::number(v, 'g', 6).toDouble();
            const double decimals = QString::number(v, 'f', 6).toDouble();
            QVERIFY2(same(ResultRowBuilder::roundSignificant6(v), significant),
                     qPrintable(QString::number(v, 'g', 17)));
            QVERIFY2(same(ResultRowBuilder::roundDecimals6(v), decimals), qPrintable(QString::number(v, 'g', 17)));
        }
    }
};

// No window system is needed, so the tests run under QCoreApplication.
QTEST_GUILESS_MAIN(TstResultRows)
#include "tst_resultrows.moc"
