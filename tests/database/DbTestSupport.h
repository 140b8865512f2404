/*
 * Gives database tests a throwaway patients folder and helpers that fill and inspect SQLite files.
 * TempPatients supplies the paths. The two fixture builders only return SQL text, which changes
 * nothing until execSql runs it, while insertResult writes its row directly. scalar, objects,
 * columns and dump all read through rows and so share its way of reporting failure.
 */
#pragma once

#include "DbColumns.h"
#include "DbConnection.h"
#include "FieldCipher.h"
#include "MigrationRunner.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <QtTest>

// A temporary patients folder with (by default) its "Databases" folder, and small helpers that
// build fixtures with SQL and read files back, each on a connection of its own.
class TempPatients
{
public:
    explicit TempPatients(bool withDatabasesFolder = true)
    {
        if (withDatabasesFolder)
            QDir().mkpath(databasesDir());
    }
    QString base() const { return m_dir.path(); }
    QString databasesDir() const { return m_dir.path() + QStringLiteral("/Databases"); }
    QString file() const { return DbConnection::patientDatabaseFile(base()); }
    QString backup() const { return MigrationRunner::backupPath(file(), QStringLiteral("002")); }

private:
    // Qt removes the folder and its contents when this object goes, so it must outlive any use of
    // the paths handed out.
    QTemporaryDir m_dir;
};

namespace dbtest {

inline QString passphrase()
{
    return FieldCipher::passphrase();
}
inline QString enc(const QString &plain)
{
    return FieldCipher::encryptField(plain, passphrase());
}
inline QString dec(const QString &text)
{
    return FieldCipher::decryptField(text, passphrase());
}

// Runs a script of statements (split like the schema scripts); fails the test on an error.
inline bool execSql(const QString &file, const QString &sql)
{
    DbConnection conn(file, QStringLiteral("fixture"));
    if (!conn.open())
        return false;
    // Stops at the first failing statement. No transaction is opened here, so what ran before
    // stays in the file, and the caller learns of the failure from the returned false.
    for (const QString &statement : MigrationRunner::splitStatements(sql)) {
        QSqlQuery q(conn.db());
        if (!q.exec(statement)) {
            qWarning() << "fixture statement failed:" << q.lastError().text() << statement;
            return false;
        }
    }
    return true;
}

// Rows of a query, each row a list of its values.
inline QList<QVariantList> rows(const QString &file, const QString &sql, const QVariantList &binds = {})
{
    // An empty list stands for no matching rows and for a failure alike; a failed query also logs
    // a warning.
    QList<QVariantList> out;
    DbConnection conn(file, QStringLiteral("probe"));
    if (!conn.open())
        return out;
    QSqlQuery q(conn.db());
    q.prepare(sql);
    for (const QVariant &b : binds)
        q.addBindValue(b);
    if (!q.exec()) {
        qWarning() << "probe failed:" << q.lastError().text() << sql;
        return out;
    }
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < q.record().count(); ++i)
            row << q.value(i);
        out << row;
    }
    return out;
}

// First value of the first row. isNull() is true both when there is no row and when the value is a
// SQL NULL.
inline QVariant scalar(const QString &file, const QString &sql, const QVariantList &binds = {})
{
    const QList<QVariantList> r = rows(file, sql, binds);
    return r.isEmpty() || r.first().isEmpty() ? QVariant() : r.first().first();
}

// The name filter leaves out SQLite's own objects, such as sqlite_sequence, so dump lists those in
// its schema part but not their rows.
inline QStringList objects(const QString &file, const QString &type)
{
    QStringList out;
    for (const QVariantList &r :
         rows(file,
              QStringLiteral("SELECT name FROM sqlite_master WHERE type = ? AND name NOT LIKE 'sqlite_%' "
                             "ORDER BY name"),
              {type}))
        out << r.first().toString();
    return out;
}

inline QStringList columns(const QString &file, const QString &table)
{
    QStringList out;
    for (const QVariantList &r : rows(file, QStringLiteral("PRAGMA table_info(%1)").arg(table)))
        out << r.at(1).toString();
    return out;
}

// Schema and every row of every table, to tell whether a file changed.
inline QString dump(const QString &file)
{
    // The fixed orders let two dumps of an unchanged file compare equal. A file that cannot be
    // opened gives an empty string, just as an empty database does.
    QString out;
    for (const QVariantList &r : rows(file, QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY name")))
        out += r.at(0).toString() + QLatin1Char('|') + r.at(1).toString() + QLatin1Char('|') + r.at(2).toString() +
               QLatin1Char('\n');
    for (const QString &table : objects(file, QStringLiteral("table"))) {
        for (const QVariantList &r : rows(file, QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table))) {
            QStringList cells;
            // NULL gets a mark of its own because toString() would turn it into empty text.
            for (const QVariant &v : r)
                cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            out += table + QLatin1Char(':') + cells.join(QLatin1Char('|')) + QLatin1Char('\n');
        }
    }
    return out;
}

// The results table of an earlier version (58 columns without pdf_counter: 001 adds it).
inline QString legacyResultsTable(const QString &name = QStringLiteral("results"))
{
    // id is no PRIMARY KEY here, so SQLite neither fills it in nor keeps it unique; an insert has
    // to give it, as intermediateFixture does with 5.
    QStringList cols{QStringLiteral("id INTEGER"),         QStringLiteral("device_serial_number VARCHAR(8)"),
                     QStringLiteral("patient_id INTEGER"), QStringLiteral("datetime CHAR(19)"),
                     QStringLiteral("eye CHAR(2)"),        QStringLiteral("measurement_number INTEGER")};
    for (const char *c : {"sphere",
                          "cylinder",
                          "axis",
                          "se",
                          "k_error_type",
                          "k1_mm",
                          "k2_mm",
                          "k1_diopter",
                          "k2_diopter",
                          "k1_axis",
                          "k2_axis",
                          "k_avg_mm",
                          "k_avg_diopter",
                          "k_cyl_diopter",
                          "k_cyl_axis",
                          "k_pupil",
                          "k_pupil_max",
                          "k_pupil_min",
                          "k_pupil_std",
                          "m",
                          "j0",
                          "j45",
                          "pupil",
                          "x_center",
                          "y_center",
                          "num_spots",
                          "m_chern"})
        cols << QLatin1String(c) + QStringLiteral(" REAL DEFAULT 0");
    for (int i = 1; i <= 21; ++i)
        cols << QStringLiteral("zk%1 REAL DEFAULT 0").arg(i);
    // 6 leading columns, 27 REAL measurements, 21 zk columns and these 3 make 57; pdf_counter
    // becomes the 58th.
    cols << QStringLiteral("measure_mode INTEGER DEFAULT 0") << QStringLiteral("reset_index INTEGER DEFAULT 1")
         << QStringLiteral("softwareVersion VARCHAR(8) DEFAULT '-'");
    return QStringLiteral("CREATE TABLE %1 (%2);\n").arg(name, cols.join(QStringLiteral(", ")));
}

// Inserts a current-schema result row and returns its id.
inline qint64 insertResult(const QString &file, int patientId, const QString &serial, int resetIndex,
                           const QString &datetime, const QString &eye = QStringLiteral("OD"),
                           const QVariant &encStudyId = QVariant())
{
    DbConnection conn(file, QStringLiteral("fixture"));
    if (!conn.open())
        return -1;
    QSqlQuery q(conn.db());
    q.prepare(QStringLiteral("INSERT INTO results (patient_id, device_serial_number, reset_index, datetime, eye, "
                             "study_ID) VALUES (?, ?, ?, ?, ?, ?)"));
    q.addBindValue(patientId);
    q.addBindValue(serial);
    q.addBindValue(resetIndex);
    q.addBindValue(datetime);
    q.addBindValue(eye);
    // Bound as given, so the caller encrypts it first with enc(); the default empty QVariant
    // stores NULL.
    q.addBindValue(encStudyId);
    if (!q.exec())
        return -1;
    // This is SQLite's rowid, which equals the id column when that is the table's INTEGER PRIMARY
    // KEY. Failures above return -1 without a warning.
    return q.lastInsertId().toLongLong();
}

// patients already exists (the intermediate shape) but the register is missing. With duplicate
// study IDs, migration 002's keyed copy refuses it and the migration rolls back.
inline QString intermediateFixture(bool duplicateStudyIds)
{
    // study_ID has no key or UNIQUE here, which lets the duplicate row below be inserted at all.
    QString sql = QStringLiteral("CREATE TABLE patients (study_ID VARCHAR(50), patient_name VARCHAR(100), "
                                 "uploaded INTEGER DEFAULT 0);\n");
    // 002 copies every current column: complete the shape from the current list.
    for (const QString &c : DbColumns::patientsColumns()) {
        // SQLite refuses to add a column that exists, so the two names already created are
        // skipped. uploaded is not, so the current list must not hold it.
        if (c != QLatin1String("study_ID") && c != QLatin1String("patient_name"))
            sql += QStringLiteral("ALTER TABLE patients ADD COLUMN %1 TEXT;\n").arg(c);
    }
    // The encrypted text is put between quotes unescaped, so it must contain no single quote.
    sql += QStringLiteral("INSERT INTO patients (study_ID, patient_name) VALUES ('%1', '%2');\n")
               .arg(enc(QStringLiteral("P1")), enc(QStringLiteral("Ann")));
    // Only the name differs from the first row, so the clash is on the study ID alone.
    if (duplicateStudyIds)
        sql += QStringLiteral("INSERT INTO patients (study_ID, patient_name) VALUES ('%1', '%2');\n")
                   .arg(enc(QStringLiteral("P1")), enc(QStringLiteral("Bob")));
    sql += legacyResultsTable();
    // pdf_counter is added by hand because legacyResultsTable leaves it out. The result row and
    // the info row below agree on device K7 and patient 1.
    sql += QStringLiteral("ALTER TABLE results ADD COLUMN pdf_counter INTEGER DEFAULT 0;\n"
                          "INSERT INTO results (id, device_serial_number, patient_id, datetime, eye) VALUES "
                          "(5, 'K7', 1, '01/01/2024 09:00', 'OD');\n"
                          "CREATE TABLE info (id INTEGER, device_serial_number VARCHAR(8), patient_id INTEGER, "
                          "custom_id VARCHAR(20), reset_index INTEGER DEFAULT 1, study_ID VARCHAR(100));\n");
    // info.id is left out and, being no primary key, stays NULL. The study ID is P1 again, tying
    // the register row to the patient inserted above.
    sql += QStringLiteral("INSERT INTO info (device_serial_number, patient_id, reset_index, study_ID) VALUES "
                          "('K7', 1, 1, '%1');\n")
               .arg(enc(QStringLiteral("P1")));
    return sql;
}

} // namespace dbtest
