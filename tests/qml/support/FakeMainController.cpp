#include "FakeMainController.h"

#include "AppSettings.h"

#include <QJsonDocument>
#include <QTimer>

FakeMainController::FakeMainController(QObject *parent)
    : QObject(parent)
{
    // The value is the last one reported, for whatever reads it after the report.
    connect(this, &FakeMainController::bluetoothStatusChanged, this,
            [this](int status, const QString &, const QString &, const QString &) { m_bluetoothStatus = status; });
    connect(this, &FakeMainController::pairedDevicesListChanged, this,
            [this](const QString &list) { m_pairedDevicesList = list; });
}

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
            QStringLiteral("languageValidation"),
            QStringLiteral("languageValidationChanged"),
            QStringLiteral("connectedAnswersChanged"),
            QStringLiteral("resetPatients"),
            QStringLiteral("addFakePatient"),
            QStringLiteral("tieSeries"),
            QStringLiteral("unitDisplayOptions"),
            QStringLiteral("screeningOptions"),
            QStringLiteral("pdfConfig"),
            QStringLiteral("createPatientFails"),
            QStringLiteral("exportSucceeds"),
            QStringLiteral("updatesSucceed"),
            QStringLiteral("nextPdfJobId"),
            QStringLiteral("lastReportArguments"),
            QStringLiteral("connectivityAnswer"),
            QStringLiteral("lastConnectivityId"),
            QStringLiteral("supportAnswersChanged")};
}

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

void FakeMainController::setCurrentLanguage(QString newLanguage)
{
    log(QStringLiteral("setCurrentLanguage(%1)").arg(newLanguage));
    m_currentLanguage = newLanguage;
    emit currentLanguageChanged();
    emit languageValuesSet();
}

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

void FakeMainController::loadDatabase()
{
    log(QStringLiteral("loadDatabase()"));
}

void FakeMainController::updateLanguageValidation()
{
    log(QStringLiteral("updateLanguageValidation()"));
}

void FakeMainController::getLanguageValidationOptions()
{
    log(QStringLiteral("getLanguageValidationOptions()"));
    emit getLanguageValidationConfigurationResults(m_languageValidation);
}

void FakeMainController::uploadPatientDbsToAWS()
{
    log(QStringLiteral("uploadPatientDbsToAWS()"));
}

QVariantList FakeMainController::buildLanguageOptions(QJsonObject validationJson)
{
    log(QStringLiteral("buildLanguageOptions()"));
    return AppSettings::buildLanguageOptions(validationJson);
}

void FakeMainController::disconnectFromDevice()
{
    log(QStringLiteral("disconnectFromDevice()"));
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

QString FakeMainController::generatePUK(QString pin)
{
    log(QStringLiteral("generatePUK()"));
    m_correctPin = pin;
    m_loginFileExists = true;
    return QStringLiteral("PUK-0000");
}

bool FakeMainController::checkPIN(QString enteredPIN)
{
    log(QStringLiteral("checkPIN()"));
    return enteredPIN == m_correctPin;
}

void FakeMainController::isDeviceNotConnectedPageActive(bool isActive)
{
    log(QStringLiteral("isDeviceNotConnectedPageActive(%1)").arg(isActive ? "true" : "false"));
}

void FakeMainController::startScanning()
{
    log(QStringLiteral("startScanning()"));
}

void FakeMainController::connectToDevice(QString macAddress)
{
    log(QStringLiteral("connectToDevice(%1)").arg(macAddress));
}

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

int FakeMainController::getAndUpdateQuickstart()
{
    log(QStringLiteral("getAndUpdateQuickstart()"));
    const int value = m_quickstart;
    m_quickstart = 0;
    emit quickstartChanged();
    return value;
}

QString FakeMainController::getDeviceShadow()
{
    log(QStringLiteral("getDeviceShadow()"));
    return m_deviceShadow;
}

QString FakeMainController::getAlias()
{
    log(QStringLiteral("getAlias()"));
    return m_alias;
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

void FakeMainController::updateSettings(QString key, QString value)
{
    log(QStringLiteral("updateSettings(%1,\"%2\")").arg(key, value));
}

void FakeMainController::updateSettings(QString key, int value)
{
    log(QStringLiteral("updateSettings(%1,%2)").arg(key).arg(value));
}

void FakeMainController::updateSettings(QString key, bool value)
{
    log(QStringLiteral("updateSettings(%1,%2)").arg(key, value ? "true" : "false"));
}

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
QString seriesKey(int patientId, const QString &serialNumber, int resetIndex)
{
    return QStringLiteral("%1_%2_%3").arg(patientId).arg(serialNumber).arg(resetIndex);
}

QString json(const QVariant &value)
{
    return QString::fromUtf8(QJsonDocument::fromVariant(value).toJson(QJsonDocument::Compact));
}
} // namespace

void FakeMainController::resetPatients()
{
    m_patients.clear();
    m_ties.clear();
    m_generatedIds = 0;
}

void FakeMainController::addFakePatient(QVariantMap patient)
{
    m_patients.prepend(patient);
}

void FakeMainController::tieSeries(QString plainStudyId, int patientId, QString serialNumber, int resetIndex)
{
    m_ties.insert(seriesKey(patientId, serialNumber, resetIndex), plainStudyId);
}

QString FakeMainController::getStudyIdForPatient(QString serialNumber, int patientId, int resetIndex)
{
    log(QStringLiteral("getStudyIdForPatient(%1,%2,%3)").arg(serialNumber).arg(patientId).arg(resetIndex));
    return m_ties.value(seriesKey(patientId, serialNumber, resetIndex), QStringLiteral("-"));
}

QVariantMap FakeMainController::getPatient(QString plainStudyId)
{
    log(QStringLiteral("getPatient(%1)").arg(plainStudyId));
    for (const QVariantMap &p : std::as_const(m_patients)) {
        if (p.value(QStringLiteral("study_ID")).toString() == plainStudyId)
            return p;
    }
    return {};
}

QVariantList FakeMainController::getAllPatients()
{
    log(QStringLiteral("getAllPatients()"));
    QVariantList list;
    for (const QVariantMap &p : std::as_const(m_patients))
        list << QVariantMap{{QStringLiteral("StudyId"), p.value(QStringLiteral("study_ID"))},
                            {QStringLiteral("PatientName"), p.value(QStringLiteral("patient_name"))}};
    return list;
}

bool FakeMainController::studyIdExistsInPatients(QString plainStudyId)
{
    log(QStringLiteral("studyIdExistsInPatients(%1)").arg(plainStudyId));
    for (const QVariantMap &p : std::as_const(m_patients)) {
        if (p.value(QStringLiteral("study_ID")).toString() == plainStudyId)
            return true;
    }
    return false;
}

QString FakeMainController::createPatient(QString plainStudyId)
{
    log(QStringLiteral("createPatient(%1)").arg(plainStudyId));
    if (m_createPatientFails)
        return {};
    QString id = plainStudyId;
    if (id.isEmpty())
        id = QStringLiteral("%1").arg(++m_generatedIds, 5, 10, QLatin1Char('0'));
    addFakePatient({{QStringLiteral("study_ID"), id}, {QStringLiteral("patient_name"), QStringLiteral("-")}});
    return id;
}

bool FakeMainController::updatePatientField(QString field, QString value, QString plainStudyId)
{
    log(QStringLiteral("updatePatientField(%1,%2,%3)").arg(field, value, plainStudyId));
    if (!m_updatesSucceed)
        return false;
    for (QVariantMap &p : m_patients) {
        if (p.value(QStringLiteral("study_ID")).toString() == plainStudyId) {
            p.insert(field, value);
            return true;
        }
    }
    return false;
}

bool FakeMainController::updatePatientGlasses(QVariantList data, QString plainStudyId)
{
    log(QStringLiteral("updatePatientGlasses(%1,%2)").arg(json(data), plainStudyId));
    return m_updatesSucceed;
}

bool FakeMainController::updatePatientPrescription(QVariantList data, QString plainStudyId)
{
    log(QStringLiteral("updatePatientPrescription(%1,%2)").arg(json(data), plainStudyId));
    return m_updatesSucceed;
}

bool FakeMainController::updatePatientAddress(QVariantMap address, QString plainStudyId)
{
    log(QStringLiteral("updatePatientAddress(%1,%2)").arg(json(address), plainStudyId));
    return m_updatesSucceed;
}

bool FakeMainController::updatePatientVaUncorrected(QString od, QString os, QString bino, QString plainStudyId)
{
    log(QStringLiteral("updatePatientVaUncorrected(%1,%2,%3,%4)").arg(od, os, bino, plainStudyId));
    return m_updatesSucceed;
}

bool FakeMainController::updatePatientEyeConditions(QVariantList conditions, QString plainStudyId)
{
    log(QStringLiteral("updatePatientEyeConditions(%1,%2)").arg(json(conditions), plainStudyId));
    return m_updatesSucceed;
}

bool FakeMainController::assignResultToPatient(QString plainStudyId, int patientId, QString serialNumber,
                                               int resetIndex)
{
    log(QStringLiteral("assignResultToPatient(%1,%2,%3,%4)")
            .arg(plainStudyId)
            .arg(patientId)
            .arg(serialNumber)
            .arg(resetIndex));
    if (!studyIdExistsInPatients(plainStudyId))
        addFakePatient({{QStringLiteral("study_ID"), plainStudyId}});
    tieSeries(plainStudyId, patientId, serialNumber, resetIndex);
    return true;
}

bool FakeMainController::unassignResult(QString date, int patientId, QString serialNumber, int resetIndex)
{
    log(QStringLiteral("unassignResult(%1,%2,%3,%4)").arg(date).arg(patientId).arg(serialNumber).arg(resetIndex));
    return m_ties.remove(seriesKey(patientId, serialNumber, resetIndex)) > 0;
}

bool FakeMainController::updatePdfCounter(int patientId, QString serialNumber, int resetIndex, QString datetime,
                                          QString eye, QString measureMode, QString softwareVersion)
{
    log(QStringLiteral("updatePdfCounter(%1,%2,%3,%4,%5,%6,%7)")
            .arg(patientId)
            .arg(serialNumber)
            .arg(resetIndex)
            .arg(datetime, eye, measureMode, softwareVersion));
    return true;
}

bool FakeMainController::exportToTextFile(QString filename, QString content)
{
    log(QStringLiteral("exportToTextFile(%1,%2)").arg(filename, content));
    return m_exportSucceeds;
}

int FakeMainController::generatePdfReport(
    QString patientName, QString patientID, QString patientBirthday, QString patientGender, QString patientEthnicity,
    QString patientOccupation, QString patientStudentCurrentGrade, QString patientAcademicQualification,
    QString patientPhone, QString patientEmail, QVariantMap patientAddress, QString organizationName,
    QString organizationSite, QVariantMap patientUncorrectedVA, QVariantList patientOcularConditions,
    QString patientOtherOcularConditions, bool patientCorrectionGiven, QString patientAdditionalComments,
    QVariantMap selectedResultsOD, QVariantMap selectedResultsOS, QVariantList subjectiveRefractionOD,
    QVariantList subjectiveRefractionOS, QVariantList currentGlassesOD, QVariantList currentGlassesOS, int vaNotation,
    int cylynderNotation, QString pdfPath, QVariantList jpgPaths, QString dicomPath, QVariantList componentList,
    bool useSubjRefr, bool needPDF, bool needJPG, bool needDicom, bool dicomWithPDF, bool dicomWithJPG)
{
    m_lastReportArguments = {patientName,
                             patientID,
                             patientBirthday,
                             patientGender,
                             patientEthnicity,
                             patientOccupation,
                             patientStudentCurrentGrade,
                             patientAcademicQualification,
                             patientPhone,
                             patientEmail,
                             patientAddress,
                             organizationName,
                             organizationSite,
                             patientUncorrectedVA,
                             patientOcularConditions,
                             patientOtherOcularConditions,
                             patientCorrectionGiven,
                             patientAdditionalComments,
                             selectedResultsOD,
                             selectedResultsOS,
                             subjectiveRefractionOD,
                             subjectiveRefractionOS,
                             currentGlassesOD,
                             currentGlassesOS,
                             vaNotation,
                             cylynderNotation,
                             pdfPath,
                             jpgPaths,
                             dicomPath,
                             componentList,
                             useSubjRefr,
                             needPDF,
                             needJPG,
                             needDicom,
                             dicomWithPDF,
                             dicomWithJPG};
    log(QStringLiteral("generatePdfReport(%1)").arg(m_lastReportArguments.size()));
    emit connectedAnswersChanged();
    return m_nextPdfJobId;
}

void FakeMainController::getUnitDisplayOptions()
{
    log(QStringLiteral("getUnitDisplayOptions()"));
    emit getUnitDisplayConfigurationResults(m_unitDisplayOptions);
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
}

void FakeMainController::getPdfConfig()
{
    log(QStringLiteral("getPdfConfig()"));
    emit readFinished(m_pdfConfig);
}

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

void FakeMainController::copyStoreLogoToLocalFolder(QString sourcePath)
{
    log(QStringLiteral("copyStoreLogoToLocalFolder(%1)").arg(sourcePath));
}

void FakeMainController::manualDisconnectCheck()
{
    log(QStringLiteral("manualDisconnectCheck()"));
}

void FakeMainController::updateScreeningCfg(QVariantMap screeningCfg)
{
    log(QStringLiteral("updateScreeningCfg(%1)").arg(screeningCfg.size()));
}

void FakeMainController::updateApp()
{
    log(QStringLiteral("updateApp()"));
}

void FakeMainController::cancelAppUpdate()
{
    log(QStringLiteral("cancelAppUpdate()"));
}

int FakeMainController::checkConnectivity()
{
    log(QStringLiteral("checkConnectivity()"));
    if (m_connectivityAnswer == -1)
        return 0;
    const int id = ++m_lastConnectivityId;
    emit supportAnswersChanged();
    if (m_connectivityAnswer == 0 || m_connectivityAnswer == 1) {
        const bool online = m_connectivityAnswer == 1;
        QTimer::singleShot(0, this, [this, id, online] { emit connectivityChecked(id, online); });
    }
    return id;
}
