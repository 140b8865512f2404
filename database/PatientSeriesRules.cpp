/*
 * Turns one patient's stored result rows into series for display and finds a selected row again
 * after a reload. Rows come in as plain lists, or unpacked from the compact table by rowsOfTable;
 * group gathers them by the key built from each row, numbers and steps them, adds metrics and then
 * pairs the eyes. ordered sorts the series, and selectionIdentity counts positions over that
 * order, so the list it gets must be in the order the positions were counted in. findRow goes the
 * other way, from an identity to a row. Nothing is kept between calls: each function works only on
 * its arguments.
 */
#include "PatientSeriesRules.h"

#include "ResultSeriesRules.h"

#include <algorithm>
#include <cmath>

namespace {

// A value the row holds: not missing, null or an empty text.
bool has(const QVariantMap &row, const QString &key)
{
    const auto it = row.constFind(key);
    if (it == row.cend() || ResultDisplayRules::isNone(*it))
        return false;
    return !(it->typeId() == QMetaType::QString && it->toString().isEmpty());
}

// Strict equality of two field values: numbers by value, texts by text, nothing else alike.
bool sameValue(const QVariant &x, const QVariant &y)
{
    // The stored type does not matter between numbers, so an int 3 equals a double 3.0; the number
    // 3 and the text "3" fall through to the end and differ.
    if (ResultDisplayRules::isNumberType(x) && ResultDisplayRules::isNumberType(y))
        return x.toDouble() == y.toDouble();
    if (x.typeId() == QMetaType::QString && y.typeId() == QMetaType::QString)
        return x.toString() == y.toString();
    if (x.typeId() == QMetaType::Bool && y.typeId() == QMetaType::Bool)
        return x.toBool() == y.toBool();
    // Two empty values are alike only when both are missing or both are null: a missing field does
    // not equal a field that is there and null.
    return ResultDisplayRules::isNone(x) && ResultDisplayRules::isNone(y) && x.isValid() == y.isValid();
}

double numberAt(const QVariantMap &row, const QString &key)
{
    return ResultDisplayRules::numberOf(row.value(key));
}

const QString kS = QStringLiteral("s");
const QString kC = QStringLiteral("c");
const QString kA = QStringLiteral("a");
const QString kSe = QStringLiteral("se");
const QString kDateTime = QStringLiteral("dateTime");
const QString kNumber = QStringLiteral("goodResultNumber");
// showRows writes through the positions 0 to 3 and 6, so the order here is fixed. The two at 4 and
// 5 are only required to be present and are never rewritten.
const QString kKeratometry[] = {QStringLiteral("k1Diopter"),   QStringLiteral("k2Diopter"),
                                QStringLiteral("kAvgDiopter"), QStringLiteral("kCylDiopter"),
                                QStringLiteral("k1Axis"),      QStringLiteral("k2Axis"),
                                QStringLiteral("kCylAxis")};

// One eye's rows of a series made ready to show, in place.
void showRows(QVariantList &rows, const PatientSeriesRules::Input &input, double prism)
{
    const int n = static_cast<int>(rows.size());
    for (int i = 0; i < n; ++i) {
        // A copy of the row: the changes below reach the list only when it is written back at the
        // end of the loop.
        QVariantMap row = rows.at(i).toMap();
        // Newest (first) n down to oldest 1: the cards count the stored results without the
        // device's gaps. The numbers come out in order, so the list needs no sorting.
        row.insert(kNumber, n - i);
        // The three go together: a row lacking one of them keeps the others as stored. "se" is not
        // asked for, and a row without it gets one from the result.
        if (has(row, kS) && has(row, kC) && has(row, kA)) {
            const ResultDisplayRules::Refraction r = ResultDisplayRules::shownRefraction(
                numberAt(row, kS), numberAt(row, kC), numberAt(row, kA), numberAt(row, kSe), input.options);
            row.insert(kS, r.s);
            row.insert(kC, r.c);
            row.insert(kA, r.a);
            row.insert(kSe, r.se);
        }
        // A row needs all seven values to be recalculated, though the new ones come from the three
        // "Mm" fields and the cylinder axis. The "Mm" fields themselves are not checked here.
        if (input.keratometry && std::all_of(std::begin(kKeratometry), std::end(kKeratometry),
                                             [&row](const QString &key) { return has(row, key); })) {
            const ResultDisplayRules::Keratometry k = ResultDisplayRules::shownKeratometry(
                numberAt(row, QStringLiteral("k1Mm")), numberAt(row, QStringLiteral("k2Mm")),
                numberAt(row, QStringLiteral("kAvgMm")), numberAt(row, kKeratometry[6]), input.options);
            row.insert(kKeratometry[0], k.k1);
            row.insert(kKeratometry[1], k.k2);
            row.insert(kKeratometry[2], k.kAvg);
            row.insert(kKeratometry[3], k.kCyl);
            row.insert(kKeratometry[6], k.kCylAxis);
        }
        // Key by key: a merge of the maps would move every field of the row.
        const QVariantMap metrics = ResultDisplayRules::rowMetrics(row, input.options.cylinderNotation, prism);
        // The metrics are taken after the steps above, so they follow the shown values and not the
        // stored ones; a metric with the name of an existing field replaces it.
        for (auto it = metrics.cbegin(); it != metrics.cend(); ++it)
            row.insert(it.key(), it.value());
        rows[i] = row;
    }
}

} // namespace

QString PatientSeriesRules::textOf(const QVariant &value)
{
    return ResultDisplayRules::isNone(value) ? QString() : ResultSeriesRules::text(value);
}

QVariantList PatientSeriesRules::rowsOfTable(const QVariantMap &table, const QString &eye)
{
    QStringList keys;
    for (const QVariant &key : table.value(QStringLiteral("keys")).toList())
        keys << ResultSeriesRules::text(key);
    const QVariantList values = table.value(eye).toList();
    QVariantList rows;
    const qsizetype width = keys.size();
    // Besides having no columns to fill, a width of 0 would divide by zero below and never advance
    // the loop.
    if (width == 0)
        return rows;
    rows.reserve(values.size() / width);
    // The back end's keys come in order: each goes in at the end, with no search.
    for (qsizetype i = 0; i + width <= values.size(); i += width) {
        QVariantMap row;
        // The end position is only a hint to the map: keys out of order would still land in their
        // place, just more slowly.
        for (qsizetype k = 0; k < width; ++k)
            row.insert(row.cend(), keys.at(k), values.at(i + k));
        rows << row;
    }
    return rows;
}

QString PatientSeriesRules::groupKey(const QVariantMap &row)
{
    // A missing field leaves its place empty but keeps the separators, as in "7__0".
    return textOf(row.value(QStringLiteral("patientId"))) + QLatin1Char('_') +
           textOf(row.value(QStringLiteral("serialNumber"))) + QLatin1Char('_') +
           textOf(row.value(QStringLiteral("resetIndex")));
}

QString PatientSeriesRules::isoDateTime(const QVariant &dateTime)
{
    // split gives at least one piece even for an empty text, so at(0) holds. "05/03/2024 14:07"
    // becomes "2024-03-05 14:07", which sorts by time when compared as text. Missing pieces stay
    // empty: no date at all gives "-- ", which sorts below any date starting with a digit.
    const QStringList pieces = textOf(dateTime).split(QLatin1Char(' '));
    const QStringList date = pieces.at(0).split(QLatin1Char('/'));
    const QString time = pieces.size() > 1 ? pieces.at(1) : QString();
    return date.value(2) + QLatin1Char('-') + date.value(1) + QLatin1Char('-') + date.value(0) + QLatin1Char(' ') +
           time;
}

QVector<PatientSeries> PatientSeriesRules::group(const QVariantList &leftRows, const QVariantList &rightRows,
                                                 const Input &input)
{
    QVector<PatientSeries> series;
    // Series key to position in the vector. A position stays right when the vector grows, where a
    // pointer or reference to a series would not.
    QHash<QString, qsizetype> index;
    // Adds one eye's rows to their series, making a series at the first row with a new key; that
    // row alone gives the series its date and sort key. Rows keep their given order within a
    // series.
    const auto take = [&](const QVariantList &rows, bool right) {
        for (const QVariant &value : rows) {
            const QVariantMap row = value.toMap();
            const QString key = groupKey(row);
            auto found = index.constFind(key);
            if (found == index.cend()) {
                PatientSeries made;
                made.key = key;
                made.date = textOf(row.value(kDateTime));
                made.patientId = textOf(row.value(QStringLiteral("patientId")));
                made.serialNumber = textOf(row.value(QStringLiteral("serialNumber")));
                made.resetIndex = textOf(row.value(QStringLiteral("resetIndex")));
                made.sortKey = isoDateTime(row.value(kDateTime));
                found = index.insert(key, series.size());
                series << made;
            }
            // Taken only after the append above, which may move the vector's elements.
            PatientSeries &into = series[*found];
            (right ? into.rightRows : into.leftRows) << row;
            (right ? into.rawRightRows : into.rawLeftRows) << row;
        }
    };
    take(leftRows, false);
    take(rightRows, true);
    // Runs once all rows are in, because the numbering needs the final count of each eye. Both
    // eyes must have been through showRows before they are paired, so that their metrics exist by
    // then. The raw lists are left alone.
    for (PatientSeries &s : series) {
        showRows(s.rightRows, input, input.prismOD);
        showRows(s.leftRows, input, input.prismOS);
        s.nRightTests = ResultSeriesRules::countTests(s.rightRows);
        s.nLeftTests = ResultSeriesRules::countTests(s.leftRows);
        ResultSeriesRules::pairRows(s.leftRows, s.rightRows);
    }
    return series;
}

QVector<PatientSeries> PatientSeriesRules::ordered(QVector<PatientSeries> series)
{
    // Compares sort keys as text, larger first. The tie on the key is a text comparison too:
    // "10_A12_0" comes before "7_A12_0".
    std::stable_sort(series.begin(), series.end(), [](const PatientSeries &x, const PatientSeries &y) {
        if (x.sortKey != y.sortKey)
            return x.sortKey > y.sortKey;
        return x.key < y.key;
    });
    return series;
}

bool PatientSeriesRules::firstDate(const QVector<PatientSeries> &series, QString *key, QString *date)
{
    // Without a series, *key and *date keep what the caller had in them.
    if (series.isEmpty())
        return false;
    const PatientSeries &first = series.first();
    // The right eye wins even when the left eye's first row is newer.
    const QVariantList &rows = first.rightRows.isEmpty() ? first.leftRows : first.rightRows;
    *key = first.key;
    *date = rows.isEmpty() ? first.date : textOf(rows.first().toMap().value(kDateTime));
    return true;
}

PatientSeriesRules::Identity PatientSeriesRules::selectionIdentity(const QVector<PatientSeries> &ordered,
                                                                   const QString &eye, double position)
{
    Identity identity;
    // Written as a negation so that NaN is turned away along with zero and negatives; a fraction
    // such as 2.5 names no row either.
    if (!(position > 0) || position != std::floor(position))
        return identity;
    double n = position;
    const bool left = eye == QLatin1String("OS");
    // Walks the series, taking off the rows passed. With 3 and 4 right-eye rows, position 5
    // exceeds 3, becomes 2 and names the second row of the second series.
    for (const PatientSeries &s : ordered) {
        const QVariantList &rows = left ? s.leftRows : s.rightRows;
        if (n <= rows.size()) {
            const QVariantMap row = rows.at(static_cast<qsizetype>(n) - 1).toMap();
            identity.valid = true;
            identity.eye = eye;
            identity.key = groupKey(row);
            identity.dateTime = textOf(row.value(kDateTime));
            // The number given by showRows, counted from the oldest row: when a new result arrives
            // at the front of 3 rows it gets 4, and the others keep 3, 2 and 1, so their
            // identities still match.
            identity.goodResultNumber = row.value(kNumber);
            return identity;
        }
        n -= rows.size();
    }
    return identity;
}

QVariantMap PatientSeriesRules::findRow(const QVector<PatientSeries> &series, const Identity &identity)
{
    if (!identity.valid)
        return {};
    for (const PatientSeries &s : series) {
        if (s.key != identity.key)
            continue;
        for (const QVariant &value : identity.eye == QLatin1String("OS") ? s.leftRows : s.rightRows) {
            const QVariantMap row = value.toMap();
            // Both must match: several rows may share a date-time, and a number alone may pass to
            // another row when one is removed.
            if (textOf(row.value(kDateTime)) == identity.dateTime &&
                sameValue(row.value(kNumber), identity.goodResultNumber))
                return row;
        }
        // group makes one series per key, so no later series can hold the row.
        return {};
    }
    return {};
}

QVariantMap PatientSeriesRules::toMap(const PatientSeries &series)
{
    return QVariantMap{{QStringLiteral("key"), series.key},
                       {QStringLiteral("date"), series.date},
                       {QStringLiteral("sortKey"), series.sortKey},
                       {QStringLiteral("patientId"), series.patientId},
                       {QStringLiteral("serialNumber"), series.serialNumber},
                       {QStringLiteral("resetIndex"), series.resetIndex},
                       {QStringLiteral("rightRows"), series.rightRows},
                       {QStringLiteral("leftRows"), series.leftRows},
                       {QStringLiteral("rawRightRows"), series.rawRightRows},
                       {QStringLiteral("rawLeftRows"), series.rawLeftRows},
                       {QStringLiteral("nRightTests"), series.nRightTests},
                       {QStringLiteral("nLeftTests"), series.nLeftTests}};
}

QVariantMap PatientSeriesRules::toMap(const Identity &identity)
{
    // An empty map stands for an invalid identity, so the map carries no "valid" entry.
    if (!identity.valid)
        return {};
    return QVariantMap{{QStringLiteral("eye"), identity.eye},
                       {QStringLiteral("key"), identity.key},
                       {QStringLiteral("dateTime"), identity.dateTime},
                       {QStringLiteral("goodResultNumber"), identity.goodResultNumber}};
}
