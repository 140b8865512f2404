/*
 * Plays the controller for QML tests: calls are written to a log as text, then answered from
 * members the test sets or from a patient database in a temporary folder. That folder is made on
 * first use by patientsDir(), and the patient methods work on it through the application's own
 * DbController, so stored data can be read back. Some answers are signals sent inside the call;
 * export, cancel and connectivity answers wait for the event loop. Changes of status, device
 * shadow and connected answers also lead to publishDisplayOptions(), which recomputes the display
 * options of both page groups.
 */
#include "FakeMainController.h"

#include "settings/InterfaceTexts.h"
#include "settings/LanguageDatabase.h"

#include "DatabaseInitializer.h"
#include "DbConnection.h"
#include "DbController.h"
#include "patients/PatientService.h"
#include "settings/AppSettings.h"

#include <QDateTime>
#include <QDir>
#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTimer>

// The connections made here come before those of any document, and direct slots run in the order
// they were connected. A QML handler of the same signal therefore finds the stored values and
// display options already brought up to date.
FakeMainController::FakeMainController(QObject *parent)
    : QObject(parent)
{
    // The value is the last one reported, for whatever reads it after the report.
    connect(this, &FakeMainController::bluetoothStatusChanged, this,
            [this](int status, const QString &, const QString &, const QString &) { m_bluetoothStatus = status; });
    // A test can emit the signal with a new list and deletePairedDevice() then works on that list.
    connect(this, &FakeMainController::pairedDevicesListChanged, this,
            [this](const QString &list) { m_pairedDevicesList = list; });
    m_deviceState = new DeviceState(this);
    // Before the display options: they are read from the state as it now is.
    connect(this, &FakeMainController::deviceShadowChanged, this, &FakeMainController::readDeviceShadow);
    m_displayOptions = new DisplayOptions(this);
    m_deviceDisplayOptions = new DisplayOptions(this);
    // This second set serves the device's pages, which follow the device's units whatever the
    // stored choice says.
    m_deviceDisplayOptions->setFollow(DisplayOptionsRule::Follow::Always);
    // Connected after the lambda that stores the status, so m_bluetoothStatus is already the new
    // one when the options are worked out.
    connect(this, &FakeMainController::bluetoothStatusChanged, this, &FakeMainController::publishDisplayOptions);
    connect(this, &FakeMainController::deviceShadowChanged, this, &FakeMainController::publishDisplayOptions);
    connect(this, &FakeMainController::connectedAnswersChanged, this, &FakeMainController::publishDisplayOptions);
    // Gives both sets their values before the first signal arrives.
    publishDisplayOptions();
}

// Recomputes both option sets from the stored options and the "settings" part of the device
// shadow. It keeps nothing of its own, so it can be run again after any change of its inputs.
void FakeMainController::publishDisplayOptions()
{
    // A key the test leaves out is unknown (-1) on the device's pages and 0 on the others: the
    // values those pages start from.
    const auto stored = [this](int missing) {
        // toInt falls back to the missing value not just for an absent key but also for one that
        // holds a text or a fraction such as 1.5.
        const auto value = [&](const char *key) {
            return m_unitDisplayOptions.value(QLatin1String(key)).toInt(missing);
        };
        // The values are matched to the fields by position, so this order must follow the
        // declaration of t_UnitDisplayOptions. Swapping two of them would still compile, as they
        // are all ints.
        return t_UnitDisplayOptions{value("DiopterPrecision"),   value("AxisPrecision"),   value("CylinderNotation"),
                                    value("EyeNotation"),        value("KeratometryUnit"), value("KeratometryIndex"),
                                    value("MatchCurrentDevice"), value("VaNotation")};
    };
    // A shadow that does not parse gives an empty object and so an undefined value here; the
    // warning about it comes from readDeviceShadow().
    const QJsonValue settings =
        QJsonDocument::fromJson(m_deviceShadow.toUtf8()).object().value(QStringLiteral("settings"));
    const DisplayOptionsRule::DeviceUnits units = DisplayOptionsRule::read(settings);
    m_displayOptions->setStored(stored(0));
    // Without a connection the units taken earlier are dropped, so the general pages go back to
    // the stored options after a disconnect.
    if (m_bluetoothStatus == ProjectEnums::CONNECTED)
        m_displayOptions->takeDeviceUnits(units);
    else
        m_displayOptions->clearDeviceUnits();
    // The device's pages are shown while one is connected, whatever status the test set.
    m_deviceDisplayOptions->setStored(stored(-1));
    m_deviceDisplayOptions->takeDeviceUnits(units);
}

// Takes the shadow over as a whole or not at all: the text is parsed and applied to a local
// record, and the device state changes in the last line alone. Each early return leaves the state
// of the last accepted shadow in place.
void FakeMainController::readDeviceShadow()
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(m_deviceShadow.toUtf8(), &error);
    // Valid JSON is not enough: "[1]" parses without an error but is an array, and is turned down
    // here.
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        qWarning("[FakeMainController] deviceShadow is no JSON object: the device state is kept");
        return;
    }
    // A new record for each shadow, so the fields of the one before are not the starting point.
    DeviceShadowRecord record;
    const DeviceShadowRecord::Applied applied = record.apply(document.object());
    if (!applied.refusal.isEmpty()) {
        qWarning().noquote() << "[FakeMainController] deviceShadow refused: the device state is kept:"
                             << applied.refusal;
        return;
    }
    m_deviceState->setRecord(record);
}

// Defined here because deleting the QTemporaryDir held by the unique_ptr needs its complete type,
// which this file includes. Its destruction removes the folder with the patient database.
FakeMainController::~FakeMainController() = default;

// The names are plain strings that the compiler does not tie to the members: a control that is
// added or renamed has to be changed here by hand as well.
QStringList FakeMainController::testControls()
{
    return {QStringLiteral("calls"),
            QStringLiteral("callsChanged"),
            QStringLiteral("clearCalls"),
            QStringLiteral("currentLanguage"),
            QStringLiteral("currentLanguageChanged"),
            QStringLiteral("noLocalAdapter"),
            QStringLiteral("noLocalAdapterChanged"),
            QStringLiteral("quickstart"),
            QStringLiteral("quickstartChanged"),
            QStringLiteral("deviceShadow"),
            QStringLiteral("deviceShadowChanged"),
            QStringLiteral("alias"),
            QStringLiteral("aliasChanged"),
            QStringLiteral("dataUsagePolicy"),
            QStringLiteral("dataUsagePolicyChanged"),
            QStringLiteral("loginFileExists"),
            QStringLiteral("loginFileExistsChanged"),
            QStringLiteral("correctPin"),
            QStringLiteral("correctPinChanged"),
            QStringLiteral("recoveryCode"),
            QStringLiteral("lockRemaining"),
            QStringLiteral("lastLoginText"),
            QStringLiteral("settingsSent"),
            QStringLiteral("loginAnswersChanged"),
            QStringLiteral("languageValidation"),
            QStringLiteral("languageValidationChanged"),
            QStringLiteral("connectedAnswersChanged"),
            QStringLiteral("resetPatients"),
            QStringLiteral("addFakePatient"),
            QStringLiteral("addFakeResult"),
            QStringLiteral("tieSeries"),
            QStringLiteral("fakeDbRows"),
            QStringLiteral("storedPatient"),
            QStringLiteral("unitDisplayOptions"),
            QStringLiteral("screeningOptions"),
            QStringLiteral("pdfConfig"),
            QStringLiteral("createPatientFails"),
            QStringLiteral("exportSucceeds"),
            QStringLiteral("updatesSucceed"),
            QStringLiteral("nextPdfJobId"),
            QStringLiteral("lastReportRequest"),
            QStringLiteral("existingFileList"),
            QStringLiteral("reportPages"),
            QStringLiteral("detailedResultsIds"),
            QStringLiteral("detailedResultsRequests"),
            QStringLiteral("detailedAnswersChanged"),
            QStringLiteral("recordsAnswersChanged"),
            QStringLiteral("logResults"),
            QStringLiteral("copiedAgain"),
            QStringLiteral("notCopied"),
            QStringLiteral("logPatients"),
            QStringLiteral("logSerialNumbers"),
            QStringLiteral("connectedSerial"),
            QStringLiteral("connectedReset"),
            QStringLiteral("studiesWithResults"),
            QStringLiteral("csvExportSucceeds"),
            QStringLiteral("saveSucceeds"),
            QStringLiteral("csvExportMatchesNothing"),
            QStringLiteral("lastExportSelection"),
            QStringLiteral("csvExportHeld"),
            QStringLiteral("dbSynced"),
            QStringLiteral("lastSync"),
            QStringLiteral("restoreSent"),
            QStringLiteral("logoCopied"),
            QStringLiteral("connectivityAnswer"),
            QStringLiteral("lastConnectivityId"),
            QStringLiteral("supportAnswersChanged"),
            QStringLiteral("countries"),
            QStringLiteral("complaints"),
            QStringLiteral("ticketFiled"),
            QStringLiteral("lastFileChoice"),
            QStringLiteral("lastFileChoiceId"),
            QStringLiteral("answerFileChoice"),
            QStringLiteral("fileChoiceAnswersChanged")};
}

// Empties the call log alone. Stored answers, counters and the patient database stay as they are.
void FakeMainController::clearCalls()
{
    m_calls.clear();
    emit callsChanged();
}

QString FakeMainController::getCurrentLanguage()
{
    log(QStringLiteral("getCurrentLanguage()"));
    return m_currentLanguage;
}

// Both signals are sent before the call returns, the language already being the new one when the
// first handler runs.
void FakeMainController::setCurrentLanguage(QString newLanguage)
{
    log(QStringLiteral("setCurrentLanguage(%1)").arg(newLanguage));
    m_currentLanguage = newLanguage;
    emit currentLanguageChanged();
    emit languageValuesSet();
}

// Reads the texts from the language database found under m_databasesDir instead of making them up.
// The same table list goes to both steps, the reading and the choice of the column. The call is
// not logged.
QVariantMap FakeMainController::interfaceTexts(QStringList tables, QString column)
{
    return InterfaceTexts::forColumn(InterfaceTexts::read(LanguageDatabase::databaseFile(m_databasesDir), tables),
                                     tables, column);
}

// The methods call this before they answer, so a handler of the answer already finds the call in
// the list. Getters log too, which means that a mere read also emits callsChanged.
void FakeMainController::log(const QString &call)
{
    m_calls << call;
    emit callsChanged();
}

int FakeMainController::getDataUsagePolicy()
{
    log(QStringLiteral("getDataUsagePolicy()"));
    return m_dataUsagePolicy;
}

// Nothing but the log entry happens here, and the same holds for the other methods whose body is a
// single log line: no answer signal follows from the call.
void FakeMainController::loadDatabase()
{
    log(QStringLiteral("loadDatabase()"));
}

void FakeMainController::updateLanguageValidation()
{
    log(QStringLiteral("updateLanguageValidation()"));
}

// The answer comes while the call is still running, so a page must have its handler connected
// before it asks.
void FakeMainController::getLanguageValidationOptions()
{
    log(QStringLiteral("getLanguageValidationOptions()"));
    emit getLanguageValidationConfigurationResults(m_languageValidation);
}

void FakeMainController::uploadPatientDbsToAWS()
{
    log(QStringLiteral("uploadPatientDbsToAWS()"));
}

// The list is built by the application's own AppSettings, so its form is the real one. The JSON
// argument is left out of the logged text.
QVariantList FakeMainController::buildLanguageOptions(QJsonObject validationJson)
{
    log(QStringLiteral("buildLanguageOptions()"));
    return AppSettings::buildLanguageOptions(validationJson);
}

void FakeMainController::disconnectFromDevice()
{
    log(QStringLiteral("disconnectFromDevice()"));
    // Set before the signal, whose slots include publishDisplayOptions(): with BTON the general
    // pages lose the device's units at once.
    m_bluetoothStatus = ProjectEnums::BTON;
    emit bluetoothStatusChanged(ProjectEnums::BTON, QString(), QString(), QString());
}

void FakeMainController::resetInactivityTimer()
{
    log(QStringLiteral("resetInactivityTimer()"));
}

bool FakeMainController::checkifLoginFileExists()
{
    log(QStringLiteral("checkifLoginFileExists()"));
    return m_loginFileExists;
}

// Acts as the first PIN set-up. With a recovery code given, the PIN becomes the right one and the
// login file counts as present, so a later checkPIN() with "2468" succeeds after
// generatePUK("2468"). With an empty code it plays the failure: nothing is stored and the empty
// text is returned. The PIN is kept in m_lastLoginText and stays out of the log.
QString FakeMainController::generatePUK(QString pin)
{
    log(QStringLiteral("generatePUK()"));
    m_lastLoginText = pin;
    if (!m_recoveryCode.isEmpty()) {
        m_correctPin = pin;
        m_loginFileExists = true;
    }
    emit loginAnswersChanged();
    return m_recoveryCode;
}

// A running lock wins over the right PIN: with 30 seconds remaining even the correct one gives
// false. The comparison is exact, without the trimming that checkPUK() does.
bool FakeMainController::checkPIN(QString enteredPIN)
{
    log(QStringLiteral("checkPIN()"));
    m_lastLoginText = enteredPIN;
    emit loginAnswersChanged();
    return m_lockRemaining <= 0 && enteredPIN == m_correctPin;
}

bool FakeMainController::checkPUK(QString enteredPUK)
{
    log(QStringLiteral("checkPUK()"));
    m_lastLoginText = enteredPUK;
    emit loginAnswersChanged();
    // Blanks around the entry are ignored, so " AB12 " matches "AB12". The test for an empty code
    // is needed because a blank entry trims to an empty text and would otherwise match a code that
    // was not set.
    return m_lockRemaining <= 0 && !m_recoveryCode.isEmpty() && enteredPUK.trimmed() == m_recoveryCode;
}

int FakeMainController::loginLockRemainingSeconds()
{
    log(QStringLiteral("loginLockRemainingSeconds()"));
    return m_lockRemaining;
}

void FakeMainController::isDeviceNotConnectedPageActive(bool isActive)
{
    log(QStringLiteral("isDeviceNotConnectedPageActive(%1)").arg(isActive ? "true" : "false"));
}

void FakeMainController::startScanning()
{
    log(QStringLiteral("startScanning()"));
}

// The status does not move by itself: it takes a bluetoothStatusChanged signal to make the pages
// see a connection.
void FakeMainController::connectToDevice(QString macAddress)
{
    log(QStringLiteral("connectToDevice(%1)").arg(macAddress));
}

// With the list "A,11;B,22" the address "22" leaves "A,11". An address that is not in the list
// changes nothing and sends no signal, though the call is still logged.
void FakeMainController::deletePairedDevice(QString macAddress)
{
    log(QStringLiteral("deletePairedDevice(%1)").arg(macAddress));
    // The first "name,address" entry whose address is the text given; the store keeps no "," in names.
    QStringList entries = m_pairedDevicesList.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (int i = 0; i < entries.size(); ++i) {
        if (entries.at(i).section(QLatin1Char(','), 1, 1) == macAddress) {
            entries.removeAt(i);
            m_pairedDevicesList = entries.join(QLatin1Char(';'));
            emit pairedDevicesListChanged(m_pairedDevicesList);
            // Ends the loop after one removal: the positions have shifted, and a second entry with
            // the same address is meant to stay.
            return;
        }
    }
}

void FakeMainController::sendBtSecurityCode(QString securityCode)
{
    log(QStringLiteral("sendBtSecurityCode(%1)").arg(securityCode));
}

bool FakeMainController::isNoLocalAdapterAvailable()
{
    log(QStringLiteral("isNoLocalAdapterAvailable()"));
    return m_noLocalAdapter;
}

void FakeMainController::setDataUsagePolicy(int dataUsage)
{
    log(QStringLiteral("setDataUsagePolicy(%1)").arg(dataUsage));
    m_dataUsagePolicy = dataUsage;
    emit dataUsagePolicyChanged();
}

// Reads and clears in one step: with 1 stored, the first call returns 1 and the next one 0. The
// value is copied first, since the member is already 0 when quickstartChanged is sent and at the
// return.
int FakeMainController::getAndUpdateQuickstart()
{
    log(QStringLiteral("getAndUpdateQuickstart()"));
    const int value = m_quickstart;
    m_quickstart = 0;
    emit quickstartChanged();
    return value;
}

QString FakeMainController::getAlias()
{
    log(QStringLiteral("getAlias()"));
    return m_alias;
}

// The alias is stored before either signal, so a handler that calls getAlias() gets the new one.
void FakeMainController::setAlias(QString alias)
{
    log(QStringLiteral("setAlias(%1)").arg(alias));
    m_alias = alias;
    emit aliasChanged();
    emit newAlias(alias);
}

// Not logged, unlike getIsDbSynced(), so a test that compares the call list will not find this
// read there.
QString FakeMainController::dbLastSync()
{
    return m_lastSync;
}

bool FakeMainController::getIsDbSynced()
{
    log(QStringLiteral("getIsDbSynced()"));
    return m_dbSynced;
}

bool FakeMainController::restoreSettings()
{
    log(QStringLiteral("restoreSettings()"));
    return m_restoreSent;
}

void FakeMainController::updateFirmware()
{
    log(QStringLiteral("updateFirmware()"));
}

void FakeMainController::downloadFirmware()
{
    log(QStringLiteral("downloadFirmware()"));
}

void FakeMainController::cancelFirmwareUpdate()
{
    log(QStringLiteral("cancelFirmwareUpdate()"));
}

// The three overloads leave different texts: a string value is put in quotes, an int is bare and a
// bool is written as a word, as in updateSettings(k,"1"), updateSettings(k,1) and
// updateSettings(k,true). The log thus shows which type QML passed. No setting is stored; the
// result is the one the test chose.
bool FakeMainController::updateSettings(QString key, QString value)
{
    log(QStringLiteral("updateSettings(%1,\"%2\")").arg(key, value));
    return m_settingsSent;
}

bool FakeMainController::updateSettings(QString key, int value)
{
    log(QStringLiteral("updateSettings(%1,%2)").arg(key).arg(value));
    return m_settingsSent;
}

bool FakeMainController::updateSettings(QString key, bool value)
{
    log(QStringLiteral("updateSettings(%1,%2)").arg(key, value ? "true" : "false"));
    return m_settingsSent;
}

// Answers true without touching the temporary database: the rows of the record are still there
// afterwards. dbDeletePatient() does the same.
bool FakeMainController::dbDeleteRecord(int patientId, QString serialNumber, int resetIndex)
{
    log(QStringLiteral("dbDeleteRecord(%1,%2,%3)").arg(patientId).arg(serialNumber).arg(resetIndex));
    return true;
}

bool FakeMainController::dbDeletePatient(QString studyId)
{
    log(QStringLiteral("dbDeletePatient(%1)").arg(studyId));
    return true;
}

// ---------------------------------------------------------------------------------------------
// Connected device page

namespace {
// Gives the compact text of a map or list. A bare number or bool is not a JSON document of its own
// and comes out as an empty text.
QString json(const QVariant &value)
{
    return QString::fromUtf8(QJsonDocument::fromVariant(value).toJson(QJsonDocument::Compact));
}

// Runs one statement on a connection of its own; false (with a warning) on an error.
bool runSql(const QString &base, const QString &sql, const QVariantList &binds, QList<QVariantMap> *rows = nullptr)
{
    DbConnection conn(DbConnection::patientDatabaseFile(base), QStringLiteral("fakeController"));
    if (!conn.open())
        return false;
    // Declared after the connection, so it is destroyed first: Qt wants no query left on a
    // connection that is being closed.
    QSqlQuery q(conn.db());
    q.prepare(sql);
    // Bound by position: the values must come in the order of the "?" marks.
    for (const QVariant &b : binds)
        q.addBindValue(b);
    if (!q.exec()) {
        qWarning() << "[FakeMainController] statement failed:" << q.lastError().text() << sql;
        return false;
    }
    // Callers that pass no list, as for an INSERT, skip the reading. Rows are appended to what the
    // list already holds, and after a failed statement it is left untouched.
    while (rows && q.next()) {
        QVariantMap row;
        // The column name is the key, so of two columns with the same name, as a join can give,
        // the later one is kept. An alias in the statement keeps both.
        for (int i = 0; i < q.record().count(); ++i)
            row.insert(q.record().fieldName(i), q.value(i));
        rows->append(row);
    }
    return true;
}
} // namespace

// Makes the folder and its database on the first call and returns the same path from then on, so
// tests that need no patients do not pay for them. A failed initialisation is reported as a
// warning and the path is returned all the same.
QString FakeMainController::patientsDir()
{
    if (!m_patientsRoot) {
        m_patientsRoot = std::make_unique<QTemporaryDir>();
        const QString base = m_patientsRoot->filePath(QStringLiteral("patients"));
        // The subfolder has to exist before the initialiser creates the database in it.
        QDir().mkpath(base + QStringLiteral("/Databases"));
        const QString status = DatabaseInitializer::run(base).status;
        if (!status.isEmpty())
            qWarning() << "[FakeMainController] patient database not initialised:" << status;
    }
    return m_patientsRoot->filePath(QStringLiteral("patients"));
}

// Dropping the QTemporaryDir deletes the folder; the next patientsDir() starts over with a new
// database. The rows set for the records page are members and are not affected.
void FakeMainController::resetPatients()
{
    m_patientsRoot.reset();
}

void FakeMainController::addFakePatient(QVariantMap patient)
{
    const QString base = patientsDir();
    // Taken out of the map, not just read, so that the loop below does not try to store the id as
    // an ordinary field.
    const QString id = patient.take(QStringLiteral("study_ID")).toString();
    // Creation answers with the id on success; any other text ends the call before a field is
    // written.
    if (DbController::createPatient(base, id) != id) {
        qWarning() << "[FakeMainController] patient not created:" << id;
        return;
    }
    for (auto it = patient.cbegin(); it != patient.cend(); ++it) {
        // A field that is refused costs a warning and no more: the remaining ones are still
        // stored.
        if (!DbController::updatePatientField(base, it.key(), it.value().toString(), id))
            qWarning() << "[FakeMainController] patient field not stored:" << it.key();
    }
}

// The columns {eye: "OD", patient_id: 7} become "INSERT INTO results (eye,patient_id) VALUES
// (?,?)" with the values "OD" and 7. The map gives keys and values in the same sorted order, which
// keeps names and values paired. Column names go into the text itself, as a "?" can stand for a
// value but not for a name.
bool FakeMainController::addFakeResult(QVariantMap columns)
{
    QStringList names;
    QStringList marks;
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        names << it.key();
        marks << QStringLiteral("?");
    }
    return runSql(patientsDir(),
                  QStringLiteral("INSERT INTO results (%1) VALUES (%2)")
                      .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                  columns.values());
}

// Assigns a series to a patient and makes sure there is one to assign: a series without rows first
// gets a single OD measurement dated now. One that already has rows gets no extra row, so a test
// can prepare its own results first.
void FakeMainController::tieSeries(QString plainStudyId, int patientId, QString serialNumber, int resetIndex)
{
    QList<QVariantMap> rows;
    runSql(patientsDir(),
           QStringLiteral("SELECT id FROM results WHERE patient_id=? AND device_serial_number=? AND reset_index=?"),
           {patientId, serialNumber, resetIndex}, &rows);
    if (rows.isEmpty()) {
        addFakeResult(
            {{QStringLiteral("device_serial_number"), serialNumber},
             {QStringLiteral("patient_id"), patientId},
             {QStringLiteral("reset_index"), resetIndex},
             {QStringLiteral("eye"), QStringLiteral("OD")},
             {QStringLiteral("measurement_number"), 1},
             {QStringLiteral("datetime"), QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"))}});
    }
    if (!DbController::assignResultToPatient(patientsDir(), plainStudyId, patientId, serialNumber, resetIndex))
        qWarning() << "[FakeMainController] series not tied:" << plainStudyId;
}

// Lets a test look straight into the patient database, without a log entry. A failed statement
// gives the same empty list as one that finds nothing; the warning from runSql() tells the two
// apart.
QVariantList FakeMainController::fakeDbRows(QString sql, QVariantList binds)
{
    QList<QVariantMap> rows;
    runSql(patientsDir(), sql, binds, &rows);
    QVariantList out;
    for (const QVariantMap &row : std::as_const(rows))
        out << row;
    return out;
}

// The serial number comes before the patient id here, while assignResultToPatient() and
// unassignResult() take the patient id first.
QString FakeMainController::getStudyIdForPatient(QString serialNumber, int patientId, int resetIndex)
{
    log(QStringLiteral("getStudyIdForPatient(%1,%2,%3)").arg(serialNumber).arg(patientId).arg(resetIndex));
    return DbController::getStudyIdForPatient(patientsDir(), serialNumber, patientId, resetIndex);
}

// The test's own look at a patient: it leaves no log entry and goes through
// DbController::getPatient, whereas getPatient() below is logged and uses getPatientFields.
QVariantMap FakeMainController::storedPatient(QString plainStudyId)
{
    return DbController::getPatient(patientsDir(), plainStudyId);
}

QVariantMap FakeMainController::getPatient(QString plainStudyId)
{
    log(QStringLiteral("getPatient(%1)").arg(plainStudyId));
    return DbController::getPatientFields(patientsDir(), plainStudyId);
}

QVariantList FakeMainController::getAllPatients()
{
    log(QStringLiteral("getAllPatients()"));
    return DbController::getAllPatients(patientsDir());
}

bool FakeMainController::studyIdExistsInPatients(QString plainStudyId)
{
    log(QStringLiteral("studyIdExistsInPatients(%1)").arg(plainStudyId));
    return DbController::studyIdExistsInPatients(patientsDir(), plainStudyId);
}

QString FakeMainController::createPatient(QString plainStudyId)
{
    log(QStringLiteral("createPatient(%1)").arg(plainStudyId));
    // Checked after logging and before the database is touched: a test of the failure sees the
    // call and the empty id, and no patient is added.
    if (m_createPatientFails)
        return {};
    return DbController::createPatient(patientsDir(), plainStudyId);
}

// Written as the controller writes it, by the patient service's own dispatch.
bool FakeMainController::updatePatientField(QString key, QVariant value, QString plainStudyId)
{
    // This converted form is for the log alone; storeField() gets the value as QML passed it.
    const QVariant taken = PatientService::fieldValue(value);
    const QString shown = taken.typeId() == QMetaType::QString ? taken.toString() : json(taken);
    log(QStringLiteral("updatePatientField(%1,%2,%3)").arg(key, shown, plainStudyId));
    // With m_updatesSucceed off the second half is not run, so the call reports a failure and the
    // stored field stays unchanged.
    return m_updatesSucceed && PatientService::storeField(patientsDir(), key, value, plainStudyId);
}

bool FakeMainController::assignResultToPatient(QString plainStudyId, int patientId, QString serialNumber,
                                               int resetIndex)
{
    log(QStringLiteral("assignResultToPatient(%1,%2,%3,%4)")
            .arg(plainStudyId)
            .arg(patientId)
            .arg(serialNumber)
            .arg(resetIndex));
    return DbController::assignResultToPatient(patientsDir(), plainStudyId, patientId, serialNumber, resetIndex);
}

bool FakeMainController::unassignResult(QString date, int patientId, QString serialNumber, int resetIndex)
{
    log(QStringLiteral("unassignResult(%1,%2,%3,%4)").arg(date).arg(patientId).arg(serialNumber).arg(resetIndex));
    return DbController::unassignResult(patientsDir(), date, patientId, serialNumber, resetIndex);
}

QVariantList FakeMainController::getInfoRowsByStudyId(QString plainStudyId)
{
    log(QStringLiteral("getInfoRowsByStudyId(%1)").arg(plainStudyId));
    return DbController::getInfoRowsByStudyId(patientsDir(), plainStudyId);
}

QVariantList FakeMainController::getResultsForEye(QString eye, int patientId, QString serialNumber, int resetIndex)
{
    log(QStringLiteral("getResultsForEye(%1,%2,%3,%4)").arg(eye).arg(patientId).arg(serialNumber).arg(resetIndex));
    return DbController::getResultsForEye(patientsDir(), eye, patientId, serialNumber, resetIndex);
}

// The log holds the number of series, not their contents: three series give
// "getResultsFingerprint(3)". getResultsTable() is logged in the same way.
QString FakeMainController::getResultsFingerprint(QVariantList series)
{
    log(QStringLiteral("getResultsFingerprint(%1)").arg(series.size()));
    return DbController::getResultsFingerprint(patientsDir(), series);
}

QVariantMap FakeMainController::getResultsTable(QVariantList series)
{
    log(QStringLiteral("getResultsTable(%1)").arg(series.size()));
    return DbController::getResultsTable(patientsDir(), series);
}

QVariantList FakeMainController::getUnassignedFilteredRecords(QString filter)
{
    log(QStringLiteral("getUnassignedFilteredRecords(%1)").arg(filter));
    return DbController::getUnassignedFilteredRecords(patientsDir(), filter).toVariantList();
}

// The new id comes first and the old one second, both in the call and in the logged text.
bool FakeMainController::updatePatientStudyId(QString newPlainId, QString oldPlainId)
{
    log(QStringLiteral("updatePatientStudyId(%1,%2)").arg(newPlainId, oldPlainId));
    return DbController::updatePatientStudyId(patientsDir(), newPlainId, oldPlainId);
}

void FakeMainController::copyPatientInfo(QString plainStudyId)
{
    log(QStringLiteral("copyPatientInfo(%1)").arg(plainStudyId));
}

bool FakeMainController::updatePdfCounter(int patientId, QString serialNumber, int resetIndex, QString datetime,
                                          QString eye, QString measureMode, QString softwareVersion)
{
    // The four texts go in with one arg call, so a "%" sign inside one of them is not taken for
    // the place of another.
    log(QStringLiteral("updatePdfCounter(%1,%2,%3,%4,%5,%6,%7)")
            .arg(patientId)
            .arg(serialNumber)
            .arg(resetIndex)
            .arg(datetime, eye, measureMode, softwareVersion));
    return DbController::updatePdfCounter(patientsDir(), patientId, serialNumber, resetIndex, datetime, eye,
                                          measureMode, softwareVersion);
}

// No file is written. The content goes into the log in full, where a test can compare it.
bool FakeMainController::exportToTextFile(QString filename, QString content)
{
    log(QStringLiteral("exportToTextFile(%1,%2)").arg(filename, content));
    return m_exportSucceeds;
}

int FakeMainController::generatePdfReport(QVariantMap request)
{
    // The whole request is kept here because the log has just its keys, in the map's sorted order:
    // a request with "pages" and "eye" is logged as "generatePdfReport(eye,pages)".
    m_lastReportRequest = request;
    log(QStringLiteral("generatePdfReport(%1)").arg(request.keys().join(QLatin1Char(','))));
    emit connectedAnswersChanged();
    // The id is not advanced: a second request gets the same one unless the test sets another.
    return m_nextPdfJobId;
}

void FakeMainController::getScreeningOptions()
{
    log(QStringLiteral("getScreeningOptions()"));
    emit getScreeningConfigurationResults(m_screeningOptions);
}

void FakeMainController::setScreeningConfiguration(bool enable, bool showPopUp)
{
    log(QStringLiteral("setScreeningConfiguration(%1,%2)")
            .arg(enable ? "true" : "false", showPopUp ? "true" : "false"));
    // Stored as the controller stores them, then announced: getScreeningOptions answers with them.
    m_screeningOptions.insert(QStringLiteral("SCREENING_MODE"), enable);
    m_screeningOptions.insert(QStringLiteral("SCREENING_POP_UP"), showPopUp);
    emit setScreeningConfigurationResults();
}

void FakeMainController::getPdfConfig()
{
    log(QStringLiteral("getPdfConfig()"));
    emit readFinished(m_pdfConfig);
}

// The values are logged but not stored: getPdfConfig() goes on answering with the configuration
// the test set.
void FakeMainController::setPdfConfig(QString storeName, QString storeAddress, QString storeLogoDir,
                                      double visualExamHandle1, double visualExamHandle2, QString customMessage,
                                      int customMessageCheck)
{
    log(QStringLiteral("setPdfConfig(%1,%2,%3,%4,%5,%6,%7)")
            .arg(storeName, storeAddress, storeLogoDir)
            .arg(visualExamHandle1)
            .arg(visualExamHandle2)
            .arg(customMessage)
            .arg(customMessageCheck));
}

// Compares the texts with the test's list and does not look at the disk. Order and repeats of the
// request are kept: asked for x, y, x with just x in the list, the answer is x, x.
QStringList FakeMainController::existingFiles(QStringList urls)
{
    log(QStringLiteral("existingFiles(%1)").arg(urls.join(QLatin1Char(','))));
    QStringList found;
    for (const QString &url : urls) {
        if (m_existingFileList.contains(url))
            found << url;
    }
    return found;
}

// The number of pages is the one the test set and does not depend on the arguments; the last two
// are unnamed because they are not used.
int FakeMainController::reportPageCount(QVariantMap sections, QVariantMap, QVariantMap)
{
    log(QStringLiteral("reportPageCount(%1)").arg(sections.size()));
    return m_reportPages;
}

bool FakeMainController::copyStoreLogoToLocalFolder(QString sourcePath)
{
    log(QStringLiteral("copyStoreLogoToLocalFolder(%1)").arg(sourcePath));
    return m_logoCopied;
}

void FakeMainController::manualDisconnectCheck()
{
    log(QStringLiteral("manualDisconnectCheck()"));
}

void FakeMainController::updateScreeningCfg(QVariantMap screeningCfg)
{
    log(QStringLiteral("updateScreeningCfg(%1)").arg(screeningCfg.size()));
}

// ---------------------------------------------------------------------------------------------
// Records page

void FakeMainController::getBluetoothStatus()
{
    log(QStringLiteral("getBluetoothStatus()"));
    // Answers with bluetoothStatusRetrieved rather than bluetoothStatusChanged, so asking for the
    // status does not recompute the display options.
    emit bluetoothStatusRetrieved(m_bluetoothStatus);
}

PatientLogModel *FakeMainController::patientLogModel()
{
    // Made on the first read and kept, so the pages share one model and the connections below are
    // made once.
    if (m_patientLogModel)
        return m_patientLogModel;
    m_patientLogModel = new PatientLogModel(this);
    // The model calls this for its rows, which are read from the members at that moment. A key
    // missing in a test's row gives 0 or an empty text. Note the names that differ: "date" fills
    // dateTime and "studyID" fills studyId.
    m_patientLogModel->setSource([this](bool patientsTab) {
        QVector<PatientLogEntry> out;
        for (const QVariant &v : patientsTab ? m_logPatients : m_logResults) {
            const QVariantMap row = v.toMap();
            PatientLogEntry e;
            e.patientId = row.value(QStringLiteral("patientId")).toInt();
            e.patientName = row.value(QStringLiteral("patientName")).toString();
            e.dateTime = row.value(QStringLiteral("date")).toString();
            e.resetIndex = row.value(QStringLiteral("resetIndex")).toInt();
            e.serialNumber = row.value(QStringLiteral("serialNumber")).toString();
            e.studyId = row.value(QStringLiteral("studyID")).toString();
            out << e;
        }
        return out;
    });
    // Rows changed by a test show up after recordsAnswersChanged. exportSelectionToCSV() sends
    // that signal as well and so makes the model stale too.
    connect(this, &FakeMainController::recordsAnswersChanged, m_patientLogModel, &PatientLogModel::invalidate);
    connect(m_patientLogModel, &PatientLogModel::queryStarted, this,
            [this](bool patientsTab, const QString &search, const QString &serial, const QString &from,
                   const QString &to, const QString &connected) {
                // The logged order is not the signal's: the connected serial number is written
                // third, although it arrives last.
                log(QStringLiteral("queryPatientLog(%1,%2,%3,%4,%5,%6)")
                        .arg(patientsTab ? "true" : "false", search, connected, serial, from, to));
            });
    return m_patientLogModel;
}

// Filters the test's rows by serial number and search text. The dates and the connected reset
// index are logged but do not narrow the result, so a test of those has to look at the log.
QVariantList FakeMainController::getFilteredRecords(bool patientsTab, QString filter, QString connectedSN,
                                                    int connectedResetIdx, QString snFilter, QString dateFrom,
                                                    QString dateTo)
{
    log(QStringLiteral("getFilteredRecords(%1,%2,%3,%4,%5,%6,%7)")
            .arg(patientsTab ? "true" : "false", filter, connectedSN)
            .arg(connectedResetIdx)
            .arg(snFilter, dateFrom, dateTo));
    QVariantList out;
    const QVariantList &rows = patientsTab ? m_logPatients : m_logResults;
    for (const QVariant &v : rows) {
        // A copy, so the "isConnected" added below does not get into the test's own rows.
        QVariantMap row = v.toMap();
        const QString serial = row.value(QStringLiteral("serialNumber")).toString();
        // The serial number filter holds for the results tab alone and needs an exact match.
        if (!patientsTab && !snFilter.isEmpty() && serial != snFilter)
            continue;
        if (!filter.isEmpty()) {
            // The line breaks keep the fields apart: with study "A1" and serial number "2B" a
            // search for "12" finds nothing, which it would if the texts were simply joined.
            const QString texts = row.value(QStringLiteral("studyID")).toString() + QLatin1Char('\n') + serial +
                                  QLatin1Char('\n') + row.value(QStringLiteral("patientName")).toString();
            if (!texts.contains(filter, Qt::CaseInsensitive))
                continue;
        }
        // Decided by the serial number alone. It is false for patient rows and when no device is
        // connected, even if a row has an empty serial number.
        row.insert(QStringLiteral("isConnected"), !patientsTab && !connectedSN.isEmpty() && serial == connectedSN);
        out << row;
    }
    return out;
}

QStringList FakeMainController::getDistinctSerialNumbers(QString dateFrom, QString dateTo)
{
    log(QStringLiteral("getDistinctSerialNumbers(%1,%2)").arg(dateFrom, dateTo));
    return m_logSerialNumbers;
}

QString FakeMainController::connectedDatabase()
{
    log(QStringLiteral("connectedDatabase()"));
    return m_connectedSerial;
}

int FakeMainController::getConnectedResetIndex(QString serialNumber)
{
    log(QStringLiteral("getConnectedResetIndex(%1)").arg(serialNumber));
    // Any serial number that is not empty gets the same index, whether or not it is the connected
    // one.
    return serialNumber.isEmpty() ? 0 : m_connectedReset;
}

// Returns the ids that are both in the test's list and among the deleted ones: with 5 and 9 in the
// list and 3 and 5 deleted, the answer is 5. The order is that of the test's list, and the serial
// number and reset index are logged without narrowing it.
QVariantList FakeMainController::patientsCopiedAgain(QString serialNumber, int resetIndex, QVariantList deleted)
{
    QStringList ids;
    for (const QVariant &v : deleted)
        ids << QString::number(v.toInt());
    log(QStringLiteral("patientsCopiedAgain(%1, %2, [%3])").arg(serialNumber).arg(resetIndex).arg(ids.join(',')));
    QVariantList out;
    for (const QVariant &v : m_copiedAgain)
        if (ids.contains(QString::number(v.toInt())))
            out << v.toInt();
    return out;
}

QString FakeMainController::addPatient()
{
    log(QStringLiteral("addPatient()"));
    // The counter is raised first and padded to five digits: 1 gives "00001", 42 gives "00042". A
    // number with more digits is not cut.
    const QString id = QStringLiteral("%1").arg(++m_generatedIds, 5, 10, QLatin1Char('0'));
    // The new patient goes to the top of the records page's rows, not into the patient database,
    // so studyIdExistsInPatients() does not find it through this call. No signal is sent either:
    // the model is not told to read again.
    m_logPatients.prepend(QVariantMap{{QStringLiteral("patientId"), 0},
                                      {QStringLiteral("patientName"), QString()},
                                      {QStringLiteral("date"), QStringLiteral("-")},
                                      {QStringLiteral("resetIndex"), 0},
                                      {QStringLiteral("serialNumber"), QString()},
                                      {QStringLiteral("studyID"), id}});
    return id;
}

bool FakeMainController::isStudyResultAssignedToPatient(QString studyId)
{
    log(QStringLiteral("isStudyResultAssignedToPatient(%1)").arg(studyId));
    return m_studiesWithResults.contains(studyId);
}

void FakeMainController::updateOldDB()
{
    log(QStringLiteral("updateOldDB()"));
}

bool FakeMainController::setDisplayOption(const QString &name, int value)
{
    log(QStringLiteral("setDisplayOption(%1,%2)").arg(name).arg(value));
    const auto field = DisplayOptions::fieldNamed(name);
    // An unknown name or a negative value is refused before anything changes; 0 is a valid choice.
    // The refused call is in the log all the same.
    if (!field || value < 0)
        return false;
    // As the controller: the others as the pages show them.
    t_UnitDisplayOptions wanted = m_displayOptions->values();
    // The field is a pointer to a member, so this sets the one option named and leaves the others
    // in the copy alone.
    wanted.*field = value;
    // A temporary AppSettings does the conversion, so the JSON has the keys the application writes
    // and publishDisplayOptions() can read them back.
    AppSettings stored;
    stored.display = wanted;
    m_unitDisplayOptions = stored.unitDisplayJson();
    // Before the signal, so a handler of displayOptionSet reads the new values.
    publishDisplayOptions();
    emit displayOptionSet();
    return true;
}

// Ids come from the test's queue first and are counted on once it is empty. With 7 and 0 queued,
// three calls return 7, 0 and 8: the 0 is handed out but not remembered as the last id, so
// counting goes on from 7.
int FakeMainController::getDetailedResults(QVariantList zernikeCoefficients, QVariantList autorrefractionOneEye,
                                           QVariantList subjectiveRefractionOneEye, QVariantList currentGlassesOneEye,
                                           float pupilSize, int cylinderNotation)
{
    int id = 0;
    if (!m_detailedResultsIds.isEmpty())
        id = m_detailedResultsIds.takeFirst().toInt();
    else
        id = m_lastDetailedResultsId + 1;
    if (id > 0)
        m_lastDetailedResultsId = id;
    // The full request is kept here with the id it got, refused ones included; the log has just
    // the id.
    m_detailedResultsRequests.append(QVariantMap{{QStringLiteral("zernikeCoefficients"), zernikeCoefficients},
                                                 {QStringLiteral("autorrefraction"), autorrefractionOneEye},
                                                 {QStringLiteral("subjectiveRefraction"), subjectiveRefractionOneEye},
                                                 {QStringLiteral("currentGlasses"), currentGlassesOneEye},
                                                 {QStringLiteral("pupilSize"), pupilSize},
                                                 {QStringLiteral("cylinderNotation"), cylinderNotation},
                                                 {QStringLiteral("id"), id}});
    log(QStringLiteral("getDetailedResults(%1)").arg(id));
    emit detailedAnswersChanged();
    return id;
}

void FakeMainController::exportSelectionToCSV(QVariantList list)
{
    log(QStringLiteral("exportSelectionToCSV(%1)").arg(json(list)));
    // Stored before the signal and before the result is queued, so the selection can be read in
    // either handler.
    m_lastExportSelection = list;
    emit recordsAnswersChanged();
    answerExportLater();
}

void FakeMainController::dbDownload()
{
    log(QStringLiteral("dbDownload()"));
    // Shares its result with the CSV export: the same flags decide how both end.
    answerExportLater();
}

// Queues the one signal that ends an export. While the export is held nothing is queued, which
// leaves it running until cancelExport() answers.
void FakeMainController::answerExportLater()
{
    if (m_csvExportHeld)
        return;
    // The controller answers from a pool thread: the result arrives after the call returned.
    const bool ok = m_csvExportSucceeds;
    // The flags are copied now: a test that changes them before the event loop runs affects the
    // next export, not this one.
    const bool nothing = m_csvExportMatchesNothing;
    QMetaObject::invokeMethod(
        this,
        [this, ok, nothing] {
            // An empty selection wins over the success flag, so with both set the answer is
            // exportNothingSelected.
            if (nothing)
                emit exportNothingSelected();
            else if (ok)
                emit databaseSaved();
            else
                emit exportFailed();
        },
        Qt::QueuedConnection);
}

bool FakeMainController::dbRestore()
{
    log(QStringLiteral("dbRestore()"));
    return true;
}

bool FakeMainController::saveDatabase(QString path)
{
    log(QStringLiteral("saveDatabase(%1)").arg(path));
    // Here the failure signal is sent inside the call, before false is returned, unlike the queued
    // results of an export. Success sends no signal, and no file is written.
    if (!m_saveSucceeds) {
        emit exportFailed();
        return false;
    }
    return true;
}

void FakeMainController::discardExport()
{
    log(QStringLiteral("discardExport()"));
}

void FakeMainController::cancelExport()
{
    log(QStringLiteral("cancelExport()"));
    // Only a held export can still be cancelled. Otherwise its result is already queued or
    // delivered, and a second closing signal would follow it.
    if (m_csvExportHeld)
        QMetaObject::invokeMethod(this, &FakeMainController::exportCancelled, Qt::QueuedConnection);
}

// Each request gets a new id, and the caller uses it to recognise its answer in fileChosen. The
// log has just the mode; the full request is in m_lastFileChoice.
int FakeMainController::chooseFile(QVariantMap request)
{
    log(QStringLiteral("chooseFile(%1)").arg(request.value(QStringLiteral("mode")).toString()));
    m_lastFileChoice = request;
    // Raised before the signal, so a handler that answers at once through answerFileChoice()
    // already uses the new id.
    ++m_lastFileChoiceId;
    emit fileChoiceAnswersChanged();
    return m_lastFileChoiceId;
}

// Answers the latest request: after ids 1 and 2 were handed out, the url goes to 2 and request 1
// stays open.
void FakeMainController::answerFileChoice(QString url)
{
    emit fileChosen(m_lastFileChoiceId, url);
}

void FakeMainController::updateApp()
{
    log(QStringLiteral("updateApp()"));
}

void FakeMainController::cancelAppUpdate()
{
    log(QStringLiteral("cancelAppUpdate()"));
}

// The test's value picks the course: -1 means no check could start, so 0 is returned and no id is
// used up; 0 and 1 answer offline and online; any other value returns an id whose answer does not
// come, as in a check that hangs.
int FakeMainController::checkConnectivity()
{
    log(QStringLiteral("checkConnectivity()"));
    if (m_connectivityAnswer == -1)
        return 0;
    const int id = ++m_lastConnectivityId;
    emit supportAnswersChanged();
    if (m_connectivityAnswer == 0 || m_connectivityAnswer == 1) {
        const bool online = m_connectivityAnswer == 1;
        // Waits for the event loop, so the caller has its id before connectivityChecked arrives
        // and can compare the two.
        QTimer::singleShot(0, this, [this, id, online] { emit connectivityChecked(id, online); });
    }
    return id;
}

// The list is sent before the call returns, so the receiver must already be connected.
void FakeMainController::obtainWorldCountriesList()
{
    log(QStringLiteral("obtainWorldCountriesList()"));
    emit sendWorldCountriesListToQML(m_countries);
}

void FakeMainController::requestLogsExport(QString filePath)
{
    // A null path is logged without an argument; "/tmp/a" gives "requestLogsExport(/tmp/a)".
    log(filePath.isNull() ? QStringLiteral("requestLogsExport()")
                          : QStringLiteral("requestLogsExport(%1)").arg(filePath));
}

void FakeMainController::requestConfigurationImport(QString filePath)
{
    log(QStringLiteral("requestConfigurationImport(%1)").arg(filePath));
}

void FakeMainController::cancelLogsExportRequest()
{
    log(QStringLiteral("cancelLogsExportRequest()"));
}

bool FakeMainController::cancelComplainForm()
{
    log(QStringLiteral("cancelComplainForm()"));
    return m_ticketFiled;
}

void FakeMainController::sendComplainFormToWrike(QString formData, QString uploadedFilepaths)
{
    log(QStringLiteral("sendComplainFormToWrike()"));
    // Form and file list are kept here and not in the log, whose entry shows no more than that the
    // call was made. Repeated sends add up, so a form sent twice shows as two entries.
    m_complaints.append(QVariantMap{{QStringLiteral("form"), formData}, {QStringLiteral("files"), uploadedFilepaths}});
    emit supportAnswersChanged();
}
