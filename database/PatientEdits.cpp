/*
 * Writes single edits of a patient's record, and of the measurements tied to it, into the patient
 * database. Each call opens a named connection of its own; one-statement edits go through
 * execOne(), while changes that touch several rows or tables run in a transaction that ends with
 * conn.commit(). PatientFields decides which columns a field has and whether its value is
 * enciphered. Study ids arrive in plain text and are compared in enciphered form, so finding a row
 * relies on enc() giving the same text for the same id.
 */
#include "PatientEdits.h"

#include "DbConnection.h"
#include "FieldCipher.h"
#include "PatientFields.h"
#include "PatientOperations.h"

#include "LogCategories.h"
#include <QDebug>
#include <QSqlQuery>
#include <QVariant>

namespace {

QString enc(const QString &plain)
{
    return FieldCipher::encryptField(plain, FieldCipher::passphrase());
}

// An empty entry is stored as "-", not as empty text.
QString orDash(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("-") : text;
}

// One statement on a connection of its own; true when it ran.
bool execOne(const QString &basePath, const QString &connectionName, const QString &statement,
             const QVariantList &values)
{
    // Values bind to the "?" marks in order, so callers list the SET values first and the study id
    // last. An UPDATE that matches no row still counts as run: true doesn't mean that a patient
    // was changed.
    DbConnection conn(DbConnection::patientDatabaseFile(basePath), connectionName);
    if (!conn.open())
        return false;
    QSqlQuery q(conn.db());
    if (!q.prepare(statement))
        return false;
    for (const QVariant &v : values)
        q.addBindValue(v);
    return q.exec();
}

// The columns of the field under that interface name.
QStringList columnsOf(const char *key)
{
    // An unknown key gives no columns; the UPDATE built from an empty list is not valid SQL, so
    // execOne() returns false at prepare.
    const PatientFields::Field *field = PatientFields::field(QLatin1String(key));
    return field ? field->columns : QStringList();
}

// A value of that field as it is stored: enciphered where the table says so.
QString stored(const char *key, const QString &plain)
{
    // The key has to be the one passed to columnsOf(): with another, the text could be stored
    // plain in a column that is read as enciphered, or the other way round.
    const PatientFields::Field *field = PatientFields::field(QLatin1String(key));
    return field && field->enciphered ? enc(plain) : plain;
}

// Two columns a and b give "a=?, b=?". Names can't be bound and go into the SQL as text, so they
// have to come from the PatientFields table.
QString setList(const QStringList &columns)
{
    QStringList sets;
    for (const QString &column : columns)
        sets << column + QStringLiteral("=?");
    return sets.join(QStringLiteral(", "));
}

// Shared by the glasses and the refraction, which differ in the field key and the connection name.
// Every column of the field is written, so the data has to be the whole prescription, not just the
// changed cells.
bool updatePrescription(const QString &basePath, const QString &connectionName, const char *key,
                        const QVariantList &data, const QString &plainStudyId)
{
    // A shorter list is refused before anything is written.
    if (data.size() < 8)
        return false;
    const QStringList columns = columnsOf(key);
    QVariantList values;
    for (const QString &column : columns) {
        int row = 0;
        QString eye;
        // The column's name tells which row and eye of the data it holds, so the values come out
        // in the order of the SET list, whatever order the table has.
        PatientFields::prescriptionCell(column, &row, &eye);
        values << stored(key, PatientOperations::valueOrDash(data, row, eye));
    }
    values << enc(plainStudyId);
    return execOne(basePath, connectionName,
                   QStringLiteral("UPDATE patients SET %1 WHERE study_ID=?").arg(setList(columns)), values);
}

// The three columns that together pick out one series of measurements in results; the measuring
// time is not part of it, so a series may span several times.
struct SeriesKey
{
    int patientId = 0;
    int resetIndex = 0;
    QString serialNumber;
};

// Takes the study id off every row of the series and has the patient's last measuring time worked
// out again. The caller must have begun the transaction; this function commits it, and on a false
// return nothing has been committed.
bool detachSeries(DbConnection &conn, const SeriesKey &key)
{
    QSqlDatabase db = conn.db();
    QString studyId;
    {
        // The id has to be read first, as the UPDATE below wipes it from the rows. It stays in its
        // stored, enciphered form.
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT DISTINCT study_ID FROM results WHERE patient_id=? AND reset_index=? AND "
                                 "device_serial_number=? LIMIT 1"));
        q.addBindValue(key.patientId);
        q.addBindValue(key.resetIndex);
        q.addBindValue(key.serialNumber);
        if (!q.exec())
            return false;
        if (q.next() && !q.value(0).isNull())
            studyId = q.value(0).toString();
    }
    {
        QSqlQuery u(db);
        u.prepare(QStringLiteral("UPDATE results SET study_ID = NULL WHERE patient_id=? AND reset_index=? AND "
                                 "device_serial_number=?"));
        u.addBindValue(key.patientId);
        u.addBindValue(key.resetIndex);
        u.addBindValue(key.serialNumber);
        if (!u.exec())
            return false;
    }
    // An empty id means the series had no patient, so there is no time to refresh; the commit
    // still follows. The refresh comes after the UPDATE so that the detached rows no longer count
    // for the patient.
    if (!studyId.isEmpty() && !PatientOperations::refreshLastDatetime(db, studyId))
        return false;
    return conn.commit();
}

} // namespace

QString PatientEdits::addressText(const QVariantMap &address)
{
    // The order of the parts is fixed and a missing one stays as an empty place, so the text has
    // four separators whatever is filled in: "Main St 1;;1000;Town;Land" has no second line.
    QStringList parts;
    for (const char *key : {"AddressLine1", "AddressLine2", "PostalCode", "City", "Country"})
        parts << address.value(QLatin1String(key)).toString();
    return parts.join(QLatin1Char(';'));
}

QString PatientEdits::conditionsText(const QVariantList &conditions)
{
    // Only ticked entries are kept, in list order. With none ticked the text is empty, and saving
    // it clears the earlier selection.
    QStringList keys;
    for (const QVariant &item : conditions) {
        const QVariantMap m = item.toMap();
        if (m.value(QStringLiteral("checked")).toBool())
            keys << m.value(QStringLiteral("key")).toString();
    }
    return keys.join(QLatin1Char(';'));
}

bool PatientEdits::updatePatientField(const QString &basePath, const QString &field, const QString &value,
                                      const QString &plainStudyId)
{
    // The name may be a database column or an interface name, and the column is tried first. It
    // ends up in the SQL as text, so a name the table doesn't know must not get past this check.
    const PatientFields::Field *owner = PatientFields::fieldOfColumn(field);
    QString column = field;
    if (!owner) {
        // The interface's name of a field whose value is its one column's text.
        owner = PatientFields::field(field);
        // Other kinds are refused under their interface name because one plain text can't stand
        // for their value, for instance a prescription spread over several columns.
        const bool text =
            owner && (owner->kind == PatientFields::Kind::Text || owner->kind == PatientFields::Kind::Name ||
                      owner->kind == PatientFields::Kind::Flag);
        if (!text) {
            qCWarning(lcDb) << "[DbController::updatePatientField] Unknown column refused";
            return false;
        }
        column = owner->columns.first();
    }
    // The SET value is enciphered as the table says; the study id is enciphered in any case.
    return execOne(basePath, QStringLiteral("patientDB_updateField"),
                   QStringLiteral("UPDATE patients SET %1 = ? WHERE study_ID = ?").arg(column),
                   {owner->enciphered ? enc(value) : value, enc(plainStudyId)});
}

bool PatientEdits::updatePatientAddress(const QString &basePath, const QVariantMap &address,
                                        const QString &plainStudyId)
{
    // The address text, then the country column.
    const QStringList columns = columnsOf("patientAddress");
    // The country is written twice, inside the joined text and in its own column. The field must
    // list exactly these two columns in this order, since the values are bound by position.
    return execOne(basePath, QStringLiteral("patientDB_updateAddress"),
                   QStringLiteral("UPDATE patients SET %1 WHERE study_ID=?").arg(setList(columns)),
                   {stored("patientAddress", addressText(address)),
                    stored("patientAddress", address.value(QStringLiteral("Country")).toString()), enc(plainStudyId)});
}

bool PatientEdits::updatePatientEyeConditions(const QString &basePath, const QVariantList &conditions,
                                              const QString &plainStudyId)
{
    // One value is bound ahead of the id, so the field has to have a single column.
    return execOne(
        basePath, QStringLiteral("patientDB_updateEyeConditions"),
        QStringLiteral("UPDATE patients SET %1 WHERE study_ID=?").arg(setList(columnsOf("eyeHealthConditions"))),
        {stored("eyeHealthConditions", conditionsText(conditions)), enc(plainStudyId)});
}

bool PatientEdits::updatePatientGlasses(const QString &basePath, const QVariantList &data, const QString &plainStudyId)
{
    return updatePrescription(basePath, QStringLiteral("patientDB_updateGlasses"), "currentGlasses", data,
                              plainStudyId);
}

bool PatientEdits::updatePatientPrescription(const QString &basePath, const QVariantList &data,
                                             const QString &plainStudyId)
{
    return updatePrescription(basePath, QStringLiteral("patientDB_updatePrescription"), "subjectiveRefraction", data,
                              plainStudyId);
}

bool PatientEdits::updatePatientVaUncorrected(const QString &basePath, const QString &od, const QString &os,
                                              const QString &bino, const QString &plainStudyId)
{
    // Right, left, both.
    return execOne(basePath, QStringLiteral("patientDB_updateVaUncorrected"),
                   QStringLiteral("UPDATE patients SET %1 WHERE study_ID=?").arg(setList(columnsOf("uncorrectedVa"))),
                   {stored("uncorrectedVa", orDash(od)), stored("uncorrectedVa", orDash(os)),
                    stored("uncorrectedVa", orDash(bino)), enc(plainStudyId)});
}

// Renames a patient in both tables that hold the id. One transaction covers them, because a rename
// in patients alone would leave the measurements under an id that no patient has.
bool PatientEdits::updatePatientStudyId(const QString &basePath, const QString &newPlainId, const QString &oldPlainId)
{
    if (newPlainId.isEmpty())
        return false;
    DbConnection conn(DbConnection::patientDatabaseFile(basePath), QStringLiteral("patientDB_updateStudyId"));
    if (!conn.open() || !conn.begin())
        return false;
    QSqlDatabase db = conn.db();
    const QString encNew = enc(newPlainId);
    const QString encOld = enc(oldPlainId);
    {
        // The count runs inside the transaction, ahead of the rename, so two patients can't end up
        // under one id. Passing the current id as the new one is refused as well, since the
        // patient's own row is counted.
        QSqlQuery taken(db);
        taken.prepare(QStringLiteral("SELECT COUNT(*) FROM patients WHERE study_ID = ?"));
        taken.addBindValue(encNew);
        if (!taken.exec() || !taken.next() || taken.value(0).toInt() > 0)
            return false;
    }
    {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("UPDATE patients SET study_ID=? WHERE study_ID=?"));
        q.addBindValue(encNew);
        q.addBindValue(encOld);
        // No row changed means the old id is unknown, and the call fails.
        if (!q.exec() || q.numRowsAffected() < 1)
            return false;
    }
    {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("UPDATE results SET study_ID=? WHERE study_ID=?"));
        q.addBindValue(encNew);
        q.addBindValue(encOld);
        // Here the number of rows isn't checked: a patient without measurements has none to
        // change.
        if (!q.exec())
            return false;
    }
    return conn.commit();
}

bool PatientEdits::studyIdExistsInPatients(const QString &basePath, const QString &plainStudyId)
{
    DbConnection conn(DbConnection::patientDatabaseFile(basePath), QStringLiteral("patientDB_studyIdExists"));
    if (!conn.open())
        return false;
    QSqlQuery q(conn.db());
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM patients WHERE study_ID = ?"));
    q.addBindValue(enc(plainStudyId));
    // False also covers a database that can't be opened or a failed query, so it is no proof that
    // the id is free; updatePatientStudyId() does its own count.
    return q.exec() && q.next() && q.value(0).toInt() > 0;
}

bool PatientEdits::unassignResult(const QString &basePath, const QString &date)
{
    DbConnection conn(DbConnection::patientDatabaseFile(basePath), QStringLiteral("patientDB_unassignResult"));
    if (!conn.open() || !conn.begin())
        return false;
    // Two rows are enough to tell one series from several, hence the LIMIT 2. DISTINCT folds the
    // rows of one series together, so a series with both eyes measured at that time still counts
    // once.
    QList<SeriesKey> series;
    {
        QSqlQuery q(conn.db());
        q.prepare(QStringLiteral("SELECT DISTINCT patient_id, reset_index, device_serial_number FROM results "
                                 "WHERE datetime=? LIMIT 2"));
        q.addBindValue(date);
        if (!q.exec())
            return false;
        while (q.next())
            series << SeriesKey{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString()};
    }
    // A minute is no identity: two series measured in it leave the choice to the page.
    if (series.size() != 1)
        return false;
    return detachSeries(conn, series.first());
}

// For a caller that knows the series. The date only confirms that the series has a measurement at
// that time; the detaching then covers all of its rows, including those of other dates.
bool PatientEdits::unassignResult(const QString &basePath, const QString &date, int patientId,
                                  const QString &serialNumber, int resetIndex)
{
    DbConnection conn(DbConnection::patientDatabaseFile(basePath), QStringLiteral("patientDB_unassignResult"));
    if (!conn.open() || !conn.begin())
        return false;
    {
        QSqlQuery q(conn.db());
        q.prepare(QStringLiteral("SELECT COUNT(*) FROM results WHERE datetime=? AND patient_id=? AND "
                                 "reset_index=? AND device_serial_number=?"));
        q.addBindValue(date);
        q.addBindValue(patientId);
        q.addBindValue(resetIndex);
        q.addBindValue(serialNumber);
        // Without this check a wrong key would pass for success, because the UPDATE in
        // detachSeries() also succeeds when it matches nothing.
        if (!q.exec() || !q.next() || q.value(0).toInt() == 0)
            return false;
    }
    return detachSeries(conn, SeriesKey{patientId, resetIndex, serialNumber});
}

// Adds one to the print count of the measurements that match all seven values. The sum is done
// inside the UPDATE, so there is no earlier read whose value could be out of date. As with the
// other single statements, true doesn't say that a row was found.
bool PatientEdits::updatePdfCounter(const QString &basePath, int patientId, const QString &serialNumber, int resetIndex,
                                    const QString &datetime, const QString &eye, const QString &measureMode,
                                    const QString &softwareVersion)
{
    // The text measure mode meets the column's integer affinity, so "0" matches 0.
    return execOne(basePath, QStringLiteral("patientDB_updatePdfCounter"),
                   QStringLiteral("UPDATE results SET pdf_counter = pdf_counter + 1 WHERE patient_id=? AND eye=? AND "
                                  "device_serial_number=? AND reset_index=? AND datetime=? AND measure_mode=? AND "
                                  "softwareVersion=?"),
                   {patientId, eye, serialNumber, resetIndex, datetime, measureMode, softwareVersion});
}
