// Statements on the SQLite connection under a Qt one give the values Qt's driver gives, so
// code moved to them reads the same variants (and the same texts as the CSV export writes of
// them); bindings and errors reset per execution.
#include "CsvFormat.h"
#include "NativeStatement.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

// Each test opens a connection under a name of its own on a database file in its own temporary
// directory, so the tests share no rows and can run in any order or alone. Statements live in an
// inner block that ends before the connection is closed.
class TstNativeStatement : public QObject
{
    Q_OBJECT

private slots:
    void valuesAsTheQtDriverGivesThem();
    void rebindsPerExecutionAndReportsErrors();
    void textsAsNumbersAsTheVariantReadsThem();
};

void TstNativeStatement::valuesAsTheQtDriverGivesThem()
{
    QTemporaryDir dir;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("native"));
    db.setDatabaseName(dir.filePath(QStringLiteral("t.sqlite")));
    QVERIFY(db.open());
    {
        // The block bounds the lifetime of the query and the native statement: both must be gone
        // before the connection is closed and removed below, since an open statement keeps
        // SQLite's connection in use.
        QSqlQuery q(db);
        QVERIFY(q.exec(
            QStringLiteral("CREATE TABLE t (i INTEGER, r REAL, s TEXT, b BLOB, n TEXT, big INTEGER, a TEXT, e TEXT, "
                           "d TEXT, m INTEGER)")));
        // 9007199254740993 is 2^53 + 1, which a double cannot hold: a detour through one would
        // give ...992. -2147483649 is one below the smallest 32-bit int. NULL and '' stand side by
        // side because they must stay apart as null and empty, and the quotes and comma exercise
        // the CSV text.
        QVERIFY(q.exec(QStringLiteral("INSERT INTO t VALUES (42, 0.1, 'Grüße 日本', x'00ff10', NULL, 9007199254740993, "
                                      "'plain, \"ASCII\"', '', '2.5', -2147483649)")));
        // -r and 2.7 are expressions without a declared column type, so their type can come only
        // from the value itself.
        const QString sql = QStringLiteral("SELECT i, r, s, b, n, big, a, e, -r, d, m, 2.7 FROM t");
        QVERIFY(q.exec(sql) && q.next());
        NativeStatement native;
        QVERIFY(native.prepare(db, sql));
        QVERIFY(native.next());
        QCOMPARE(native.columnCount(), 12);
        for (int c = 0; c < 12; ++c) {
            const QVariant expected = q.value(c);
            const QVariant actual = native.value(c);
            // The types are compared on their own because QVariant's equality converts between
            // numbers: an int 42 equals a 64-bit 42.
            QCOMPARE(actual.metaType(), expected.metaType());
            // Null is checked apart from the value, as a null QString compares equal to an empty
            // one; the isNull checks on the texts below are there for the same reason.
            QCOMPARE(actual.isNull(), expected.isNull());
            QCOMPARE(actual, expected);
            const QString text = native.text(c);
            QCOMPARE(text, CsvFormat::valueText(expected));
            QCOMPARE(text.isNull(), CsvFormat::valueText(expected).isNull());
            QCOMPARE(native.toDouble(c), expected.toDouble());
            // The variant's rules differ by source type: the real 2.7 rounds to 3, while the text
            // '2.5' is no integer and gives 0.
            QCOMPARE(native.toInt(c), expected.toInt());
            QCOMPARE(native.toString(c), expected.toString());
            QCOMPARE(native.toString(c).isNull(), expected.toString().isNull());
        }
        QVERIFY(!native.next());
        // next() returns false at the end of the rows as well as on failure; the empty error tells
        // that this was the end.
        QVERIFY(native.error().isEmpty());
    }
    db.close();
    // removeDatabase wants no QSqlDatabase still referring to the connection, so the local copy is
    // dropped first.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("native"));
}

// Texts read as numbers, the prism columns' "0.5" and "-" among them: every bit as the variant's
// conversion gives them, whichever way the statement takes.
void TstNativeStatement::textsAsNumbersAsTheVariantReadsThem()
{
    // Besides plain decimals the list holds signed zeros, more digits than a double keeps,
    // exponents, missing digits on either side of the point, stray spaces and signs, non-ASCII
    // digits, and values too large or very small.
    const QStringList texts{
        QStringLiteral("0.5"),
        QStringLiteral("-"),
        QStringLiteral("-0.25"),
        QStringLiteral("12"),
        QStringLiteral("-0"),
        QStringLiteral("-0.0"),
        QStringLiteral("00.10"),
        QStringLiteral("0.1"),
        QStringLiteral("2.675"),
        QStringLiteral("1.0000000000000001"),
        QStringLiteral("123456789012345678901234567890.5"),
        QStringLiteral("9007199254740993"),
        QStringLiteral("1e3"),
        QStringLiteral("1."),
        QStringLiteral(".5"),
        QStringLiteral("+1.5"),
        QStringLiteral(" 1.5"),
        QStringLiteral("1.5 "),
        QStringLiteral("1,5"),
        QStringLiteral("inf"),
        QStringLiteral("nan"),
        QStringLiteral("0x10"),
        QStringLiteral("--1"),
        QStringLiteral("1.2.3"),
        QStringLiteral("-."),
        QStringLiteral(""),
        QStringLiteral("٣.٥"),
        QStringLiteral("1e400"),
        QStringLiteral("0.000000000000000000000000000000000000000000001"),
    };
    QTemporaryDir dir;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("numbers"));
    db.setDatabaseName(dir.filePath(QStringLiteral("t.sqlite")));
    QVERIFY(db.open());
    {
        QSqlQuery q(db);
        // TEXT affinity keeps each entry as written; a numeric column would turn "12" into an
        // integer before it was read.
        QVERIFY(q.exec(QStringLiteral("CREATE TABLE t (s TEXT)")));
        for (const QString &text : texts) {
            QVERIFY(q.prepare(QStringLiteral("INSERT INTO t VALUES (?)")));
            q.addBindValue(text);
            QVERIFY(q.exec());
        }
        NativeStatement native;
        // Rows are paired with the list by position, so the order of insertion has to be asked
        // for.
        QVERIFY(native.prepare(db, QStringLiteral("SELECT s FROM t ORDER BY rowid")));
        for (const QString &text : texts) {
            QVERIFY(native.next());
            // Makes sure that the number read next is converted from a stored text.
            QCOMPARE(native.columnType(0), NativeStatement::Text);
            const double expected = QVariant(text).toDouble();
            const double actual = native.toDouble(0);
            quint64 expectedBits = 0, actualBits = 0;
            std::memcpy(&expectedBits, &expected, sizeof expected);
            std::memcpy(&actualBits, &actual, sizeof actual);
            // Comparing bits tells -0 from 0, which == does not, and lets a NaN match itself,
            // which == never does.
            QVERIFY2(
                actualBits == expectedBits,
                qPrintable(
                    QStringLiteral("%1: %2 beside %3").arg(text).arg(actual, 0, 'g', 17).arg(expected, 0, 'g', 17)));
            QCOMPARE(native.utf8(0), text.toUtf8());
        }
        QVERIFY(!native.next());
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("numbers"));
}

void TstNativeStatement::rebindsPerExecutionAndReportsErrors()
{
    QTemporaryDir dir;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("native2"));
    db.setDatabaseName(dir.filePath(QStringLiteral("t.sqlite")));
    QVERIFY(db.open());
    {
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("CREATE TABLE t (k TEXT, v INTEGER)")));
        QVERIFY(q.exec(QStringLiteral("INSERT INTO t VALUES ('a', 1), ('b', 2), ('b', 3)")));
        NativeStatement native;
        QVERIFY(native.prepare(db, QStringLiteral("SELECT v FROM t WHERE k = ? AND v >= ? ORDER BY v")));
        // SQLite takes no new bindings on a statement that was stepped and not reset, so reset
        // comes first. Bind positions count from 0: 0 is the key, 1 the lower limit.
        const auto run = [&](const QString &key, int min) {
            QList<int> out;
            native.reset();
            native.bind(0, key);
            native.bind(1, min);
            while (native.next())
                out << native.value(0).toInt();
            return out;
        };
        // Key b gives 2 and 3, key a only 1, and b with limit 3 drops the 2: a binding left over
        // from the run before would show in the list.
        QCOMPARE(run(QStringLiteral("b"), 0), (QList<int>{2, 3}));
        QCOMPARE(run(QStringLiteral("a"), 0), (QList<int>{1}));
        QCOMPARE(run(QStringLiteral("b"), 3), (QList<int>{3}));
        // A text bound from a temporary is copied: the row still matches after it is gone.
        native.reset();
        native.bind(0, QString(QStringLiteral("b")));
        native.bind(1, 3);
        QVERIFY(native.next());
        QCOMPARE(native.value(0).toInt(), 3);

        NativeStatement broken;
        // The missing table is found while preparing, not at the first step; next() on the failed
        // statement must then simply return false.
        QVERIFY(!broken.prepare(db, QStringLiteral("SELECT x FROM missing")));
        QVERIFY2(broken.error().contains(QStringLiteral("missing")), qPrintable(broken.error()));
        QVERIFY(!broken.next());
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("native2"));
    // A closed or foreign connection has no handle.
    QVERIFY(NativeStatement::handleOf(QSqlDatabase()) == nullptr);
}

QTEST_GUILESS_MAIN(TstNativeStatement)
#include "tst_nativestatement.moc"
