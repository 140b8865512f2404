/*
 * Reads patients and measurement results and hands them on as variant maps, lists or texts.
 * Measurement rows take three routes from the same SELECT: a map per row, flat value lists sharing
 * one key list, or a hash of the raw column values. The two that deliver values take their keys
 * from measurementFields, so a key is added or renamed there. Study IDs are enciphered for lookups
 * and deciphered on the way out. The quickstart flag is the exception among the reads, as fetching
 * it also changes it.
 */
#include "PatientReads.h"

#include "DbConnection.h"
#include "FieldCipher.h"
#include "NativeStatement.h"
#include "PatientFields.h"
#include "TurnReadConnection.h"

#include <QCryptographicHash>
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <sqlite3.h>

#include <algorithm>
#include <optional>

// Patients come with the highest rowid first. An empty list can mean no patients, but also a
// connection or query that failed.
QVariantList PatientReads::getAllPatients(const QString &basePath)
{
    QVariantList out;
    TurnReadConnection conn(DbConnection::patientDatabaseFile(basePath), QStringLiteral("patientDB_getAllPatients"));
    if (!conn.open())
        return out;
    const QString passphrase = FieldCipher::passphrase();
    QSqlQuery q(conn.db());
    if (!q.exec(QStringLiteral("SELECT study_ID, patient_name FROM patients ORDER BY rowid DESC")))
        return out;
    while (q.next()) {
        QVariantMap entry;
        entry.insert(QStringLiteral("StudyId"), FieldCipher::decryptField(q.value(0).toString(), passphrase));
        entry.insert(QStringLiteral("PatientName"), FieldCipher::decryptField(q.value(1).toString(), passphrase));
        out << entry;
    }
    return out;
}

// Returns the flag and clears it, so a non-zero value is normally handed out once. On an empty
// table the first call inserts 1, reads 1, stores 0 and returns 1; the next call finds the row and
// returns 0. If the connection does not open, the result is 0 and the flag stays as it was.
int PatientReads::getAndUpdateQuickstart(const QString &basePath)
{
    // A DbConnection rather than the TurnReadConnection of the other methods, since this one
    // writes.
    DbConnection conn(DbConnection::patientDatabaseFile(basePath), QStringLiteral("patientDB_qs"));
    if (!conn.open())
        return 0;
    QSqlDatabase db = conn.db();
    {
        QSqlQuery count(db);
        if (count.exec(QStringLiteral("SELECT COUNT(*) FROM quickstart")) && count.next() &&
            count.value(0).toInt() == 0) {
            // Closes the count before the insert into the same table.
            count.finish();
            QSqlQuery insert(db);
            insert.exec(QStringLiteral("INSERT INTO quickstart (new_user) VALUES (1)"));
        }
    }
    int result = 0;
    {
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("SELECT new_user FROM quickstart LIMIT 1")) && q.next())
            result = q.value(0).toInt();
    }
    // The value was taken before this reset, so the caller still receives the old one.
    if (result != 0) {
        QSqlQuery u(db);
        u.exec(QStringLiteral("UPDATE quickstart SET new_user = 0"));
    }
    return result;
}

// The map is keyed by the table's own column names, so a new column in patients shows up here
// without a change. It is empty when nothing matches or the read fails.
QVariantMap PatientReads::getPatient(const QString &basePath, const QString &plainStudyId)
{
    QVariantMap out;
    TurnReadConnection conn(DbConnection::patientDatabaseFile(basePath), QStringLiteral("patientDB_getPatient"));
    if (!conn.open())
        return out;
    const QString passphrase = FieldCipher::passphrase();
    QSqlQuery q(conn.db());
    q.prepare(QStringLiteral("SELECT * FROM patients WHERE study_ID = ?"));
    q.addBindValue(FieldCipher::encryptField(plainStudyId, passphrase));
    if (!q.exec() || !q.next())
        return out;
    const QStringList &enciphered = FieldCipher::encryptedPatientFields();
    const QSqlRecord record = q.record();
    for (int i = 0; i < record.count(); ++i) {
        const QString name = record.fieldName(i);
        const QString text = q.value(i).toString();
        // Only the columns listed by FieldCipher are deciphered; the others pass as stored text,
        // and NULL becomes an empty text.
        out.insert(name, enciphered.contains(name) ? FieldCipher::decryptField(text, passphrase) : text);
    }
    return out;
}

QVariantMap PatientReads::getPatientFields(const QString &basePath, const QString &plainStudyId)
{
    // "-" is the placeholder for no study ID, so neither it nor "" leads to a query; keyed() then
    // works on an empty map, just as it does for an unknown patient.
    const bool none = plainStudyId.isEmpty() || plainStudyId == QLatin1String("-");
    return PatientFields::keyed(none ? QVariantMap() : getPatient(basePath, plainStudyId));
}

namespace {

// The measurement map's keys with the results column each is read from, or its fixed value.
struct MeasurementField
{
    QString key;
    QString column; // empty: `fixed`
    QVariant fixed;
};

// Built on the first call and shared afterwards. Each entry either names a column or carries a
// fixed value, and an empty column name is what marks the fixed kind.
const QList<MeasurementField> &measurementFields()
{
    static const QList<MeasurementField> fields = [] {
        QList<MeasurementField> f;
        const auto read = [&f](const char *key, const char *column) {
            f.append({QLatin1String(key), QLatin1String(column), QVariant()});
        };
        const auto fixed = [&f](const char *key, const QVariant &value) {
            f.append({QLatin1String(key), QString(), value});
        };
        fixed("display", true);
        read("goodResultNumber", "measurement_number");
        read("s", "sphere");
        read("c", "cylinder");
        read("a", "axis");
        read("se", "se");
        read("dateTime", "datetime");
        read("kErrorType", "k_error_type");
        static const char *const pairs[][2] = {
            {"k1Mm", "k1_mm"},
            {"k2Mm", "k2_mm"},
            {"k1Diopter", "k1_diopter"},
            {"k2Diopter", "k2_diopter"},
            {"k1Axis", "k1_axis"},
            {"k2Axis", "k2_axis"},
            {"kAvgMm", "k_avg_mm"},
            {"kAvgDiopter", "k_avg_diopter"},
            {"kCylDiopter", "k_cyl_diopter"},
            {"kCylAxis", "k_cyl_axis"},
            {"kPupilSize", "k_pupil"},
            {"kPupilSizeMax", "k_pupil_max"},
            {"kPupilSizeMin", "k_pupil_min"},
            {"kPupilSizeSTD", "k_pupil_std"},
            {"spotSize", "pupil"},
        };
        for (const auto &p : pairs)
            read(p[0], p[1]);
        // Keys count from 0 but columns from 1: "zk0" is read from column zk1 and "zk20" from
        // zk21.
        for (int i = 0; i <= 20; ++i)
            f.append({QStringLiteral("zk%1").arg(i), QStringLiteral("zk%1").arg(i + 1), QVariant()});
        read("serialNumber", "device_serial_number");
        read("measureMode", "measure_mode");
        read("softwareVersion", "softwareVersion");
        read("patientId", "patient_id");
        read("resetIndex", "reset_index");
        read("isFoggingResult", "is_fogging");
        fixed("screeningAvailable", true);
        // These entries are constants, not results of the row: the numbers are 0 and the
        // availability flags below are false for every measurement.
        for (const char *k : {"hyperopia", "myopia", "astigmatism", "anisometropia", "strabismus", "kAnisometropia",
                              "kAstigmatism", "rmshoa"})
            fixed(k, 0);
        for (const char *k : {"anisometropiaAvailable", "kAnisometropiaAvailable", "rmshoaAvailable"})
            fixed(k, false);
        return f;
    }();
    return fields;
}

// Builds the measurement maps of one query's rows: the map of the fixed values is made once,
// each row copies it and fills the read keys in the map's own order from the column found
// once (the first of that name; none gives an invalid value, as a missing key does).
class MeasurementBuilder
{
public:
    explicit MeasurementBuilder(const QSqlRecord &record)
    {
        QHash<QString, QString> columnOf;
        for (const MeasurementField &f : measurementFields()) {
            m_template.insert(f.key, f.fixed);
            if (!f.column.isEmpty())
                columnOf.insert(f.key, f.column);
        }
        // m_columns is filled in the map's sorted key order, which build() walks again. "a" sorts
        // first, so entry 0 holds the position of column axis; "anisometropia" follows as a fixed
        // key and gets -1. Any other order would put values under wrong keys.
        for (auto it = m_template.cbegin(); it != m_template.cend(); ++it) {
            const auto column = columnOf.constFind(it.key());
            int index = -1;
            if (column != columnOf.cend()) {
                for (int i = 0; i < record.count(); ++i) {
                    if (record.fieldName(i) == *column) {
                        index = i;
                        break;
                    }
                }
            }
            m_columns << index;
        }
    }

    QVariantMap build(const QSqlQuery &q) const
    {
        QVariantMap m = m_template;
        // Separates the copy from the data it shares with m_template, so the values written below
        // do not reach the template used for the next row.
        m.detach();
        int i = 0;
        for (auto it = m.begin(); it != m.end(); ++it, ++i) {
            // With -1 the template's value stays: the fixed value, or an invalid one for a column
            // the statement did not return.
            if (m_columns.at(i) >= 0)
                it.value() = q.value(m_columns.at(i));
        }
        return m;
    }

private:
    QVariantMap m_template;
    QList<int> m_columns;
};

// The measurement keys in the map's order with the column each is read from (-1: fixed or
// absent) of a statement's result, found once as MeasurementBuilder finds them.
struct MeasurementLayout
{
    // The three lists run in parallel: position k holds one key, its fixed value and its column.
    QStringList keys;
    QVariantList fixed;
    QList<int> columns;

    explicit MeasurementLayout(const NativeStatement &q)
    {
        // Passing through a map sorts the keys, so they come out in the order in which a map from
        // getResultsForEye lists them.
        QVariantMap byKey;
        QHash<QString, QString> columnOf;
        for (const MeasurementField &f : measurementFields()) {
            byKey.insert(f.key, f.fixed);
            if (!f.column.isEmpty())
                columnOf.insert(f.key, f.column);
        }
        QStringList names;
        for (int i = 0; i < q.columnCount(); ++i)
            names << q.columnName(i);
        for (auto it = byKey.cbegin(); it != byKey.cend(); ++it) {
            keys << it.key();
            fixed << it.value();
            const auto column = columnOf.constFind(it.key());
            // indexOf gives the first column of that name, or -1 when there is none, in which case
            // the invalid value in fixed is used.
            columns << (column != columnOf.cend() ? int(names.indexOf(*column)) : -1);
        }
    }
};

} // namespace

// Does for a single row, already held as a map by column name, what MeasurementBuilder does for a
// query. A column missing from the row gives an invalid value under its key, so the set of keys
// stays the same.
QVariantMap PatientReads::measurementMap(const QVariantMap &row)
{
    QVariantMap m;
    for (const MeasurementField &f : measurementFields())
        m.insert(f.key, f.column.isEmpty() ? f.fixed : row.value(f.column));
    return m;
}

QVariantList PatientReads::getResultsForEye(const QString &basePath, const QString &eye, int patientId,
                                            const QString &serialNumber, int resetIndex)
{
    QVariantList out;
    TurnReadConnection conn(DbConnection::patientDatabaseFile(basePath), QStringLiteral("patientDB_resultsForEye"));
    if (!conn.open())
        return out;
    QSqlQuery q(conn.db());
    // Has to be set before the statement is prepared. The rows can then be read in one direction
    // only, which is why the order is turned round in memory at the end.
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT * FROM results WHERE patient_id=? AND eye=? AND device_serial_number=? AND "
                             "reset_index=? ORDER BY id"));
    q.addBindValue(patientId);
    q.addBindValue(eye);
    q.addBindValue(serialNumber);
    q.addBindValue(resetIndex);
    if (!q.exec())
        return out;
    // Made after exec(), when the record describes the result's columns; their positions hold for
    // all rows, so names are looked up once.
    const MeasurementBuilder builder(q.record());
    while (q.next())
        out << builder.build(q);
    // Highest id first.
    std::reverse(out.begin(), out.end());
    return out;
}

// Hashes the OD and then the OS rows of each series, in the order given, so a changed value, an
// added or removed row or a reordered list of filled series changes the text. An empty text means
// the read failed; an empty series list still gives the hash of no data, which is not empty.
QString PatientReads::getResultsFingerprint(const QString &basePath, const QVariantList &series)
{
    TurnReadConnection conn(DbConnection::patientDatabaseFile(basePath),
                            QStringLiteral("patientDB_resultsFingerprint"));
    if (!conn.open())
        return QString();
    sqlite3 *handle = NativeStatement::handleOf(conn.db());
    if (!handle)
        return QString();
    // The statement of getResultsForEye, bound as the Qt driver binds its values.
    static const char sql[] = "SELECT * FROM results WHERE patient_id=? AND eye=? AND device_serial_number=? AND "
                              "reset_index=? ORDER BY id";
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(handle, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return QString();
    }
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const auto addInt = [&hash](qint64 v) {
        // Feeds the eight bytes as they lie in memory, so fingerprints are comparable between
        // machines of the same byte order.
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(&v), sizeof v));
    };
    bool ok = true;
    for (const QVariant &entry : series) {
        const QVariantMap s = entry.toMap();
        const int patientId = s.value(QStringLiteral("patientId")).toInt();
        const QByteArray serial = s.value(QStringLiteral("serialNumber")).toString().toUtf8();
        const int resetIndex = s.value(QStringLiteral("resetIndex")).toInt();
        for (const char *eye : {"OD", "OS"}) {
            // SQLite refuses new bindings on a statement that has been stepped and not reset.
            sqlite3_reset(stmt);
            sqlite3_bind_int(stmt, 1, patientId);
            sqlite3_bind_text(stmt, 2, eye, 2, SQLITE_STATIC);
            // SQLITE_STATIC makes SQLite keep the pointer without copying, so serial must live
            // until the stepping is done. The next series binds its own text before it steps
            // again.
            sqlite3_bind_text(stmt, 3, serial.constData(), int(serial.size()), SQLITE_STATIC);
            sqlite3_bind_int(stmt, 4, resetIndex);
            // Each list framed by its series and eye, each value by its type and length.
            addInt(-1);
            int rc;
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
                const int columns = sqlite3_column_count(stmt);
                // A row starts with a number of -2 or less, for example -32 for 30 columns, while
                // -1 starts a list and SQLite's type codes are positive, so the three cannot be
                // mistaken for each other.
                addInt(-2 - columns);
                for (int c = 0; c < columns; ++c) {
                    const int type = sqlite3_column_type(stmt, c);
                    addInt(type);
                    if (type == SQLITE_INTEGER) {
                        addInt(sqlite3_column_int64(stmt, c));
                    } else if (type == SQLITE_FLOAT) {
                        const double d = sqlite3_column_double(stmt, c);
                        hash.addData(QByteArrayView(reinterpret_cast<const char *>(&d), sizeof d));
                    } else if (type != SQLITE_NULL) {
                        // Text and blobs both arrive here as raw bytes. The length is hashed
                        // before them, so "ab","c" and "a","bc" give different input.
                        const void *bytes = sqlite3_column_blob(stmt, c);
                        const int size = sqlite3_column_bytes(stmt, c);
                        addInt(size);
                        hash.addData(QByteArrayView(static_cast<const char *>(bytes), size));
                    }
                }
            }
            // Any end other than SQLITE_DONE means the rows were cut short, and a hash over part
            // of them must not pass for a fingerprint.
            if (rc != SQLITE_DONE) {
                ok = false;
                break;
            }
        }
        if (!ok)
            break;
    }
    // Nothing of the read stays open on the shared connection.
    sqlite3_finalize(stmt);
    return ok ? QString::fromLatin1(hash.result().toHex()) : QString();
}

// Returns "OD" and "OS" as flat lists and "keys" as the names for one row: value k of row r stands
// at r * keys.size() + k. The series follow each other in the order given. An error in any of them
// gives an empty map rather than a partial table.
QVariantMap PatientReads::getResultsTable(const QString &basePath, const QVariantList &series)
{
    TurnReadConnection conn(DbConnection::patientDatabaseFile(basePath), QStringLiteral("patientDB_resultsTable"));
    if (!conn.open())
        return {};
    // Declared after conn and therefore destroyed before it, so the statement is gone when the
    // connection object ends.
    NativeStatement q;
    // The statement of getResultsForEye.
    if (!q.prepare(conn.db(), QStringLiteral("SELECT * FROM results WHERE patient_id=? AND eye=? AND "
                                             "device_serial_number=? AND reset_index=? ORDER BY id")))
        return {};
    std::optional<MeasurementLayout> layout;
    QVariantMap out;
    for (const QString eye : {QStringLiteral("OD"), QStringLiteral("OS")}) {
        QVariantList values;
        for (const QVariant &entry : series) {
            const QVariantMap s = entry.toMap();
            q.reset();
            // Positions count from 0 here, while the sqlite3_bind calls in getResultsFingerprint
            // count from 1.
            q.bind(0, s.value(QStringLiteral("patientId")).toInt());
            q.bind(1, eye);
            q.bind(2, s.value(QStringLiteral("serialNumber")).toString());
            q.bind(3, s.value(QStringLiteral("resetIndex")).toInt());
            // Every run uses the same statement, so the layout of the first one serves for all
            // series and both eyes.
            if (!layout)
                layout.emplace(q);
            const qsizetype width = layout->keys.size();
            const qsizetype start = values.size();
            while (q.next()) {
                for (qsizetype k = 0; k < width; ++k) {
                    const int column = layout->columns.at(k);
                    values << (column >= 0 ? q.value(column) : layout->fixed.at(k));
                }
            }
            if (!q.error().isEmpty())
                return {};
            // Highest id first: the rows of this series reversed, each kept whole.
            const qsizetype rows = width > 0 ? (values.size() - start) / width : 0;
            // Swaps whole rows from both ends inwards, within this series alone. With a width of
            // 3, a start of 6 and two rows, items 6, 7 and 8 change places with 9, 10 and 11, and
            // items 0 to 5 of earlier series stay put.
            for (qsizetype a = 0, b = rows - 1; a < b; ++a, --b) {
                for (qsizetype k = 0; k < width; ++k)
                    values.swapItemsAt(start + a * width + k, start + b * width + k);
            }
        }
        out.insert(eye, values);
    }
    // With no series the loop never made a layout, so the keys are taken from the prepared
    // statement and the caller still gets them, next to two empty lists.
    out.insert(QStringLiteral("keys"), layout ? layout->keys : MeasurementLayout(q).keys);
    return out;
}

QString PatientReads::getStudyIdForPatient(const QString &basePath, const QString &serialNumber, int patientId,
                                           int resetIndex)
{
    TurnReadConnection conn(DbConnection::patientDatabaseFile(basePath), QStringLiteral("patientDB_studyIdForPatient"));
    if (!conn.open())
        return QStringLiteral("-");
    QSqlQuery q(conn.db());
    q.prepare(QStringLiteral("SELECT study_ID FROM results WHERE device_serial_number = ? AND patient_id = ? AND "
                             "reset_index = ? LIMIT 1"));
    q.addBindValue(serialNumber);
    q.addBindValue(patientId);
    q.addBindValue(resetIndex);
    // "-" stands for a missing row as well as a failed read. A row that exists goes through
    // decryptField even if its study_ID is NULL, which is passed as an empty text.
    if (!q.exec() || !q.next())
        return QStringLiteral("-");
    return FieldCipher::decryptField(q.value(0).toString(), FieldCipher::passphrase());
}

bool PatientReads::isStudyResultAssignedToPatient(const QString &basePath, const QString &plainStudyId)
{
    TurnReadConnection conn(DbConnection::patientDatabaseFile(basePath), QStringLiteral("patientDB_check"));
    if (!conn.open())
        return false;
    QSqlQuery q(conn.db());
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM results WHERE study_ID = ?"));
    q.addBindValue(FieldCipher::encryptField(plainStudyId, FieldCipher::passphrase()));
    // A failed query also gives false, so false does not prove that the patient has no results.
    return q.exec() && q.next() && q.value(0).toInt() > 0;
}

QString PatientReads::csvValueOrDash(const QString &value, const QString &column, bool blankDetail)
{
    // Without blankDetail the value passes unchanged, even when it is empty.
    if (!blankDetail)
        return value;
    static const QSet<QString> detail = [] {
        QSet<QString> s;
        for (const char *c : {"k_pupil", "k_pupil_max", "k_pupil_min", "k_pupil_std", "pupil", "x_center", "y_center",
                              "num_spots", "m_chern", "measure_mode"})
            s.insert(QLatin1String(c));
        // Column names are meant here, hence 1 to 21 and not the 0 to 20 of the map keys: "zk21"
        // is blanked, while "sphere" keeps its value.
        for (int i = 1; i <= 21; ++i)
            s.insert(QStringLiteral("zk%1").arg(i));
        return s;
    }();
    return detail.contains(column) ? QStringLiteral("-") : value;
}
