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

#include "LogCategories.h"
#include <algorithm>
#include <cstring>
#include <map>
#include <utility>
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
const char *kAllStudyRowsSql = "SELECT study_ID, patient_id, device_serial_number, reset_index, datetime FROM results";
const char *kPatientSql = "SELECT patient_birthday, subjective_prism_right, subjective_prism_left FROM patients "
                          "WHERE study_ID = ? LIMIT 1";
// The newest row of each eye (the last stored: the highest rowid), both in one statement: SQLite
// decodes every selected column of each row it returns, and older rows are not screened. The
// highest rowid is one backward seek of the series index; the row is then read straight into
// the result, where a subquery with ORDER BY and LIMIT copied every column once more.
const char *kEyeRowSql = "SELECT %1 FROM results WHERE rowid = (SELECT max(rowid) FROM results WHERE patient_id = ?1 "
                         "AND device_serial_number = ?2 AND reset_index = ?3 AND eye = '%2')";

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
        m_columns.clear();
        for (const ColumnKey &ck : columnKeys()) {
            if (!tableColumns.contains(ck.column, Qt::CaseInsensitive))
                continue;
            const int key = ScreeningMeasurement::keyIndex(ck.key);
            // The series' own columns equal what the statement is bound to: not read again.
            if (key == ScreeningMeasurement::SerialNumberKey || key == ScreeningMeasurement::PatientId ||
                key == ScreeningMeasurement::ResetIndex) {
                m_columns.append({-1, key});
                continue;
            }
            m_columns.append({static_cast<int>(select.size()), key});
            select << ck.column;
        }
        m_eyeColumn = static_cast<int>(select.size());
        select << QStringLiteral("eye");
        const QString columns = select.join(QStringLiteral(", "));
        const QString eyeRows = QLatin1String(kEyeRowSql);
        if (!m_resultsQuery.prepare(db, eyeRows.arg(columns, QLatin1String("OD")) + QStringLiteral(" UNION ALL ") +
                                            eyeRows.arg(columns, QLatin1String("OS"))))
            qCWarning(lcScreening) << "ScreeningWorker: results query:" << m_resultsQuery.error();
        // One read transaction for the whole batch, not one per statement (WAL: writers go on).
        const bool reading = db.transaction();
        if (!allRecordsMode)
            scanStudies(db);

        for (int index = 0; index < records.size(); ++index) {
            if (cancelFlag->load())
                break;
            const QVariantMap row = records.at(index);
            const QString studyId = row.value(QStringLiteral("studyID")).toString();
            const QString encStudyId = studyId.isEmpty() ? QString() : FieldCipher::encryptField(studyId, m_passphrase);

            const PatientInfo info = fetchPatientInfo(encStudyId);
            SeriesKey series;
            if (allRecordsMode) {
                series.patientId = row.value(kPatientId).toInt();
                series.serialNumber = row.value(kSerialNumber).toString();
                series.resetIndex = row.value(kResetIndex).toInt();
            } else {
                series = fetchLastRecord(encStudyId);
                if (series.patientId == -1) {
                    report(index, NoOutcome);
                    continue;
                }
            }

            bool found[2] = {false, false};
            loadResults(series.patientId, series.serialNumber, series.resetIndex, found);
            ScreeningMeasurement *od = found[0] ? &m_newest[0] : nullptr;
            ScreeningMeasurement *os = found[1] ? &m_newest[1] : nullptr;
            metrics.deriveAll(od, os, info.prismOD, info.prismOS);

            bool evaluated = false;
            bool passed = true;
            for (const ScreeningMeasurement *eye : {od, os}) {
                if (!eye)
                    continue;
                evaluated = true;
                if (!ScreeningEvaluator::passesAll(active, *eye, static_cast<int>(info.ageMonths)))
                    passed = false;
            }
            report(index, !evaluated || passed ? Passed : Failed);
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

void ScreeningWorker::report(int index, Outcome outcome)
{
    m_pendingIndexes.append(index);
    m_pendingOutcomes.append(outcome);
    if (!m_sinceFlush.isValid())
        m_sinceFlush.start();
    // One queued call per batch: a call per row cost the worker more than some rows' screening.
    if (m_pendingIndexes.size() >= 256 || m_sinceFlush.elapsed() >= 10)
        flushResults();
}

void ScreeningWorker::flushResults()
{
    if (!m_pendingIndexes.isEmpty())
        emit resultsReady(m_pendingIndexes, m_pendingOutcomes);
    m_pendingIndexes.clear();
    m_pendingOutcomes.clear();
    m_sinceFlush.start();
}

namespace {

bool isAscii(QByteArrayView text)
{
    return std::all_of(text.cbegin(), text.cend(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

ScreeningWorker::DateKey ScreeningWorker::DateKey::of(QByteArrayView dateTime)
{
    // The SQL's substr() parts, each cut short (or left out) where the text ends.
    DateKey key;
    for (const auto &[from, length] : {std::pair{6, 4}, {3, 2}, {0, 2}, {11, 5}}) {
        if (from >= dateTime.size())
            continue;
        const qsizetype n = std::min<qsizetype>(length, dateTime.size() - from);
        std::memcpy(key.text + key.size, dateTime.data() + from, size_t(n));
        key.size += int(n);
    }
    return key;
}

bool ScreeningWorker::DateKey::operator<(const DateKey &other) const
{
    const int c = std::memcmp(text, other.text, size_t(std::min(size, other.size)));
    return c < 0 || (c == 0 && size < other.size);
}

bool ScreeningWorker::addStudyRow(std::vector<StudySeries> &series, const NativeStatement &rows, int first)
{
    const int dateType = rows.columnType(first + 3);
    if (rows.columnType(first) != NativeStatement::Integer || rows.columnType(first + 1) != NativeStatement::Text ||
        rows.columnType(first + 2) != NativeStatement::Integer ||
        (dateType != NativeStatement::Text && dateType != NativeStatement::Null))
        return false;
    // The texts as stored, compared and keyed without a string made of them per row.
    const qint64 patientId = rows.value(first).toLongLong();
    const QByteArrayView serialNumber = rows.utf8(first + 1);
    const qint64 resetIndex = rows.value(first + 2).toLongLong();
    const QByteArrayView dateTime = dateType == NativeStatement::Text ? rows.utf8(first + 3) : QByteArrayView();
    if (!isAscii(serialNumber) || !isAscii(dateTime))
        return false;
    const QLatin1StringView serial(serialNumber.data(), serialNumber.size());
    auto it = std::find_if(series.begin(), series.end(), [&](const StudySeries &s) {
        return s.patientId == patientId && s.resetIndex == resetIndex && s.serialNumber == serial;
    });
    if (it == series.end())
        it = series.insert(series.end(), StudySeries{patientId, QString(serial), resetIndex, false, DateKey()});
    if (dateType == NativeStatement::Text) {
        const DateKey key = DateKey::of(dateTime);
        if (!it->dated || it->newest < key) {
            it->dated = true;
            it->newest = key;
        }
    }
    return true;
}

void ScreeningWorker::scanStudies(const QSqlDatabase &db)
{
    m_studiesScanned = false;
    m_studies.clear();
    // A record's statement seeks its study's rows, each seek the price of some rows read in
    // order: a table of more rows than that for each record is left to the statements.
    const qint64 limit = qint64(records.size()) * 16;
    NativeStatement scan;
    if (!scan.prepare(db, QLatin1String(kAllStudyRowsSql)))
        return;
    qint64 read = 0;
    // A study's rows mostly follow each other: the last study's entry is taken again while the
    // stored ID's bytes are the same, without a string and a lookup per row.
    QByteArray lastId;
    Study *last = nullptr;
    while (scan.next()) {
        if (++read > limit) {
            m_studies.clear();
            return;
        }
        const int studyType = scan.columnType(0);
        if (studyType == NativeStatement::Null)
            continue; // never equal to a study ID
        if (studyType != NativeStatement::Text) {
            m_studies.clear(); // compared as the statement compares it: left to the statement
            return;
        }
        const QByteArrayView id = scan.utf8(0);
        if (!last || id != lastId) {
            lastId = id.toByteArray(); // before the string: a non-ASCII one converts the text
            last = &m_studies[scan.toString(0)];
        }
        if (last->plain && !addStudyRow(last->series, scan, 1))
            last->plain = false;
    }
    if (!scan.error().isEmpty()) {
        m_studies.clear();
        return;
    }
    m_studiesScanned = true;
}

ScreeningWorker::SeriesKey ScreeningWorker::fetchLastRecord(const QString &encStudyId)
{
    SeriesKey result;
    if (encStudyId.isEmpty())
        return result;
    // The study's rows (a few) grouped here as kLastRecordSql groups them: that statement builds
    // two temporary trees per execution, which cost more than the row's screening. Rows of other
    // storage classes or characters than the SQL's ordering here assumes go to the statement.
    std::vector<StudySeries> read;
    const std::vector<StudySeries> *series = &read;
    bool plain = true;
    if (m_studiesScanned) {
        const auto it = m_studies.constFind(encStudyId);
        if (it == m_studies.cend())
            return result;
        plain = it->plain;
        series = &it->series;
    } else {
        NativeStatement &rows = m_studyRowsQuery;
        plain = rows.isPrepared();
        rows.reset();
        rows.bind(0, encStudyId);
        while (plain && rows.next())
            plain = addStudyRow(read, rows, 0);
        if (!rows.error().isEmpty())
            plain = false;
        rows.reset();
    }

    if (plain) {
        if (series->empty())
            return result;
        const StudySeries *best = &series->front();
        if (series->size() > 1) {
            // Groups in the GROUP BY's order; the first of equal newest dates holds, as in the SQL.
            std::vector<const StudySeries *> ordered;
            for (const StudySeries &s : *series)
                ordered.push_back(&s);
            std::sort(ordered.begin(), ordered.end(), [](const StudySeries *a, const StudySeries *b) {
                if (a->patientId != b->patientId)
                    return a->patientId < b->patientId;
                if (a->serialNumber != b->serialNumber)
                    return a->serialNumber < b->serialNumber;
                return a->resetIndex < b->resetIndex;
            });
            best = ordered.front();
            for (const StudySeries *s : ordered)
                if (s->dated && (!best->dated || best->newest < s->newest))
                    best = s;
        }
        result.patientId = int(best->patientId);
        result.serialNumber = best->serialNumber;
        result.resetIndex = int(best->resetIndex);
        return result;
    }

    NativeStatement &q = m_lastRecordQuery;
    q.reset();
    q.bind(0, encStudyId);
    if (q.next()) {
        result.patientId = q.value(0).toInt();
        result.serialNumber = q.value(1).toString();
        result.resetIndex = q.value(2).toInt();
    } else if (!q.error().isEmpty()) {
        qCWarning(lcScreening) << "[fetchLastRecord] query FAILED:" << q.error();
    }
    q.reset();
    return result;
}

ScreeningWorker::PatientInfo ScreeningWorker::fetchPatientInfo(const QString &encStudyId)
{
    PatientInfo info;
    if (encStudyId.isEmpty())
        return info;
    NativeStatement &q = m_patientQuery;
    q.reset();
    q.bind(0, encStudyId);
    if (!q.next())
        return info;
    const QString birthday = q.toString(0);
    if (!birthday.isEmpty()) {
        const QString plain = FieldCipher::decryptField(birthday, m_passphrase);
        info.ageMonths = double(PatientAge::screeningMonths(plain, m_today));
    }
    // The prism columns default to "-": text that is not a number reads as 0.
    info.prismOD = q.toDouble(1);
    info.prismOS = q.toDouble(2);
    q.reset();
    return info;
}

void ScreeningWorker::loadResults(int patientId, const QString &serialNumber, int resetIndex, bool found[2])
{
    NativeStatement &q = m_resultsQuery;
    q.reset();
    q.bind(0, patientId);
    q.bind(1, serialNumber);
    q.bind(2, resetIndex);
    // Only the newest stored measurement of each eye is screened: the derived values of the first
    // element depend on the first element of each eye alone.
    using M = ScreeningMeasurement;
    while (q.next()) {
        const int eye = q.toString(m_eyeColumn) == QLatin1String("OD") ? 0 : 1;
        M &m = m_newest[eye];
        m = M();
        for (const Column &c : std::as_const(m_columns)) {
            switch (c.key) {
            case M::SerialNumberKey:
                m.serialNumber = serialNumber;
                break;
            case M::PatientId:
                m.values[c.key] = patientId;
                break;
            case M::ResetIndex:
                m.values[c.key] = resetIndex;
                break;
            case M::MeasureMode:
            case M::KErrorType:
                m.values[c.key] = q.toInt(c.position);
                break;
            default:
                m.values[c.key] = q.toDouble(c.position);
            }
        }
        m.set(M::Display, true);
        m.set(M::ScreeningAvailable, true);
        found[eye] = true;
    }
    if (!q.error().isEmpty())
        qCWarning(lcScreening) << "loadResults error:" << q.error();
    q.reset();
}
