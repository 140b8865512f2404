/*
 * Keeps the measurements as one list in the order they were added and derives everything else from
 * it. addMeasurement appends an entry and its frames; find and nextAfter answer from an index of
 * list positions, while results, numbersOf and lastRecordId walk the list itself. The index is
 * rebuilt lazily: erase and the writable entries() mark it stale, and ensureIndex must run before
 * the index members are read or extended. Failed measurements sit in the same list but stay out of
 * the index, so they affect the state report's numbering and no record lookup.
 */
#include "SimRecordStore.h"

#include "SimDbEncoder.h"

#include <QRandomGenerator>

#include <algorithm>

namespace {

// Deterministic values per measurement so that tests can predict what the device reports.
double rounded(double v)
{
    // Keeps two decimals: 0.1234 becomes 12 and then 0.12.
    return qRound(v * 100.0) / 100.0;
}

// generateDouble stays below 1, so `from` can come out and `to` is the open end.
double uniform(QRandomGenerator &rng, double from, double to)
{
    return from + rng.generateDouble() * (to - from);
}

int drawCount(QRandomGenerator &rng, int min, int max)
{
    // bounded leaves out its upper end, hence max + 1. Equal limits such as 80 and 80 return 80
    // without drawing, so they leave the generator where it was; a negative count becomes 0.
    return max <= min ? qMax(0, min) : qMax(0, int(rng.bounded(min, max + 1)));
}

// Plausible frame values around the measurement's own.
void fillFrames(SimRecordStore::Entry &e, QRandomGenerator &rng, int abe, int ker)
{
    const QJsonObject &r = e.record;
    // Each row must append exactly as many values as the encoder has fields, in its order, because
    // abeCount finds the number of rows by dividing by that size.
    e.abe.reserve(abe * SimDbEncoder::aberrometryFields().size());
    for (int k = 0; k < abe; ++k)
        e.abe << k << uniform(rng, 3.5, 6.5) << double(rng.bounded(700, 1000)) << uniform(rng, -0.4, 0.4)
              << uniform(rng, -0.4, 0.4) << r.value("m").toDouble() + uniform(rng, -0.2, 0.2) << uniform(rng, -0.3, 0.3)
              << uniform(rng, -0.3, 0.3) << uniform(rng, -1.0, 1.0);
    // These rows go on from the same generator, so another number of rows above also changes the
    // values drawn here.
    e.ker.reserve(ker * SimDbEncoder::keratometryFields().size());
    for (int k = 0; k < ker; ++k)
        e.ker << k << uniform(rng, 11.0, 13.0) << uniform(rng, 3.0, 6.0) << uniform(rng, -0.5, 0.5)
              << uniform(rng, -0.5, 0.5) << uniform(rng, 0.5, 1.5) << uniform(rng, 1.5, 2.5) << uniform(rng, 0.0, 0.1)
              << uniform(rng, 300.0, 340.0) << uniform(rng, 220.0, 260.0) << uniform(rng, 300.0, 340.0)
              << uniform(rng, 220.0, 260.0) << uniform(rng, 42.0, 45.0) << uniform(rng, 41.0, 44.0)
              << uniform(rng, 43.0, 46.0) << double(rng.bounded(0, 180));
}

} // namespace

int SimRecordStore::Entry::abeCount() const
{
    return int(abe.size() / SimDbEncoder::aberrometryFields().size());
}

int SimRecordStore::Entry::kerCount() const
{
    return int(ker.size() / SimDbEncoder::keratometryFields().size());
}

bool SimRecordStore::addMeasurement(const QString &eye, bool failed, const QDateTime &when, int errorType,
                                    QRandomGenerator *rng, int abeFrames, int kerFrames)
{
    // Refused before anything is changed, so a wrong eye uses up neither an id nor a number.
    if (eye != QLatin1String("OD") && eye != QLatin1String("OS"))
        return false;
    // The next number is read from m_lastNumber, which may be stale after an edit through
    // entries() or an erase.
    ensureIndex();
    const QString datetime = when.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    if (failed) {
        // A failed measurement is no database record: it takes neither a record id nor a
        // measurement number and lives only in the state report.
        m_entries.append(
            Entry{{{"patient_id", m_patientId}, {"datetime", datetime}, {"eye", eye}}, qMax(1, errorType), {}, {}});
        // The index stays valid without an update: appending moves no earlier position, and failed
        // entries are not looked up.
        return true;
    }
    // Counted per patient and eye: after two good OD measurements the next OD one is number 3,
    // while the first OS one is number 1.
    const int number = m_lastNumber.value(QString::number(m_patientId) + QLatin1Char('|') + eye, 0) + 1;
    const int id = int(lastRecordId()) + 1;
    // Seeded from the id, so without `rng` the same id with the same frame counts gets the same
    // frames in every run. The product wraps at 32 bits, which is well defined for unsigned
    // values.
    QRandomGenerator own(quint32(id) * 2654435761u);
    QRandomGenerator &g = rng ? *rng : own;
    // Without `rng`, measurement 2 on OS gets sphere -0.5 - 0.5 = -1.0, cylinder -0.25 * 2 = -0.5
    // and axis 70, hence "se" -1.25. With it, sphere runs from -6.0 to 2.0 and cylinder from -3.0
    // to 0.0, in quarter steps.
    const double sphere =
        rng ? 0.25 * rng->bounded(-24, 9) : rounded(-0.25 * number - (eye == QLatin1String("OS") ? 0.5 : 0.0));
    const double cylinder = rng ? -0.25 * rng->bounded(0, 13) : rounded(-0.25 * (number % 3));
    const int axis = rng ? int(rng->bounded(0, 180)) : (number * 35) % 180;
    // An argument of 0 counts as given and makes a record without frames; a negative one falls
    // back to the configured range.
    const int abe = abeFrames >= 0 ? abeFrames : drawCount(g, m_counts.abeMin, m_counts.abeMax);
    const int ker = kerFrames >= 0 ? kerFrames : drawCount(g, m_counts.kerMin, m_counts.kerMax);
    QJsonObject r{{"id", id},
                  {"patient_id", m_patientId},
                  {"datetime", datetime},
                  {"eye", eye},
                  {"measurement_number", number},
                  {"acq_time", 10},
                  {"abe_cam_frame_rate", 30},
                  {"ker_cam_frame_rate", 30},
                  {"sphere", sphere},
                  {"cylinder", cylinder},
                  {"axis", axis},
                  {"se", rounded(sphere + cylinder / 2.0)},
                  {"m", rounded(sphere + cylinder / 2.0)},
                  {"j0", 0.1},
                  {"j45", -0.05},
                  {"pupil", 4.5},
                  {"x_center", 0.0},
                  {"y_center", 0.0},
                  {"num_spots", 900},
                  {"m_chern", 0.0},
                  {"k_error_type", 0},
                  {"k1_mm", 7.8},
                  {"k2_mm", 7.6},
                  {"k1_diopter", 43.25},
                  {"k2_diopter", 44.5},
                  {"k1_axis", 10},
                  {"k2_axis", 100},
                  {"k_avg_mm", 7.7},
                  {"k_avg_diopter", 43.75},
                  {"k_cyl_diopter", -1.25},
                  {"k_cyl_axis", 10},
                  {"k_pupil", 4.5},
                  {"k_pupil_max", 5.0},
                  {"k_pupil_min", 4.0},
                  {"k_pupil_std", 0.25},
                  {"measure_mode", 0},
                  {"reset_index", m_resetIndex},
                  {"softwareVersion", m_softwareVersion.left(5)},
                  {"distance", 12.0},
                  {"is_fogging", 0},
                  {"temporal_rxs_count", abe},
                  {"temporal_ker_count", ker}};
    // Without `rng` just zk4 is not zero; element reports it as z3.
    for (int n = 1; n <= 21; ++n)
        r.insert(QStringLiteral("zk%1").arg(n), rng ? rounded(uniform(*rng, -0.3, 0.3)) : n == 4 ? 0.12 : 0.0);
    // The record has to be complete first, since fillFrames centres a frame value on its "m".
    Entry entry{r, 0, {}, {}};
    fillFrames(entry, g, abe, ker);
    m_entries.append(entry);
    indexEntry(m_entries.size() - 1);
    return true;
}

QString SimRecordStore::keyOf(int patientId, const QString &eye, int measurementNumber)
{
    // Patient 7's third OD measurement has the key "7|OD|3".
    return QString::number(patientId) + QLatin1Char('|') + eye + QLatin1Char('|') + QString::number(measurementNumber);
}

void SimRecordStore::indexEntry(qsizetype at) const
{
    if (m_entries.at(at).failed())
        return; // no record: nothing to look up
    const QJsonObject &r = m_entries.at(at).record;
    const int patient = r.value("patient_id").toInt();
    const QString eye = r.value("eye").toString();
    const int number = r.value("measurement_number").toInt();
    const QString key = keyOf(patient, eye, number);
    if (!m_byKey.contains(key)) // find gives the first of a key
        m_byKey.insert(key, at);
    // Must be spelled as in addMeasurement, which reads the last number under the same text.
    const QString series = QString::number(patient) + QLatin1Char('|') + eye;
    // Entries can be edited or reordered from outside, so the highest number counts and not the
    // latest one seen.
    m_lastNumber.insert(series, qMax(m_lastNumber.value(series, 0), number));
    const QPair<qint64, qsizetype> id(r.value("id").toInteger(), at);
    // Inserting at the upper bound keeps the list sorted, as nextAfter's binary search requires.
    // Pairs compare by id and then by position, so entries sharing an id stay in list order.
    m_byId.insert(std::upper_bound(m_byId.begin(), m_byId.end(), id), id);
}

void SimRecordStore::ensureIndex() const
{
    // The flag is cleared when the writable entries() is called, not when the list changes. Finish
    // the changes before the next lookup, or fetch the reference again.
    if (m_indexed)
        return;
    // indexEntry only adds, so old positions have to go first.
    m_byKey.clear();
    m_byId.clear();
    m_lastNumber.clear();
    m_byId.reserve(m_entries.size());
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        indexEntry(i);
    m_indexed = true;
}

const SimRecordStore::Entry *SimRecordStore::find(int patientId, const QString &eye, int measurementNumber) const
{
    ensureIndex();
    const auto it = m_byKey.constFind(keyOf(patientId, eye, measurementNumber));
    // The pointer leads into m_entries; do not keep it across a change of the list.
    return it == m_byKey.constEnd() ? nullptr : &m_entries.at(it.value());
}

const SimRecordStore::Entry *SimRecordStore::nextAfter(qint64 id, bool *more) const
{
    ensureIndex();
    // The first entry of an id above `id`: ids sort first, then the entry's place.
    const auto it = std::upper_bound(m_byId.cbegin(), m_byId.cend(), id,
                                     [](qint64 v, const QPair<qint64, qsizetype> &e) { return v < e.first; });
    *more = m_byId.cend() - it > 1;
    // With ids 1, 2 and 3, asking above 1 gives record 2 with `more` true, above 2 gives record 3
    // with `more` false, and above 3 gives null with `more` false.
    return it == m_byId.cend() ? nullptr : &m_entries.at(it->second);
}

qint64 SimRecordStore::lastRecordId() const
{
    // Searched from the back past failed entries, so this is the id of the last good entry in the
    // list, without use of the index.
    for (auto it = m_entries.crbegin(); it != m_entries.crend(); ++it)
        if (!it->failed())
            return it->record.value("id").toInteger();
    return 0;
}

bool SimRecordStore::holdFewer(int id, int fewerAbe, int fewerKer)
{
    // Ids and positions stay as they are, so the index needs no rebuild.
    for (Entry &e : m_entries) {
        if (e.failed() || e.record.value("id").toInt() != id)
            continue;
        const qsizetype abeStride = SimDbEncoder::aberrometryFields().size();
        const qsizetype kerStride = SimDbEncoder::keratometryFields().size();
        // Cut in whole rows: 80 held and 5 fewer leaves 75 rows. Dropping more than are held
        // leaves none.
        e.abe.resize(qMax(0, e.abeCount() - fewerAbe) * abeStride);
        e.ker.resize(qMax(0, e.kerCount() - fewerKer) * kerStride);
        return true;
    }
    return false;
}

void SimRecordStore::erase()
{
    m_entries.clear();
    // With the list empty, the next good measurement gets id 1 and number 1 again. The current
    // patient and the frame counts are kept.
    m_indexed = false;
    ++m_resetIndex;
}

void SimRecordStore::overrideLast(const QJsonObject &fields)
{
    if (m_entries.isEmpty())
        return;
    // The last entry may be a failed one. It stays failed whatever the fields say, because
    // errorType lies outside the record.
    QJsonObject &record = m_entries.last().record;
    for (auto it = fields.begin(); it != fields.end(); ++it)
        record.insert(it.key(), it.value());
}

QJsonObject SimRecordStore::element(const Entry &entry, int goodIndex, int number)
{
    const QJsonObject &r = entry.record;
    // Reordered as text, as the device writes both from the same clock reading: a date the
    // calendar does not have (a record of 31 February) shows in the state as it is stored.
    const QString stored = r.value("datetime").toString();
    // Turns "dd/MM/yyyy HH:mm", 16 characters, into "yyyy-MM-dd HH:mm:00". Text that is shorter or
    // has no slashes in those places gives an empty dateTime.
    const QString dateTime = stored.size() >= 16 && stored.at(2) == QLatin1Char('/') && stored.at(5) == QLatin1Char('/')
                                 ? QStringLiteral("%1-%2-%3 %4:00")
                                       .arg(stored.mid(6, 4), stored.mid(3, 2), stored.left(2), stored.mid(11, 5))
                                 : QString();
    // A failed element carries no goodResultNumber and no measured values.
    if (entry.failed())
        return {{"display", true}, {"resultNumber", number}, {"errorType", entry.errorType}, {"dateTime", dateTime}};
    QJsonObject e{{"display", true},
                  {"resultNumber", number},
                  {"goodResultNumber", goodIndex},
                  {"errorType", 0},
                  {"s", r.value("sphere")},
                  {"c", r.value("cylinder")},
                  {"a", r.value("axis")},
                  {"se", r.value("se")},
                  {"dateTime", dateTime},
                  {"kErrorType", r.value("k_error_type")},
                  {"k1Mm", r.value("k1_mm")},
                  {"k2Mm", r.value("k2_mm")},
                  {"k1Diopter", r.value("k1_diopter")},
                  {"k2Diopter", r.value("k2_diopter")},
                  {"k1Axis", r.value("k1_axis")},
                  {"k2Axis", r.value("k2_axis")},
                  {"kAvgMm", r.value("k_avg_mm")},
                  {"kAvgDiopter", r.value("k_avg_diopter")},
                  {"kCylinder_D", r.value("k_cyl_diopter")},
                  {"kCylinder_A", r.value("k_cyl_axis")},
                  {"kPupilSize", r.value("k_pupil")},
                  {"kPupilSizeMax", r.value("k_pupil_max")},
                  {"kPupilSizeMin", r.value("k_pupil_min")},
                  {"kPupilSizeStd", r.value("k_pupil_std")},
                  {"spotSize", r.value("pupil")},
                  {"distance", r.value("distance")},
                  {"measure_mode", r.value("measure_mode")},
                  {"softwareVersion", r.value("softwareVersion")},
                  {"isFoggingResult", r.value("is_fogging").toInt() != 0}};
    // The names shift by one: z0 takes zk1 and z20 takes zk21.
    for (int n = 0; n <= 20; ++n)
        e.insert(QStringLiteral("z%1").arg(n), r.value(QStringLiteral("zk%1").arg(n + 1)));
    return e;
}

QPair<int, int> SimRecordStore::numbersOf(qsizetype at) const
{
    const QJsonObject &r = m_entries.at(at).record;
    const int patient = r.value("patient_id").toInt();
    const QString eye = r.value("eye").toString();
    int good = 0;
    int all = 0;
    // For good, failed, good of one eye, the third entry has one good and two in all before it,
    // which gives {1, 3}. The failed one gets {1, 2}. This must agree with the counting in
    // results().
    for (qsizetype i = 0; i < at; ++i) {
        const Entry &e = m_entries.at(i);
        if (e.record.value("patient_id").toInt() != patient || e.record.value("eye").toString() != eye)
            continue;
        ++all;
        if (!e.failed())
            ++good;
    }
    return {good, all + 1};
}

QJsonObject SimRecordStore::elementOf(qsizetype at) const
{
    const QPair<int, int> numbers = numbersOf(at);
    return element(m_entries.at(at), numbers.first, numbers.second);
}

QJsonObject SimRecordStore::results() const
{
    QJsonArray right, left;
    int good[2] = {0, 0};
    int all[2] = {0, 0};
    for (const Entry &e : m_entries) {
        if (e.record.value("patient_id").toInt() != m_patientId)
            continue;
        // An eye other than "OD" goes to the left list.
        const int side = e.record.value("eye").toString() == QLatin1String("OD") ? 0 : 1;
        (side == 0 ? right : left).append(element(e, good[side], ++all[side]));
        // Raised after the element is built, since the good index starts at 0; the count of all is
        // raised before, as it starts at 1.
        if (!e.failed())
            ++good[side];
    }
    return {{"patientID", m_patientId}, {"rightEye", right}, {"leftEye", left}};
}
