#pragma once

#include <QObject>

class DeviceShadowRecord;
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// What PatientResultsController asks of the application controller whose device record and
// patients a page shows: MainController implements it, and so do the tests' fakes. The calls
// keep the names and forms MainController publishes to QML; the device record is taken whole.
class PatientResultsSource
{
public:
    virtual ~PatientResultsSource() = default;

    virtual const DeviceShadowRecord &deviceRecord() const = 0;
    virtual QString createPatient(QString plainStudyId) = 0;
    virtual bool assignResultToPatient(QString plainStudyId, int patientId, QString serialNumber, int resetIndex) = 0;
    virtual bool unassignResult(QString date, int patientId, QString serialNumber, int resetIndex) = 0;
    // One field of the patient by its interface key, in the form PatientService takes it.
    virtual bool updatePatientField(QString key, QVariant value, QString plainStudyId) = 0;
    virtual QVariantMap getResultsTable(QVariantList series) = 0;
    // The device's records the copy refused, as its results show them.
    virtual QVariantList notCopiedDeviceResults() = 0;
};

// A QML page hands the controller over as a plain QObject; qobject_cast finds the calls.
Q_DECLARE_INTERFACE(PatientResultsSource, "ZenvaraOne.PatientResultsSource")
