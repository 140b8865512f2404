/*
 * Changes the patient and result tables, each public operation opening a connection, beginning a
 * transaction, doing its steps and committing last, so an early return leaves without a commit.
 * Study IDs arrive plain and are enciphered before they are stored or compared, which makes every
 * lookup rely on equal plain texts giving equal stored texts. Operations that move or delete a
 * result series read its former study ID first and then let refreshLastDatetime recompute the date
 * kept with the patient.
 */
#include "PatientOperations.h"

#include "DbConnection.h"
#include "FieldCipher.h"
#include "StoredDateTime.h"
#include "StudyIds.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <QVariantMap>

namespace {

// The search for the next free study ID, on an open connection inside a transaction. Stops at
// the first failing query ("" then): a table that cannot be read must not loop for ever.
QString nextFreeStudyId(QSqlDatabase db, const QString &passphrase)
{
    // Used as it stands when the table is empty; otherwise the search starts after the ID of the
    // row with the highest rowid.
    QString candidate = StudyIds::firstId();
    {
        QSqlQuery last(db);
        if (!last.exec(QStringLiteral("SELECT study_ID FROM patients ORDER BY rowid DESC LIMIT 1")))
            return QString();
        if (last.next())
            candidate = StudyIds::nextStudyId(FieldCipher::decryptField(last.value(0).toString(), passphrase));
    }
    // The successor of the last ID may already exist, for instance because it was typed by hand,
    // so candidates are stepped until one has no row. The comparison is made on the enciphered
    // form, as stored.
    for (;;) {
        QSqlQuery taken(db);
        taken.prepare(QStringLiteral("SELECT COUNT(*) FROM patients WHERE study_ID = ?"));
        taken.addBindValue(FieldCipher::encryptField(candidate, passphrase));
        if (!taken.exec() || !taken.next())
            return QString();
        if (taken.value(0).toInt() == 0)
            return candidate;
        candidate = StudyIds::nextStudyId(candidate);
    }
}

bool insertPatient(QSqlDatabase db, const QString &plainStudyId, const QString &passphrase)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO patients (study_ID) VALUES (?)"));
    q.addBindValue(FieldCipher::encryptField(plainStudyId, passphrase));
    return q.exec();
}

// The stored (enciphered) study ID of a series; "" when unassigned or absent. ok false on error.
QString seriesStudyId(QSqlDatabase db, int patientId, const QString &serialNumber, int resetIndex, bool *ok)
{
    QSqlQuery q(db);
    // One row stands for the whole series, so if its rows held different study IDs just one of
    // them would be returned.
    q.prepare(QStringLiteral("SELECT DISTINCT study_ID FROM results WHERE patient_id=? AND device_serial_number=? "
                             "AND reset_index=? LIMIT 1"));
    q.addBindValue(patientId);
    q.addBindValue(serialNumber);
    q.addBindValue(resetIndex);
    *ok = q.exec();
    // The empty result covers both a failed query and a series without rows; callers must look at
    // ok to tell them apart.
    if (!*ok || !q.next())
        return QString();
    return q.value(0).isNull() ? QString() : q.value(0).toString();
}

// Shared by addPatient and createPatient: an empty givenId asks for a generated ID, a filled one
// goes to the insert without a lookup. The search and the insert run in the same transaction, and
// the ID is returned only after the commit succeeded, so a non-empty result means the patient is
// stored.
QString createWith(const QString &basePath, const QString &operation, const QString &givenId)
{
    const QString passphrase = FieldCipher::passphrase();
    DbConnection conn(DbConnection::patientDatabaseFile(basePath), operation);
    if (!conn.open() || !conn.begin())
        return QString();
    const QString id = givenId.isEmpty() ? nextFreeStudyId(conn.db(), passphrase) : givenId;
    if (id.isEmpty() || !insertPatient(conn.db(), id, passphrase) || !conn.commit())
        return QString();
    return id;
}

} // namespace

QString PatientOperations::addPatient(const QString &basePath)
{
    return createWith(basePath, QStringLiteral("patientDB_add"), QString());
}

QString PatientOperations::createPatient(const QString &basePath, const QString &plainStudyId)
{
    return createWith(basePath, QStringLiteral("patientDB_createPatient"), plainStudyId);
}

bool PatientOperations::assignResultToPatient(const QString &basePath, const QString &plainStudyId, int patientId,
                                              const QString &serialNumber, int resetIndex)
{
    const QString passphrase = FieldCipher::passphrase();
    DbConnection conn(DbConnection::patientDatabaseFile(basePath), QStringLiteral("patientDB_assignResult"));
    if (!conn.open() || !conn.begin())
        return false;
    QSqlDatabase db = conn.db();
    bool ok = false;
    // Must be read before the UPDATE below, which overwrites the only link from the series to its
    // former patient.
    const QString previous = seriesStudyId(db, patientId, serialNumber, resetIndex, &ok);
    if (!ok)
        return false;
    const QString encId = FieldCipher::encryptField(plainStudyId, passphrase);
    {
        QSqlQuery count(db);
        count.prepare(QStringLiteral("SELECT COUNT(*) FROM patients WHERE study_ID=?"));
        count.addBindValue(encId);
        if (!count.exec() || !count.next())
            return false;
        const bool exists = count.value(0).toInt() > 0;
        // Ends the read on patients before the insert writes to the same table.
        count.finish();
        // An unknown study ID creates its patient here, in the same transaction as the assignment,
        // so neither is committed without the other.
        if (!exists && !insertPatient(db, plainStudyId, passphrase))
            return false;
    }
    {
        QSqlQuery update(db);
        update.prepare(QStringLiteral(
            "UPDATE results SET study_ID=? WHERE patient_id=? AND device_serial_number=? AND reset_index=?"));
        update.addBindValue(encId);
        update.addBindValue(patientId);
        update.addBindValue(serialNumber);
        update.addBindValue(resetIndex);
        if (!update.exec())
            return false;
    }
    // Both patients need a new date. If a series dated May moves from A to B and A's next latest
    // result is from March, A falls back to March and B may rise to May. A series that was
    // unassigned has no former patient to refresh.
    if (!previous.isEmpty() && !refreshLastDatetime(db, previous))
        return false;
    if (!refreshLastDatetime(db, encId))
        return false;
    return conn.commit();
}

// The patient's results are kept: their study_ID is set to NULL, which seriesStudyId reports as
// unassigned, and only then is the patient row deleted. A study ID without rows still gives true,
// as neither statement counts what it matched.
bool PatientOperations::dbDeletePatient(const QString &basePath, const QString &plainStudyId)
{
    DbConnection conn(DbConnection::patientDatabaseFile(basePath), QStringLiteral("patientDB_deletePatient"),
                      DbConnection::ForeignKeys);
    if (!conn.open() || !conn.begin())
        return false;
    const QString encId = FieldCipher::encryptField(plainStudyId, FieldCipher::passphrase());
    {
        QSqlQuery q(conn.db());
        q.prepare(QStringLiteral("UPDATE results SET study_ID = NULL WHERE study_ID = ?"));
        q.addBindValue(encId);
        if (!q.exec())
            return false;
    }
    {
        QSqlQuery q(conn.db());
        q.prepare(QStringLiteral("DELETE FROM patients WHERE study_ID = ?"));
        q.addBindValue(encId);
        if (!q.exec())
            return false;
    }
    return conn.commit();
}

bool PatientOperations::dbDeleteRecord(const QString &basePath, int patientId, const QString &serialNumber,
                                       int resetIndex)
{
    // Foreign keys are switched on so that rows depending on the deleted results follow by
    // cascade, as in dbRestore.
    DbConnection conn(DbConnection::patientDatabaseFile(basePath), QStringLiteral("patientDB"),
                      DbConnection::ForeignKeys);
    if (!conn.open() || !conn.begin())
        return false;
    QSqlDatabase db = conn.db();
    bool ok = false;
    // Read before the DELETE, because afterwards no row is left to tell whose date has to be
    // recomputed.
    const QString studyId = seriesStudyId(db, patientId, serialNumber, resetIndex, &ok);
    if (!ok)
        return false;
    {
        QSqlQuery q(db);
        q.prepare(
            QStringLiteral("DELETE FROM results WHERE patient_id=? AND device_serial_number=? AND reset_index=?"));
        q.addBindValue(patientId);
        q.addBindValue(serialNumber);
        q.addBindValue(resetIndex);
        if (!q.exec())
            return false;
    }
    if (!studyId.isEmpty() && !refreshLastDatetime(db, studyId))
        return false;
    return conn.commit();
}

bool PatientOperations::dbRestore(const QString &basePath)
{
    DbConnection conn(DbConnection::patientDatabaseFile(basePath), QStringLiteral("patientDB"),
                      DbConnection::ForeignKeys);
    if (!conn.open() || !conn.begin())
        return false;
    // The frame rows go with their results by cascade; new results are numbered from 1 again.
    for (const char *statement :
         {"DELETE FROM results", "UPDATE SQLITE_SEQUENCE SET SEQ=0 WHERE NAME='results'", "DELETE FROM patients"}) {
        // The first failure ends the run before the commit, so the tables are not committed half
        // emptied.
        if (!conn.exec(QLatin1String(statement)))
            return false;
    }
    return conn.commit();
}

// Works on the caller's connection and inside its transaction, so it sees the changes made just
// before and is committed with them. An ID without a patient row still gives true, since an UPDATE
// that matches nothing is no error.
bool PatientOperations::refreshLastDatetime(QSqlDatabase db, const QString &encStudyId)
{
    QString latest = QStringLiteral("-");
    {
        QSqlQuery q(db);
        // Sorting goes by the key from StoredDateTime, because the stored text begins with the
        // day: as plain text "28/02/2024" would sort after "05/03/2024". Results without a
        // datetime are left out, so a patient who has only such results gets "-".
        q.prepare(QStringLiteral("SELECT datetime FROM results WHERE study_ID = ? AND datetime IS NOT NULL "
                                 "ORDER BY %1 DESC LIMIT 1")
                      .arg(StoredDateTime::sqlKey(QStringLiteral("datetime"))));
        q.addBindValue(encStudyId);
        if (!q.exec())
            return false;
        if (q.next())
            latest = q.value(0).toString();
    }
    QSqlQuery u(db);
    u.prepare(QStringLiteral("UPDATE patients SET last_datetime = ? WHERE study_ID = ?"));
    u.addBindValue(latest);
    u.addBindValue(encStudyId);
    return u.exec();
}

QString PatientOperations::valueOrDash(const QVariantList &list, int index, const QString &key)
{
    if (index < 0 || index >= list.size())
        return QStringLiteral("-");
    // An element that is no map converts to an empty one, so it ends as "-" like a missing key.
    const QString text = list.at(index).toMap().value(key).toString();
    return text.isEmpty() ? QStringLiteral("-") : text;
}
