/*
 * Keeps one screening configuration in memory and in step with a JSON file and with the copy a
 * device reports. The edit methods pass m_config to ScreeningConfigModel, which changes it in
 * place; on a false return they stop without a signal or a write, otherwise they announce the
 * change and arm a deferred write. Loading, importing and taking a device's copy replace the whole
 * map instead. Queries and evaluation read the same map, so they see an edit before it is on disk.
 */
#include "ZvScreening.h"

#include "LogCategories.h"
#include "ScreeningConfigFile.h"
#include "ScreeningConfigModel.h"
#include "ScreeningConfigTransfer.h"
#include "ScreeningConfigValidator.h"
#include "ScreeningDefaults.h"
#include "ScreeningEvaluator.h"
#include "Timing.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Counted from the first edit, not the last: edits at 0, 100 and 250 ms share the one write at
// about 300 ms.
constexpr int kDeferredWriteMs = 300;

QString cannotWrite(const QString &path, const QString &error)
{
    return QStringLiteral("Cannot write: %1 \u2014 %2").arg(path, error);
}

} // namespace

ZvScreening::ZvScreening(QObject *parent)
    : QObject(parent)
    , m_configFilePath(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
                       QStringLiteral("/screening/screening.json"))
{}

ZvScreening::~ZvScreening()
{
    // The armed timer dies with the object; without this the last edits before exit are lost.
    if (m_savePending) {
        m_savePending = false;
        QString error;
        // Calls the writer directly instead of writeConfigFile(), so a failure emits no
        // errorOccurred from an object that is being destroyed; the error text is dropped.
        ScreeningConfigFile::write(m_configFilePath, m_config, true, &error, true, true);
    }
}

// categoryList() keeps returning the old list afterwards, while evaluate() and categoryActive()
// read m_config and follow the new map at once.
void ZvScreening::adoptConfig(const QVariantMap &config)
{
    m_config = config;
}

// A valid, non-empty file is used as read. A file that fails validation is salvaged, and in the
// remaining cases (unparsable, empty or not read) the built-in configuration takes over. The
// return value is true in every case, so trouble shows only through errorOccurred and loadProblem.
bool ZvScreening::load()
{
    m_sentToDevice = QJsonObject(); // a configuration read afresh was sent to no device yet
    QVariantMap read;
    QString parseError;
    const auto status = ScreeningConfigFile::read(m_configFilePath, &read, &parseError);
    const bool unread = status == ScreeningConfigFile::ReadStatus::ParseError;
    if (unread)
        emit errorOccurred(QStringLiteral("JSON parse error in %1: %2").arg(m_configFilePath, parseError));
    // A known category of the wrong shape would be evaluated, shown and sent to the device as if
    // it held guidelines: what does not validate is left out, the rest kept.
    const QString invalid = status == ScreeningConfigFile::ReadStatus::Read && !read.isEmpty()
                                ? ScreeningConfigValidator::validate(read)
                                : QString();
    if (!invalid.isEmpty())
        emit errorOccurred(QStringLiteral("Invalid screening configuration in %1: %2").arg(m_configFilePath, invalid));

    QString problem;
    if (status == ScreeningConfigFile::ReadStatus::Read && !read.isEmpty() && invalid.isEmpty()) {
        m_config = read;
        // Emitted before rebuildCategoryList(), so a directly connected handler sees the new
        // config but still the previous category list.
        emit fileLoaded(m_configFilePath);
    } else {
        QStringList dropped;
        // An empty map is never validated, so a file holding just {} leaves invalid empty and gets
        // the built-in configuration, without being reported as a problem.
        m_config = invalid.isEmpty()
                       ? ScreeningDefaults::builtInConfig()
                       : ScreeningConfigValidator::salvage(read, ScreeningDefaults::builtInConfig(), &dropped);
        m_savePending = false;
        if (!m_readOnly) {
            // The file may hold the user's guidelines: kept before what is used replaces it.
            if (unread || !invalid.isEmpty()) {
                ScreeningConfigFile::keepDamagedCopy(m_configFilePath);
                // A salvage that ends up equal to the built-in configuration kept nothing of the
                // user's own, so it is reported as "unread" like a parse error; "partlyRead" means
                // that something of the user's differs from the defaults.
                problem = unread || m_config == ScreeningDefaults::builtInConfig() ? QStringLiteral("unread")
                                                                                   : QStringLiteral("partlyRead");
                qCWarning(lcScreening).noquote()
                    << (problem == QLatin1String("unread")
                            ? QStringLiteral("Your screening guidelines could not be read (%1); the built-in ones are "
                                             "in use; your file is kept as screening.json.bak")
                                  .arg(unread ? parseError : invalid)
                            : QStringLiteral("Some of your screening guidelines could not be read and were left out "
                                             "(%1); the others are in use; your file is kept as screening.json.bak")
                                  .arg(dropped.join(QStringLiteral("; "))));
            }
            // Also reached when there was no usable file and nothing went wrong, which is how a
            // new installation gets its first screening.json.
            if (writeConfigFile())
                emit fileSaved(m_configFilePath);
        }
    }
    rebuildCategoryList();
    // A later load of a good file leaves problem empty and so clears an earlier "partlyRead", with
    // a signal. A read-only instance never sets problem, so its loadProblem stays empty even for a
    // damaged file.
    if (problem != m_loadProblem) {
        m_loadProblem = problem;
        emit loadProblemChanged();
    }
    emit configChanged(false);
    return true;
}

// Writes at once and clears the flag first, so the destructor does not write the same state again.
// After a failed write the edits remain in m_config and reach the disk with the next successful
// write.
bool ZvScreening::save()
{
    m_savePending = false;
    const bool ok = writeConfigFile();
    if (ok)
        emit fileSaved(m_configFilePath);
    return ok;
}

bool ZvScreening::save(const QJsonObject &json)
{
    const QVariantMap map = json.toVariantMap();
    const QString problem = ScreeningConfigValidator::validate(map);
    if (!problem.isEmpty()) {
        // A refused copy changes nothing, not even an armed write of the user's last edit.
        emit errorOccurred(QStringLiteral("Invalid screening configuration: %1").arg(problem));
        return false;
    }
    m_savePending = false;
    QString error;
    // Writes the new map before m_config takes it: when the write fails, evaluation and bindings
    // stay on the previous configuration.
    if (!ScreeningConfigFile::write(m_configFilePath, map, true, &error, true, true)) {
        emit errorOccurred(cannotWrite(m_configFilePath, error));
        return false;
    }
    m_config = map;
    rebuildCategoryList();
    emit configChangedShadow();
    // Bindings on config must see the device's copy; isShadow keeps the pages from echoing it.
    emit configChanged(true);
    emit fileSaved(m_configFilePath);
    return true;
}

// A non-empty m_sentToDevice means that a report is awaited. A second send before that report
// replaces the first, so only the latest configuration ends the wait.
void ZvScreening::noteSentToDevice(const QJsonObject &json)
{
    m_sentToDevice = json;
}

// Example: after B was sent, a report of A is ignored, and a report of B ends the wait; both
// return false. A following report C that differs from m_config is then stored through save(json).
bool ZvScreening::takeDeviceConfig(const QJsonObject &json)
{
    if (json.isEmpty())
        return false;
    if (!m_sentToDevice.isEmpty()) {
        // The device reports what it was sent once it took it; anything else is older.
        if (json == m_sentToDevice)
            m_sentToDevice = QJsonObject();
        return false;
    }
    // Both sides are compared as JSON objects, so key order does not matter. Without this check
    // each repeated report would rewrite the file and signal a change.
    if (json == QJsonObject::fromVariantMap(m_config))
        return false;
    return save(json);
}

// Unlike save(json), this changes memory first and writes last. True means that the import is in
// use; a failed write is reported through errorOccurred alone.
bool ZvScreening::importFrom(const QUrl &fileUrl)
{
    QVariantMap imported;
    QString message;
    if (!ScreeningConfigTransfer::readImport(fileUrl, &imported, &message)) {
        emit errorOccurred(message);
        return false;
    }
    m_config = imported;
    rebuildCategoryList();
    emit configChanged(false);
    emit fileLoaded(fileUrl.toString());
    save();
    return true;
}

// Exports m_config rather than the file, so edits still waiting for their deferred write are
// included.
bool ZvScreening::exportTo(const QUrl &fileUrl)
{
    QString message;
    if (!ScreeningConfigTransfer::writeExport(fileUrl, m_config, &message)) {
        emit errorOccurred(message);
        return false;
    }
    emit fileSaved(fileUrl.toString());
    return true;
}

// Reports only failure. Emitting fileSaved and clearing m_savePending are left to the callers.
bool ZvScreening::writeConfigFile()
{
    QString error;
    if (ScreeningConfigFile::write(m_configFilePath, m_config, true, &error, true, true))
        return true;
    emit errorOccurred(cannotWrite(m_configFilePath, error));
    return false;
}

void ZvScreening::scheduleSave()
{
    if (m_savePending)
        return;
    m_savePending = true;
    // The callback writes m_config as it is when the timer fires, not as it was when armed; that
    // is why scheduleSave() can return early while a write is pending.
    Timing::singleShot(kDeferredWriteMs, this, [this] {
        m_savePending = false;
        if (writeConfigFile())
            emit fileSaved(m_configFilePath);
    });
}

// The list is a cached copy derived from m_config, so a change that affects it must be followed by
// this call, before configChanged tells listeners to look.
void ZvScreening::rebuildCategoryList()
{
    m_categoryList = ScreeningConfigModel::categoryList(m_config);
    emit categoryListChanged();
}

QString ZvScreening::documentsPath() const
{
    // A new account may have no documents folder yet: it is made, and where it cannot be, the
    // home folder is proposed instead, so that a save dialog never starts in a missing folder.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && (QFileInfo(documents).isDir() || QDir().mkpath(documents)))
        return documents;
    return QDir::homePath();
}

bool ZvScreening::categoryActive(const QString &category) const
{
    return ScreeningConfigModel::categoryActive(m_config, category);
}

void ZvScreening::setCategoryActive(const QString &category, bool active)
{
    if (!ScreeningConfigModel::setCategoryActive(m_config, category, active))
        return;
    rebuildCategoryList();
    emit categoryActiveChanged(category, active);
    emit configChanged(false);
    scheduleSave();
}

QVariantList ZvScreening::guidelinesForCategory(const QString &category) const
{
    return ScreeningConfigModel::guidelinesForCategory(m_config, category);
}

QString ZvScreening::selectedGuidelineName(const QString &category) const
{
    return ScreeningConfigModel::selectedGuidelineName(m_config, category);
}

QString ZvScreening::selectedGuidelineId(const QString &category) const
{
    return ScreeningConfigModel::selectedGuidelineId(m_config, category);
}

// isShadow is only handed on to configChanged; the selection is stored and written the same way
// for either value.
void ZvScreening::selectGuideline(const QString &category, const QString &guidelineId, bool isShadow)
{
    if (!ScreeningConfigModel::selectGuideline(m_config, category, guidelineId))
        return;
    rebuildCategoryList();
    emit guidelineSelected(category, guidelineId);
    emit configChanged(isShadow);
    scheduleSave();
}

void ZvScreening::updateGuidelineName(const QString &category, const QString &guidelineId, const QString &newName)
{
    if (!ScreeningConfigModel::updateGuidelineName(m_config, category, guidelineId, newName))
        return;
    rebuildCategoryList();
    emit guidelineNameChanged(category, guidelineId, newName);
    emit configChanged(false);
    scheduleSave();
}

void ZvScreening::deleteGuideline(const QString &category, const QString &guidelineId)
{
    if (!ScreeningConfigModel::deleteGuideline(m_config, category, guidelineId))
        return;
    rebuildCategoryList();
    emit guidelineRemoved(category, guidelineId);
    emit configChanged(false);
    scheduleSave();
}

void ZvScreening::createGuideline(const QString &category, const QVariantMap &guideline)
{
    if (!ScreeningConfigModel::createGuideline(m_config, category, guideline))
        return;
    rebuildCategoryList();
    // The ID is taken from the caller's map, so a guideline without an "id" is announced with an
    // empty one.
    emit guidelineAdded(category, guideline.value(QStringLiteral("id")).toString());
    emit configChanged(false);
    scheduleSave();
}

QVariantList ZvScreening::riskFactors(const QString &category, const QString &guidelineId) const
{
    return ScreeningConfigModel::riskFactors(m_config, category, guidelineId);
}

// The one edit that does not rebuild the category list. riskFactorIndex is passed on unchecked,
// and the signal repeats the caller's values.
void ZvScreening::updateRiskFactor(const QString &category, const QString &guidelineId, int riskFactorIndex,
                                   const QString &field, const QVariant &value)
{
    if (!ScreeningConfigModel::updateRiskFactor(m_config, category, guidelineId, riskFactorIndex, field, value))
        return;
    emit riskFactorChanged(category, guidelineId, riskFactorIndex, field, value);
    emit configChanged(false);
    scheduleSave();
}

// Read from the defaults and not from m_config, so the user's edits do not show here.
QVariantList ZvScreening::defaultRiskFactors(const QString &category) const
{
    return ScreeningDefaults::defaultRiskFactors(category);
}

QVariantMap ZvScreening::evaluate(const QString &category, const QVariantMap &measurements, int patientAgeMonths) const
{
    return ScreeningEvaluator::evaluate(m_config, category, measurements, patientAgeMonths);
}

QVariantMap ZvScreening::evaluateAll(const QVariantMap &measurements, int patientAgeMonths) const
{
    return ScreeningEvaluator::evaluateAll(m_config, measurements, patientAgeMonths);
}

// With no measurements set the result is a pass with no categories, so "passed" alone does not
// tell that anything was judged.
QVariantMap ZvScreening::reevaluateAll() const
{
    if (m_measurements.isEmpty())
        return QVariantMap{{QStringLiteral("passed"), true}, {QStringLiteral("categories"), QVariantMap{}}};
    return evaluateAll(m_measurements, m_patientAge);
}

bool ZvScreening::hasActiveCategories() const
{
    return !ScreeningConfigModel::activeCategories(m_config).isEmpty();
}

bool ZvScreening::hasActiveRiskFactors(const QString &category) const
{
    return !ScreeningConfigModel::activeRiskFactorIds(m_config, category).isEmpty();
}

bool ZvScreening::hasActiveRiskFactors() const
{
    return ScreeningConfigModel::hasActiveRiskFactors(m_config);
}

QVariantList ZvScreening::selectedRiskFactors(const QString &category) const
{
    return ScreeningConfigModel::selectedRiskFactors(m_config, category);
}

QVariantMap ZvScreening::getMeasurements() const
{
    return m_measurements;
}

// Only stores the values: no signal and no evaluation follow until reevaluateAll() is called.
void ZvScreening::setMeasurements(const QVariantMap &measurements)
{
    m_measurements = measurements;
}

int ZvScreening::getPatientAge() const
{
    return m_patientAge;
}

// In months, since reevaluateAll() passes it on as patientAgeMonths: a child of 5 years is 60.
void ZvScreening::setPatientAge(int patientAge)
{
    m_patientAge = patientAge;
}

// The same check that load() and save(json) apply; it changes nothing here.
QString ZvScreening::validateConfig(const QVariantMap &config) const
{
    return ScreeningConfigValidator::validate(config);
}
