#pragma once

#include "FieldCipher.h"
#include "ScreeningIndexes.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QUuid>
#include <QVariantMap>

// The least of the patient database that batch screening reads: the patients columns of the
// patient query and the results columns of the series and measurement queries. Study IDs and
// birthdays are stored enciphered, as the application stores them.
class ScreeningFixtureDb
{
public:
    explicit ScreeningFixtureDb(const QString &path)
        : m_name(QUuid::createUuid().toString())
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
            db.setDatabaseName(path);
            m_ok = db.open();
            exec("CREATE TABLE IF NOT EXISTS patients (study_ID TEXT PRIMARY KEY, patient_birthday TEXT, "
                 "subjective_prism_right TEXT DEFAULT '-', subjective_prism_left TEXT DEFAULT '-')");
            QString zk;
            for (int i = 1; i <= 21; ++i)
                zk += QStringLiteral(", zk%1 REAL DEFAULT 0").arg(i);
            exec(QStringLiteral("CREATE TABLE IF NOT EXISTS results (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                                "study_ID TEXT, patient_id INTEGER, device_serial_number TEXT, reset_index INTEGER, "
                                "eye TEXT, datetime TEXT, measurement_number INTEGER DEFAULT 1, sphere REAL DEFAULT 0, "
                                "cylinder REAL DEFAULT 0, axis INTEGER DEFAULT 0, se REAL DEFAULT 0, "
                                "measure_mode INTEGER DEFAULT 0, k_error_type INTEGER DEFAULT 0, k1_mm REAL DEFAULT 0, "
                                "k2_mm REAL DEFAULT 0, k1_diopter REAL DEFAULT 0, k2_diopter REAL DEFAULT 0, "
                                "k1_axis INTEGER DEFAULT 0, k2_axis INTEGER DEFAULT 0, k_avg_mm REAL DEFAULT 0, "
                                "k_avg_diopter REAL DEFAULT 0, k_cyl_diopter REAL DEFAULT 0, "
                                "k_cyl_axis INTEGER DEFAULT 0, pupil REAL DEFAULT 0%1)")
                     .arg(zk));
        }
    }
    ~ScreeningFixtureDb()
    {
        QSqlDatabase::database(m_name).close();
        QSqlDatabase::removeDatabase(m_name);
    }

    bool ok() const { return m_ok; }
    QSqlDatabase db() const { return QSqlDatabase::database(m_name); }

    void begin() { db().transaction(); }
    void commit() { db().commit(); }
    void createIndexes()
    {
        QSqlDatabase d = db();
        ScreeningIndexes::ensure(d);
    }

    void addPatient(const QString &studyId, const QString &birthday, const QVariant &prismRight = QStringLiteral("-"),
                    const QVariant &prismLeft = QStringLiteral("-"))
    {
        QSqlQuery q(db());
        q.prepare(QStringLiteral("INSERT INTO patients (study_ID, patient_birthday, subjective_prism_right, "
                                 "subjective_prism_left) VALUES (?, ?, ?, ?)"));
        q.addBindValue(enc(studyId));
        q.addBindValue(enc(birthday));
        q.addBindValue(prismRight);
        q.addBindValue(prismLeft);
        m_ok = q.exec() && m_ok;
    }

    // columns: further results columns by name (sphere, cylinder, axis, pupil, zk7, ...).
    void addResult(const QString &studyId, int patientId, const QString &serial, int resetIndex, const QString &eye,
                   const QString &datetime, const QVariantMap &columns = {})
    {
        QStringList names{"study_ID", "patient_id", "device_serial_number", "reset_index", "eye", "datetime"};
        QVariantList values{studyId.isEmpty() ? QString() : enc(studyId), patientId, serial, resetIndex, eye, datetime};
        for (auto it = columns.begin(); it != columns.end(); ++it) {
            names << it.key();
            values << it.value();
        }
        QStringList marks;
        for (int i = 0; i < names.size(); ++i)
            marks << QStringLiteral("?");
        QSqlQuery q(db());
        q.prepare(QStringLiteral("INSERT INTO results (%1) VALUES (%2)").arg(names.join(','), marks.join(',')));
        for (const QVariant &v : values)
            q.addBindValue(v);
        m_ok = q.exec() && m_ok;
    }

    static QString enc(const QString &plain)
    {
        return plain.isEmpty() ? plain : FieldCipher::encryptField(plain, FieldCipher::passphrase());
    }

private:
    void exec(const QString &sql)
    {
        QSqlQuery q(db());
        m_ok = q.exec(sql) && m_ok;
    }

    QString m_name;
    bool m_ok = false;
};
