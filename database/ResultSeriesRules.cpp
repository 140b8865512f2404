/*
 * Turns the raw rows of both eyes into result series, one per device serial number, ready for the
 * patient pages. group collects the rows by serial text, splits each eye's rows into failed and
 * shown ones, sorts the shown ones, adds their display fields and then pairs the two eyes row by
 * row. Pairing goes by position, so filtering and sorting must come first. The helpers before the
 * class methods repeat the script's rules for numbers, truth, comparison and sorting, which decide
 * what counts as failed and where rows end up. With a ProcessedRows, a grouping takes over the
 * unchanged rows of the one before and leaves its own for the next.
 */
#include "ResultSeriesRules.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// The keys are QString objects, not bare literals, because setPairFields keeps pointers to four of
// them.
const QString kDisplay = QStringLiteral("display");
const QString kDateTime = QStringLiteral("dateTime");
const QString kSerialNumber = QStringLiteral("serialNumber");
const QString kGoodResultNumber = QStringLiteral("goodResultNumber");
const QString kResultNumber = QStringLiteral("resultNumber");
const QString kErrorType = QStringLiteral("errorType");
const QString kSphere = QStringLiteral("s");
const QString kCylinder = QStringLiteral("c");
const QString kMeanPower = QStringLiteral("kAvgDiopter");
const QString kAnisometropia = QStringLiteral("anisometropia");
const QString kAnisometropiaAvailable = QStringLiteral("anisometropiaAvailable");
const QString kKAnisometropia = QStringLiteral("kAnisometropia");
const QString kKAnisometropiaAvailable = QStringLiteral("kAnisometropiaAvailable");

// The type is tested as well as the value, so a missing display, a number 1 or a text "true" is
// neither true nor false. Such a row is not hidden by filterResults and yet not counted by
// countTests.
bool isExactly(const QVariant &value, bool flag)
{
    return value.typeId() == QMetaType::Bool && value.toBool() == flag;
}

bool isScriptSpace(QChar c)
{
    // The script's blanks: the Unicode spaces and line ends and the byte order mark, not NEL.
    return c.unicode() == 0xfeff || (c.unicode() != 0x85 && c.isSpace());
}

// A text as a number the way Number() reads it: blanks around, empty is 0, hexadecimal,
// octal and binary forms, Infinity, else a decimal or NaN.
double numberOfText(const QString &value)
{
    qsizetype begin = 0;
    qsizetype end = value.size();
    while (begin < end && isScriptSpace(value.at(begin)))
        ++begin;
    while (end > begin && isScriptSpace(value.at(end - 1)))
        --end;
    // Nothing but blanks reads as 0, not NaN; through isFailed this makes an empty errorType mean
    // no failure.
    if (begin == end)
        return 0;
    // The view made of this text further down refers to its characters, so the text must be a
    // variable that lives to the end of the function.
    const QString text = value.mid(begin, end - begin);
    // A prefix needs at least one digit after it and no sign before it: "0x" alone and "-0x10"
    // both go on to the decimal reading.
    if (text.size() > 2 && text.at(0) == QLatin1Char('0')) {
        // Setting bit 0x20 folds the letter to lower case, so "0X1F" and "0x1F" take the same
        // base.
        const char16_t form = text.at(1).unicode() | 0x20;
        const int base = form == u'x' ? 16 : form == u'o' ? 8 : form == u'b' ? 2 : 0;
        if (base != 0) {
            // The sum is a double, so a long run of digits loses precision instead of overflowing
            // an integer. "0x1F" gives 1, then 1 * 16 + 15 = 31.
            double n = 0;
            for (qsizetype i = 2; i < text.size(); ++i) {
                const char16_t c = text.at(i).unicode();
                const char16_t lower = c | 0x20;
                // 99 is above every base used here, so a character that is no digit fails the same
                // test as a digit too large for the base, such as the 2 in "0b102".
                const int digit = c >= u'0' && c <= u'9'           ? c - u'0'
                                  : lower >= u'a' && lower <= u'f' ? lower - u'a' + 10
                                                                   : 99;
                if (digit >= base)
                    return notANumber;
                n = n * base + digit;
            }
            return n;
        }
    }
    QStringView rest(text);
    // The sign taken off here serves the Infinity case alone; the decimal reading gets the whole
    // text with its sign still on it.
    double sign = 1;
    if (rest.startsWith(QLatin1Char('+')) || rest.startsWith(QLatin1Char('-'))) {
        sign = rest.startsWith(QLatin1Char('-')) ? -1 : 1;
        rest = rest.mid(1);
    }
    if (rest == QLatin1String("Infinity"))
        return sign * std::numeric_limits<double>::infinity();
    return ResultDisplayRules::numberOf(text);
}

// A value as Number() reads it: none is NaN, null 0, a boolean 0 or 1.
double scriptNumber(const QVariant &value)
{
    // Numeric types are settled first, so the switch has only the remaining types to tell apart. A
    // key missing from a row arrives as an invalid value and ends in the default, NaN.
    if (ResultDisplayRules::isNumberType(value))
        return value.toDouble();
    switch (value.typeId()) {
    case QMetaType::Nullptr:
        return 0;
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::QString:
        return numberOfText(value.toString());
    default:
        return notANumber;
    }
}

// Follows the script's truth test: none, false, an empty text, 0 and NaN are false. The text "0"
// is true, as is a value of any type not tested here.
bool isTruthy(const QVariant &value)
{
    if (ResultDisplayRules::isNone(value))
        return false;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (value.typeId() == QMetaType::QString)
        return !value.toString().isEmpty();
    if (ResultDisplayRules::isNumberType(value)) {
        const double n = value.toDouble();
        return n != 0 && !std::isnan(n);
    }
    return true;
}

// `a < b` of the script: two texts by their code units, anything else as numbers (no value
// and NaN compare false with everything).
bool scriptLess(const QVariant &a, const QVariant &b)
{
    // Two texts compare character by character, so "10" is less than "9", while the number 10
    // against the text "9" compares as numbers and is not.
    if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)
        return a.toString() < b.toString();
    return scriptNumber(a) < scriptNumber(b);
}

// The screens' array sort (the QML engine's quicksort with a median of three), so that
// elements the order does not tell apart end in the same places as on the screens.
template <typename Iterator, typename LessThan> void screenSort(Iterator start, Iterator end, LessThan lessThan)
{
    // Each round places one pivot, recurses into the part before it and loops on the part after
    // it. The sort is not stable, and its exact steps matter: four equal elements A B C D come out
    // as D C A B. Replacing it with std::sort or std::stable_sort would change the order of equal
    // elements.
    for (;;) {
        const auto span = end - start;
        if (span < 2)
            return;
        // From here to the end of the round, end is the last element itself and no longer one past
        // it.
        --end;
        Iterator low = start;
        Iterator high = end - 1;
        Iterator pivot = start + span / 2;
        // These three comparisons put the first, middle and last elements in order, which already
        // finishes a span of two or three. 3 1 2 becomes 2 1 3 and then 1 2 3.
        if (lessThan(*end, *start))
            std::swap(*end, *start);
        if (span == 2)
            return;
        if (lessThan(*pivot, *start))
            std::swap(*pivot, *start);
        if (lessThan(*end, *pivot))
            std::swap(*end, *pivot);
        if (span == 3)
            return;
        // The median is parked at the end as the pivot, out of the way of the swaps below.
        std::swap(*pivot, *end);
        while (low < high) {
            // Both scans stop at an element equal to the pivot, so equal elements are swapped too.
            // The bounds on low and high keep the scans inside the span whatever lessThan answers.
            while (low < high && lessThan(*low, *end))
                ++low;
            while (high > low && lessThan(*end, *high))
                --high;
            if (low >= high)
                break;
            std::swap(*low, *high);
            ++low;
            --high;
        }
        // The element at the meeting point may not have been compared yet. If it is less than the
        // pivot it belongs to the left part, so the pivot goes one place further on.
        if (lessThan(*low, *end))
            ++low;
        std::swap(*end, *low);
        screenSort(start, low, lessThan);
        start = low + 1;
        // Makes end one past the last element again, as the top of the loop expects.
        ++end;
    }
}

bool sameNumber(double a, double b)
{
    // NaN is not equal to itself, so without the second test a NaN prism would make every grouping
    // process all its rows again.
    return a == b || (std::isnan(a) && std::isnan(b));
}

bool sameOptions(const ResultDisplayRules::Options &a, const ResultDisplayRules::Options &b)
{
    // An option that changes what shownRow makes must be compared here, otherwise rows made with
    // its old value would be taken from the cache.
    return a.diopterPrecision == b.diopterPrecision && a.axisPrecision == b.axisPrecision &&
           a.cylinderNotation == b.cylinderNotation && a.keratometryIndex == b.keratometryIndex &&
           a.deviceModel == b.deviceModel;
}

// A row shown: the row with its shown fields, then its own metrics of those.
QVariantMap shownRow(const QVariantMap &source, const ResultDisplayRules::Options &options, double prism)
{
    // The shown fields replace the row's own values under the same keys, and only then are the
    // metrics worked out. Swapping the two steps would compute the metrics from the raw values.
    QVariantMap row = source;
    const QVariantMap fields = ResultDisplayRules::displayFields(row, options);
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        row.insert(it.key(), it.value());
    const QVariantMap metrics = ResultDisplayRules::rowMetrics(row, options.cylinderNotation, prism);
    for (auto it = metrics.cbegin(); it != metrics.cend(); ++it)
        row.insert(it.key(), it.value());
    return row;
}

// What a row is to the cache: the same device result. Equal texts of different rows are told
// apart by comparing the rows.
QString identityOf(const QVariantMap &row)
{
    // A missing field contributes the word "undefined", so a row lacking some or all of the four
    // still has an identity to be looked up by.
    return ResultSeriesRules::text(row.value(kResultNumber)) + QLatin1Char('|') +
           ResultSeriesRules::text(row.value(kGoodResultNumber)) + QLatin1Char('|') +
           ResultSeriesRules::text(row.value(kDateTime)) + QLatin1Char('|') +
           ResultSeriesRules::text(row.value(kSerialNumber));
}

// Sets the pair fields of a row, only when they differ: a row taken again unchanged is not copied.
void setPairFields(QVariant &slot, double refraction, bool refractionAvailable, double keratometry,
                   bool keratometryAvailable)
{
    QVariantMap row = slot.toMap();
    const QVariant values[4] = {QVariant(refraction), QVariant(refractionAvailable), QVariant(keratometry),
                                QVariant(keratometryAvailable)};
    const QString *keys[4] = {&kAnisometropia, &kAnisometropiaAvailable, &kKAnisometropia, &kKAnisometropiaAvailable};
    bool same = true;
    for (int i = 0; i < 4 && same; ++i) {
        const auto it = row.constFind(*keys[i]);
        // The type is compared too because QVariant can call an int 0 and a double 0 equal; the
        // row must end up with exactly the types written here.
        same = it != row.cend() && it->typeId() == values[i].typeId() && *it == values[i];
    }
    if (same)
        return;
    // The row alone holds the map then, so the inserts change it in place.
    slot = QVariant();
    for (int i = 0; i < 4; ++i)
        row.insert(*keys[i], values[i]);
    slot = row;
}

} // namespace

void ResultSeriesRules::ProcessedRows::clear()
{
    // The old options and prisms may stay, since group doesn't read them while m_valid is false.
    m_valid = false;
    m_rows.clear();
    m_size = 0;
}

QString ResultSeriesRules::text(const QVariant &value)
{
    // A missing value and a null one give different texts, so as serial numbers they form two
    // separate series in group.
    if (!value.isValid())
        return QStringLiteral("undefined");
    switch (value.typeId()) {
    case QMetaType::Nullptr:
        return QStringLiteral("null");
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Double:
    case QMetaType::Float:
        return ResultDisplayRules::decimalText(value.toDouble());
    default:
        return value.toString();
    }
}

QString ResultSeriesRules::seriesKey(const QVariant &patientId, const QVariant &serialNumber,
                                     const QVariant &resetIndex)
{
    // Patient 7, serial number "A1" and reset index 0 give "7_A1_0". group builds the same layout
    // by itself, so the two must change together.
    return text(patientId) + QLatin1Char('_') + text(serialNumber) + QLatin1Char('_') + text(resetIndex);
}

QString ResultSeriesRules::sortKeyOf(const QVariant &dateTime)
{
    if (ResultDisplayRules::isNone(dateTime))
        return QString();
    const QString value = text(dateTime);
    // Accepts the ASCII digits only. The caller must have made sure that the range lies inside the
    // text, as at() does not allow an index beyond it.
    const auto digits = [&value](qsizetype from, qsizetype n) {
        for (qsizetype i = from; i < from + n; ++i) {
            if (value.at(i) < QLatin1Char('0') || value.at(i) > QLatin1Char('9'))
                return false;
        }
        return true;
    };
    // The length is tested first because the tests after it read up to the tenth character. Only
    // the shape is checked, not whether day and month are possible.
    if (value.size() < 10 || !digits(0, 2) || value.at(2) != QLatin1Char('/') || !digits(3, 2) ||
        value.at(5) != QLatin1Char('/') || !digits(6, 4))
        return value;
    // The rest is taken up to the end of the line only: a text of several lines stays.
    for (qsizetype i = 10; i < value.size(); ++i) {
        const char16_t c = value.at(i).unicode();
        if (c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029)
            return value;
    }
    // Characters 6 to 9 are the year, 3 and 4 the month, 0 and 1 the day; whatever follows, such
    // as the time, is kept as it is. Left day first, the texts would sort by day of the month
    // before month and year.
    return value.mid(6, 4) + QLatin1Char('-') + value.mid(3, 2) + QLatin1Char('-') + value.mid(0, 2) + value.mid(10);
}

bool ResultSeriesRules::isFailed(const QVariantMap &row)
{
    // The code is read as the script would: 3 and "3" are failures, while a missing code is NaN
    // and null or "" is 0, so neither is one. Infinity is not finite and doesn't count either.
    const double code = scriptNumber(row.value(kErrorType));
    return std::isfinite(code) && code != 0;
}

QVariantList ResultSeriesRules::failedRows(const QVariantList &rows)
{
    struct Failed
    {
        double resultNumber;
        QVariantMap row;
    };
    std::vector<Failed> failed;
    for (const QVariant &value : rows) {
        const QVariantMap row = value.toMap();
        // Uses the same two tests as filterResults, so a row that is not hidden lands in exactly
        // one of the two lists.
        if (isExactly(row.value(kDisplay), false) || !isFailed(row))
            continue;
        const double number = ResultDisplayRules::integerOf(row.value(kResultNumber));
        const QVariant dateTime = row.value(kDateTime);
        failed.push_back(
            {number, QVariantMap{{QStringLiteral("failed"), true},
                                 {kResultNumber, number},
                                 {kErrorType, ResultDisplayRules::integerOf(row.value(kErrorType))},
                                 {kDateTime, ResultDisplayRules::isNone(dateTime) ? QString() : text(dateTime)}}});
    }
    // Highest number first; a number that is none or NaN counts as 0.
    const auto orZero = [](double n) {
        return std::isnan(n) ? 0.0 : n;
    };
    // x goes first when y's number minus x's is negative: for 7 and 3 that is 3 - 7 = -4, so 7
    // leads. Equal numbers fall where screenSort leaves them.
    screenSort(failed.begin(), failed.end(), [&orZero](const Failed &x, const Failed &y) {
        return orZero(y.resultNumber) - orZero(x.resultNumber) < 0;
    });
    QVariantList out;
    out.reserve(qsizetype(failed.size()));
    for (const Failed &f : failed)
        out << f.row;
    return out;
}

QVariantList ResultSeriesRules::filterResults(const QVariantList &rows)
{
    QVariantList out;
    out.reserve(rows.size());
    for (const QVariant &value : rows) {
        const QVariantMap row = value.toMap();
        if (!isExactly(row.value(kDisplay), false) && !isFailed(row))
            out << value;
    }
    return out;
}

QVariantList ResultSeriesRules::sortResults(const QVariantList &rows)
{
    // The keys are read once into a list parallel to the rows, and each move is made in both so
    // that index i keeps meaning the same row.
    QVariantList out = rows;
    QVector<QVariant> keys;
    keys.reserve(rows.size());
    for (const QVariant &row : rows)
        keys << row.toMap().value(kGoodResultNumber);
    // Each row goes before the first row above it with a smaller number: a stable insertion
    // that leaves a row without a number (it compares false) where it stands.
    for (qsizetype i = 0; i < keys.size(); ++i) {
        for (qsizetype j = 0; j < i; ++j) {
            if (scriptLess(keys.at(j), keys.at(i))) {
                out.move(i, j);
                keys.move(i, j);
                break;
            }
        }
    }
    return out;
}

int ResultSeriesRules::countTests(const QVariantList &rows)
{
    int n = 0;
    for (const QVariant &row : rows) {
        if (isExactly(row.toMap().value(kDisplay), true))
            ++n;
    }
    return n;
}

void ResultSeriesRules::pairRows(QVariantList &leftRows, QVariantList &rightRows)
{
    // Rows are paired by position alone, so both lists must already be filtered and sorted newest
    // first.
    const qsizetype pairs = std::min(leftRows.size(), rightRows.size());
    for (qsizetype p = 0; p < pairs; ++p) {
        const QVariantMap od = rightRows.at(p).toMap();
        const QVariantMap os = leftRows.at(p).toMap();
        // -1 marks a value that is not available. It can't clash with a real one, since both
        // metrics are absolute differences and so never negative.
        double anisometropia = -1;
        if (ResultDisplayRules::hasRefraction(od) && ResultDisplayRules::hasRefraction(os)) {
            const auto n = [](const QVariantMap &row, const QString &key) {
                return ResultDisplayRules::numberOf(row.value(key));
            };
            // The larger of two differences counts: that of sphere plus cylinder and that of the
            // sphere alone. With -2 and -1 against -1 and -0.5 these are |-3 + 1.5| = 1.5 and |-2
            // + 1| = 1, so the result is 1.5.
            const double sOd = n(od, kSphere), cOd = n(od, kCylinder);
            const double sOs = n(os, kSphere), cOs = n(os, kCylinder);
            const double meridian = std::fabs((sOd + cOd) - (sOs + cOs));
            const double sphere = std::fabs(sOd - sOs);
            // NaN is tested beforehand because std::max gives back its first argument when the
            // comparison is false, so a NaN in second place would vanish unnoticed.
            anisometropia = std::isnan(meridian) || std::isnan(sphere) ? notANumber : std::max(meridian, sphere);
        }
        double corneal = -1;
        if (ResultDisplayRules::hasKeratometry(od) && ResultDisplayRules::hasKeratometry(os)) {
            corneal = std::fabs(ResultDisplayRules::numberOf(od.value(QStringLiteral("kAvgDiopter"))) -
                                ResultDisplayRules::numberOf(os.value(QStringLiteral("kAvgDiopter"))));
        }
        // NaN != -1 is true, so a NaN left here would be flagged as available below.
        if (std::isnan(anisometropia))
            anisometropia = -1;
        if (std::isnan(corneal))
            corneal = -1;
        for (QVariantList *rows : {&rightRows, &leftRows}) {
            setPairFields((*rows)[p], anisometropia, anisometropia != -1, corneal, corneal != -1);
        }
    }
    // Rows without a partner must be written too: one taken from the cache can still carry the
    // pair fields from its previous grouping.
    for (QVariantList *rows : {&rightRows, &leftRows}) {
        for (qsizetype i = pairs; i < rows->size(); ++i)
            setPairFields((*rows)[i], 0, false, 0, false);
    }
}

double ResultSeriesRules::subjectivePrism(const QVariantList &subjectiveRefraction, const QString &eye)
{
    // The row at index 5 is the sixth, so a shorter list has no prism to read.
    if (subjectiveRefraction.size() <= 5)
        return 0;
    const double value = ResultDisplayRules::numberOf(subjectiveRefraction.at(5).toMap().value(eye));
    return std::isnan(value) ? 0 : value;
}

QString ResultSeriesRules::newestShownDate(const ResultSeries &series)
{
    // The rows are sorted newest first, so the first match is the newest. The right eye is
    // searched to its end before the left, even when the left eye has a later result.
    for (const QVariantList *rows : {&series.rightRows, &series.leftRows}) {
        for (const QVariant &value : *rows) {
            const QVariantMap row = value.toMap();
            const QVariant dateTime = row.value(kDateTime);
            if (isExactly(row.value(kDisplay), true) && !ResultDisplayRules::isNone(dateTime))
                return text(dateTime);
        }
    }
    return series.date;
}

QVector<ResultSeries> ResultSeriesRules::group(const QVariantList &leftRows, const QVariantList &rightRows,
                                               const Input &input, ProcessedRows *processed)
{
    QVector<ResultSeries> all;
    // Holds positions in the list rather than pointers, because appending a series can move the
    // ones already there.
    QHash<QString, qsizetype> bySerial;
    const QString patientId = text(input.patientId);
    const QString resetIndex = text(input.resetIndex);
    const auto take = [&](const QVariantList &rows, bool right) {
        for (const QVariant &value : rows) {
            const QVariantMap row = value.toMap();
            const QVariant serial = row.value(kSerialNumber);
            const QString serialText = text(serial);
            // The first row with a serial number creates the series and fixes its date and sort
            // key; later rows are only added to it. The serial number 5 and the text "5" share a
            // series, as the text is what counts.
            auto at = bySerial.constFind(serialText);
            if (at == bySerial.cend()) {
                ResultSeries series;
                series.key = patientId + QLatin1Char('_') + serialText + QLatin1Char('_') + resetIndex;
                const QVariant dateTime = row.value(kDateTime);
                series.date = isTruthy(dateTime) ? text(dateTime) : QString();
                series.sortKey = sortKeyOf(dateTime);
                series.patientId = patientId;
                series.serialNumber = ResultDisplayRules::isNone(serial) ? QString() : serialText;
                series.resetIndex = resetIndex;
                all.push_back(std::move(series));
                at = bySerial.insert(serialText, all.size() - 1);
            }
            ResultSeries &series = all[*at];
            (right ? series.rawRightRows : series.rawLeftRows) << row;
        }
    };
    // The left eye goes first, so its first row dates a series that both eyes have. This also sets
    // the order in which series enter the final sort, which matters for equal sort keys.
    take(leftRows, false);
    take(rightRows, true);

    // Rows processed with other options or prisms are processed again.
    const bool sameContext = processed && processed->m_valid && sameOptions(processed->m_options, input.options) &&
                             sameNumber(processed->m_prismOD, input.prismOD) &&
                             sameNumber(processed->m_prismOS, input.prismOS);
    // Filled only when options and prisms are unchanged; otherwise it stays empty and every row is
    // processed afresh.
    QHash<QString, QList<ProcessedRows::Entry>> known;
    if (sameContext)
        known.swap(processed->m_rows);
    // Collects the rows of this grouping only, so rows no longer given drop out of the cache
    // instead of piling up.
    QHash<QString, QList<ProcessedRows::Entry>> made;
    int madeCount = 0;
    // The identity and source of each shown row, to keep the row once paired: a row taken again
    // then holds its pair fields already and is not copied to take the same ones.
    QList<QPair<QString, QVariantMap>> sources;
    // Makes one eye's rows ready to show and, when there is a cache, leaves one entry per row in
    // sources in the same order. Each call clears sources, so the caller must copy it before the
    // next call.
    const auto shown = [&](const QVariantList &raw, double prism) {
        QVariantList rows = sortResults(filterResults(raw));
        sources.clear();
        for (QVariant &slot : rows) {
            const QVariantMap source = slot.toMap();
            if (!processed) {
                slot = shownRow(source, input.options, prism);
                continue;
            }
            QString identity = identityOf(source);
            const QVariantMap *done = nullptr;
            const auto it = known.constFind(identity);
            if (it != known.cend()) {
                for (const ProcessedRows::Entry &entry : *it) {
                    // Maps sharing their data are equal without a look at the fields; the full
                    // comparison is needed only for a row that was built anew.
                    if (entry.source.isSharedWith(source) || entry.source == source) {
                        done = &entry.shown;
                        break;
                    }
                }
            }
            slot = done ? *done : shownRow(source, input.options, prism);
            sources.append({std::move(identity), source});
        }
        return rows;
    };
    // Relies on sources and rows having the same order and length, so it must run before anything
    // reorders the shown rows.
    const auto keep = [&](const QVariantList &rows, const QList<QPair<QString, QVariantMap>> &of) {
        for (qsizetype i = 0; i < of.size(); ++i) {
            made[of.at(i).first].append({of.at(i).second, rows.at(i).toMap()});
            ++madeCount;
        }
    };
    for (ResultSeries &series : all) {
        series.rightFailed = failedRows(series.rawRightRows);
        series.leftFailed = failedRows(series.rawLeftRows);
        series.rightRows = shown(series.rawRightRows, input.prismOD);
        // A copy, since the call for the left eye clears and refills sources.
        const QList<QPair<QString, QVariantMap>> rightSources = sources;
        series.leftRows = shown(series.rawLeftRows, input.prismOS);
        series.nRightTests = countTests(series.rightRows);
        series.nLeftTests = countTests(series.leftRows);
        // Must come before keep, so that the cached rows already carry their pair fields.
        pairRows(series.leftRows, series.rightRows);
        if (processed) {
            keep(series.rightRows, rightSources);
            keep(series.leftRows, sources);
        }
    }
    // The options and prisms are stored with the rows made from them; the next grouping compares
    // them before it takes any row over.
    if (processed) {
        processed->m_valid = true;
        processed->m_options = input.options;
        processed->m_prismOD = input.prismOD;
        processed->m_prismOS = input.prismOS;
        processed->m_rows.swap(made);
        processed->m_size = madeCount;
    }

    // Newest first: sortKey from last to first in text order.
    QVector<qsizetype> order(all.size());
    for (qsizetype i = 0; i < all.size(); ++i)
        order[i] = i;
    screenSort(order.begin(), order.end(),
               [&all](qsizetype x, qsizetype y) { return all.at(x).sortKey > all.at(y).sortKey; });
    QVector<ResultSeries> ordered;
    ordered.reserve(all.size());
    // Each position occurs once in order, so no series is moved from twice.
    for (const qsizetype i : order)
        ordered.push_back(std::move(all[i]));
    return ordered;
}

QVariantMap ResultSeriesRules::toMap(const ResultSeries &series)
{
    // QML reads these entries by name, so a changed key would show up there as undefined and not
    // as a build error.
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
                       {QStringLiteral("rightFailed"), series.rightFailed},
                       {QStringLiteral("leftFailed"), series.leftFailed},
                       {QStringLiteral("nRightTests"), series.nRightTests},
                       {QStringLiteral("nLeftTests"), series.nLeftTests}};
}
