#include "ScreeningWorker.h"

#include "FieldCipher.h"
#include "PatientAge.h"
#include "ScreeningEvaluator.h"
#include "ScreeningMetrics.h"
#include "Timing.h"

#include <QDate>
#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <algorithm>
#include <map>
#include <vector>

namespace {

const QString kPatientId = QStringLiteral("patientId");
const QString kSerialNumber = QStringLiteral("serialNumber");
const QString kResetIndex = QStringLiteral("resetIndex");

// The newest measurement of a series decides: "dd/MM/yyyy HH:mm[:ss]" reordered to
// yyyyMMdd HH:mm, seconds not compared.
const char *kLastRecordSql =
    "SELECT patient_id, device_serial_number, reset_index FROM results WHERE study_ID = ? "
    "GROUP BY patient_id, device_serial_number, reset_index "
    "ORDER BY MAX(substr(datetime, 7, 4) || substr(datetime, 4, 2) || substr(datetime, 1, 2) || "
    "substr(datetime, 12, 5)) DESC LIMIT 1";
const char *kStudyRowsSql = "SELECT patient_id, device_serial_number, reset_index, datetime FROM results "
                            "WHERE study_ID = ?";
const char *kPatientSql = "SELECT patient_birthday, subjective_prism_right, subjective_prism_left FROM patients "
                          "WHERE study_ID = ? LIMIT 1";
// Both eyes in one statement: each execution of a prepared statement costs as much again in
// column descriptions as a row.
const char *kResultsWhere = " FROM results WHERE patient_id = ? AND device_serial_number = ? AND reset_index = ? "
                            "AND eye IN ('OD', 'OS')";

QVariantMap notFound()
{
    return QVariantMap{{kPatientId, -1}, {kSerialNumber, QString()}, {kResetIndex, -1}};
}

struct ColumnKey
{
    QString key;
    QString column;
};

// Measurement-map keys and the results columns they come from.
const QList<ColumnKey> &columnKeys()
{
    static const QList<ColumnKey> table = [] {
        QList<ColumnKey> t{
            {QStringLiteral("goodResultNumber"), QStringLiteral("measurement_number")},
            {QStringLiteral("s"), QStringLiteral("sphere")},
            {QStringLiteral("c"), QStringLiteral("cylinder")},
            {QStringLiteral("a"), QStringLiteral("axis")},
            {QStringLiteral("se"), QStringLiteral("se")},
            {QStringLiteral("measureMode"), QStringLiteral("measure_mode")},
            {QStringLiteral("kErrorType"), QStringLiteral("k_error_type")},
            {QStringLiteral("k1Mm"), QStringLiteral("k1_mm")},
            {QStringLiteral("k2Mm"), QStringLiteral("k2_mm")},
            {QStringLiteral("k1Diopter"), QStringLiteral("k1_diopter")},
            {QStringLiteral("k2Diopter"), QStringLiteral("k2_diopter")},
            {QStringLiteral("k1Axis"), QStringLiteral("k1_axis")},
            {QStringLiteral("k2Axis"), QStringLiteral("k2_axis")},
            {QStringLiteral("kAvgMm"), QStringLiteral("k_avg_mm")},
            {QStringLiteral("kAvgDiopter"), QStringLiteral("k_avg_diopter")},
            {QStringLiteral("kCylDiopter"), QStringLiteral("k_cyl_diopter")},
            {QStringLiteral("kCylAxis"), QStringLiteral("k_cyl_axis")},
            {QStringLiteral("spotSize"), QStringLiteral("pupil")},
            {kSerialNumber, QStringLiteral("device_serial_number")},
            {kPatientId, QStringLiteral("patient_id")},
            {kResetIndex, QStringLiteral("reset_index")},
        };
        for (int n = 0; n <= 20; ++n)
            t.append({QStringLiteral("zk%1").arg(n), QStringLiteral("zk%1").arg(n + 1)});
        return t;
    }();
    return table;
}

// The measurement map's keys in the map's own order, each with the columnKeys() entry it comes
// from or -1 for a constant: the maps are built by appending, without a search per key.
struct MapSlot
{
    QString key;
    int source = -1;
    QVariant constant;
};

const std::vector<MapSlot> &mapSlots()
{
    static const std::vector<MapSlot> table = [] {
        // In the order the keys were once inserted: of equal keys the last one holds.
        std::vector<MapSlot> s{{QStringLiteral("display"), -1, true},
                               {QStringLiteral("screeningAvailable"), -2, QVariant()}, // the row's flag
                               {QStringLiteral("anisometropiaAvailable"), -1, false},
                               {QStringLiteral("kAnisometropiaAvailable"), -1, false},
                               {QStringLiteral("rmshoaAvailable"), -1, false}};
        const QList<ColumnKey> &keys = columnKeys();
        for (int i = 0; i < keys.size(); ++i)
            s.push_back({keys.at(i).key, i, QVariant()});
        for (const char *key : {"hyperopia", "myopia", "astigmatism", "anisometropia", "strabismus", "kAnisometropia",
                                "kAstigmatism", "rmshoa"})
            s.push_back({QLatin1String(key), -1, 0.0});
        std::stable_sort(s.begin(), s.end(), [](const MapSlot &a, const MapSlot &b) { return a.key < b.key; });
        std::vector<MapSlot> unique;
        for (const MapSlot &m : s) {
            if (!unique.empty() && unique.back().key == m.key)
                unique.back() = m;
            else
                unique.push_back(m);
        }
        return unique;
    }();
    return table;
}

// values: one per columnKeys() entry; a column the row lacks gives an invalid value.
QVariantMap measurementFromValues(const QVariantList &values, bool first)
{
    std::map<QString, QVariant> m;
    for (const MapSlot &slot : mapSlots()) {
        const QVariant &value = slot.source >= 0    ? values.at(slot.source)
                                : slot.source == -2 ? QVariant(first)
                                                    : slot.constant;
        m.emplace_hint(m.end(), slot.key, value);
    }
    return QVariantMap(std::move(m));
}

QVariantMap firstAvailable(const QVariantList &list)
{
    for (const QVariant &v : list) {
        const QVariantMap m = v.toMap();
        if (m.value(QStringLiteral("screeningAvailable")).toBool())
            return m;
    }
    return {};
}

} // namespace

ScreeningWorker::ScreeningWorker(QObject *parent)
    : QObject(parent)
    , m_connectionName(QUuid::createUuid().toString(QUuid::WithBraces))
{}

ScreeningWorker::~ScreeningWorker()
{
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
}

void ScreeningWorker::run()
{
    // The configuration is read once for the whole batch, not once per row and category.
    const QList<ScreeningEvaluator::Category> active = ScreeningEvaluator::compileActive(config);
    const ScreeningMetrics metrics(cylinderNotation, diopterPrecision, axisPrecision);
    m_passphrase = FieldCipher::passphrase();
    m_today = Timing::today();

    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        db.setDatabaseName(dbPath);
        if (!db.open()) {
            emit error(QStringLiteral("ScreeningWorker: could not open database: ") + db.lastError().text());
            emit finished();
            return;
        }
        m_lastRecordQuery.prepare(db, QLatin1String(kLastRecordSql));
        m_studyRowsQuery.prepare(db, QLatin1String(kStudyRowsSql));
        m_patientQuery.prepare(db, QLatin1String(kPatientSql));
        // Only the columns of the measurement map; a column the table lacks reads as invalid.
        QStringList tableColumns;
        {
            QSqlQuery info(db);
            if (info.exec(QStringLiteral("PRAGMA table_info(results)"))) {
                while (info.next())
                    tableColumns << info.value(1).toString();
            }
        }
        QStringList select;
        m_columnIndexes.clear();
        for (const ColumnKey &ck : columnKeys()) {
            if (tableColumns.contains(ck.column, Qt::CaseInsensitive)) {
                m_columnIndexes.append(static_cast<int>(select.size()));
                select << ck.column;
            } else {
                m_columnIndexes.append(-1);
            }
        }
        m_eyeColumn = static_cast<int>(select.size());
        select << QStringLiteral("eye");
        if (!m_resultsQuery.prepare(db, QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) +
                                            QLatin1String(kResultsWhere)))
            qWarning() << "ScreeningWorker: results query:" << m_resultsQuery.error();
        // One read transaction for the whole batch, not one per statement (WAL: writers go on).
        const bool reading = db.transaction();

        for (int index = 0; index < records.size(); ++index) {
            if (cancelFlag->load())
                break;
            const QVariantMap row = records.at(index);
            const QString studyId = row.value(QStringLiteral("studyID")).toString();
            const QString encStudyId = studyId.isEmpty() ? QString() : FieldCipher::encryptField(studyId, m_passphrase);

            const QVariantMap info = fetchPatientInfo(encStudyId);
            const double ageMonths = info.value(QStringLiteral("ageMonths"), 60).toDouble();
            const double prismOD = info.value(QStringLiteral("prismOD"), 0).toDouble();
            const double prismOS = info.value(QStringLiteral("prismOS"), 0).toDouble();

            QVariantMap series = row;
            if (!allRecordsMode) {
                series = fetchLastRecord(encStudyId);
                if (series.value(kPatientId).toInt() == -1) {
                    report(index, true);
                    continue;
                }
            }
            const int patientId = series.value(kPatientId).toInt();
            const QString serialNumber = series.value(kSerialNumber).toString();
            const int resetIndex = series.value(kResetIndex).toInt();

            QVariantList od, os;
            loadResults(patientId, serialNumber, resetIndex, od, os);
            metrics.deriveAll(od, os, prismOD, prismOS);

            bool evaluated = false;
            bool passed = true;
            for (const QVariantList *eye : {&od, &os}) {
                const QVariantMap measurement = firstAvailable(*eye);
                if (measurement.isEmpty())
                    continue;
                evaluated = true;
                if (!ScreeningEvaluator::passesAll(active, measurement, static_cast<int>(ageMonths)))
                    passed = false;
            }
            report(index, evaluated ? passed : true);
        }
        flushResults();

        // Statements end before the connection does.
        m_lastRecordQuery.finalize();
        m_studyRowsQuery.finalize();
        m_patientQuery.finalize();
        m_resultsQuery.finalize();
        if (reading)
            db.commit();
        db.close();
    }
    emit finished();
}

void ScreeningWorker::report(int index, bool passed)
{
    m_pendingIndexes.append(index);
    m_pendingPassed.append(passed);
    if (!m_sinceFlush.isValid())
        m_sinceFlush.start();
    // One queued call per batch: a call per row cost the worker more than some rows' screening.
    if (m_pendingIndexes.size() >= 256 || m_sinceFlush.elapsed() >= 10)
        flushResults();
}

void ScreeningWorker::flushResults()
{
    if (!m_pendingIndexes.isEmpty())
        emit resultsReady(m_pendingIndexes, m_pendingPassed);
    m_pendingIndexes.clear();
    m_pendingPassed.clear();
    m_sinceFlush.start();
}

namespace {

bool isAscii(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

// "dd/MM/yyyy HH:mm..." as the SQL orders it: yyyyMMdd HH:mm.
QString sortKey(const QString &dateTime)
{
    return dateTime.mid(6, 4) + dateTime.mid(3, 2) + dateTime.mid(0, 2) + dateTime.mid(11, 5);
}

} // namespace

QVariantMap ScreeningWorker::fetchLastRecord(const QString &encStudyId)
{
    QVariantMap result = notFound();
    if (encStudyId.isEmpty())
        return result;
    // The study's rows (a few) grouped here as kLastRecordSql groups them: that statement builds
    // two temporary trees per execution, which cost more than the row's screening. Rows of other
    // storage classes or characters than the SQL's ordering here assumes go to the statement.
    struct Series
    {
        qint64 patientId;
        QString serialNumber;
        qint64 resetIndex;
        bool dated = false; // false: no row with a date (the SQL's NULL maximum)
        QString newest;
    };
    std::vector<Series> series;
    NativeStatement &rows = m_studyRowsQuery;
    bool plain = rows.isPrepared();
    rows.reset();
    rows.bind(0, encStudyId);
    while (plain && rows.next()) {
        const int dateType = rows.columnType(3);
        if (rows.columnType(0) != NativeStatement::Integer || rows.columnType(1) != NativeStatement::Text ||
            rows.columnType(2) != NativeStatement::Integer ||
            (dateType != NativeStatement::Text && dateType != NativeStatement::Null)) {
            plain = false;
            break;
        }
        const qint64 patientId = rows.value(0).toLongLong();
        const QString serialNumber = rows.value(1).toString();
        const qint64 resetIndex = rows.value(2).toLongLong();
        const QString dateTime = dateType == NativeStatement::Text ? rows.value(3).toString() : QString();
        if (!isAscii(serialNumber) || !isAscii(dateTime)) {
            plain = false;
            break;
        }
        auto it = std::find_if(series.begin(), series.end(), [&](const Series &s) {
            return s.patientId == patientId && s.resetIndex == resetIndex && s.serialNumber == serialNumber;
        });
        if (it == series.end())
            it = series.insert(series.end(), Series{patientId, serialNumber, resetIndex, false, QString()});
        if (dateType == NativeStatement::Text) {
            const QString key = sortKey(dateTime);
            if (!it->dated || it->newest < key) {
                it->dated = true;
                it->newest = key;
            }
        }
    }
    if (!rows.error().isEmpty())
        plain = false;
    rows.reset();

    if (plain) {
        if (series.empty())
            return result;
        // Groups in the GROUP BY's order; the first of equal newest dates holds, as in the SQL.
        std::sort(series.begin(), series.end(), [](const Series &a, const Series &b) {
            if (a.patientId != b.patientId)
                return a.patientId < b.patientId;
            if (a.serialNumber != b.serialNumber)
                return a.serialNumber < b.serialNumber;
            return a.resetIndex < b.resetIndex;
        });
        const Series *best = &series.front();
        for (const Series &s : series)
            if (s.dated && (!best->dated || best->newest < s.newest))
                best = &s;
        result.insert(kPatientId, int(best->patientId));
        result.insert(kSerialNumber, best->serialNumber);
        result.insert(kResetIndex, int(best->resetIndex));
        return result;
    }

    NativeStatement &q = m_lastRecordQuery;
    q.reset();
    q.bind(0, encStudyId);
    if (q.next()) {
        result.insert(kPatientId, q.value(0).toInt());
        result.insert(kSerialNumber, q.value(1).toString());
        result.insert(kResetIndex, q.value(2).toInt());
    } else if (!q.error().isEmpty()) {
        qWarning() << "[fetchLastRecord] query FAILED:" << q.error();
    }
    q.reset();
    return result;
}

QVariantMap ScreeningWorker::fetchPatientInfo(const QString &encStudyId)
{
    QVariantMap info{
        {QStringLiteral("ageMonths"), 60.0}, {QStringLiteral("prismOD"), 0.0}, {QStringLiteral("prismOS"), 0.0}};
    if (encStudyId.isEmpty())
        return info;
    NativeStatement &q = m_patientQuery;
    q.reset();
    q.bind(0, encStudyId);
    if (!q.next())
        return info;
    const QString birthday = q.value(0).toString();
    if (!birthday.isEmpty()) {
        const QString plain = FieldCipher::decryptField(birthday, m_passphrase);
        info.insert(QStringLiteral("ageMonths"), double(PatientAge::screeningMonths(plain, m_today)));
    }
    // The prism columns default to "-": text that is not a number reads as 0.
    info.insert(QStringLiteral("prismOD"), q.value(1).toDouble());
    info.insert(QStringLiteral("prismOS"), q.value(2).toDouble());
    q.reset();
    return info;
}

void ScreeningWorker::loadResults(int patientId, const QString &serialNumber, int resetIndex, QVariantList &od,
                                  QVariantList &os)
{
    NativeStatement &q = m_resultsQuery;
    q.reset();
    q.bind(0, patientId);
    q.bind(1, serialNumber);
    q.bind(2, resetIndex);
    // Only the newest stored measurement of each eye is screened: the derived values of the first
    // element depend on the first element of each eye alone, so older rows are not made maps.
    // The rows' values go into lists kept across rows and records: no allocation per row.
    const qsizetype columns = m_columnIndexes.size();
    bool seen[2] = {false, false};
    while (q.next()) {
        const int eye = q.value(m_eyeColumn).toString() == QLatin1String("OD") ? 0 : 1;
        QVariantList &values = m_rowValues[eye];
        values.resize(columns);
        for (qsizetype i = 0; i < columns; ++i) {
            const int index = m_columnIndexes.at(i);
            values[i] = index < 0 ? QVariant() : q.value(index);
        }
        seen[eye] = true;
    }
    if (!q.error().isEmpty())
        qWarning() << "loadResults error:" << q.error();
    q.reset();
    if (seen[0] && columns > 0)
        od = QVariantList{measurementFromValues(m_rowValues[0], true)};
    if (seen[1] && columns > 0)
        os = QVariantList{measurementFromValues(m_rowValues[1], true)};
}
