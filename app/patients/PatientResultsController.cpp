/*
 * Reads the device record from a results' source, keeps its fields and result texts, and groups
 * result rows into series whose rows QML sees through list models. Device results go from
 * readDeviceRecord() to groupDeviceResults() and on to groupResults(), so the record must be read
 * before its rows can be grouped. Patient tables take a separate path through groupPatientTable(),
 * where each grouping gets a generation number that callers hand back to reach its lists. On both
 * paths a frozen grouping keeps the replaced lists alive for the views still showing them, and a
 * later unfrozen one lets them go. Changes to patients and results are passed to the same source,
 * and a failure is told through failed().
 */
#include "patients/PatientResultsController.h"
#include "sync/SyncRules.h"

#include "LogCategories.h"
#include "PatientSeriesRules.h"
#include "ResultDisplayRules.h"
#include "ResultSeriesRules.h"
#include "device/DeviceRecordFields.h"
#include "device/DeviceRecordParts.h"
#include "device/DeviceShadowRecord.h"
#include "device/DeviceState.h"
#include "device/DisplayOptions.h"
#include "patients/PatientResultsSource.h"
#include "patients/ResultListModel.h"
#include "settings/ShownResultWriter.h"
#include "settings/ValueTextWriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtQml>

namespace {

// Sets a member and signals it, only when it changes.
template <typename T, typename Signal>
void assign(PatientResultsController *controller, T &member, const T &value, Signal changed)
{
    if (member == value)
        return;
    // Stored before the signal, so a handler that reads the property back gets the new value.
    member = value;
    emit(controller->*changed)();
}

// One result's JSON text as a value; undefined for none.
QJsonValue itemOf(const QString *text)
{
    // A key without a stored text becomes JSON null, which resultRow() still gets as an item.
    if (text == nullptr)
        return QJsonValue(QJsonValue::Null);
    // A list around it: the document takes no bare value.
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray("[") + text->toUtf8() + ']');
    // A text of 1.5 becomes "[1.5]" and gives the number back. An empty text makes "[]", and a
    // text that does not parse gives an empty array, so at(0) is undefined for both.
    return document.array().at(0);
}

} // namespace

PatientResultsController::PatientResultsController(QObject *parent)
    : QObject(parent)
{}

void PatientResultsController::setOptions(DisplayOptions *options)
{
    // Compares the object, not its values: rulesOptions() reads those anew on each call, so a
    // changed precision takes effect at the next grouping.
    if (m_options == options)
        return;
    m_options = options;
    emit optionsChanged();
}

// Without an options object the defaults of the rules' own struct stand. The device model comes
// from the last record read, so it is up to date only after readDeviceRecord().
ResultDisplayRules::Options PatientResultsController::rulesOptions() const
{
    ResultDisplayRules::Options options;
    if (m_options) {
        options.diopterPrecision = m_options->diopterPrecision();
        options.axisPrecision = m_options->axisPrecision();
        options.cylinderNotation = m_options->cylinderNotation();
        options.keratometryIndex = m_options->keratometryIndex();
    }
    options.deviceModel = m_deviceModel;
    return options;
}

void PatientResultsController::setSource(QObject *source)
{
    if (m_source == source)
        return;
    m_source = source;
    emit sourceChanged();
}

// Fills both outputs or, without a usable source, touches neither and answers false. The caller
// may then rely on calls() being non-null.
bool PatientResultsController::readRecord(QJsonObject *record, DeviceRecordParts *parts) const
{
    PatientResultsSource *source = calls();
    if (!source)
        return false;
    *record = source->deviceRecord().toJson();
    *parts = DeviceRecordParts::split(*record);
    return true;
}

// When the record cannot be read, nothing changes and no signal is sent, so the page keeps the
// values of the last record.
bool PatientResultsController::readDeviceRecord()
{
    QJsonObject record;
    DeviceRecordParts parts;
    if (!readRecord(&record, &parts))
        return false;
    // The key lists keep the record's order, which becomes the row order in groupDeviceResults().
    m_rightKeys = parts.rightKeys;
    m_leftKeys = parts.leftKeys;
    const QVariantList notCopied = calls()->notCopiedDeviceResults(); // readRecord found the calls
    if (notCopied != m_notCopied) {
        m_notCopied = notCopied;
        m_deviceRows.clear(); // rows made before say nothing of it
    }
    // Rebuilt from nothing, so texts of results no longer in the record do not linger.
    m_resultTexts.clear();
    // Keys and texts run in parallel: key i names text i. Both eyes share one table, so the keys
    // have to differ between the eyes for each to keep its own text.
    for (qsizetype i = 0; i < parts.rightKeys.size(); ++i)
        m_resultTexts.insert(parts.rightKeys.at(i), parts.rightEye.at(i));
    for (qsizetype i = 0; i < parts.leftKeys.size(); ++i)
        m_resultTexts.insert(parts.leftKeys.at(i), parts.leftEye.at(i));
    const DeviceRecordFields fields = DeviceRecordFields::read(record);
    // In the order the page has always taken them: a reaction to one finds those before it set.
    assign(this, m_softwareVersion, fields.softwareVersion, &PatientResultsController::softwareVersionChanged);
    assign(this, m_screeningVersionValid, fields.screeningVersionValid,
           &PatientResultsController::screeningVersionValidChanged);
    assign(this, m_serialNumber, fields.serialNumber, &PatientResultsController::serialNumberChanged);
    // The shown model is worked out from the serial number and the record's model together, so it
    // can differ from the raw field. rulesOptions() uses this shown one.
    assign(this, m_deviceModel, DeviceRecordFields::shownModel(fields.serialNumber, fields.deviceModel),
           &PatientResultsController::deviceModelChanged);
    assign(this, m_resetIndex, fields.resetIndex, &PatientResultsController::resetIndexChanged);
    assign(this, m_batteryLevel, fields.batteryLevel, &PatientResultsController::batteryLevelChanged);
    assign(this, m_batteryIsCharging, fields.batteryIsCharging, &PatientResultsController::batteryIsChargingChanged);
    assign(this, m_patientId, fields.patientId, &PatientResultsController::patientIdChanged);
    assign(this, m_availableMemory, fields.availableMemory, &PatientResultsController::availableMemoryChanged);
    assign(this, m_screeningEnabled, fields.screeningEnabled, &PatientResultsController::screeningEnabledChanged);
    assign(this, m_screeningShowPopUp, fields.screeningShowPopUp, &PatientResultsController::screeningShowPopUpChanged);
    // Has no change signal of its own here; a listener learns of it from deviceRecordRead().
    m_screeningConfig = fields.screeningConfig;
    // Sent last, when keys, texts and fields all belong to the same record, and sent even when no
    // field changed.
    emit deviceRecordRead();
    return true;
}

QVariantList PatientResultsController::listOf(const QStringList &texts)
{
    QVariantList values;
    values.reserve(texts.size());
    for (const QString &text : texts)
        values << text;
    return values;
}

// Gives one row for each key, in key order. A key without a text still gets a row, made of a null
// item, so the row count equals the key count. The cache and the notCopied mark of
// groupDeviceResults() play no part here.
QJsonArray PatientResultsController::deviceRows(const QStringList &keys) const
{
    // The rows as JSON objects, as they are made: no variant map is made of each.
    QJsonArray rows;
    for (const QString &key : keys) {
        const auto found = m_resultTexts.constFind(key);
        const QJsonValue item = itemOf(found != m_resultTexts.constEnd() ? &found.value() : nullptr);
        rows.append(DeviceRecordFields::resultRow(item, m_serialNumber, m_patientId, m_resetIndex));
    }
    return rows;
}

// Null both when no source is set and when the object set is not a PatientResultsSource, so
// callers need just one test.
PatientResultsSource *PatientResultsController::calls() const
{
    return qobject_cast<PatientResultsSource *>(m_source.data());
}

// Shared path of the changes that answer a bool. A missing source and a call that answers false
// end alike, with failed(failure) and false; the missing source is logged as well. `method` is
// used for that log line alone.
template <typename Call> bool PatientResultsController::write(Failure failure, const char *method, Call call)
{
    bool ok = false;
    if (PatientResultsSource *source = calls())
        ok = call(*source);
    else
        qCWarning(lcUi) << "The results' source has no" << method;
    if (!ok)
        emit failed(failure);
    return ok;
}

QString PatientResultsController::failureTextKey(Failure failure) const
{
    switch (failure) {
    case AssignFailed:
        return QStringLiteral("AssignFailedMsg");
    case UnassignFailed:
        return QStringLiteral("UnassignFailedMsg");
    case CreateFailed:
        return QStringLiteral("CreatePatientFailedMsg");
    // Leaves the switch for the last return, so a value outside the enum gets the edit text too.
    case EditFailed:
        break;
    }
    return QStringLiteral("PatientEditFailedMsg");
}

QString PatientResultsController::createPatient(const QString &plainStudyId)
{
    QString id;
    if (PatientResultsSource *source = calls())
        id = source->createPatient(plainStudyId);
    else
        qCWarning(lcUi) << "The results' source has no createPatient";
    // "", "-" and "--" name no patient.
    const QString trimmed = id.trimmed();
    // The trimmed text serves the test alone: " - " counts as a failure, while an id with spaces
    // around it is returned as the source gave it.
    if (trimmed.isEmpty() || trimmed == QLatin1String("-") || trimmed == QLatin1String("--"))
        emit failed(CreateFailed);
    // Returned on failure as well, so a caller cannot take a non-empty answer such as "--" for
    // success; failed() tells the two apart.
    return id;
}

bool PatientResultsController::assignResultToPatient(const QString &plainStudyId, int patientId,
                                                     const QString &serialNumber, int resetIndex)
{
    return write(AssignFailed, "assignResultToPatient", [&](PatientResultsSource &source) {
        return source.assignResultToPatient(plainStudyId, patientId, serialNumber, resetIndex);
    });
}

bool PatientResultsController::unassignResult(const QString &date, int patientId, const QString &serialNumber,
                                              int resetIndex)
{
    return write(UnassignFailed, "unassignResult", [&](PatientResultsSource &source) {
        return source.unassignResult(date, patientId, serialNumber, resetIndex);
    });
}

bool PatientResultsController::updatePatientField(const QString &key, const QVariant &value,
                                                  const QString &plainStudyId)
{
    return write(EditFailed, "updatePatientField",
                 [&](PatientResultsSource &source) { return source.updatePatientField(key, value, plainStudyId); });
}

// Identity and prisms come from the page, the display options from the controller's own object.
// patientInputOf() differs: it takes its options from the page map too.
ResultSeriesRules::Input PatientResultsController::seriesInput(const QVariantMap &page) const
{
    ResultSeriesRules::Input input;
    input.patientId = page.value(QStringLiteral("patientId"));
    input.resetIndex = page.value(QStringLiteral("resetIndex"));
    input.options = rulesOptions();
    input.prismOD = ResultDisplayRules::numberOf(page.value(QStringLiteral("prismOD")));
    input.prismOS = ResultDisplayRules::numberOf(page.value(QStringLiteral("prismOS")));
    return input;
}

// Groups without touching the controller's state: no list models are made and m_processed is not
// handed over. The maps therefore carry the rows themselves, unlike those of groupResults().
QVariantList PatientResultsController::groupedSeries(const QVariantList &leftRows, const QVariantList &rightRows,
                                                     const QVariantMap &page) const
{
    const ResultSeriesRules::Input input = seriesInput(page);
    QVariantList out;
    for (const ResultSeries &series : ResultSeriesRules::group(leftRows, rightRows, input)) {
        QVariantMap map = ResultSeriesRules::toMap(series);
        map.insert(QStringLiteral("shownDate"), ResultSeriesRules::newestShownDate(series));
        out << map;
    }
    return out;
}

namespace {

// Answers -1 for an option that is missing, null or not readable as a whole number. The number 2
// and the text "2" both give 2, while "abc" gives -1.
int optionOf(const QVariantMap &options, const QString &key)
{
    const QVariant value = options.value(key);
    bool ok = false;
    const int option = value.toInt(&ok);
    return value.isValid() && !value.isNull() && ok ? option : -1;
}

ResultDisplayRules::Options optionsOf(const QVariantMap &map)
{
    ResultDisplayRules::Options options;
    options.diopterPrecision = optionOf(map, QStringLiteral("diopterPrecision"));
    options.axisPrecision = optionOf(map, QStringLiteral("axisPrecision"));
    options.cylinderNotation = optionOf(map, QStringLiteral("cylinderNotation"));
    options.keratometryIndex = optionOf(map, QStringLiteral("keratometryIndex"));
    return options;
}

PatientSeriesRules::Input patientInputOf(const QVariantMap &page)
{
    PatientSeriesRules::Input input;
    input.options = optionsOf(page);
    // Only a device model of 0 is the base model: one not given counts as keratometry.
    const QVariant model = page.value(QStringLiteral("deviceModel"));
    const double number = ResultDisplayRules::numberOf(model);
    // The type test keeps a text apart from a number: the number 0 gives no keratometry and a
    // device model of 0, while the text "0" gives keratometry and a device model of 1.
    input.keratometry = !(model.typeId() != QMetaType::QString && number == 0);
    input.options.deviceModel = input.keratometry ? 1 : 0;
    input.prismOD = ResultDisplayRules::numberOf(page.value(QStringLiteral("prismOD")));
    input.prismOS = ResultDisplayRules::numberOf(page.value(QStringLiteral("prismOS")));
    return input;
}

} // namespace

QList<double> PatientResultsController::shownRefractions(const QList<double> &values, const QVariantMap &options) const
{
    const ResultDisplayRules::Options rules = optionsOf(options);
    QList<double> out;
    out.reserve(values.size());
    // Takes the values four at a time and drops an incomplete group at the end. With 10 values the
    // groups start at 0 and 4; at 8 the test 8 + 4 <= 10 fails, so 8 numbers come out.
    for (qsizetype i = 0; i + 4 <= values.size(); i += 4) {
        const ResultDisplayRules::Refraction r =
            ResultDisplayRules::shownRefraction(values[i], values[i + 1], values[i + 2], values[i + 3], rules);
        out << r.s << r.c << r.a << r.se;
    }
    return out;
}

QList<double> PatientResultsController::shownKeratometries(const QList<double> &values,
                                                           const QVariantMap &options) const
{
    const ResultDisplayRules::Options rules = optionsOf(options);
    QList<double> out;
    // Each four values in give five out. The division comes first and drops an incomplete group:
    // 10 values give 10 / 4 * 5 = 10, the room for two results.
    out.reserve(values.size() / 4 * 5);
    for (qsizetype i = 0; i + 4 <= values.size(); i += 4) {
        const ResultDisplayRules::Keratometry k =
            ResultDisplayRules::shownKeratometry(values[i], values[i + 1], values[i + 2], values[i + 3], rules);
        out << k.k1 << k.k2 << k.kAvg << k.kCyl << k.kCylAxis;
    }
    return out;
}

ResultListModel *PatientResultsController::newList(const QVariantList &rows)
{
    // The controller is the parent, so a list that is never released still goes with it.
    auto *list = new ResultListModel(this);
    // Held by the controller alone: QML must not collect a list handed to it in a series.
    QQmlEngine::setObjectOwnership(list, QQmlEngine::CppOwnership);
    list->fill(rows);
    return list;
}

// Null is accepted, because a held list may already be gone.
void PatientResultsController::release(ResultListModel *list)
{
    // After the current event: the views bound to it take their new lists first.
    if (list != nullptr)
        list->deleteLater();
}

ResultListModel *PatientResultsController::listFor(QPointer<ResultListModel> &held, const QVariantList &rows,
                                                   bool frozen)
{
    // Updating in place keeps the same object, so views bound to it need no new binding. When
    // frozen, update() is not even called: the old list must keep the rows it is showing.
    if (held && !frozen && held->update(rows))
        return held;
    if (held) {
        // A frozen list moves to m_held and lives until thaw(); otherwise it is deleted once
        // control is back in the event loop.
        if (frozen)
            m_held << held;
        else
            release(held);
    }
    held = newList(rows);
    return held;
}

void PatientResultsController::setFrozen(bool frozen)
{
    if (m_frozen == frozen)
        return;
    // Set before the signal and before thaw(), so handlers of either see the new state.
    m_frozen = frozen;
    emit frozenChanged();
    if (!frozen)
        thaw();
}

void PatientResultsController::thaw()
{
    for (const QPointer<ResultListModel> &list : std::as_const(m_held))
        release(list);
    m_held.clear();
    // During a freeze the snapshot stays at the series of the last thaw while m_orderedResults
    // moves on; here it catches up. The lists released above still exist at this point, so
    // bindings can leave them on snapshotChanged().
    m_snapshot = m_orderedResults;
    emit snapshotChanged();
}

void PatientResultsController::groupResults(const QVariantList &leftRows, const QVariantList &rightRows,
                                            const QVariantMap &page, bool frozen)
{
    // The argument or the property is enough to freeze. A grouping frozen by the argument alone is
    // thawed by the next unfrozen grouping, as setFrozen(false) returns early when the property is
    // already false.
    frozen = frozen || m_frozen;
    const ResultSeriesRules::Input input = seriesInput(page);
    // m_processed is handed over by pointer and belongs to the controller, so it carries over from
    // one grouping to the next.
    const QVector<ResultSeries> grouped = ResultSeriesRules::group(leftRows, rightRows, input, &m_processed);
    QHash<QString, SeriesLists> before;
    // Empties m_series and keeps the old lists at hand. Each series found again takes its entry
    // out of `before`, so what is left at the end belongs to series that are gone.
    before.swap(m_series);
    static const QString kRightResults = QStringLiteral("rightResults");
    static const QString kLeftResults = QStringLiteral("leftResults");
    static const QStringList kRowArrays{QStringLiteral("rightRows"), QStringLiteral("leftRows"),
                                        QStringLiteral("rawRightRows"), QStringLiteral("rawLeftRows")};
    QVariantList ordered;
    ordered.reserve(grouped.size());
    for (const ResultSeries &series : grouped) {
        // A key not seen before gives an entry of null pointers, for which listFor() makes new
        // lists.
        SeriesLists lists = before.take(series.key);
        ResultListModel *right = listFor(lists.right, series.rightRows, frozen);
        ResultListModel *left = listFor(lists.left, series.leftRows, frozen);
        // The raw lists are made again when next asked for.
        for (QPointer<ResultListModel> *raw : {&lists.rawRight, &lists.rawLeft}) {
            if (*raw) {
                if (frozen)
                    m_held << *raw;
                else
                    release(*raw);
            }
            *raw = nullptr;
        }
        // Kept as plain rows so that rawResults() can make the list when a view asks for it.
        lists.rawRightRows = series.rawRightRows;
        lists.rawLeftRows = series.rawLeftRows;
        // Stored only now, because listFor() and the raw loop changed the pointers in this local
        // copy.
        m_series.insert(series.key, lists);
        QVariantMap map = ResultSeriesRules::toMap(series);
        // The rows are the lists' (and rawResults'): a script reading the series would copy
        // every row of them at each grouping.
        for (const QString &rows : kRowArrays)
            map.remove(rows);
        map.insert(kRightResults, QVariant::fromValue<QObject *>(right));
        map.insert(kLeftResults, QVariant::fromValue<QObject *>(left));
        ordered << map;
    }
    // The series gone.
    for (const SeriesLists &lists : std::as_const(before)) {
        // Any of the four may be null, such as a raw list that was never asked for.
        for (ResultListModel *list :
             {lists.right.data(), lists.left.data(), lists.rawRight.data(), lists.rawLeft.data()}) {
            if (list == nullptr)
                continue;
            if (frozen)
                m_held << list;
            else
                release(list);
        }
    }

    m_orderedResults = ordered;
    if (grouped.isEmpty()) {
        m_currentKey.clear();
        m_nRightTests = 0;
        m_nLeftTests = 0;
        m_date.clear();
        // The views of no series show empty lists, new ones as the lists they replace.
        for (QPointer<ResultListModel> *empty : {&m_emptyRight, &m_emptyLeft}) {
            if (*empty) {
                if (frozen)
                    m_held << *empty;
                else
                    release(*empty);
            }
            *empty = newList({});
        }
    } else {
        // The first series in the grouping's order is the current one, and the counts, the date
        // and the filtered lists all follow it.
        const ResultSeries &current = grouped.first();
        m_currentKey = current.key;
        m_nRightTests = current.nRightTests;
        m_nLeftTests = current.nLeftTests;
        m_date = ResultSeriesRules::newestShownDate(current);
    }
    // Comes after the series table, the current key, the counts and the date are set, since a
    // handler may call rightResultsFiltered(), which looks the key up in that table.
    emit resultsChanged();
    if (!frozen)
        thaw();
}

void PatientResultsController::groupDeviceResults(const QVariantMap &page, bool frozen)
{
    // Each row carries these three values, so a change to one makes all cached rows stale. The
    // bars keep the numbers apart: patient 1 with reset 23 and patient 12 with reset 3 would
    // otherwise both end in "123".
    const QString series = m_serialNumber + QLatin1Char('|') + QString::number(m_patientId) + QLatin1Char('|') +
                           QString::number(m_resetIndex);
    if (series != m_rowSeries) {
        m_deviceRows.clear();
        m_rowSeries = series;
    }
    // Collects the rows used in this pass. Swapped in at the end, it drops the cached rows of keys
    // the device no longer lists.
    QHash<QString, QVariant> kept;
    const auto rowsOf = [&](const QStringList &keys, const QString &eye) {
        QVariantList rows;
        rows.reserve(keys.size());
        for (const QString &key : keys) {
            auto found = kept.constFind(key);
            if (found == kept.cend()) {
                // A cached row is reused without looking at its text, which spares parsing it at
                // each grouping. This relies on a key standing for the same result as long as the
                // series stays the same.
                QVariant row = m_deviceRows.value(key);
                if (!row.isValid()) {
                    const auto text = m_resultTexts.constFind(key);
                    const QJsonValue item = itemOf(text != m_resultTexts.constEnd() ? &text.value() : nullptr);
                    QJsonObject made = DeviceRecordFields::resultRow(item, m_serialNumber, m_patientId, m_resetIndex);
                    // The check needs the eye and the patient, and is skipped when the device
                    // refused nothing. The mark becomes part of the cached row, which is why
                    // readDeviceRecord() clears the cache when that list changes.
                    if (!m_notCopied.isEmpty() &&
                        SyncRules::isRefusedResult(item.toObject(), eye, m_patientId, m_notCopied))
                        made.insert(QStringLiteral("notCopied"), true);
                    row = made.toVariantMap();
                }
                found = kept.insert(key, row);
            }
            rows << *found;
        }
        return rows;
    };
    const QVariantList right = rowsOf(m_rightKeys, QStringLiteral("OD"));
    const QVariantList left = rowsOf(m_leftKeys, QStringLiteral("OS"));
    // Only after both eyes are done: the left eye still looks up rows in the old cache.
    m_deviceRows.swap(kept);
    groupResults(left, right, page, frozen);
}

// Without a series the current key is empty and not in the table, so the empty list is shown. That
// one is null until a grouping has come out empty.
ResultListModel *PatientResultsController::rightResultsFiltered() const
{
    const auto it = m_series.constFind(m_currentKey);
    return it != m_series.cend() ? it->right.data() : m_emptyRight.data();
}

ResultListModel *PatientResultsController::leftResultsFiltered() const
{
    const auto it = m_series.constFind(m_currentKey);
    return it != m_series.cend() ? it->left.data() : m_emptyLeft.data();
}

// Makes the list at the first request and gives the same one until the next grouping, which drops
// it; a caller must then ask again. An unknown key gives null, and an eye other than "OD" means
// the left one.
ResultListModel *PatientResultsController::rawResults(const QString &key, const QString &eye)
{
    const auto it = m_series.find(key);
    if (it == m_series.end())
        return nullptr;
    const bool right = eye == QLatin1String("OD");
    QPointer<ResultListModel> &list = right ? it->rawRight : it->rawLeft;
    if (!list)
        list = newList(right ? it->rawRightRows : it->rawLeftRows);
    return list;
}

// Has to run before QML that imports these types is loaded.
void PatientResultsController::registerQmlType()
{
    qmlRegisterType<DisplayOptions>("ZenvaraOne.Cpp.Extensions", 1, 0, "DisplayOptions");
    // QML can name this type, for its enums and properties, but cannot create one; the text is the
    // error it gets for trying.
    qmlRegisterUncreatableType<DeviceState>("ZenvaraOne.Cpp.Extensions", 1, 0, "DeviceState",
                                            QStringLiteral("the controller's deviceState"));
    qmlRegisterType<ResultListModel>("ZenvaraOne.Cpp.Extensions", 1, 0, "ResultListModel");
    qmlRegisterType<PatientResultsController>("ZenvaraOne.Cpp.Extensions", 1, 0, "PatientResultsController");
    ValueTextWriter::registerQmlType();
    ShownResultWriter::registerQmlType();
}

QVariantList PatientResultsController::patientRowsOfTable(const QVariantMap &table, const QString &eye) const
{
    return PatientSeriesRules::rowsOfTable(table, eye);
}

namespace {

PatientSeriesRules::Identity identityOf(const QVariantMap &identity)
{
    PatientSeriesRules::Identity wanted;
    // An empty map, as a page sends for no selection, becomes an identity marked as not valid.
    wanted.valid = !identity.isEmpty();
    wanted.eye = identity.value(QStringLiteral("eye")).toString();
    wanted.key = identity.value(QStringLiteral("key")).toString();
    wanted.dateTime = identity.value(QStringLiteral("dateTime")).toString();
    wanted.goodResultNumber = identity.value(QStringLiteral("goodResultNumber"));
    return wanted;
}

} // namespace

// Null entries are skipped, so groupPatientTable() can move the lists it keeps out of the struct
// and pass the rest here.
void PatientResultsController::releaseAll(const PatientLists &lists)
{
    for (ResultListModel *list : {lists.right.data(), lists.left.data(), lists.rawRight.data(), lists.rawLeft.data()}) {
        // After the current event: the views bound to it take their new lists first.
        if (list != nullptr)
            list->deleteLater();
    }
}

// Makes a new generation from the table and answers the series without their rows;
// patientResults() hands those out as lists. Unfrozen, only the new generation remains. Frozen,
// the earlier ones stay reachable by number.
QVariantMap PatientResultsController::groupPatientTable(const QVariantMap &table, const QVariantMap &page, bool frozen)
{
    PatientGrouping next;
    next.series =
        PatientSeriesRules::group(PatientSeriesRules::rowsOfTable(table, QStringLiteral("OS")),
                                  PatientSeriesRules::rowsOfTable(table, QStringLiteral("OD")), patientInputOf(page));
    // Taken out first, so the loop below releases just the older generations. From generation 4, a
    // frozen call leaves 4 and 5; an unfrozen call then takes 5, releases the lists of 4, clears
    // the table and leaves 6 alone.
    PatientGrouping last = m_patientGroupings.take(m_patientGeneration);
    if (frozen) {
        m_patientGroupings.insert(m_patientGeneration, last);
    } else {
        for (const PatientGrouping &held : std::as_const(m_patientGroupings)) {
            for (const PatientLists &lists : held.lists)
                releaseAll(lists);
        }
        m_patientGroupings.clear();
    }
    QVariantList series;
    series.reserve(next.series.size());
    for (qsizetype i = 0; i < next.series.size(); ++i) {
        const PatientSeries &s = next.series.at(i);
        // Position of the series in next.series, by which the other methods find it; the two must
        // stay in step.
        next.index.insert(s.key, i);
        // The shown lists made of the series before take its new rows in place; the raw lists
        // are made again when next asked for.
        if (!frozen && last.lists.contains(s.key)) {
            // Taken out of `last`, so that what remains there after the loop belongs to series
            // that are gone.
            PatientLists lists = last.lists.take(s.key);
            PatientLists kept;
            // The swap moves an updated list into `kept` and leaves null behind. releaseAll() then
            // deletes only the lists that could not be updated, along with the raw ones.
            if (lists.right && lists.right->update(s.rightRows))
                std::swap(kept.right, lists.right);
            if (lists.left && lists.left->update(s.leftRows))
                std::swap(kept.left, lists.left);
            releaseAll(lists);
            // A null entry in `kept` is no loss: patientResults() makes that list when it is asked
            // for.
            next.lists.insert(s.key, kept);
        }
        series << QVariantMap{{QStringLiteral("key"), s.key},
                              {QStringLiteral("date"), s.date},
                              {QStringLiteral("sortKey"), s.sortKey},
                              {QStringLiteral("patientId"), s.patientId},
                              {QStringLiteral("serialNumber"), s.serialNumber},
                              {QStringLiteral("resetIndex"), s.resetIndex},
                              {QStringLiteral("nRightTests"), s.nRightTests},
                              {QStringLiteral("nLeftTests"), s.nLeftTests}};
    }
    // The series gone.
    if (!frozen) {
        for (const PatientLists &lists : std::as_const(last.lists))
            releaseAll(lists);
    }

    // The series above keep the order of group(); the order to show them in is handed over apart,
    // as a list of keys.
    QStringList order;
    order.reserve(next.series.size());
    for (const PatientSeries &s : PatientSeriesRules::ordered(next.series))
        order << s.key;
    QString key, date;
    // A null variant reaches QML as null, while an empty QVariant would arrive as undefined.
    QVariant first = QVariant::fromValue(nullptr);
    if (PatientSeriesRules::firstDate(next.series, &key, &date))
        first = QVariantMap{{QStringLiteral("key"), key}, {QStringLiteral("date"), date}};
    // Raised on every call, frozen or not, so a number never stands for two groupings.
    ++m_patientGeneration;
    m_patientGroupings.insert(m_patientGeneration, next);
    return QVariantMap{{QStringLiteral("series"), series},
                       {QStringLiteral("order"), listOf(order)},
                       {QStringLiteral("first"), first},
                       {QStringLiteral("generation"), m_patientGeneration}};
}

QVariantMap PatientResultsController::groupPatientResults(const QVariantList &series, const QVariantMap &page,
                                                          bool frozen)
{
    // Stays empty without a source. The grouping still runs, so the caller gets a valid generation
    // with whatever an empty table yields.
    QVariantMap table;
    if (PatientResultsSource *source = calls())
        table = source->getResultsTable(series);
    else
        qCWarning(lcUi) << "The results' source has no getResultsTable";
    return groupPatientTable(table, page, frozen);
}

// Makes each list at its first request and keeps it with its grouping. A generation already
// dropped, an unknown key or an unknown name gives null.
ResultListModel *PatientResultsController::patientResults(int generation, const QString &key, const QString &name)
{
    const auto grouping = m_patientGroupings.find(generation);
    if (grouping == m_patientGroupings.end())
        return nullptr;
    const auto at = grouping->index.constFind(key);
    if (at == grouping->index.cend())
        return nullptr;
    const PatientSeries &s = grouping->series.at(*at);
    // Adds an entry of null pointers at the first request for this series, which a later unfrozen
    // grouping finds and updates.
    PatientLists &lists = grouping->lists[key];
    const auto made = [this](QPointer<ResultListModel> &list, const QVariantList &rows) {
        if (!list)
            list = newList(rows);
        return list.data();
    };
    if (name == QLatin1String("rightResults"))
        return made(lists.right, s.rightRows);
    if (name == QLatin1String("leftResults"))
        return made(lists.left, s.leftRows);
    if (name == QLatin1String("rawRightResults"))
        return made(lists.rawRight, s.rawRightRows);
    if (name == QLatin1String("rawLeftResults"))
        return made(lists.rawLeft, s.rawLeftRows);
    return nullptr;
}

QVariant PatientResultsController::patientSelection(int generation, const QStringList &keys, const QString &eye,
                                                    double position) const
{
    const auto grouping = m_patientGroupings.constFind(generation);
    QVector<PatientSeries> series;
    if (grouping != m_patientGroupings.cend()) {
        series.reserve(keys.size());
        // The series go in the order of `keys`, and keys the grouping does not have are passed
        // over. A generation no longer held leaves the list empty, and the answer then rests on
        // what selectionIdentity() makes of no series.
        for (const QString &key : keys) {
            const auto at = grouping->index.constFind(key);
            if (at != grouping->index.cend())
                series << grouping->series.at(*at);
        }
    }
    const PatientSeriesRules::Identity identity = PatientSeriesRules::selectionIdentity(series, eye, position);
    return identity.valid ? QVariant(PatientSeriesRules::toMap(identity)) : QVariant::fromValue(nullptr);
}

QVariant PatientResultsController::patientShownRow(const QVariantMap &identity) const
{
    // Looks in the newest grouping, not in one named by the caller, so an identity taken from an
    // earlier generation finds its row among the current ones, or null if it is gone.
    const auto grouping = m_patientGroupings.constFind(m_patientGeneration);
    if (grouping == m_patientGroupings.cend())
        return QVariant::fromValue(nullptr);
    const QVariantMap row = PatientSeriesRules::findRow(grouping->series, identityOf(identity));
    return row.isEmpty() ? QVariant::fromValue(nullptr) : QVariant(row);
}
