/*
 * Builds an SQLite file with the application's schema if the path has none yet, then fills it over
 * one named Qt connection. The schema copy, the opening and the inserts fold their outcome into a
 * single flag that stays false after the first failure, so a test can insert everything and check
 * ok() once. The connection closes with the object.
 */
#pragma once

#include "DatabaseInitializer.h"
#include "DbConnection.h"
#include "FieldCipher.h"
#include "ScreeningIndexes.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QTemporaryDir>
#include <QUuid>
#include <QVariantMap>

// A patient database file at a given path, made by the application's own initialisation (the
// real schema and its indexes), with the patients and results that batch screening reads.
// Study IDs and birthdays are stored enciphered, as the application stores them.
class ScreeningFixtureDb
{
public:
    explicit ScreeningFixtureDb(const QString &path)
        : m_name(QUuid::createUuid().toString())
    {
        // A file already at the path is used as it stands, with the rows it holds; only a missing
        // one is built.
        m_ok = QFile::exists(path) || createWithProjectSchema(path);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        // open() stands left of the && so that it runs even when the schema step failed, and that
        // failure is still kept.
        m_ok = db.open() && m_ok;
    }
    ~ScreeningFixtureDb()
    {
        // The handle is a temporary, gone before the next statement; removeDatabase() warns of a
        // connection still in use while a handle lives.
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
        // Column names become part of the SQL text because placeholders can stand only for values,
        // so the keys of columns must be real column names.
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
    static bool createWithProjectSchema(const QString &path)
    {
        // This folder is deleted on return, so the finished database is copied out to path first.
        QTemporaryDir base;
        if (!base.isValid() || !QDir().mkpath(base.path() + QStringLiteral("/Databases")))
            return false;
        if (!DatabaseInitializer::run(base.path()).status.isEmpty())
            return false;
        // QFile::copy() does not overwrite, which fits the constructor's call for a missing file.
        return QFile::copy(DbConnection::patientDatabaseFile(base.path()), path);
    }

    QString m_name;
    bool m_ok = false;
};
