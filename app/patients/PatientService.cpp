/*
 * Stands between the patient pages and DbController: reads and writes go on with the patients
 * folder put in front, after text that needs it is cleaned and field values are checked for form.
 * Two things are kept in memory here. One is the list of study IDs given to series that have no
 * stored result yet, which tieWaitingSeries applies once the results are there. The other is the
 * running CSV export, done on a pool thread under the CsvExport claim and ended by one outcome
 * signal. The export writes a plain-text file in a temporary folder, which saveDatabase then
 * copies to the chosen place and removes; cancelling, discarding, starting up and shutting down
 * remove it too.
 */
#include "patients/PatientService.h"
#include "AtomicFile.h"
#include "LogCategories.h"

#include "DbController.h"
#include "EntryText.h"
#include "PatientFields.h"
#include "ZvScreeningSource.h"
#include "device/SupportArchive.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJSValue>
#include <QJsonArray>
#include <QMutexLocker>
#include <QSaveFile>
#include <QStringConverter>
#include <QTextStream>
#include <QThreadPool>

#include <algorithm>

namespace {
// JSON objects become QVariantMap and arrays QVariantList, the forms the other record queries
// already answer in.
QVariantList toVariantList(const QJsonArray &array)
{
    return array.toVariantList();
}
} // namespace

// The display options come as a function, called at the start of an export, so an export uses the
// options of that moment and not those at construction.
PatientService::PatientService(const QString &patientsDir, std::function<t_UnitDisplayOptions()> displayOptions,
                               QObject *parent)
    : QObject(parent)
    , m_patientsDir(patientsDir)
    , m_displayOptions(std::move(displayOptions))
{
    removeLeftoverExport();
}

PatientService::~PatientService()
{
    {
        // The export task uses this object until its last statement, so destruction waits for the
        // count to reach 0. Nothing is stopped here: the wait lasts until the export ends by
        // itself or by an earlier cancelExport.
        QMutexLocker lock(&m_taskLock);
        while (m_tasks > 0)
            m_taskDone.wait(&m_taskLock);
    }
    removeLeftoverExport();
}

QString PatientService::csvFile() const
{
    // Outside the patients folder, in an owner-only folder of its own that is named after it, so
    // a file left by a crash is found again at the next start.
    const QByteArray id =
        QCryptographicHash::hash(QFileInfo(m_patientsDir).absoluteFilePath().toUtf8(), QCryptographicHash::Sha1)
            .toHex()
            .left(16);
    // The first 16 hex digits of the hash name the folder, so with /tmp as temporary folder the
    // file is /tmp/zenvara-export-<16 digits>/patientDB.csv. The hash is of the absolute path, so
    // a relative and an absolute spelling of one patients folder lead to the same file.
    return QDir::tempPath() + QStringLiteral("/zenvara-export-") + QString::fromLatin1(id) +
           QStringLiteral("/patientDB.csv");
}

bool PatientService::prepareExportFolder() const
{
    // mkpath also succeeds for a folder that is already there, and the permissions are set again
    // each time, so a folder left from before is narrowed to its owner as well. On Unix the
    // execute right is what lets the owner enter it.
    const QString folder = QFileInfo(csvFile()).absolutePath();
    if (!QDir().mkpath(folder))
        return false;
    return QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Takes the claim itself, so code that already holds it must remove the files directly: called
// from there, this would return at the first test and remove nothing.
void PatientService::removeLeftoverExport()
{
    // Not while another export (another controller, a tool) is writing it.
    if (!CsvExport::tryClaim())
        return;
    // The file goes first, as rmdir leaves a folder that still holds something.
    QFile::remove(csvFile());
    QDir().rmdir(QFileInfo(csvFile()).absolutePath()); // only when empty
    // Where earlier versions left it, in plain text beside the enciphered database.
    QFile::remove(CsvExport::csvFile(m_patientsDir));
    CsvExport::release();
}

void PatientService::discardExport()
{
    // Has no effect while an export is running, since the claim is then taken.
    removeLeftoverExport();
}

// Runs on the export's pool thread. With Qt's automatic connections a receiver living in another
// thread gets the signal through its event loop. The switch has no default, so a compiler that
// checks enum switches can point out an outcome added later.
void PatientService::emitOutcome(int outcome)
{
    switch (static_cast<CsvExport::Outcome>(outcome)) {
    case CsvExport::Outcome::Written:
        emit databaseSaved();
        break;
    case CsvExport::Outcome::NothingSelected:
        emit exportNothingSelected();
        break;
    case CsvExport::Outcome::Failed:
        emit exportFailed();
        break;
    case CsvExport::Outcome::Cancelled:
        emit exportCancelled();
        break;
    }
}

QString PatientService::addPatient()
{
    return DbController::addPatient(m_patientsDir);
}

// A text handed in for a patient without its control and direction characters; what was
// left out is said in the log, the caller's form has said it already.
static QString enteredText(const QString &text, const char *what, bool keepLineFeeds = false)
{
    const QString clean = EntryText::cleaned(text, keepLineFeeds);
    // Only the number of characters left out is logged, not the patient's text: 12 entered and 10
    // kept logs 2.
    if (clean.size() != text.size())
        qCWarning(lcApp) << "Control characters left out of the" << what << "entered:" << text.size() - clean.size();
    return clean;
}

QString PatientService::createPatient(const QString &plainStudyId)
{
    return DbController::createPatient(m_patientsDir, enteredText(plainStudyId, "study ID"));
}

// The database is written first; when it refuses, a tie already waiting for the series stays as it
// was. On success that tie is dropped before a new one may be added, so a series waits for one
// study ID at most, the last one given. An empty study ID adds none.
bool PatientService::assignResultToPatient(const QString &plainStudyId, int patientId, const QString &serialNumber,
                                           int resetIndex)
{
    if (!DbController::assignResultToPatient(m_patientsDir, plainStudyId, patientId, serialNumber, resetIndex))
        return false;
    forgetWaitingTie([&](const SeriesTie &t) { return t.sameSeries(patientId, serialNumber, resetIndex); });
    // "-": the series has no stored result, the copy is still to bring it.
    if (!plainStudyId.isEmpty() && getStudyIdForPatient(serialNumber, patientId, resetIndex) == QLatin1String("-"))
        m_waitingTies.append(SeriesTie{plainStudyId, patientId, serialNumber, resetIndex});
    return true;
}

// Meant to run after results have been stored. For each waiting series the stored study ID
// decides: "-" keeps it waiting, any other text means it is tied already and the waiting one is
// dropped, and an empty text means results without a patient, which are tied now. True when at
// least one series was tied.
bool PatientService::tieWaitingSeries()
{
    bool tied = false;
    // Walks from the end, so removing entry i does not shift the entries still to be visited.
    for (qsizetype i = m_waitingTies.size() - 1; i >= 0; --i) {
        // A copy, not a reference: the entry is removed from the list before its values are used
        // for the assignment.
        const SeriesTie tie = m_waitingTies.at(i);
        const QString stored = getStudyIdForPatient(tie.serialNumber, tie.patientId, tie.resetIndex);
        if (stored == QLatin1String("-"))
            continue; // still nothing stored
        // Removed before the attempt, so an assignment that fails is logged once and not tried
        // again.
        m_waitingTies.removeAt(i);
        if (!stored.isEmpty())
            continue; // tied by the user meanwhile
        if (DbController::assignResultToPatient(m_patientsDir, tie.studyId, tie.patientId, tie.serialNumber,
                                                tie.resetIndex))
            tied = true;
        else
            qCWarning(lcApp) << "The study ID given before the copy could not be tied to its results";
    }
    return tied;
}

void PatientService::forgetWaitingTie(const std::function<bool(const SeriesTie &)> &which)
{
    m_waitingTies.erase(std::remove_if(m_waitingTies.begin(), m_waitingTies.end(), which), m_waitingTies.end());
}

bool PatientService::dbDeletePatient(const QString &studyId)
{
    // Otherwise a later tieWaitingSeries would assign results to the study ID just deleted. The
    // ties go even when the deletion then fails.
    forgetWaitingTie([&](const SeriesTie &t) { return t.studyId == studyId; });
    const bool ok = DbController::dbDeletePatient(m_patientsDir, studyId);
    emit databaseUpdated();
    return ok;
}

bool PatientService::dbDeleteRecord(int patientId, const QString &serialNumber, int resetIndex)
{
    const bool ok = DbController::dbDeleteRecord(m_patientsDir, patientId, serialNumber, resetIndex);
    // Sent whether or not the deletion succeeded, as in dbDeletePatient and dbRestore; the
    // returned value alone tells the outcome.
    emit databaseUpdated();
    return ok;
}

bool PatientService::dbRestore()
{
    const bool ok = DbController::dbRestore(m_patientsDir);
    emit databaseUpdated();
    return ok;
}

bool PatientService::updateOldDB()
{
    return DbController::updateOldDB(m_patientsDir);
}

QVariantList PatientService::getAllPatients()
{
    return DbController::getAllPatients(m_patientsDir);
}

int PatientService::getAndUpdateQuickstart()
{
    return DbController::getAndUpdateQuickstart(m_patientsDir);
}

QVariantList PatientService::patientsCopiedAgain(const QString &serialNumber, int resetIndex,
                                                 const QVariantList &deleted)
{
    QList<int> ids;
    for (const QVariant &v : deleted) {
        // toInt answers 0 for what is no number, so ok decides: "12" becomes 12, while "abc" is
        // skipped and not taken for patient 0.
        bool ok = false;
        const int id = v.toInt(&ok);
        if (ok)
            ids << id;
    }
    QVariantList out;
    for (int id : DbController::patientsCopiedAgain(m_patientsDir, serialNumber, resetIndex, ids))
        out << id;
    return out;
}

int PatientService::getConnectedResetIndex(const QString &serialNumber)
{
    return DbController::getConnectedResetIndex(m_patientsDir, serialNumber);
}

QStringList PatientService::getDistinctSerialNumbers(const QString &dateFrom, const QString &dateTo)
{
    return DbController::getDistinctSerialNumbers(m_patientsDir, dateFrom, dateTo);
}

QVariantList PatientService::getFilteredRecords(bool patientsTab, const QString &filter, const QString &connectedSN,
                                                int connectedResetIdx, const QString &snFilter, const QString &dateFrom,
                                                const QString &dateTo)
{
    return DbController::getFilteredRecords(m_patientsDir, patientsTab, filter, connectedSN, connectedResetIdx,
                                            snFilter, dateFrom, dateTo);
}

QVariantList PatientService::getUnassignedFilteredRecords(const QString &filter)
{
    return toVariantList(DbController::getUnassignedFilteredRecords(m_patientsDir, filter));
}

QVariantList PatientService::getInfoRowsByStudyId(const QString &plainStudyId)
{
    return DbController::getInfoRowsByStudyId(m_patientsDir, plainStudyId);
}

QVariantMap PatientService::getPatient(const QString &plainStudyId)
{
    return DbController::getPatientFields(m_patientsDir, plainStudyId);
}

QVariantList PatientService::getResultsForEye(const QString &eye, int patientId, const QString &serialNumber,
                                              int resetIndex)
{
    return DbController::getResultsForEye(m_patientsDir, eye, patientId, serialNumber, resetIndex);
}

QString PatientService::getResultsFingerprint(const QVariantList &series)
{
    return DbController::getResultsFingerprint(m_patientsDir, series);
}

QVariantMap PatientService::getResultsTable(const QVariantList &series)
{
    return DbController::getResultsTable(m_patientsDir, series);
}

// Has three kinds of answer that the waiting ties rely on: "-" when the series has no stored
// result, empty when it has results but no patient, otherwise the study ID.
QString PatientService::getStudyIdForPatient(const QString &serialNumber, int patientId, int resetIndex)
{
    return DbController::getStudyIdForPatient(m_patientsDir, serialNumber, patientId, resetIndex);
}

bool PatientService::isStudyResultAssignedToPatient(const QString &studyId)
{
    return DbController::isStudyResultAssignedToPatient(m_patientsDir, studyId);
}

bool PatientService::studyIdExistsInPatients(const QString &plainStudyId)
{
    return DbController::studyIdExistsInPatients(m_patientsDir, plainStudyId);
}

bool PatientService::unassignResult(const QString &date)
{
    // With a date alone there is no series to compare, so waiting ties are left as they are.
    return DbController::unassignResult(m_patientsDir, date);
}

bool PatientService::unassignResult(const QString &date, int patientId, const QString &serialNumber, int resetIndex)
{
    // A study ID still waiting for this series must go as well, or tieWaitingSeries would assign
    // the series again after the user took it away.
    forgetWaitingTie([&](const SeriesTie &t) { return t.sameSeries(patientId, serialNumber, resetIndex); });
    return DbController::unassignResult(m_patientsDir, date, patientId, serialNumber, resetIndex);
}

bool PatientService::updatePatientField(const QString &key, const QVariant &value, const QString &plainStudyId)
{
    return storeField(m_patientsDir, key, value, plainStudyId);
}

// QML may pass a JavaScript object or array wrapped in a QJSValue. Unwrapped, it becomes a
// QVariantMap or QVariantList, which the exact type check in storeField needs.
QVariant PatientService::fieldValue(const QVariant &given)
{
    return given.metaType() == QMetaType::fromType<QJSValue>() ? given.value<QJSValue>().toVariant() : given;
}

// The field's kind in the PatientFields table picks both the form the value must have and the
// DbController call that stores it. False comes back for a value of the wrong form, with nothing
// written, and for a refusal by the database.
bool PatientService::storeField(const QString &patientsDir, const QString &key, const QVariant &given,
                                const QString &plainStudyId)
{
    const QVariant value = fieldValue(given);
    using Kind = PatientFields::Kind;
    const PatientFields::Field *field = PatientFields::field(key);
    // A name the table does not give a field is a column, whose value is its text.
    const Kind kind = field ? field->kind : Kind::Text;
    // Compares the type exactly and converts nothing: the number 5 for a text field is refused,
    // not stored as "5". The log names the field and the type it got, but not the value.
    const auto takes = [&](QMetaType::Type type) {
        if (value.typeId() == type)
            return true;
        qCWarning(lcApp) << "A value of another form refused for the patient field" << key
                         << (value.isValid() ? value.metaType().name() : "(none)");
        return false;
    };
    switch (kind) {
    case Kind::Address:
        return takes(QMetaType::QVariantMap) &&
               DbController::updatePatientAddress(patientsDir, value.toMap(), plainStudyId);
    case Kind::VaTriple: {
        if (!takes(QMetaType::QVariantMap))
            return false;
        // An eye missing from the map is passed on as an empty text, so a caller must give all
        // three values to keep them.
        const QVariantMap va = value.toMap();
        return DbController::updatePatientVaUncorrected(patientsDir, va.value(QStringLiteral("OD")).toString(),
                                                        va.value(QStringLiteral("OS")).toString(),
                                                        va.value(QStringLiteral("Bino")).toString(), plainStudyId);
    }
    case Kind::Conditions:
        return takes(QMetaType::QVariantList) &&
               DbController::updatePatientEyeConditions(patientsDir, value.toList(), plainStudyId);
    case Kind::Prescription:
        if (!takes(QMetaType::QVariantList))
            return false;
        // field is not null here: a key the table does not know was given the kind Text above. Two
        // sorts of prescription share this kind, and the key tells them apart.
        return field->key == QLatin1String("currentGlasses")
                   ? DbController::updatePatientGlasses(patientsDir, value.toList(), plainStudyId)
                   : DbController::updatePatientPrescription(patientsDir, value.toList(), plainStudyId);
    // These kinds share the text path below, so a flag or a stamp must also arrive as a QString; a
    // bool is refused. Line feeds are kept there, unlike in a study ID.
    case Kind::StudyId:
    case Kind::Name:
    case Kind::Text:
    case Kind::Stamp:
    case Kind::Flag:
        break;
    }
    // The database refuses what is no field of one column's text.
    return takes(QMetaType::QString) &&
           DbController::updatePatientField(patientsDir, key, enteredText(value.toString(), "patient field", true),
                                            plainStudyId);
}

bool PatientService::updatePatientStudyId(const QString &newPlainId, const QString &oldPlainId)
{
    // Only the new ID is cleaned; the old one is passed on exactly as given.
    return DbController::updatePatientStudyId(m_patientsDir, enteredText(newPlainId, "study ID"), oldPlainId);
}

bool PatientService::updatePdfCounter(int patientId, const QString &serialNumber, int resetIndex,
                                      const QString &datetime, const QString &eye, const QString &measureMode,
                                      const QString &softwareVersion)
{
    return DbController::updatePdfCounter(m_patientsDir, patientId, serialNumber, resetIndex, datetime, eye,
                                          measureMode, softwareVersion);
}

CsvExportOptions PatientService::exportOptions(const t_UnitDisplayOptions &display)
{
    CsvExportOptions o;
    o.diopterPrecision = display.diopterPrecision;
    o.axisPrecision = display.axisPrecision;
    o.cylinderNotation = display.cylinderNotation;
    o.keratometryIndex = display.keratometryIndex;
    return o;
}

void PatientService::dbDownload()
{
    // Every stored result: the export of an empty selection.
    startExport(QJsonArray());
}

void PatientService::exportSelectionToCSV(const QVariantList &list)
{
    startExport(QJsonArray::fromVariantList(list));
}

// Once the claim is taken, the task gives it back at its end, whatever the outcome. Nothing is
// returned to the caller: success and failure are told by signals.
void PatientService::startExport(const QJsonArray &selection)
{
    // Claimed here, so a second request fails at once whichever thread it comes from.
    if (!CsvExport::tryClaim()) {
        emit exportFailed();
        return;
    }
    // The paths, the folder's state and the options are settled on the caller's thread and copied
    // into the task, so the display options function is not called from the pool thread.
    const QString dir = m_patientsDir;
    const QString target = csvFile();
    const bool folderReady = prepareExportFolder();
    const CsvExportOptions options = exportOptions(m_displayOptions());
    // Each export has a flag of its own. The task holds a share of it, so the flag outlives the
    // replacing of m_cancel by a later export, and cancelling that one does not touch this one.
    const auto cancel = std::make_shared<std::atomic<bool>>(false);
    m_cancel = cancel;
    {
        QMutexLocker lock(&m_taskLock);
        // Counted before the task is queued, so the destructor also waits for an export that has
        // not begun to run.
        ++m_tasks;
    }
    QThreadPool::globalInstance()->start([this, dir, target, folderReady, options, selection, cancel] {
        ZvScreeningSource screening;
        CsvExportProgress progress;
        progress.report = [this](int percent) {
            emit exportProgress(percent);
        };
        progress.cancel = cancel.get();
        // A folder that could not be prepared counts as a failed export and takes the same way
        // out, so the claim is still released and the signal still sent.
        CsvExport::Outcome outcome =
            folderReady ? CsvExport::exportClaimedTo(dir, target, options, selection, &screening, QDate(), &progress)
                        : CsvExport::Outcome::Failed;
        // A stop that came as the file was committed still leaves nothing.
        if (outcome == CsvExport::Outcome::Written && cancel->load())
            outcome = CsvExport::Outcome::Cancelled;
        if (outcome == CsvExport::Outcome::Cancelled) {
            // Removed directly, while the claim is still held, so no other export can be writing
            // the same path.
            QFile::remove(target);
            QDir().rmdir(QFileInfo(target).absolutePath()); // only when empty
        }
        // Released before the signal: a receiver of databaseSaved may call saveDatabase at once,
        // which needs the claim for itself.
        CsvExport::release();
        emitOutcome(static_cast<int>(outcome));
        // Comes after the signal, as the last use of this object: from the moment the count is 0
        // and the lock is free, the destructor may go on.
        QMutexLocker lock(&m_taskLock);
        --m_tasks;
        m_taskDone.wakeAll();
    });
}

void PatientService::cancelExport()
{
    // Null until the first export is started. Setting the flag of an export that has already ended
    // changes nothing.
    if (m_cancel)
        m_cancel->store(true);
    // Ended before the stop came: its file waits for a save dialog that will not open. (Still
    // running, the export holds the claim and removes what it wrote itself.)
    removeLeftoverExport();
}

// Empty for a path that does not resolve or is still relative. Callers treat that as a failure, so
// nothing is written relative to the process's working directory.
QString PatientService::absoluteLocalPath(const QString &selected)
{
    const QString path = SupportArchive::resolveUserSelectedPath(selected);
    if (path.isEmpty() || QFileInfo(path).isRelative())
        return QString();
    return path;
}

// Needs the file of a finished export: without one the source cannot be opened and the save fails.
// A failure is both returned and signalled with exportFailed.
bool PatientService::saveDatabase(const QString &path)
{
    const QString target = absoluteLocalPath(path);
    bool ok = false;
    // The target is tested first, so an unusable path takes no claim and leaves the export in
    // place for another attempt. Past this point the export is removed even when the save fails,
    // and a new one is needed.
    if (!target.isEmpty() && CsvExport::tryClaim()) {
        QFile source(csvFile());
        if (source.open(QIODevice::ReadOnly)) {
            QSaveFile out(target);
            // The export holds the deciphered patient fields: the user's alone, as the database is.
            if (AtomicFile::open(out, QIODevice::WriteOnly, AtomicFile::Access::OwnerOnly)) {
                // The size is compared with what write took, so a short write is not committed;
                // QSaveFile then drops its temporary file and an earlier target stays.
                const QByteArray bytes = source.readAll();
                // commit() alone may answer true after a failed flush (a full disk): flush first.
                ok = out.write(bytes) == bytes.size() && out.flush() && out.commit();
            }
            // Closed before the removal below, since Windows does not delete a file that is open
            // here.
            source.close();
        }
        // Moved, or given up: the plain-text copy never outlives the save.
        QFile::remove(csvFile());
        // Done by hand because the claim is held: removeLeftoverExport would find it taken and do
        // nothing.
        QDir().rmdir(QFileInfo(csvFile()).absolutePath());
        CsvExport::release();
    }
    if (!ok)
        emit exportFailed();
    return ok;
}

bool PatientService::exportToTextFile(const QString &filename, const QString &content)
{
    // Written beside the target and renamed over it on commit, so a failed write leaves an
    // earlier file whole. Text mode: line feeds become CR LF on Windows.
    const QString target = absoluteLocalPath(filename);
    QSaveFile file(target);
    QString reason;
    // The empty path is tested before the open, so no file is tried for it. Failure is told by the
    // return value, without a signal; the log line appears only when verbose.
    if (target.isEmpty() ||
        !AtomicFile::open(file, QIODevice::WriteOnly | QIODevice::Text, AtomicFile::Access::OwnerOnly, &reason)) {
        if (m_verbose)
            qCWarning(lcApp) << "Could not open the file for writing:" << reason;
        return false;
    }
    QTextStream stream(&file);
    stream.setEncoding(QStringConverter::Utf8);
    stream.setGenerateByteOrderMark(false);
    stream << content;
    // Moves the text still buffered in the stream into the file. Without it the checks below could
    // pass, and the file be committed, before the last part was written.
    stream.flush();
    if (stream.status() != QTextStream::Ok || !file.flush() || !file.commit()) {
        file.cancelWriting();
        if (m_verbose)
            qCWarning(lcApp) << "Could not write the file:" << file.errorString();
        return false;
    }
    if (m_verbose)
        qCDebug(lcApp) << "File successfully saved at:" << target;
    return true;
}
