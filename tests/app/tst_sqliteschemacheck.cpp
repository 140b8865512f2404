// The look at a translation database's schema pages before SQLite reads them.
#include "LanguageDbFixture.h"
#include "settings/LanguageDatabase.h"
#include "settings/SqliteSchemaCheck.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

namespace {

QByteArray varint3(quint32 v)
{
    QByteArray bytes;
    bytes.append(char(0x80 | ((v >> 14) & 0x7f)));
    bytes.append(char(0x80 | ((v >> 7) & 0x7f)));
    bytes.append(char(v & 0x7f));
    return bytes;
}

// A statement of about 20 KB, more than a 512-byte page holds.
QString wideTableSql()
{
    QString sql = QStringLiteral("CREATE TABLE wide (c0 TEXT");
    for (int i = 1; i < 1500; ++i)
        sql += QStringLiteral(", column_%1 TEXT").arg(i);
    return sql + QLatin1Char(')');
}

} // namespace

class TestSqliteSchemaCheck : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }

    // 512-byte pages and 40 tables, so the schema spans interior and leaf pages, after one table
    // whose statement of about 20 KB goes to overflow pages from the leftmost leaf.
    bool writeDeepSchema(const QString &file, const QString &longSql) const
    {
        bool ok = true;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("deep"));
            db.setDatabaseName(file);
            ok = db.open();
            QSqlQuery q(db);
            ok = ok && q.exec(QStringLiteral("PRAGMA page_size = 512"));
            ok = ok && q.exec(longSql);
            for (int i = 0; ok && i < 40; ++i)
                ok = q.exec(QStringLiteral("CREATE TABLE t%1 (a TEXT, b TEXT, c TEXT)").arg(i));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("deep"));
        return ok;
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // The damaged download the fuzzer found: SQLite 3.40 asked for 64.5 MB to read its schema.
    void refusesAClaimBeyondTheFileBeforeSQLiteAllocates()
    {
        const QString file = QStringLiteral(ZV_SCHEMA_CLAIM_FIXTURE);
        QVERIFY(QFile::exists(file));
        QVERIFY(!SqliteSchemaCheck::payloadsFitTheFile(file));
        sqlite3_memory_highwater(1);
        QString reason;
        QVERIFY(!LanguageDatabase::isSound(file, &reason));
        QCOMPARE(reason, QStringLiteral("schema damaged"));
        QVERIFY2(sqlite3_memory_highwater(0) < 4 * 1024 * 1024, "SQLite allocated for the damaged schema");
    }

    void soundAndForeignFilesPass()
    {
        QVERIFY(langfixture::write(path("texts.sqlite"), QStringLiteral("m")));
        QVERIFY(SqliteSchemaCheck::payloadsFitTheFile(path("texts.sqlite")));
        QVERIFY(LanguageDatabase::isSound(path("texts.sqlite")));

        const QString longSql = wideTableSql();
        QVERIFY(writeDeepSchema(path("deep.sqlite"), longSql));
        QVERIFY(SqliteSchemaCheck::payloadsFitTheFile(path("deep.sqlite")));

        // Not SQLite at all, empty, missing: left to SQLite, which refuses them itself.
        for (const QByteArray &bytes : {QByteArray("plain text, not a database"), QByteArray()}) {
            QFile f(path("other"));
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
            f.close();
            QVERIFY(SqliteSchemaCheck::payloadsFitTheFile(path("other")));
            QVERIFY(!LanguageDatabase::isSound(path("other")));
        }
        QVERIFY(SqliteSchemaCheck::payloadsFitTheFile(path("missing")));
    }

    // The claim in a leaf below the schema's root, and page pointers that loop back.
    void walksTheWholeSchemaTree()
    {
        const QString longSql = wideTableSql();
        QVERIFY(writeDeepSchema(path("claim.sqlite"), longSql));
        QFile f(path("claim.sqlite"));
        QVERIFY(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        QVERIFY(quint8(bytes.at(100)) == 0x05); // the schema's root is an interior page
        // The long statement's cell: its payload size as a three-byte varint, then its row id.
        int at = -1;
        for (int payload = longSql.size(); at < 0 && payload < longSql.size() + 64; ++payload) {
            const int found = bytes.indexOf(varint3(quint32(payload)));
            if (found >= 512)
                at = found;
        }
        QVERIFY(at >= 512);
        bytes.replace(at, 3, varint3(0x1fffff));
        QVERIFY(f.seek(0));
        QCOMPARE(f.write(bytes), bytes.size());
        f.close();
        QVERIFY(!SqliteSchemaCheck::payloadsFitTheFile(path("claim.sqlite")));

        // The root's right child pointing back at the root: the walk ends.
        QByteArray loop = bytes;
        loop.replace(at, 3, varint3(quint32(longSql.size())));
        loop[108] = 0;
        loop[109] = 0;
        loop[110] = 0;
        loop[111] = 1;
        QFile l(path("loop.sqlite"));
        QVERIFY(l.open(QIODevice::WriteOnly));
        l.write(loop);
        l.close();
        QVERIFY(SqliteSchemaCheck::payloadsFitTheFile(path("loop.sqlite")));
    }
};

QTEST_GUILESS_MAIN(TestSqliteSchemaCheck)
#include "tst_sqliteschemacheck.moc"
