#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>

#include "PatientSeriesRules.h"
#include "ResultDisplayRules.h"
#include "ResultSeriesRules.h"
#include "device/DisplayOptions.h"
#include "patients/ResultListModel.h"

class DeviceRecordParts;
class PatientResultsSource;

// The result rows of a patient page made ready to show in C++ (ResultDisplayRules): each row
// stepped by `options` (the page hands it MainController's DisplayOptions) and given its own
// screening metrics. With a `source` (a PatientResultsSource), the connected device's: it reads
// the device record of that controller (deviceRecord) into the device's fields, its screening
// flags and the rows of its results. Published to QML as PatientResultsController of
// ZenvaraOne.Cpp.Extensions 1.0, with DisplayOptions and ResultListModel beside it.
class PatientResultsController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(DisplayOptions *options READ options WRITE setOptions NOTIFY optionsChanged)
    // Keratometry is recomputed from the radii only on a keratometry device (model not 0).
    Q_PROPERTY(int deviceModel MEMBER m_deviceModel NOTIFY deviceModelChanged)
    // The application controller whose device record the connected page shows; its calls are
    // those of PatientResultsSource, and an object that is none answers nothing.
    Q_PROPERTY(QObject *source READ source WRITE setSource NOTIFY sourceChanged)
    // The device's fields of the last record read ("0.0.0" without a version).
    Q_PROPERTY(QString softwareVersion READ softwareVersion NOTIFY softwareVersionChanged)
    Q_PROPERTY(QString serialNumber READ serialNumber NOTIFY serialNumberChanged)
    Q_PROPERTY(int resetIndex READ resetIndex NOTIFY resetIndexChanged)
    Q_PROPERTY(int batteryLevel READ batteryLevel NOTIFY batteryLevelChanged)
    Q_PROPERTY(bool batteryIsCharging READ batteryIsCharging NOTIFY batteryIsChargingChanged)
    Q_PROPERTY(int patientId READ patientId NOTIFY patientIdChanged)
    // Megabytes.
    Q_PROPERTY(double availableMemory READ availableMemory NOTIFY availableMemoryChanged)
    // The device's screening flags of the last record (false below 8.0.0); a page may set them
    // meanwhile (a switch sent, not yet in a record).
    Q_PROPERTY(bool screeningVersionValid MEMBER m_screeningVersionValid NOTIFY screeningVersionValidChanged)
    Q_PROPERTY(bool screeningEnabled MEMBER m_screeningEnabled NOTIFY screeningEnabledChanged)
    Q_PROPERTY(bool screeningShowPopUp MEMBER m_screeningShowPopUp NOTIFY screeningShowPopUpChanged)
    // The device's screening configuration of the last record (empty for none or before 8.0.0).
    Q_PROPERTY(QJsonObject screeningConfig READ screeningConfig NOTIFY deviceRecordRead)
    // The keys of each eye's results of the last record, in its order (DeviceRecordParts::keyOf).
    Q_PROPERTY(QVariantList rightKeys READ rightKeys NOTIFY deviceRecordRead)
    Q_PROPERTY(QVariantList leftKeys READ leftKeys NOTIFY deviceRecordRead)
    // The device's records the copy refused (the source's notCopiedDeviceResults): their rows
    // carry "notCopied" true.
    Q_PROPERTY(QVariantList notCopied READ notCopied NOTIFY deviceRecordRead)
    // The series of the last groupResults, newest first, each a plain object of ResultSeries'
    // members but its rows (key, date, rightFailed, nRightTests, ...) with its shown lists
    // rightResults and leftResults; the newest series' lists, counts and shown date.
    Q_PROPERTY(QVariantList orderedResults READ orderedResults NOTIFY resultsChanged)
    Q_PROPERTY(ResultListModel *rightResultsFiltered READ rightResultsFiltered NOTIFY resultsChanged)
    Q_PROPERTY(ResultListModel *leftResultsFiltered READ leftResultsFiltered NOTIFY resultsChanged)
    Q_PROPERTY(int nRightTests READ nRightTests NOTIFY resultsChanged)
    Q_PROPERTY(int nLeftTests READ nLeftTests NOTIFY resultsChanged)
    Q_PROPERTY(QString date READ date NOTIFY resultsChanged)
    Q_PROPERTY(bool anyResults READ anyResults NOTIFY resultsChanged)
    // While set (the open menu works on the series it opened with), every grouping is frozen
    // (groupResults) and snapshot stays as it was, with the lists it holds; cleared, snapshot
    // takes the series as they are and the lists only it held go.
    Q_PROPERTY(bool frozen READ frozen WRITE setFrozen NOTIFY frozenChanged)
    // orderedResults as a holder of the series' positions works on them: the series of the last
    // grouping not frozen, or those at the clearing of frozen.
    Q_PROPERTY(QVariantList snapshot READ snapshot NOTIFY snapshotChanged)

public:
    // What a write of the source refused.
    enum Failure { AssignFailed, UnassignFailed, EditFailed, CreateFailed };
    Q_ENUM(Failure)

    explicit PatientResultsController(QObject *parent = nullptr);

    DisplayOptions *options() const { return m_options; }
    void setOptions(DisplayOptions *options);

    // Reads the source's device record: the device's fields, then the screening flags, each
    // signalled as it changes. False, with nothing changed, for a record that is no JSON object.
    Q_INVOKABLE bool readDeviceRecord();
    // The rows of the last record's results of those keys, one a key, made anew at each call
    // with the record's series (DeviceRecordFields::resultRow); an unknown key gives the row of no item.
    Q_INVOKABLE QJsonArray deviceRows(const QStringList &keys) const;

    // The source's writes of the patient and its results, under the source's own names: each
    // answers as the source does and says a refusal (or a source that is no
    // PatientResultsSource) with `failed`, the one way a page learns of it.
    Q_INVOKABLE QString createPatient(const QString &plainStudyId);
    Q_INVOKABLE bool assignResultToPatient(const QString &plainStudyId, int patientId, const QString &serialNumber,
                                           int resetIndex);
    Q_INVOKABLE bool unassignResult(const QString &date, int patientId, const QString &serialNumber, int resetIndex);
    Q_INVOKABLE bool updatePatientField(const QString &key, const QVariant &value, const QString &plainStudyId);
    // The interface text's key that says a failure: both pages show a refusal the one way.
    Q_INVOKABLE QString failureTextKey(PatientResultsController::Failure failure) const;

    QObject *source() const { return m_source; }
    void setSource(QObject *source);
    QString softwareVersion() const { return m_softwareVersion; }
    QString serialNumber() const { return m_serialNumber; }
    int resetIndex() const { return m_resetIndex; }
    int batteryLevel() const { return m_batteryLevel; }
    bool batteryIsCharging() const { return m_batteryIsCharging; }
    int patientId() const { return m_patientId; }
    double availableMemory() const { return m_availableMemory; }
    QJsonObject screeningConfig() const { return m_screeningConfig; }
    // Plain lists: QML takes them as arrays.
    QVariantList rightKeys() const { return listOf(m_rightKeys); }
    QVariantList notCopied() const { return m_notCopied; }
    QVariantList leftKeys() const { return listOf(m_leftKeys); }

    // The result series of both eyes' rows (plain objects of a result's fields), newest first,
    // each a plain object of ResultSeries' members and its shownDate; `page` holds patientId,
    // resetIndex and the eyes' subjective prisms prismOD and prismOS.
    Q_INVOKABLE QVariantList groupedSeries(const QVariantList &leftRows, const QVariantList &rightRows,
                                           const QVariantMap &page) const;

    // Groups both eyes' rows (plain objects of a result's fields) into the published series;
    // `page` holds patientId, resetIndex and the eyes' subjective prisms prismOD and prismOS. A
    // series grouped before keeps its lists, brought to the new rows in place, so its cards stay;
    // with `frozen` or the frozen property set (a snapshot of the series, e.g. the open menu's,
    // holds the lists) every series takes new lists and the held ones stay as they are until a
    // grouping not frozen or the clearing of frozen.
    // Rows processed before with the same options and prisms are only paired anew.
    Q_INVOKABLE void groupResults(const QVariantList &leftRows, const QVariantList &rightRows, const QVariantMap &page,
                                  bool frozen);
    // groupResults of the last device record's rows (deviceRows of rightKeys and leftKeys); a
    // result the record before held keeps the row made of it then.
    Q_INVOKABLE void groupDeviceResults(const QVariantMap &page, bool frozen);
    // The rows as given of the series `key`'s eye ("OD", "OS") as a list, made when first asked
    // for; null for no such series.
    Q_INVOKABLE ResultListModel *rawResults(const QString &key, const QString &eye);

    QVariantList orderedResults() const { return m_orderedResults; }
    ResultListModel *rightResultsFiltered() const;
    ResultListModel *leftResultsFiltered() const;
    int nRightTests() const { return m_nRightTests; }
    int nLeftTests() const { return m_nLeftTests; }
    QString date() const { return m_date; }
    bool anyResults() const { return !m_orderedResults.isEmpty(); }
    bool frozen() const { return m_frozen; }
    void setFrozen(bool frozen);
    QVariantList snapshot() const { return m_snapshot; }

    // Registers it, DisplayOptions, ResultListModel and the ValueText singleton the pages write
    // their values with; every engine that may create a patient page calls it.
    static void registerQmlType();

signals:
    void optionsChanged();
    void deviceModelChanged();
    void sourceChanged();
    void softwareVersionChanged();
    void serialNumberChanged();
    void resetIndexChanged();
    void batteryLevelChanged();
    void batteryIsChargingChanged();
    void patientIdChanged();
    void availableMemoryChanged();
    void screeningVersionValidChanged();
    void screeningEnabledChanged();
    void screeningShowPopUpChanged();
    void deviceRecordRead();
    void failed(PatientResultsController::Failure failure);
    void resultsChanged();
    void frozenChanged();
    void snapshotChanged();

private:
    // The source's device record as a JSON object and split; false without a source.
    bool readRecord(QJsonObject *record, DeviceRecordParts *parts) const;
    static QVariantList listOf(const QStringList &texts);
    // The source's calls; null without a source or for one that is no PatientResultsSource.
    PatientResultsSource *calls() const;
    // The source's answer to a write (false for a source without the calls); a refusal is said.
    template <typename Call> bool write(Failure failure, const char *method, Call call);
    ResultDisplayRules::Options rulesOptions() const;
    // The grouping's input of a page's {patientId, resetIndex, prismOD, prismOS}.
    ResultSeriesRules::Input seriesInput(const QVariantMap &page) const;

    QPointer<DisplayOptions> m_options;
    int m_deviceModel = 0;
    QPointer<QObject> m_source;
    QString m_softwareVersion;
    QString m_serialNumber;
    int m_resetIndex = 0;
    int m_batteryLevel = 0;
    bool m_batteryIsCharging = false;
    int m_patientId = 0;
    double m_availableMemory = 0;
    bool m_screeningVersionValid = false;
    bool m_screeningEnabled = false;
    bool m_screeningShowPopUp = false;
    QJsonObject m_screeningConfig;
    QStringList m_rightKeys;
    QVariantList m_notCopied;
    QStringList m_leftKeys;
    QHash<QString, QString> m_resultTexts;

    // The lists of a series, owned by the controller.
    struct SeriesLists
    {
        QPointer<ResultListModel> right, left, rawRight, rawLeft;
        QVariantList rawRightRows, rawLeftRows;
    };
    ResultListModel *newList(const QVariantList &rows);
    // The list `held` brought to `rows`, or a new one (and `held` let go) when it cannot be.
    ResultListModel *listFor(QPointer<ResultListModel> &held, const QVariantList &rows, bool frozen);
    void release(ResultListModel *list);
    // The lists frozen groupings left to the snapshot let go, and the snapshot taken anew.
    void thaw();

    ResultSeriesRules::ProcessedRows m_processed;
    QHash<QString, SeriesLists> m_series;
    // Lists a frozen grouping left to their snapshot.
    QList<QPointer<ResultListModel>> m_held;
    QPointer<ResultListModel> m_emptyRight, m_emptyLeft;
    // The device rows made so far by their result's key, of the series m_rowSeries.
    QHash<QString, QVariant> m_deviceRows;
    QString m_rowSeries;
    QVariantList m_orderedResults;
    bool m_frozen = false;
    QVariantList m_snapshot;
    QString m_currentKey;
    int m_nRightTests = 0;
    int m_nLeftTests = 0;
    QString m_date;

public:
    // The patient log's pages keep a result's values as numbers and step them in one call for
    // many rows: `values` holds s, c, a, se of each row in turn (NaN for none), the answer the
    // shown s, c, a, se. `options` holds diopterPrecision, axisPrecision, cylinderNotation and
    // keratometryIndex; one missing counts as unknown.
    Q_INVOKABLE QList<double> shownRefractions(const QList<double> &values, const QVariantMap &options) const;
    // k1Mm, k2Mm, kAvgMm, kCylAxis of each row in turn; the answer k1Diopter, k2Diopter,
    // kAvgDiopter, kCylDiopter, kCylAxis of each.
    Q_INVOKABLE QList<double> shownKeratometries(const QList<double> &values, const QVariantMap &options) const;

    // One eye's rows of the back end's compact table {keys, OD, OS}.
    Q_INVOKABLE QVariantList patientRowsOfTable(const QVariantMap &table, const QString &eye) const;

    // The patient page's series of the back end's compact table {keys, OD, OS} (PatientSeriesRules);
    // `page` holds the display options (as shownRefractions), deviceModel and the eyes' subjective
    // prisms prismOD and prismOS. The answer: {series: plain maps in the order made (key, date,
    // sortKey, patientId, serialNumber, resetIndex, nRightTests, nLeftTests), order: their keys
    // newest first, first: {key, date} or null, generation: the number of this grouping}. The
    // series' lists are patientResults of that generation. A series grouped before keeps the
    // shown lists made of it, brought to the new rows in place, so its cards stay; with `frozen`
    // (a snapshot, e.g. the open menu's, holds the series) the grouping before stays as it is,
    // its lists and the rows they are made of, until a grouping not frozen.
    Q_INVOKABLE QVariantMap groupPatientTable(const QVariantMap &table, const QVariantMap &page, bool frozen);
    // groupPatientTable of the source's table (getResultsTable) of those series
    // [{patientId, serialNumber, resetIndex}], read in C++.
    Q_INVOKABLE QVariantMap groupPatientResults(const QVariantList &series, const QVariantMap &page, bool frozen);
    // The list `name` (rightResults, leftResults: shown; rawRightResults, rawLeftResults: the
    // rows as given) of the series `key` of a grouping still held, made when first asked for;
    // null for none.
    Q_INVOKABLE ResultListModel *patientResults(int generation, const QString &key, const QString &name);
    // The identity {eye, key, dateTime, goodResultNumber} of the row at a 1-based position over
    // one eye's shown rows of the series `keys` (in that order) of a grouping still held; null
    // for none.
    Q_INVOKABLE QVariant patientSelection(int generation, const QStringList &keys, const QString &eye,
                                          double position) const;
    // The shown row with that identity of the last grouping, null when it is gone.
    Q_INVOKABLE QVariant patientShownRow(const QVariantMap &identity) const;

private:
    struct PatientLists
    {
        QPointer<ResultListModel> right, left, rawRight, rawLeft;
    };
    // One grouping of the patient page: its series, where each stands, and their lists made so far.
    struct PatientGrouping
    {
        QVector<PatientSeries> series;
        QHash<QString, qsizetype> index;
        QHash<QString, PatientLists> lists;
    };
    static void releaseAll(const PatientLists &lists);

    // The last grouping, and those that snapshots hold.
    QHash<int, PatientGrouping> m_patientGroupings;
    int m_patientGeneration = 0;
};
