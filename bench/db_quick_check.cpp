// db_quick_check [results] [--data DIR] [--runs N]: what the start-up's check of an existing
// patient database costs on a large file: a database of N results (100,000) with 80 aberrometry
// and 170 keratometry frames each, every column filled. Prints the file size, then as medians of
// the runs: the file check alone (quick_check and the other looks, DatabaseFileCheck), the whole
// initialisation of a current file (DatabaseInitializer), a plain sequential read of the file
// (the baseline: quick_check reads every page), and the headless controller's start of the
// loader up to databaseUpdated with the longest gap of a 10 ms GUI-thread timer meanwhile (the
// check runs on the loader's thread; 10 to 11 ms is an idle event loop). --data keeps the
// generated database in DIR and uses it again when it is there.
#include "DatabaseFileCheck.h"
#include "DatabaseInitializer.h"
#include "DbConnection.h"
#include "MainController.h"
#include "MigrationList.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>
#include <vector>

namespace {

// Each result gets 80 + 170 = 250 frame rows, so 100,000 results make 25 million. The same two
// constants are stored in the result's expected counts, which therefore agree with the rows
// inserted.
constexpr int AbeFrames = 80;
constexpr int KerFrames = 170;

// True only if the whole statement ran; SQLite's error text is not fetched.
bool exec(sqlite3 *db, const char *sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Results and frames with every measured column set, so the pages are as full as a copy's.
bool fill(const QString &file, int results, QTextStream &out)
{
    // The tables must exist already: main runs DatabaseInitializer first, and a missing table or
    // column makes the prepares below fail.
    sqlite3 *db = nullptr;
    if (sqlite3_open(file.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    // With no rollback journal and no syncs the bulk insert is faster, but a failed transaction
    // cannot be rolled back. That suits only data that can be generated again.
    exec(db, "PRAGMA journal_mode = OFF");
    exec(db, "PRAGMA synchronous = OFF");
    // The order of the names is the order of binding: the first five are bound one by one below,
    // and the loop from index 6 fills the rest, 34 columns with zk1 to zk21.
    QStringList abeCols{"results_id", "patient_id", "eye",      "measurement_number", "nframe",    "m",      "j0",
                        "j45",        "pupil",      "x_center", "y_center",           "num_spots", "m_chern"};
    for (int i = 1; i <= 21; ++i)
        abeCols << QStringLiteral("zk%1").arg(i);
    // The last name must stay last: the frame loop binds the final column as a whole number and
    // those from 6 up to it as reals.
    const QStringList kerCols{"results_id",     "patient_id",  "eye",         "measurement_number",
                              "nframe",         "distance",    "pupil_size",  "pupil_x_center",
                              "pupil_y_center", "hint",        "hext",        "ext_std",
                              "or_center_x",    "or_center_y", "ir_center_x", "ir_center_y",
                              "kavg",           "k1",          "k2",          "angle"};
    // One question mark is made for each column, so a column's place in its list, counted from 1,
    // is its bind index. Columns a and b of table t give INSERT INTO t (a,b) VALUES (?,?).
    auto insertSql = [](const QString &table, const QStringList &cols) {
        return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(table, cols.join(QLatin1Char(',')), QStringList(cols.size(), QStringLiteral("?")).join(','))
            .toUtf8();
    };
    QStringList resCols{"device_serial_number",
                        "patient_id",
                        "datetime",
                        "eye",
                        "measurement_number",
                        "sphere",
                        "cylinder",
                        "axis",
                        "se",
                        "k_error_type",
                        "k1_mm",
                        "k2_mm",
                        "k1_diopter",
                        "k2_diopter",
                        "k1_axis",
                        "k2_axis",
                        "k_avg_mm",
                        "k_avg_diopter",
                        "k_cyl_diopter",
                        "k_cyl_axis",
                        "m",
                        "j0",
                        "j45",
                        "pupil",
                        "x_center",
                        "y_center",
                        "num_spots",
                        "m_chern",
                        "device_result_id",
                        "expected_abe_count",
                        "expected_ker_count"};
    // These 21 names must come last, after the three whole-number columns, because the binding
    // below counts back from the end of the list.
    for (int i = 1; i <= 21; ++i)
        resCols << QStringLiteral("zk%1").arg(i);
    sqlite3_stmt *res = nullptr, *abe = nullptr, *ker = nullptr;
    if (sqlite3_prepare_v2(db, insertSql("results", resCols).constData(), -1, &res, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, insertSql("aberrometry_db", abeCols).constData(), -1, &abe, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, insertSql("keratometry_db", kerCols).constData(), -1, &ker, nullptr) != SQLITE_OK)
        return false;
    // The fixed seed gives the same values in every generation of the same size, so files made at
    // different times stay comparable.
    QRandomGenerator rng(69);
    // Values lie from -10 up to but not including 10: a draw of 1234.0 becomes 12.34 and then
    // 2.34.
    auto real = [&rng] {
        return rng.bounded(2000.0) / 100.0 - 10.0;
    };
    bool ok = exec(db, "BEGIN");
    for (int r = 0; ok && r < results; ++r) {
        // Four results in a row share a patient, with the eyes alternating: r = 5 gives patient 2,
        // OS, measurement 3.
        const int patient = r / 4 + 1;
        const char *eye = (r % 2) ? "OS" : "OD";
        // A statement that has been stepped must be reset before it takes new bindings.
        sqlite3_reset(res);
        int p = 1;
        // SQLITE_STATIC makes SQLite keep the pointer and not copy the text, which is right here
        // because string literals outlive the statement.
        sqlite3_bind_text(res, p++, "ZV004001", -1, SQLITE_STATIC);
        sqlite3_bind_int(res, p++, patient);
        sqlite3_bind_text(res, p++, "05/03/2026 14:07:33", -1, SQLITE_STATIC);
        sqlite3_bind_text(res, p++, eye, -1, SQLITE_STATIC);
        sqlite3_bind_int(res, p++, r % 3 + 1);
        while (p <= resCols.size() - 24)
            sqlite3_bind_double(res, p++, real());
        sqlite3_bind_int(res, p++, r + 1);
        sqlite3_bind_int(res, p++, AbeFrames);
        sqlite3_bind_int(res, p++, KerFrames);
        while (p <= resCols.size())
            sqlite3_bind_double(res, p++, real() / 10);
        ok = sqlite3_step(res) == SQLITE_DONE;
        // Read before the frames go in, since every insert on this connection replaces the last
        // row id. It ties the frames to their result.
        const sqlite3_int64 id = sqlite3_last_insert_rowid(db);
        for (int f = 0; ok && f < AbeFrames; ++f) {
            sqlite3_reset(abe);
            sqlite3_bind_int64(abe, 1, id);
            sqlite3_bind_int(abe, 2, patient);
            sqlite3_bind_text(abe, 3, eye, -1, SQLITE_STATIC);
            sqlite3_bind_int(abe, 4, r % 3 + 1);
            sqlite3_bind_int(abe, 5, f);
            for (int c = 6; c <= abeCols.size(); ++c)
                sqlite3_bind_double(abe, c, real());
            ok = sqlite3_step(abe) == SQLITE_DONE;
        }
        for (int f = 0; ok && f < KerFrames; ++f) {
            sqlite3_reset(ker);
            sqlite3_bind_int64(ker, 1, id);
            sqlite3_bind_int(ker, 2, patient);
            sqlite3_bind_text(ker, 3, eye, -1, SQLITE_STATIC);
            sqlite3_bind_int(ker, 4, r % 3 + 1);
            sqlite3_bind_int(ker, 5, f);
            // Stops one short of the end, leaving the last column to the whole number from 0 to
            // 179 bound after the loop.
            for (int c = 6; c < kerCols.size(); ++c)
                sqlite3_bind_double(ker, c, real());
            sqlite3_bind_int(ker, kerCols.size(), int(rng.bounded(180)));
            ok = sqlite3_step(ker) == SQLITE_DONE;
        }
        // A transaction holds 5,000 results with their 1.25 million frames. If the commit or the
        // new BEGIN fails, ok ends the outer loop.
        if (ok && (r + 1) % 5000 == 0) {
            ok = exec(db, "COMMIT") && exec(db, "BEGIN");
            out << "  " << (r + 1) << " results\n";
            out.flush();
        }
    }
    // Closes the last, partly filled batch; when the number of results is a multiple of 5,000,
    // this transaction is empty.
    ok = ok && exec(db, "COMMIT");
    // Statements are finalized before the close, as sqlite3_close refuses a connection that still
    // has any.
    sqlite3_finalize(res);
    sqlite3_finalize(abe);
    sqlite3_finalize(ker);
    exec(db, "PRAGMA journal_mode = DELETE");
    sqlite3_close(db);
    return ok;
}

// Takes a copy, so the caller's order stays as it was. An even count gives the upper of the two
// middle values: 1, 2, 3, 4 gives 3. No values give 0.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

// The file is prepared once; then each run takes its four timings in turn. A step that fails ends
// the program with 1 before any median is printed.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // A constant, so a database kept with --data meets the same value at every later start.
    qputenv("ZV_FIELD_CIPHER_PASSPHRASE", "Bench-Only.Passphrase1");
    QTextStream out(stdout);
    int results = 100000;
    int runs = 3;
    QString data;
    const QStringList args = app.arguments();
    // An option counts only with a value after it. Any other argument is read as the number of
    // results, and text that is no number becomes 0 and is raised to 1.
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--data") && i + 1 < args.size())
            data = args[++i];
        else if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            runs = std::max(1, args[++i].toInt());
        else
            results = std::max(1, args[i].toInt());
    }
    // Removed with its contents when main returns; a folder given by --data is left in place.
    QTemporaryDir temp;
    const QString home = data.isEmpty() ? temp.path() : data;
    // The controller's patients folder lies below the data home.
    qputenv("XDG_DATA_HOME", home.toUtf8());
    // Asked only after XDG_DATA_HOME is set, because on Linux Qt derives this location from that
    // variable.
    const QString patientsDir =
        QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/patients");
    const QString file = DbConnection::patientDatabaseFile(patientsDir);
    QDir().mkpath(QFileInfo(file).path());
    // A file found here is used as it is, and the number of results asked for then has no effect.
    if (!QFile::exists(file)) {
        out << "generating " << results << " results with " << AbeFrames << " + " << KerFrames << " frames each\n";
        out.flush();
        // An empty status means success. The initializer has to come first, as it makes the tables
        // that fill writes to.
        if (!DatabaseInitializer::run(patientsDir).status.isEmpty() || !fill(file, results, out)) {
            out << "generation failed\n";
            return 1;
        }
    }
    out << "file " << QString::number(QFileInfo(file).size() / 1e6, 'f', 0) << " MB\n";

    std::vector<double> check, init, read, loader, gap;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer t;
        {
            DbConnection conn(file, QStringLiteral("benchCheck"));
            if (!conn.open())
                return 1;
            // Started after the open, so the time covers the check alone.
            t.start();
            const DatabaseFileCheck::Result r =
                DatabaseFileCheck::check(conn.db(), file, MigrationList::shipped().currentVersion());
            check.push_back(t.nsecsElapsed() / 1e6);
            // The time of a check that refused the file would say nothing about a fit one, so the
            // bench stops here.
            if (r.verdict != DatabaseFileCheck::Verdict::Fit) {
                out << "check refused the file: " << r.detail << "\n";
                return 1;
            }
        }
        t.start();
        if (!DatabaseInitializer::run(patientsDir).status.isEmpty())
            return 1;
        init.push_back(t.nsecsElapsed() / 1e6);
        {
            QFile f(file);
            if (!f.open(QIODevice::ReadOnly))
                return 1;
            t.start();
            QByteArray chunk;
            // Reads 1 MiB at a time until nothing comes back. The check and the initialisation ran
            // just before, so the system may serve part of the file from its cache.
            while (!(chunk = f.read(1 << 20)).isEmpty()) {
            }
            read.push_back(t.nsecsElapsed() / 1e6);
        }
        {
            // Each run loads through a controller of its own, destroyed at the end of the block.
            MainController c;
            // The spy is connected before the load starts, so the signal cannot slip past it.
            QSignalSpy updated(&c, &MainController::databaseUpdated);
            QElapsedTimer tick;
            qint64 longest = 0;
            QTimer timer;
            timer.setInterval(10);
            // restart returns the milliseconds since the last tick and begins the next gap: a GUI
            // thread held for 40 ms shows up as a gap of at least that length.
            QObject::connect(&timer, &QTimer::timeout, [&] { longest = std::max(longest, tick.restart()); });
            t.start();
            tick.start();
            timer.start();
            c.loadDatabase();
            // The wait runs an event loop, which lets the 10 ms timer fire meanwhile; it gives up
            // after ten minutes.
            if (!updated.wait(600000))
                return 1;
            loader.push_back(t.nsecsElapsed() / 1e6);
            // The gap still open when the signal arrives has had no tick to record it, so it is
            // compared here as well.
            gap.push_back(double(std::max(longest, tick.elapsed())));
        }
    }
    // The ratio divides by at least 1 ms, so a tiny file read in no measurable time cannot cause a
    // division by zero.
    out << "medians of " << runs << " runs:\n"
        << "  file check (quick_check and the rest) " << QString::number(median(check), 'f', 0) << " ms\n"
        << "  initialisation of the current file " << QString::number(median(init), 'f', 0) << " ms\n"
        << "  sequential read of the file (baseline) " << QString::number(median(read), 'f', 0) << " ms, ratio "
        << QString::number(median(check) / std::max(1.0, median(read)), 'f', 2) << "\n"
        << "  controller: loader to databaseUpdated " << QString::number(median(loader), 'f', 0)
        << " ms, longest GUI gap " << QString::number(median(gap), 'f', 0) << " ms\n";
    return 0;
}
