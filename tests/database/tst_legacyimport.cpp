#include "DatabaseInitializer.h"
#include "DbController.h"
#include "DbTestSupport.h"
#include "LegacyImport.h"

#include <QCryptographicHash>
#include <QSignalSpy>

using namespace dbtest;

namespace {

// A local-storage database as the QML engine names it: MD5 of the name, ".ini" and ".sqlite".
QString localStorageBase(const QString &dir, const QString &name)
{
    return dir + QLatin1Char('/') +
           QString::fromLatin1(QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Md5).toHex());
}

bool writeIni(const QString &base, const QString &name)
{
    QFile f(base + QStringLiteral(".ini"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    f.write(QStringLiteral("[General]\nDescription=\nDriver=QSQLITE\nEstimatedSize=100000\nName=%1\nVersion=1.0\n")
                .arg(name)
                .toUtf8());
    return true;
}

// A legacy database with results rows whose ids are given.
QString makeLegacy(const QString &dir, const QString &name, const QList<int> &ids)
{
    const QString base = localStorageBase(dir, name);
    if (!writeIni(base, name))
        return QString();
    QString sql = legacyResultsTable();
    for (int id : ids)
        sql += QStringLiteral("INSERT INTO results (id, device_serial_number, patient_id, datetime, eye, sphere) "
                              "VALUES (%1, 'L1', %1, '01/01/2020 10:00', 'OD', -0.5);\n")
                   .arg(id);
    return execSql(base + QStringLiteral(".sqlite"), sql) ? base : QString();
}

} // namespace

class TstLegacyImport : public QObject
{
    Q_OBJECT

private slots:
    void patternTable_data()
    {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<bool>("legacy");
        QTest::newRow("v1.0") << "Name=Patients_client\n" << true;
        QTest::newRow("v1.1") << "[General]\nName=Patients_client_v1.1\n" << true;
        QTest::newRow("translation") << "Name=Language\n" << false;
        QTest::newRow("case differs") << "Name=patients_client\n" << false;
    }
    void patternTable()
    {
        QFETCH(QString, ini);
        QFETCH(bool, legacy);
        QCOMPARE(LegacyImport::describesLegacyDatabase(ini), legacy);
    }

    void twoDescriptionFilesWithCollidingIdImport()
    {
        TempPatients t;
        QCOMPARE(DatabaseInitializer::run(t.base()).status, QString());
        insertResult(t.file(), 1, QStringLiteral("K1"), 1, QStringLiteral("01/01/2026 10:00")); // id 1
        insertResult(t.file(), 2, QStringLiteral("K1"), 1, QStringLiteral("01/01/2026 10:01")); // id 2
        const QString language = localStorageBase(t.databasesDir(), QStringLiteral("Language"));
        QVERIFY(writeIni(language, QStringLiteral("Language")));
        const QString legacy = makeLegacy(t.databasesDir(), QStringLiteral("Patients_client"), {1, 2, 3});
        QVERIFY(!legacy.isEmpty());

        QCOMPARE(LegacyImport::run(t.base()), LegacyImport::Outcome::Imported);
        QCOMPARE(scalar(t.file(), QStringLiteral("SELECT COUNT(*) FROM results")).toInt(), 5);
        const QList<QVariantList> imported =
            rows(t.file(), QStringLiteral("SELECT id, device_result_id, study_ID, sphere, uploaded FROM results "
                                          "WHERE device_serial_number = 'L1' ORDER BY id"));
        QCOMPARE(imported.size(), 3);
        for (const QVariantList &r : imported) {
            QVERIFY(r.at(0).toInt() > 2);
            QCOMPARE(r.at(1).toInt(), 0);
            QVERIFY(r.at(2).isNull());
            QCOMPARE(r.at(3).toDouble(), -0.5);
            QCOMPARE(r.at(4).toInt(), 0);
        }
        QVERIFY(!QFile::exists(legacy + QStringLiteral(".sqlite")));
        QVERIFY(!QFile::exists(legacy + QStringLiteral(".ini")));
        QVERIFY(QFile::exists(language + QStringLiteral(".ini")));
        QCOMPARE(LegacyImport::run(t.base()), LegacyImport::Outcome::NothingToImport);
    }

    void nothingToImportChangesNothing()
    {
        TempPatients t;
        QCOMPARE(DatabaseInitializer::run(t.base()).status, QString());
        QVERIFY(writeIni(localStorageBase(t.databasesDir(), QStringLiteral("Language")), QStringLiteral("Language")));
        // The current database's own description also says "Name=Patients_client...".
        const QString own = localStorageBase(t.databasesDir(), QStringLiteral("Patients_client_v2.0"));
        QCOMPARE(own + QStringLiteral(".sqlite"), t.file());
        QVERIFY(writeIni(own, QStringLiteral("Patients_client_v2.0")));
        insertResult(t.file(), 1, QStringLiteral("K1"), 1, QStringLiteral("01/01/2026 10:00"));
        const QString before = dump(t.file());

        QCOMPARE(LegacyImport::run(t.base()), LegacyImport::Outcome::NothingToImport);
        QVERIFY(QFile::exists(t.file()));
        QVERIFY(QFile::exists(own + QStringLiteral(".ini")));
        QCOMPARE(dump(t.file()), before);
    }

    void twoLegacyDatabasesOnePerCall()
    {
        TempPatients t;
        QCOMPARE(DatabaseInitializer::run(t.base()).status, QString());
        const QString a = makeLegacy(t.databasesDir(), QStringLiteral("Patients_client"), {1});
        const QString b = makeLegacy(t.databasesDir(), QStringLiteral("Patients_client_v1.1"), {1, 2});
        QVERIFY(!a.isEmpty() && !b.isEmpty());
        QCOMPARE(LegacyImport::run(t.base()), LegacyImport::Outcome::Imported);
        QCOMPARE(int(QFile::exists(a + ".sqlite")) + int(QFile::exists(b + ".sqlite")), 1);
        QCOMPARE(LegacyImport::run(t.base()), LegacyImport::Outcome::Imported);
        QVERIFY(!QFile::exists(a + ".sqlite") && !QFile::exists(b + ".sqlite"));
        QCOMPARE(scalar(t.file(), QStringLiteral("SELECT COUNT(*) FROM results")).toInt(), 3);
    }

    void failedImportKeepsBothAsTheyWere()
    {
        TempPatients t;
        QCOMPARE(DatabaseInitializer::run(t.base()).status, QString());
        const QString legacy = makeLegacy(t.databasesDir(), QStringLiteral("Patients_client"), {1, 2});
        QVERIFY(execSql(legacy + QStringLiteral(".sqlite"),
                        QStringLiteral("ALTER TABLE results ADD COLUMN not_a_column TEXT;")));
        const QString before = dump(t.file());
        QCOMPARE(LegacyImport::run(t.base()), LegacyImport::Outcome::Failed);
        QCOMPARE(dump(t.file()), before);
        QVERIFY(QFile::exists(legacy + QStringLiteral(".sqlite")));
        QVERIFY(QFile::exists(legacy + QStringLiteral(".ini")));
    }

    void initialisationImportsUntilCommitted()
    {
        TempPatients t;
        QCOMPARE(DatabaseInitializer::run(t.base()).status, QString());
        const QString legacy = makeLegacy(t.databasesDir(), QStringLiteral("Patients_client"), {4});
        DbController loader(t.base());
        QSignalSpy finished(&loader, &DbController::finished);
        QVERIFY(QMetaObject::invokeMethod(&loader, "initializeDatabase", Qt::DirectConnection));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toString(), QString());
        QCOMPARE(scalar(t.file(), QStringLiteral("SELECT COUNT(*) FROM results")).toInt(), 1);
        QVERIFY(!QFile::exists(legacy + QStringLiteral(".ini")));
    }
};

QTEST_GUILESS_MAIN(TstLegacyImport)
#include "tst_legacyimport.moc"
