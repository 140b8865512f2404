/*
 * Exports the measurement results, joined with their patients, to a CSV file, with screening
 * columns when that mode is on. One process-wide flag admits a single export at a time; the
 * functions named "claimed" expect the caller to hold it. Rows are read in one pass: without
 * screening each line goes straight to the output blocks, with it the lines wait in memory until
 * the verdicts of their series are known. Header and lines are built from the same column lists
 * and must stay in step. The target is replaced only by the final commit.
 */
#include "CsvExport.h"

#include "AtomicFile.h"

#include "CsvFormat.h"
#include "CsvScreeningSource.h"
#include "DbConnection.h"
#include "DeviceModelRule.h"
#include "DisplayRounding.h"
#include "ExportSelection.h"
#include "FieldCipher.h"
#include "NativeStatement.h"
#include "PatientReads.h"
#include "ScreeningRows.h"
#include "Timing.h"
#include "ValueText.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSettings>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <algorithm>
#include <atomic>

namespace {

// Taken by tryClaim() and cleared by release(); it is shared by all threads of the process.
std::atomic<bool> g_running{false};

// The order here is the order of the category columns in both header and lines.
const char *const Categories[] = {"refraction", "keratometry", "aberrometry"};

// One risk factor, which takes two CSV columns. `second` is filled only for a merged factor, whose
// two halves are shown as one.
struct FactorColumn
{
    QString id;
    QVariantMap config;
    QVariantMap second;
    bool merged = false;
};

// The columns of one category. An inactive category keeps its factors too, because its columns are
// still written, filled with dashes.
struct CategoryColumns
{
    QString name;
    QString guideline;
    bool active = false;
    QList<FactorColumn> factors;
};

// Collects the columns from the first selected guideline of each category. The two halves of
// oblique astigmatism become one column pair, placed where the second half stands. Either half
// without the other, or the second before the first, yields no column.
QList<CategoryColumns> screeningColumns(const CsvScreeningSource &screening)
{
    QList<CategoryColumns> out;
    for (const char *c : Categories) {
        CategoryColumns cat;
        cat.name = QLatin1String(c);
        cat.active = screening.categoryActive(cat.name);
        cat.guideline = screening.selectedGuidelineName(cat.name);
        // Later selected guidelines are ignored because of the break at the end of this loop body.
        // Without a selected one the category has no factor columns, only its guideline and its
        // result.
        for (const QVariant &g : screening.guidelinesForCategory(cat.name)) {
            const QVariantMap guideline = g.toMap();
            if (!guideline.value(QStringLiteral("selected")).toBool())
                continue;
            bool pending = false;
            QVariantMap firstHalf;
            for (const QVariant &f : guideline.value(QStringLiteral("riskFactors")).toList()) {
                const QVariantMap factor = f.toMap();
                const QString id = factor.value(QStringLiteral("id")).toString();
                if (id.contains(QLatin1String("oblique_astigmatism_1"), Qt::CaseInsensitive)) {
                    pending = true;
                    firstHalf = factor;
                } else if (id.contains(QLatin1String("oblique_astigmatism_2"), Qt::CaseInsensitive)) {
                    if (pending)
                        cat.factors << FactorColumn{QStringLiteral("oblique_astigmatism"), firstHalf, factor, true};
                    pending = false;
                } else if (!id.isEmpty()) {
                    cat.factors << FactorColumn{id, factor, {}, false};
                }
            }
            break;
        }
        out << cat;
    }
    return out;
}

// A factor without an "active" member counts as active.
bool factorActive(const QVariantMap &config)
{
    return config.value(QStringLiteral("active"), true).toBool();
}

// The last outcome of a factor id, as a lookup by id keeps it.
const ScreeningFactorOutcome *outcomeOf(const ScreeningOutcome &outcome, const QString &id)
{
    // Searched from the back so that the last of several equal ids wins. The pointer refers into
    // `outcome.results` and holds only until that outcome is evaluated again.
    for (qsizetype i = outcome.results.size() - 1; i >= 0; --i) {
        if (outcome.results.at(i).id == id)
            return &outcome.results.at(i);
    }
    return nullptr;
}

// Appends the fields in the order of the header: per category the guideline, two fields per factor
// and the result, then one verdict for the series. Each path must add the same number of fields,
// or the columns shift.
void appendScreeningFields(QStringList &fields, const QList<CategoryColumns> &categories,
                           const CsvScreeningSource &screening, const ScreeningMeasurement &measurement, int age,
                           const ScreeningRows::PrePass &pre, const QString &series, ScreeningOutcome &outcome)
{
    const QString dash = QStringLiteral("-");
    for (const CategoryColumns &cat : categories) {
        // An inactive category with three factors gives 1 + 3 * 2 + 1 = 8 dashes, as many as it
        // has header names.
        if (!cat.active) {
            fields << dash;
            for (qsizetype i = 0; i < cat.factors.size(); ++i)
                fields << dash << dash;
            fields << dash;
            continue;
        }
        fields << cat.guideline;
        // The outcome object is reused from category to category and row to row; the factor
        // lookups below read what this call left in it.
        const bool passed = screening.evaluateMeasurement(cat.name, measurement, age, &outcome);
        for (const FactorColumn &f : cat.factors) {
            // A merged factor needs both halves active; one switched off blanks the pair.
            const bool active = factorActive(f.config) && (!f.merged || factorActive(f.second));
            const ScreeningFactorOutcome *r = outcomeOf(outcome, f.id);
            // A factor without an outcome, or one that was skipped, shows dashes; the category's
            // own result is still written.
            if (!active || !r || r->skipped) {
                fields << dash << dash;
                continue;
            }
            // The merged factor takes its two operators and limits from the outcome, a plain one
            // its operator from the guideline's configuration. The several-argument form of arg()
            // fills all places in one go, so a percent sign in a value is not taken for a place.
            if (f.merged) {
                fields << QStringLiteral("%1 %2 and %3 %4 (%5)")
                              .arg(r->opLower, ValueText::format(r->cutoffLower, 2, false), r->opUpper,
                                   ValueText::format(r->cutoffUpper, 2, false), ValueText::format(r->value, 2, false));
            } else {
                fields << QStringLiteral("%1 %2 (%3)")
                              .arg(f.config.value(QStringLiteral("comparison")).toString(),
                                   ValueText::format(r->cutoff, 2, false), ValueText::format(r->value, 2, false));
            }
            fields << (r->triggered ? QStringLiteral("NOT PASS") : QStringLiteral("PASS"));
        }
        fields << (passed ? QStringLiteral("PASS") : QStringLiteral("NOT PASS"));
    }
    // The series verdict was worked out over all its rows beforehand, so each line of a series
    // repeats it. A series that is missing or has no measurements shows a dash.
    const auto v = pre.verdicts.constFind(series);
    if (v == pre.verdicts.cend() || !v->hasMeasurements)
        fields << dash;
    else
        fields << (v->passed ? QStringLiteral("PASS") : QStringLiteral("NOT PASS"));
}

// Returns the column names in table order, which becomes the order of the CSV columns. SQLite
// answers for an unknown table with no rows and no error, so an empty list is reported as a
// failure. The table name goes into the statement as it is; the callers pass literals.
QStringList tableColumns(QSqlDatabase db, const QString &table, bool *ok)
{
    QStringList out;
    QSqlQuery q(db);
    *ok = q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table));
    while (*ok && q.next())
        out << q.value(1).toString();
    *ok = *ok && !out.isEmpty();
    return out;
}

QString quotedIdentifier(const QString &name)
{
    // SQL writes a quote inside a quoted identifier twice: a"b becomes "a""b".
    QString n = name;
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

// CsvFormat::valueText of a column of the current row.
QString columnText(const NativeStatement &q, int column)
{
    // The two overloads let the same row loop run over either kind of statement.
    return q.text(column);
}

QString columnText(const QSqlQuery &q, int column)
{
    return CsvFormat::valueText(q.value(column));
}

// How a result column is written.
enum class Kind { Plain, Refraction, ErrorType, Keratometry, Pupil, Omitted };

// Refraction values are held back until the error type column and keratometry values until the
// pupil column, where each group is written together. The header follows the table's order, so a
// table has to keep each group directly before its closing column and in the order in which the
// row loop writes it.
Kind kindOf(const QString &c)
{
    static const QStringList refraction{QStringLiteral("sphere"), QStringLiteral("cylinder"), QStringLiteral("axis"),
                                        QStringLiteral("se")};
    static const QStringList keratometry{QStringLiteral("k1_mm"),         QStringLiteral("k2_mm"),
                                         QStringLiteral("k1_diopter"),    QStringLiteral("k2_diopter"),
                                         QStringLiteral("k1_axis"),       QStringLiteral("k2_axis"),
                                         QStringLiteral("k_avg_mm"),      QStringLiteral("k_avg_diopter"),
                                         QStringLiteral("k_cyl_diopter"), QStringLiteral("k_cyl_axis")};
    if (refraction.contains(c))
        return Kind::Refraction;
    if (keratometry.contains(c))
        return Kind::Keratometry;
    if (c == QLatin1String("k_error_type"))
        return Kind::ErrorType;
    if (c == QLatin1String("k_pupil"))
        return Kind::Pupil;
    // The result's own study ID is the enciphered token; the patient's column gives it deciphered.
    if (c == QLatin1String("study_ID"))
        return Kind::Omitted;
    return Kind::Plain;
}

} // namespace

QString CsvExport::csvFile(const QString &basePath)
{
    return basePath + QStringLiteral("/patientDB.csv");
}

bool CsvExport::tryClaim()
{
    // Compare and set in one step: of two threads asking at once, exactly one gets true. Whoever
    // got it has to call release().
    bool expected = false;
    return g_running.compare_exchange_strong(expected, true);
}

void CsvExport::release()
{
    g_running.store(false);
}

bool CsvExport::screeningMode(const QString &basePath)
{
    // The settings folder lies beside the base folder: for "/data/db" the file is
    // "/data/settings/settings.ini".
    const QString settings =
        QFileInfo(basePath).absoluteDir().absolutePath() + QStringLiteral("/settings/settings.ini");
    if (!QFileInfo::exists(settings))
        return false;
    QSettings ini(settings, QSettings::IniFormat);
    // On as the application reads the switch: "true" or 1; any other value ("maybe") is none.
    const QVariant v = ini.value(QStringLiteral("SCREENING/SCREENING_MODE"));
    // (A file this process wrote through the settings library reads back typed, from its memory.)
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    // A value of another type, such as the list that a line with commas reads as, becomes empty
    // text and so means off.
    const QString s =
        v.typeId() == QMetaType::QString || v.typeId() == QMetaType::Int ? v.toString().trimmed() : QString();
    return s == QLatin1String("1") || s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

bool CsvExport::exportToCSV(const QString &basePath, const CsvExportOptions &options, const QJsonArray &selection,
                            CsvScreeningSource *screening, const QDate &today)
{
    // An export already running makes this return false at once, without touching the file.
    if (!tryClaim())
        return false;
    const bool ok = exportClaimed(basePath, options, selection, screening, today);
    release();
    return ok;
}

// The caller holds the claim already and releases it itself. Stopped and empty exports are
// reported as false, just like failures.
bool CsvExport::exportClaimed(const QString &basePath, const CsvExportOptions &options, const QJsonArray &selection,
                              CsvScreeningSource *screening, const QDate &today)
{
    return exportClaimedTo(basePath, csvFile(basePath), options, selection, screening, today) == Outcome::Written;
}

// Does the whole export: opens target and database, reads the columns, writes the header, resolves
// the selection, writes or holds the rows, adds the screening columns and commits. It expects the
// claim to be held. Without a progress object it can neither be stopped nor report.
CsvExport::Outcome CsvExport::exportClaimedTo(const QString &basePath, const QString &target,
                                              const CsvExportOptions &options, const QJsonArray &selection,
                                              CsvScreeningSource *screening, const QDate &today,
                                              const CsvExportProgress *progress)
{
    constexpr Outcome Failed = Outcome::Failed;
    const auto stopRequested = [progress] {
        // Relaxed order is enough, since the flag only asks for a stop and no other data is read
        // on the strength of it.
        return progress && progress->cancel && progress->cancel->load(std::memory_order_relaxed);
    };
    if (stopRequested())
        return Outcome::Cancelled;
    // The QSaveFile's staging file goes with it unless committed: a stop leaves nothing behind.
    QSaveFile file(target);
    // The lines carry patient fields in plain text, hence the owner-only access.
    if (!AtomicFile::open(file, QIODevice::WriteOnly | QIODevice::Text, AtomicFile::Access::OwnerOnly))
        return Failed;

    DbConnection conn(DbConnection::patientDatabaseFile(basePath), QStringLiteral("patientDB"));
    if (!conn.open()) {
        file.cancelWriting();
        return Failed;
    }
    QSqlDatabase db = conn.db();
    // The main pass reads every result row, the selection's or not: its share is rows read of
    // all rows. In screening mode the verdicts, written after it, take the second half.
    qint64 totalRows = 0;
    {
        QSqlQuery count(db);
        // A failed count leaves 0, and advance() then reports no share for the read; the export
        // itself goes on.
        if (count.exec(QStringLiteral("SELECT COUNT(*) FROM results")) && count.next())
            totalRows = count.value(0).toLongLong();
    }
    // Starts below zero so that 0 percent is reported as well.
    int lastPercent = -1;
    // False once a stop is asked for.
    const auto advance = [&](qint64 done, qint64 of, int from, int span) {
        // Maps `done` of `of` onto the stretch that starts at `from`: 256 of 1024 rows with a span
        // of 50 gives 12. Only rising values are reported. `done` is capped at `of`, because rows
        // may be added after the count.
        if (!progress)
            return true;
        if (stopRequested())
            return false;
        if (progress->report && of > 0) {
            const int percent = from + static_cast<int>(span * std::min(done, of) / of);
            if (percent > lastPercent) {
                lastPercent = percent;
                progress->report(percent);
            }
        }
        return true;
    };
    // Progress and stop requests are looked at once per this many rows.
    constexpr qint64 RowsPerStep = 256;
    const QString passphrase = FieldCipher::passphrase();
    // A patient's fields repeat on each of its results, which mostly follow one another: each
    // column keeps its last enciphered text with its plain text (a table of every text cost more
    // to fill than the deciphering it saved).
    struct LastText
    {
        bool held = false;
        QString cipher;
        QString plain;
    };
    auto deciphered = [&passphrase](LastText &last, const QString &text) -> const QString & {
        // The `held` flag matters for the first text: an empty one would otherwise equal the empty
        // start value and skip the call. The reference returned is valid until the next text of
        // the same column.
        if (!last.held || last.cipher != text) {
            last.held = true;
            last.cipher = text;
            last.plain = FieldCipher::decryptField(text, passphrase);
        }
        return last.plain;
    };

    bool ok = false;
    QStringList resultColumns;
    const QStringList allResultColumns = tableColumns(db, QStringLiteral("results"), &ok);
    for (const QString &c : allResultColumns) {
        // reset_index is left out of the output but is selected separately later, because the
        // selection and the screening need it.
        if (c != QLatin1String("pdf_counter") && c != QLatin1String("reset_index"))
            resultColumns << c;
    }
    if (!ok)
        return Failed;
    QStringList patientColumns;
    for (const QString &c : tableColumns(db, QStringLiteral("patients"), &ok)) {
        // Patient columns the export leaves out.
        if (c != QLatin1String("last_datetime") && c != QLatin1String("uploaded"))
            patientColumns << c;
    }
    if (!ok)
        return Failed;

    // Both the source and the switch in the settings are needed. With screening off, `categories`
    // stays empty and the loops over it add nothing.
    const bool screeningOn = screening && screeningMode(basePath);
    QList<CategoryColumns> categories;
    QStringList activeCategories;
    if (screeningOn) {
        // Loaded before the columns are collected, which read the guidelines from it.
        screening->load();
        categories = screeningColumns(*screening);
        for (const CategoryColumns &c : categories) {
            if (c.active)
                activeCategories << c.name;
        }
    }

    QStringList header;
    for (const QString &c : resultColumns) {
        // Must skip the same columns as the row loop does, or header and values part.
        if (kindOf(c) != Kind::Omitted)
            header << CsvFormat::headerName(c);
    }
    for (const QString &c : patientColumns)
        header << CsvFormat::patientHeaderName(c);
    for (const CategoryColumns &cat : categories) {
        header << cat.name + QStringLiteral("_guideline");
        for (const FactorColumn &f : cat.factors) {
            // Two names per factor, as appendScreeningFields() writes them: for "refraction" the
            // merged factor starts with "refraction_oblique_astigmatism".
            header << cat.name + QLatin1Char('_') + f.id + QStringLiteral("_comparator_cutoff_(value)")
                   << cat.name + QLatin1Char('_') + f.id + QStringLiteral("_result");
        }
        header << cat.name + QStringLiteral("_result");
    }
    if (screeningOn)
        header << QStringLiteral("screening_result");
    // Lines are gathered into blocks: one conversion and one write per block.
    std::u16string block;
    // Write errors need no check here: QSaveFile remembers them and commit() then fails.
    auto flush = [&file, &block] {
        file.write(QStringView(block).toUtf8());
        block.clear();
    };
    // With `first` false the fields continue a line begun elsewhere: a single "PASS" is appended
    // as ",PASS". The screening columns rely on this.
    auto appendFields = [](std::u16string &line, const QStringList &fields, bool first) {
        for (qsizetype i = 0; i < fields.size(); ++i) {
            if (i > 0 || !first)
                line.push_back(u',');
            CsvFormat::appendField(line, fields.at(i));
        }
    };
    auto writeLine = [&block, &flush, &appendFields](const QStringList &fields) {
        appendFields(block, fields, true);
        block.push_back(u'\n');
        // Written out from 65536 UTF-16 units on, so a block can exceed that by part of a line.
        if (block.size() >= 1 << 16)
            flush();
    };
    writeLine(header);

    // First stage: the series the selection names.
    ExportSelection::Series series;
    const QList<ExportSelection::Entry> entries = ExportSelection::entries(selection);
    for (const BoundStatement &s : ExportSelection::firstStage(entries, passphrase)) {
        QSqlQuery q(db);
        q.prepare(s.statement);
        // Bound by position, so the values have to come in the order of the statement's
        // placeholders.
        for (const QVariant &v : s.values)
            q.addBindValue(v);
        if (!q.exec())
            return Failed;
        while (q.next()) {
            // A null study ID is stored as an empty one; `accepted` makes the same change, without
            // which such rows would never match.
            const ExportSelection::SeriesKey key{q.value(1).toString(), q.value(2).toInt(),
                                                 q.value(3).isNull() ? QString() : q.value(3).toString()};
            series[key].insert(q.value(0).toInt());
        }
    }
    // Items naming no stored series (patients without results, series deleted meanwhile) export
    // nothing rather than everything.
    const bool wholeDatabase = entries.isEmpty();
    if (!wholeDatabase && series.isEmpty()) {
        file.cancelWriting();
        return Outcome::NothingSelected;
    }
    // Checked in the program for each row read, not in the SQL; rows turned down still count as
    // progress.
    auto accepted = [&series, wholeDatabase](const QVariant &serial, const QVariant &reset, const QVariant &study,
                                             const QVariant &patient) {
        return wholeDatabase ||
               ExportSelection::accepts(series, serial.toString(), reset.toInt(),
                                        study.isNull() ? QString() : study.toString(), patient.toInt());
    };

    ScreeningRows rowsHelper(ScreeningRows::Options{options.cylinderNotation, options.diopterPrecision,
                                                    options.axisPrecision, options.keratometryIndex});
    // Main query: result columns, reset_index, patient columns (study_ID is the result's).
    QStringList select;
    // The position in this list is the only link between a value and its column: result columns
    // from 0, then reset_index, then the patient columns. The row loop and `mainColumns` rely on
    // the same order.
    for (const QString &c : resultColumns)
        select << QStringLiteral("r.") + quotedIdentifier(c);
    select << QStringLiteral("r.reset_index");
    // With the left join a result without a patient keeps its row, its patient columns being null.
    // Its study ID is still there because it comes from the result.
    for (const QString &c : patientColumns)
        select << (c == QLatin1String("study_ID") ? QStringLiteral("r.study_ID")
                                                  : QStringLiteral("p.") + quotedIdentifier(c));
    const QString sql = QStringLiteral("SELECT %1 FROM results r LEFT JOIN patients p ON p.study_ID = r.study_ID")
                            .arg(select.join(QStringLiteral(", ")));
    // On the SQLite statement itself where it can: Qt's driver copies every row into its own
    // cache of variants first. The values are of the same types either way.
    NativeStatement native;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // When the direct statement cannot be prepared, the same SQL runs through Qt; forward-only
    // spares Qt from keeping rows already passed.
    const bool onNative = native.prepare(db, sql);
    if (!onNative && !q.exec(sql))
        return Failed;

    const int nResult = static_cast<int>(resultColumns.size());
    // With 40 result columns reset_index is at 40 and the first patient column at 41.
    const int resetAt = nResult;
    QList<Kind> kinds;
    for (const QString &c : resultColumns)
        kinds << kindOf(c);
    // indexOf() gives -1 for a table without the column; each use below tests for that first.
    const int serialAt = static_cast<int>(resultColumns.indexOf(QStringLiteral("device_serial_number")));
    const int patientAt = static_cast<int>(resultColumns.indexOf(QStringLiteral("patient_id")));
    const int studyAt = static_cast<int>(resultColumns.indexOf(QStringLiteral("study_ID")));
    const int measureModeAt = static_cast<int>(resultColumns.indexOf(QStringLiteral("measure_mode")));
    const int kErrorAt = static_cast<int>(resultColumns.indexOf(QStringLiteral("k_error_type")));
    const QStringList &enciphered = FieldCipher::encryptedPatientFields();
    QList<bool> patientEnciphered;
    for (const QString &c : patientColumns)
        patientEnciphered << enciphered.contains(c);
    const QString dash = QStringLiteral("-");
    // The detail columns a model without them shows as "-".
    QList<bool> blankedOnModel;
    // Asks the reading code's own rule once per column, with an empty text, so that the row loop
    // only looks up a flag.
    for (const QString &c : resultColumns)
        blankedOnModel << (PatientReads::csvValueOrDash(QString(), c, true) == dash);
    // Repeats the column order of the SELECT; the two have to change together.
    const ScreeningRows::Columns mainColumns(resultColumns + QStringList{QStringLiteral("reset_index")} +
                                             patientColumns);

    // One slot per patient column, in the same order.
    QList<LastText> lastTexts(patientColumns.size());
    // Used only when the patients table has no birthday column.
    LastText lastBirthday;
    // The row's birthday is its patient column's text: deciphered there already.
    const int birthdayAt = static_cast<int>(patientColumns.indexOf(QStringLiteral("patient_birthday")));
    // In screening mode each accepted row stays in memory until the verdicts are written, so
    // memory grows with the export.
    QList<ScreeningRows::Row> heldRows;
    QByteArray heldText; // the held lines, UTF-8, without their screening columns
    // Entry i is the offset just behind line i in `heldText`: lines of 40 and 35 bytes give 40 and
    // 75.
    QList<qsizetype> heldEnds;
    std::u16string line;
    QStringList fields; // reused: clear() keeps its capacity
    fields.reserve(header.size());
    // Reading takes the first half of the progress when the verdicts still follow, otherwise all
    // of it.
    const int mainSpan = screeningOn ? 50 : 100;
    qint64 rowsRead = 0;
    // False when stopped.
    const auto writeRows = [&](auto &q) {
        while (q.next()) {
            if (++rowsRead % RowsPerStep == 0 && !advance(rowsRead, totalRows, 0, mainSpan))
                return false;
            const QVariant serial = serialAt >= 0 ? q.value(serialAt) : QVariant();
            if (!accepted(serial, q.value(resetAt), studyAt >= 0 ? q.value(studyAt) : QVariant(),
                          patientAt >= 0 ? q.value(patientAt) : QVariant()))
                continue;
            const QString serialText = serial.toString();
            // Serial numbers starting with N belong to the model whose detail columns are shown as
            // dashes.
            const bool model = serialText.startsWith(QLatin1Char('N'));
            // The error code is the keratometry model's; its values only when it measured them.
            const bool noKeratometryModel = !DeviceModelRule::isKeratometryModel(serialText);
            // An absent measure mode or error column counts as 0 in this rule.
            const bool noKeratometry =
                !DeviceModelRule::hasKeratometry(serialText, measureModeAt >= 0 ? q.value(measureModeAt).toInt() : 0,
                                                 kErrorAt >= 0 ? q.value(kErrorAt).toInt() : 0);
            fields.clear();
            // Declared inside the row loop so that nothing carries over from the row before.
            double sphere = 0, cylinder = 0, se = 0;
            int axis = 0;
            float k1 = 0, k2 = 0, kAvg = 0;
            int k1Axis = 0, k2Axis = 0, kCylAxis = 0;
            for (int i = 0; i < nResult; ++i) {
                const QString &c = resultColumns.at(i);
                const Kind kind = kinds.at(i);
                if (kind == Kind::Omitted)
                    continue;
                // Plain columns skip the variant; they are read as text further down.
                const QVariant v = kind == Kind::Plain ? QVariant() : q.value(i);
                switch (kind) {
                case Kind::Refraction:
                    if (c == QLatin1String("sphere"))
                        sphere = v.toFloat();
                    else if (c == QLatin1String("cylinder"))
                        cylinder = v.toFloat();
                    else if (c == QLatin1String("se"))
                        se = v.toFloat();
                    else
                        axis = v.toInt();
                    break;
                case Kind::ErrorType:
                    // The cylinder is transposed on the values as stored and everything is rounded
                    // afterwards, so the transposition does not work on rounded figures.
                    DisplayRounding::transposeCylinder(sphere, cylinder, axis, se, options.cylinderNotation);
                    DisplayRounding::roundAxis(axis, options.axisPrecision);
                    DisplayRounding::roundDiopter(sphere, options.diopterPrecision);
                    DisplayRounding::roundDiopter(cylinder, options.diopterPrecision);
                    DisplayRounding::roundDiopter(se, options.diopterPrecision);
                    // This column closes the refraction group: four held values go out here,
                    // followed by the error type itself.
                    fields << CsvFormat::general6(sphere) << CsvFormat::general6(cylinder) << QString::number(axis)
                           << CsvFormat::general6(se);
                    fields << (noKeratometryModel ? dash : CsvFormat::valueText(v));
                    break;
                case Kind::Keratometry:
                    if (c == QLatin1String("k1_mm"))
                        k1 = v.toFloat();
                    else if (c == QLatin1String("k2_mm"))
                        k2 = v.toFloat();
                    else if (c == QLatin1String("k_avg_mm"))
                        kAvg = v.toFloat();
                    else if (c == QLatin1String("k1_axis"))
                        k1Axis = v.toInt();
                    else if (c == QLatin1String("k2_axis"))
                        k2Axis = v.toInt();
                    else if (c == QLatin1String("k_cyl_axis"))
                        kCylAxis = v.toInt();
                    break;
                case Kind::Pupil: {
                    if (noKeratometry) {
                        // Eleven dashes: the ten keratometry columns held back and the pupil.
                        for (int k = 0; k < 11; ++k)
                            fields << dash;
                        break;
                    }
                    // The powers are computed anew from the radii with the chosen index; the
                    // stored dioptre columns are not used.
                    const float p1 = DisplayRounding::keratometricPower(k1, options.keratometryIndex);
                    const float p2 = DisplayRounding::keratometricPower(k2, options.keratometryIndex);
                    const float pAvg = DisplayRounding::keratometricPower(kAvg, options.keratometryIndex);
                    // The difference is signed: powers of 43 and 44.25 give a cylinder of -1.25,
                    // which the next call puts into the chosen notation together with its axis.
                    double kCyl = static_cast<double>(p1) - static_cast<double>(p2);
                    int cylAxis = kCylAxis;
                    DisplayRounding::transposeKeratometricCylinder(kCyl, cylAxis, options.cylinderNotation);
                    fields << CsvFormat::general6(k1) << CsvFormat::general6(k2) << CsvFormat::general6(p1)
                           << CsvFormat::general6(p2) << QString::number(k1Axis) << QString::number(k2Axis)
                           << CsvFormat::general6(kAvg) << CsvFormat::general6(pAvg) << CsvFormat::general6(kCyl)
                           << QString::number(cylAxis) << CsvFormat::valueText(v);
                    break;
                }
                case Kind::Omitted:
                    break;
                case Kind::Plain:
                    fields << (model && blankedOnModel.at(i) ? dash : columnText(q, i));
                    break;
                }
            }
            for (int j = 0; j < patientColumns.size(); ++j) {
                const QString text = columnText(q, resetAt + 1 + j);
                // Enciphered columns go through the slot of their own column, so one column's
                // texts do not displace another's.
                fields << (patientEnciphered.at(j) ? deciphered(lastTexts[j], text) : text);
            }
            if (!screeningOn) {
                writeLine(fields);
                continue;
            }
            // The verdicts need every row of the series first: the line waits, its screening
            // columns still to come, with what screening reads of its row.
            ScreeningRows::Row row = mainColumns.read(q);
            row.birthday = deciphered(birthdayAt >= 0 ? lastTexts[birthdayAt] : lastBirthday, row.birthday);
            heldRows << std::move(row);
            line.clear();
            // No line end yet, because the screening fields are appended to this same line later.
            appendFields(line, fields, true);
            heldText += QStringView(line).toUtf8();
            heldEnds << heldText.size();
        }
        return true;
    };
    bool read = false;
    if (onNative) {
        // The statement is ended before the verdict stage, which works on the held rows alone.
        read = writeRows(native);
        native.finalize();
    } else {
        read = writeRows(q);
        q.finish();
    }
    // Closes the reading share, or stops. This call also catches a request made after the last
    // full step of 256 rows.
    if (!read || !advance(totalRows, totalRows, 0, mainSpan)) {
        file.cancelWriting();
        return Outcome::Cancelled;
    }
    // In screening mode the block holds just the header, which has to reach the file before the
    // held lines that are written directly.
    flush();

    if (screeningOn) {
        // The verdict of a series depends on all its rows, so this runs over the complete list
        // before the first line is finished. An invalid `today` means the current day.
        const ScreeningRows::PrePass pre =
            rowsHelper.prePass(heldRows, activeCategories, *screening, today.isValid() ? today : Timing::today());
        // The pass above takes no progress object, so a stop asked for meanwhile is noticed here.
        if (stopRequested()) {
            file.cancelWriting();
            return Outcome::Cancelled;
        }
        ScreeningOutcome outcome;
        QByteArray bytes;
        qsizetype start = 0;
        for (qsizetype i = 0; i < heldRows.size(); ++i) {
            // The second half of the progress: at the 256th of 1024 rows `i` is 255, which gives
            // 50 + 12 = 62.
            if ((i + 1) % RowsPerStep == 0 && !advance(i, heldRows.size(), 50, 50)) {
                file.cancelWriting();
                return Outcome::Cancelled;
            }
            const ScreeningRows::Row &row = heldRows.at(i);
            int age = 60;
            // The age set above stands unless this call changes it.
            const ScreeningMeasurement measurement = rowsHelper.rowMeasurement(row, pre, &age);
            fields.clear();
            appendScreeningFields(fields, categories, *screening, measurement, age, pre, ScreeningRows::seriesText(row),
                                  outcome);
            line.clear();
            appendFields(line, fields, false);
            line.push_back(u'\n');
            // Copies the held part of line i and then adds its screening fields: with ends 40 and
            // 75 the second line is the 35 bytes from 40 on.
            bytes.append(heldText.constData() + start, heldEnds.at(i) - start);
            bytes += QStringView(line).toUtf8();
            start = heldEnds.at(i);
            if (bytes.size() >= 1 << 16) {
                file.write(bytes);
                // Unlike clear(), this keeps the buffer for the next batch.
                bytes.resize(0);
            }
        }
        file.write(bytes);
    }
    // The last point at which a stop leaves the old file in place; the commit below replaces it.
    if (stopRequested()) {
        file.cancelWriting();
        return Outcome::Cancelled;
    }
    if (!file.commit())
        return Failed;
    // Brings the report to 100 if it is not there yet, as after an empty table. The result is
    // ignored: a stop asked for now comes too late, since the file is written.
    advance(1, 1, 0, 100);
    return Outcome::Written;
}
