// Statements on the SQLite connection under a Qt one give the values Qt's driver gives, so
// code moved to them reads the same variants (and the same texts as the CSV export writes of
// them); bindings and errors reset per execution.
#include "CsvFormat.h"
#include "NativeStatement.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

class TstNativeStatement : public QObject
{
    Q_OBJECT

private slots:
    void valuesAsTheQtDriverGivesThem();
    void rebindsPerExecutionAndReportsErrors();
};

void TstNativeStatement::valuesAsTheQtDriverGivesThem()
{
    QTemporaryDir dir;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("native"));
    db.setDatabaseName(dir.filePath(QStringLiteral("t.sqlite")));
    QVERIFY(db.open());
    {
        QSqlQuery q(db);
        QVERIFY(q.exec(
            QStringLiteral("CREATE TABLE t (i INTEGER, r REAL, s TEXT, b BLOB, n TEXT, big INTEGER, a TEXT, e TEXT, "
                           "d TEXT, m INTEGER)")));
        QVERIFY(q.exec(QStringLiteral("INSERT INTO t VALUES (42, 0.1, 'Grüße 日本', x'00ff10', NULL, 9007199254740993, "
                                      "'plain, \"ASCII\"', '', '2.5', -2147483649)")));
        const QString sql = QStringLiteral("SELECT i, r, s, b, n, big, a, e, -r, d, m, 2.7 FROM t");
        QVERIFY(q.exec(sql) && q.next());
        NativeStatement native;
        QVERIFY(native.prepare(db, sql));
        QVERIFY(native.next());
        QCOMPARE(native.columnCount(), 12);
        for (int c = 0; c < 12; ++c) {
            const QVariant expected = q.value(c);
            const QVariant actual = native.value(c);
            QCOMPARE(actual.metaType(), expected.metaType());
            QCOMPARE(actual.isNull(), expected.isNull());
            QCOMPARE(actual, expected);
            const QString text = native.text(c);
            QCOMPARE(text, CsvFormat::valueText(expected));
            QCOMPARE(text.isNull(), CsvFormat::valueText(expected).isNull());
            QCOMPARE(native.toDouble(c), expected.toDouble());
            QCOMPARE(native.toInt(c), expected.toInt());
            QCOMPARE(native.toString(c), expected.toString());
            QCOMPARE(native.toString(c).isNull(), expected.toString().isNull());
        }
        QVERIFY(!native.next());
        QVERIFY(native.error().isEmpty());
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("native"));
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
        const auto run = [&](const QString &key, int min) {
            QList<int> out;
            native.reset();
            native.bind(0, key);
            native.bind(1, min);
            while (native.next())
                out << native.value(0).toInt();
            return out;
        };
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
