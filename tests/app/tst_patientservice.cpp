/*
 * Runs MainController end to end against a throwaway data folder, covering patient reads and
 * writes, the CSV export of the database and the plain-text export. Fixture rows go into the
 * database that the controller reads, calls are made as the pages would make them, and the result
 * is checked through getters, raw columns, files and signals. CSV exports start on the calling
 * thread, are written by a worker and report back through queued signals, so a test must run the
 * event loop before it can see the outcome. A finished export waits in csvFile() until it is
 * saved, discarded or cancelled, and several tests follow that file through its life.
 */
#include "CsvExport.h"
#include "DbConnection.h"
#include "DbController.h"
#include "FileMode.h"
#include "FileSizeLimit.h"
#include "MainController.h"
#include "PatientFields.h"
#include "PatientFixture.h"
#include "TestDataHome.h"
#include "patients/PatientService.h"

#include <QApplication>
#include <QSignalSpy>
#include <QUrl>
#include <QVariant>
#include <QtTest>

#include <functional>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {
// Returns empty bytes both for an empty file and for one that cannot be opened, so callers that
// need the difference check existence or size as well.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The whole-database export, awaited: it runs off the calling thread and ends in a signal.
bool downloaded(MainController &c)
{
    // The spy has to exist before the download starts, or the signal could be missed. wait() runs
    // the event loop, which delivers the worker's queued signal, and gives up after 30 seconds;
    // the size check then rejects a second signal.
    QSignalSpy saved(&c, &MainController::databaseSaved);
    c.dbDownload();
    return saved.wait(30000) && saved.size() == 1;
}
} // namespace

// Qt Test runs each private slot as a test of its own. The slots share no data: each declares its
// own TestDataHome before the controller, and since locals are destroyed in reverse order, the
// controller is gone before the home that holds its files.
class TstPatientService : public QObject
{
    Q_OBJECT

private slots:
    void forwardersWithDefaultArguments()
    {
        // The order matters: the home comes first so that the controller starts inside it, and the
        // fixture then fills the same application data folder.
        TestDataHome home;
        MainController c;
        PatientFixture fx(home.appDataDir());
        QVERIFY(fx.build());
        QVariantList records;
        // What QML does with fewer arguments: the defaults are empty texts.
        QVERIFY(QMetaObject::invokeMethod(&c, "getFilteredRecords", Q_RETURN_ARG(QVariantList, records),
                                          Q_ARG(bool, true), Q_ARG(QString, ""), Q_ARG(QString, ""), Q_ARG(int, 0)));
        QCOMPARE(records.size(), 3);
        // The element type is checked because QML reads a QVariantMap as an object with named
        // properties, which is how the pages reach patientName.
        QCOMPARE(records.at(2).typeId(), QMetaType::QVariantMap);
        QCOMPARE(records.at(2).toMap().value("patientName").toString(), QString("John Smith"));
        QStringList serials;
        QVERIFY(QMetaObject::invokeMethod(&c, "getDistinctSerialNumbers", Q_RETURN_ARG(QStringList, serials)));
        QCOMPARE(serials, (QStringList{"N0000002", "ZV100001"}));
        QCOMPARE(c.getUnassignedFilteredRecords("").size(), 2);
        QCOMPARE(c.getPatient("00002").value("patientName").toString(), QString("Ann Lee"));
        QCOMPARE(c.getStudyIdForPatient("ZV100001", 7, 2), QString("00002"));
        QCOMPARE(c.getInfoRowsByStudyId("00001").size(), 2);
        QCOMPARE(c.getConnectedResetIndex("ZV100001"), 2);
        // The write uses the column name patient_email, while the read below uses patientEmail,
        // the key in the map that getPatient returns.
        c.updatePatientField("patient_email", "a@b.c", "00002");
        QCOMPARE(c.getPatient("00002").value("patientEmail").toString(), QString("a@b.c"));
        // This is the result group found above: serial ZV100001, patient 7, reset index 2 belonged
        // to study ID 00002. Once it is released, 00002 has no assigned result left, so the next
        // check turns false.
        QVERIFY(c.unassignResult("15/03/2025 12:00", 7, "ZV100001", 2));
        QVERIFY(!c.isStudyResultAssignedToPatient("00002"));
    }

    // The published calls that take a typed text leave out control and direction characters:
    // the name stored is what the screen and the report show.
    void enteredTextsLoseControlCharacters()
    {
        TestDataHome home;
        MainController c;
        PatientFixture fx(home.appDataDir());
        QVERIFY(fx.build());
        // The null character is appended separately because fromUtf16 without a length stops at
        // the first null. The override mark, the null and the tab are dropped, so five visible or
        // invisible additions to the text shrink to the three characters P-7, which is also the ID
        // returned.
        const QString id = c.createPatient(QString::fromUtf16(u"P\u202E-7") + QChar(0) + QStringLiteral("\t"));
        QCOMPARE(id, QStringLiteral("P-7"));
        QVERIFY(c.studyIdExistsInPatients(QStringLiteral("P-7")));
        // Both direction marks go and the letters keep their stored order, so Rita, U+202E,
        // fdp.exe, U+2066 becomes Ritafdp.exe.
        c.updatePatientField("patient_name", QString::fromUtf16(u"Rita\u202Efdp.exe\u2066"), "P-7");
        QCOMPARE(c.getPatient("P-7").value("patientName").toString(), QStringLiteral("Ritafdp.exe"));
        // Comments may span lines: the line feed stays while the carriage return is removed. A
        // filter that dropped all control characters would join the two lines and fail here.
        c.updatePatientField("additional_comments", QStringLiteral("two\nlines\r"), "P-7");
        QCOMPARE(c.getPatient("P-7").value("additionalComments").toString(), QStringLiteral("two\nlines"));
        // The new ID is the first argument and the current one the second. The right-to-left mark
        // is removed before storing, so the patient is then found as P-8.
        QVERIFY(c.updatePatientStudyId(QString::fromUtf16(u"P-8\u200F"), "P-7"));
        QVERIFY(c.studyIdExistsInPatients(QStringLiteral("P-8")));
        // Format characters too: the name reads "ZeroWidth" and is stored and exported so.
        c.updatePatientField("patient_name", QString::fromUtf16(u"Zero\u200BWidth\uFEFF"), "00002");
        QCOMPARE(c.getPatient("00002").value("patientName").toString(), QStringLiteral("ZeroWidth"));
        QVERIFY(downloaded(c));
        const QByteArray csv = readAll(c.patientService()->csvFile());
        QVERIFY(csv.contains("ZeroWidth"));
        // These are the UTF-8 bytes of U+200B, and those below are the bytes of U+FEFF. The second
        // check covers the whole file, so it also rules out a byte-order mark at its start.
        QVERIFY(!csv.contains("\xE2\x80\x8B"));
        QVERIFY(!csv.contains("\xEF\xBB\xBF"));
    }

    // Each field by its key and in the form the pages hold it is stored as its own write stored
    // it before: every column of the patient the same, byte for byte, and the same answer. A
    // value of another form, or a key of no text field, stores nothing and answers false.
    void fieldsWrittenByKey()
    {
        TestDataHome home;
        MainController c;
        PatientFixture fx(home.appDataDir());
        QVERIFY(fx.build());
        // The reference writes go straight to DbController with this folder, past the controller's
        // lookup by key, so both paths end in the same database.
        const QString dir = c.getPatientsDir();
        using Write = std::function<bool(const QString &id)>;
        // Builds the reference write for a text field. The inner lambda captures by value because
        // it is stored in the table and called long after this call has returned, when a reference
        // to key or value would dangle.
        const auto text = [&](const char *key, const QString &value) {
            return Write([=](const QString &id) { return DbController::updatePatientField(dir, key, value, id); });
        };
        // Eight rows in the form the pages hold, mixing real values, dashes and empty texts: row 0
        // has OD -1.25, row 2 has OS 90, and the other OS entries are a dash.
        QVariantList prescription;
        for (int i = 0; i < 8; ++i)
            prescription << QVariantMap{{"OD", i == 0 ? "-1.25" : ""}, {"OS", i == 2 ? "90" : "-"}, {"Bino", ""}};
        // The second line is a null, which is how a JavaScript null arrives in a QVariant, so an
        // address with an unset part must still be accepted. The postal code is text, which keeps
        // its leading zero.
        const QVariantMap address{{"AddressLine1", "Main St 1"},
                                  {"AddressLine2", QVariant::fromValue(nullptr)},
                                  {"PostalCode", "0150"},
                                  {"City", "Oslo"},
                                  {"Country", "Norway"}};
        const QVariantList conditions{QVariantMap{{"key", "DryEye"}, {"checked", true}},
                                      QVariantMap{{"key", "Glaucoma"}, {"checked", false}}};
        // Each row pairs a key and value for updatePatientField with the direct write that must
        // leave the same columns behind. Keys come mostly in the pages' spelling;
        // patient_occupation shows that a column name works too.
        const struct
        {
            const char *key;
            QVariant value;
            Write before;
        } rows[] = {
            {"patientName", "Ana Lee", text("patientName", "Ana Lee")},
            {"patientBirthday", "07/11/2001", text("patientBirthday", "07/11/2001")},
            {"patientGender", "Female", text("patientGender", "Female")},
            {"patientEthnicity", "e", text("patientEthnicity", "e")},
            {"patientOccupation", "Teacher", text("patientOccupation", "Teacher")},
            {"patientStudentCurrentGrade", "5", text("patientStudentCurrentGrade", "5")},
            {"patientAcademicQualification", "MSc", text("patientAcademicQualification", "MSc")},
            {"patientPhone", "+3461", text("patientPhone", "+3461")},
            {"patientEmail", "a@b.c", text("patientEmail", "a@b.c")},
            {"organizationName", "Org", text("organizationName", "Org")},
            {"organizationSite", "Site", text("organizationSite", "Site")},
            {"otherEyeHealthConditions", "Amblyopia", text("otherEyeHealthConditions", "Amblyopia")},
            {"additionalComments", "two\nlines", text("additionalComments", "two\nlines")},
            {"correctionGiven", "1", text("correctionGiven", "1")},
            {"patient_occupation", "Nurse", text("patient_occupation", "Nurse")},
            {"patientAddress", address,
             [&](const QString &id) {
                 return DbController::updatePatientAddress(dir, address, id);
             }},
            {"uncorrectedVa", QVariantMap{{"OD", "0.3000"}, {"OS", ""}},
             [&](const QString &id) {
                 // The map above has two entries while this call takes three values. The
                 // comparison therefore also requires that an entry left out of the map is stored
                 // like an empty text.
                 return DbController::updatePatientVaUncorrected(dir, "0.3000", "", "", id);
             }},
            {"eyeHealthConditions", conditions,
             [&](const QString &id) {
                 return DbController::updatePatientEyeConditions(dir, conditions, id);
             }},
            {"subjectiveRefraction", prescription,
             [&](const QString &id) {
                 return DbController::updatePatientPrescription(dir, prescription, id);
             }},
            {"currentGlasses", prescription,
             [&](const QString &id) {
                 return DbController::updatePatientGlasses(dir, prescription, id);
             }},
            // Refused either way.
            {"studyID", "P-9", text("studyID", "P-9")},
            {"noSuchField", "x", text("noSuchField", "x")},
        };
        // The study ID is left out of the comparison because the two patients of a row differ in
        // it by design, K- against B-.
        QStringList columns = PatientFields::columns();
        columns.removeAll(QStringLiteral("study_ID"));
        // Reads the columns through the fixture and not through getPatient, so values are compared
        // as stored. For enciphered columns this means that the same text must give the same
        // stored value for both patients.
        const auto stored = [&](const QString &id) {
            QVariantList values;
            for (const QString &column : std::as_const(columns))
                values << fx.patientValue(column, id);
            return values;
        };
        // Every row gets two fresh patients, for example K-patientPhone and B-patientPhone, so
        // nothing written by an earlier row can hide a difference.
        for (const auto &row : rows) {
            const QString byKey = QStringLiteral("K-") + row.key, before = QStringLiteral("B-") + row.key;
            QCOMPARE(c.createPatient(byKey), byKey);
            QCOMPARE(c.createPatient(before), before);
            // The answers are compared as well as the data, so for studyID and noSuchField both
            // paths must give the same refusal and leave equal columns.
            QCOMPARE(c.updatePatientField(row.key, row.value, byKey), row.before(before));
            QVERIFY2(stored(byKey) == stored(before), row.key);
        }
        QVERIFY(fx.patientValue("patient_name", "K-patientName").toString() != "Ana Lee"); // enciphered
        // Reading one value back shows that the write took effect; the comparison in the loop
        // would also hold if both paths had stored nothing.
        QCOMPARE(c.getPatient("K-uncorrectedVa").value("uncorrectedVa").toMap().value("OD").toString(),
                 QStringLiteral("0.3000"));

        // A value of another form than its field's.
        const QString id = QStringLiteral("K-refused");
        QCOMPARE(c.createPatient(id), id);
        // Taken right after creation, so the comparison at the end catches a partial write by any
        // of the refused calls below.
        const QVariantList untouched = stored(id);
        QVERIFY(!c.updatePatientField("patientAddress", "Main St 1", id));
        QVERIFY(!c.updatePatientField("uncorrectedVa", QVariantList{"0.3000"}, id));
        QVERIFY(!c.updatePatientField("currentGlasses", address, id));
        QVERIFY(!c.updatePatientField("eyeHealthConditions", "DryEye", id));
        QVERIFY(!c.updatePatientField("patientName", address, id));
        // The text 1 is accepted for this field in the table above, but a bool is not: the value's
        // type decides, although QVariant could convert true to text.
        QVERIFY(!c.updatePatientField("correctionGiven", true, id));
        // An invalid QVariant, which is what a missing value becomes, is refused and does not
        // clear the name.
        QVERIFY(!c.updatePatientField("patient_name", QVariant(), id));
        QCOMPARE(stored(id), untouched);
    }

    void deletesAlwaysReportAnUpdate()
    {
        // No fixture is built here, so the calls find no database to change. A page that refreshes
        // on databaseUpdated still has to hear from each call.
        TestDataHome home;
        MainController c;
        QSignalSpy updated(&c, &MainController::databaseUpdated);
        c.dbDeletePatient("nobody"); // no database file yet
        c.dbDeleteRecord(1, "X", 1);
        c.dbRestore();
        // Counted without running the event loop, so the three signals must be emitted during the
        // calls themselves.
        QCOMPARE(updated.size(), 3);
    }

    void downloadThenSave()
    {
        TestDataHome home;
        MainController c;
        PatientFixture fx(home.appDataDir());
        QVERIFY(fx.build());
        QSignalSpy saved(&c, &MainController::databaseSaved);
        QSignalSpy failed(&c, &MainController::exportFailed);
        const QString csv = c.patientService()->csvFile();
        // Nothing has been exported yet, so there is nothing to copy: the call answers false,
        // emits exportFailed before it returns and creates no target.
        QVERIFY(!c.saveDatabase(QUrl::fromLocalFile(home.path() + "/before.csv").toString()));
        QVERIFY(!QFile::exists(home.path() + "/before.csv"));
        QCOMPARE(failed.size(), 1);

        c.dbDownload();
        // The queued signal cannot arrive before the event loop runs, so the count is still 0 here
        // even if the worker has finished. QTRY_COMPARE runs the loop until it becomes 1.
        QCOMPARE(saved.size(), 0); // it runs off the GUI thread
        QTRY_COMPARE(saved.size(), 1);
        // Kept in memory because a successful save removes the file, and the copy is compared with
        // these bytes afterwards.
        const QByteArray exported = readAll(csv);
        QVERIFY(exported.startsWith("id,device_serial_number"));
        QVERIFY(!c.saveDatabase("relative/out.csv")); // refused, the export stays for another try
        QCOMPARE(failed.size(), 2);
        QVERIFY(QFile::exists(csv));
        const QString target = home.path() + "/chosen.csv";
        QVERIFY(c.saveDatabase(QUrl::fromLocalFile(target).toString()));
        QCOMPARE(readAll(target), exported);
        QCOMPARE(fileMode(target), 0600);
        QVERIFY(!QFile::exists(csv)); // the deciphered copy goes once saved
        // Still the two earlier failures, the save without an export and the relative path; the
        // successful save added none.
        QCOMPARE(failed.size(), 2);
    }

    // The whole-database export is written on a worker; its outcome reaches the page on the GUI
    // thread, a failure as exportFailed() as before.
    void downloadRunsOffTheGuiThread()
    {
        TestDataHome home;
        MainController c;
        PatientFixture fx(home.appDataDir());
        QVERIFY(fx.build());
        QThread *writer = nullptr;
        QThread *told = nullptr;
        // A direct connection runs the lambda on the thread that emits, which is how the worker's
        // thread is captured. The connection below uses the default type, so it records where the
        // controller's own signal is received.
        connect(
            c.patientService(), &PatientService::databaseSaved, this, [&] { writer = QThread::currentThread(); },
            Qt::DirectConnection);
        connect(&c, &MainController::databaseSaved, this, [&] { told = QThread::currentThread(); });
        c.dbDownload();
        QTRY_VERIFY(told != nullptr);
        QVERIFY(writer != nullptr);
        QVERIFY(writer != QThread::currentThread());
        QCOMPARE(told, QThread::currentThread());
        QVERIFY(readAll(c.patientService()->csvFile()).startsWith("id,device_serial_number"));
        // Clears away the good export, so the check at the end can tell that the failing one left
        // no file.
        c.discardExport();

        // A patients folder that is not a database: the export fails, and says so.
        QFile::remove(DbConnection::patientDatabaseFile(c.getPatientsDir()));
        // A folder now stands where the database file was. It cannot be opened as a database
        // whatever rights the user has, so the failure also occurs when running as root.
        QVERIFY(QDir().mkpath(DbConnection::patientDatabaseFile(c.getPatientsDir())));
        QSignalSpy saved(&c, &MainController::databaseSaved);
        QSignalSpy failed(&c, &MainController::exportFailed);
        c.dbDownload();
        QTRY_COMPARE(failed.size(), 1);
        QCOMPARE(saved.size(), 0);
        QVERIFY(!QFile::exists(c.patientService()->csvFile()));
    }

    // A running export says how far it has gone, on the GUI thread; stopped, it ends in
    // exportCancelled() alone and leaves neither the export nor its folder. A stop that comes
    // after the export ended removes the file waiting for the save dialog.
    void exportReportsProgressAndStops()
    {
        TestDataHome home;
        MainController c;
        PatientFixture fx(home.appDataDir());
        QVERIFY(fx.build());
        // The recursive query counts i from 1 to 5000 and adds one result for each number, which
        // makes the export long enough to report progress several times.
        QVERIFY(fx.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
                        "INSERT INTO results (device_serial_number, patient_id, reset_index, eye, measurement_number, "
                        "datetime, sphere, cylinder, axis, se, k_error_type, measure_mode, device_result_id) "
                        "SELECT 'ZV300001', i, 1, 'OD', 1, '01/02/2024 09:00', -1.0, -0.5, 90, -1.25, 0, 0, i FROM n"));
        QSignalSpy progress(&c, &MainController::exportProgress);
        QSignalSpy saved(&c, &MainController::databaseSaved);
        QSignalSpy failed(&c, &MainController::exportFailed);
        QSignalSpy cancelled(&c, &MainController::exportCancelled);
        c.dbDownload();
        QTRY_COMPARE(saved.size(), 1);
        QVERIFY(progress.size() > 2);
        // Each percentage must be greater than the one before, so a repeated value such as 40, 40
        // fails as much as a step back.
        for (qsizetype i = 1; i < progress.size(); ++i)
            QVERIFY(progress.at(i).at(0).toInt() > progress.at(i - 1).at(0).toInt());
        QCOMPARE(progress.last().at(0).toInt(), 100);
        const QString csv = c.patientService()->csvFile();
        QVERIFY(QFile::exists(csv));
        c.cancelExport();
        QVERIFY(!QFile::exists(csv));
        QVERIFY(!QFileInfo::exists(QFileInfo(csv).absolutePath()));

        // Stopped at its first report (on its own thread, so before it can end).
        const QMetaObject::Connection stop = connect(
            c.patientService(), &PatientService::exportProgress, this,
            [&c](int) { c.patientService()->cancelExport(); }, Qt::DirectConnection);
        c.dbDownload();
        QTRY_COMPARE(cancelled.size(), 1);
        // Without this the lambda would stop the later export in this test as well.
        disconnect(stop);
        // Gives a late queued signal time to arrive before the counts are checked. The one saved
        // signal belongs to the first export, so the stopped one has added neither a success nor a
        // failure.
        QTest::qWait(50);
        QCOMPARE(saved.size(), 1);
        QCOMPARE(failed.size(), 0);
        QVERIFY(!QFile::exists(csv));
        QVERIFY(!QFileInfo::exists(QFileInfo(csv).absolutePath()));
        // The trailing star also matches a temporary file whose name continues after .csv.
        QCOMPARE(QDir(c.getPatientsDir()).entryList({"*.csv*"}, QDir::Files), QStringList());
        // The claim is given back: the next export runs.
        c.dbDownload();
        QTRY_COMPARE(saved.size(), 2);
        c.discardExport();
    }

    // The deciphered export never lands in the patients folder, and a cancelled dialog removes it.
    void exportWaitsOutsideThePatientsFolder()
    {
        TestDataHome home;
        MainController c;
        PatientFixture fx(home.appDataDir());
        QVERIFY(fx.build());
        QSignalSpy saved(&c, &MainController::databaseSaved);
        // The path is known before an export exists, so its place can be checked before any
        // deciphered data is written.
        const QString csv = c.patientService()->csvFile();
        QVERIFY(!csv.startsWith(c.getPatientsDir()));
        c.dbDownload();
        QTRY_COMPARE(saved.size(), 1);
        QVERIFY(QFile::exists(csv));
        // Masking leaves just the read bits of group and others, and the result must be empty. The
        // folder is tested for its execute bits, since without them other users cannot reach a
        // file inside it.
        QCOMPARE(QFileInfo(csv).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
        QCOMPARE(QFileInfo(QFileInfo(csv).absolutePath()).permissions() & (QFile::ExeOther | QFile::ExeGroup),
                 QFile::Permissions());
        QCOMPARE(QDir(c.getPatientsDir()).entryList({"*.csv"}, QDir::Files), QStringList());
        c.discardExport();
        QVERIFY(!QFile::exists(csv));
        QVERIFY(!QFileInfo::exists(QFileInfo(csv).absolutePath()));
        // The discard took the export away, so a save that comes late fails like one made before
        // any download and creates no target.
        QVERIFY(!c.saveDatabase(QUrl::fromLocalFile(home.path() + "/late.csv").toString()));
        QVERIFY(!QFile::exists(home.path() + "/late.csv"));
    }

    // Ticked items naming no stored series write nothing and say so.
    void selectionMatchingNothingWritesNothing()
    {
        TestDataHome home;
        MainController c;
        PatientFixture fx(home.appDataDir());
        QVERIFY(fx.build());
        QSignalSpy saved(&c, &MainController::databaseSaved);
        QSignalSpy failed(&c, &MainController::exportFailed);
        QSignalSpy nothing(&c, &MainController::exportNothingSelected);
        // The percent sign would match every serial number if it were used as an SQL LIKE pattern,
        // but the study ID names no patient, so the item must still select nothing.
        c.exportSelectionToCSV(
            {QVariantMap{{"patientId", 0}, {"serialNumber", "%"}, {"resetIndex", 0}, {"studyId", "NO-SUCH-PATIENT"}}});
        QTRY_COMPARE(nothing.size(), 1);
        QCOMPARE(saved.size(), 0);
        QCOMPARE(failed.size(), 0);
        QVERIFY(!QFile::exists(c.patientService()->csvFile()));
    }

    void saveOnAFullDiskKeepsTheEarlierFile()
    {
        TestDataHome home;
        MainController c;
        PatientFixture fx(home.appDataDir());
        QVERIFY(fx.build());
        QVERIFY(downloaded(c));
        const QString csv = c.patientService()->csvFile();
        const QByteArray exported = readAll(csv);
        // Makes sure that half the size is a real limit: it is above 32 bytes, so a write can
        // begin and then fail part way, as with 500 of 1000 bytes.
        QVERIFY(exported.size() > 64);
        const QString target = home.path() + "/chosen.csv";
        {
            QFile earlier(target);
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write("earlier");
        }
        QSignalSpy failed(&c, &MainController::exportFailed);
        bool saved = true;
        {
            // A disk that takes only part of the file (root ignores permissions, not this limit).
            FileSizeLimit limit(exported.size() / 2);
            QVERIFY(limit.isValid());
            saved = c.saveDatabase(QUrl::fromLocalFile(target).toString());
        }
        QVERIFY(!saved);
        QCOMPARE(failed.size(), 1);
        QCOMPARE(readAll(target), QByteArray("earlier"));
        // The pattern also matches names that continue after chosen.csv, so a count of 1 means
        // that no partial file was left beside the earlier one.
        QCOMPARE(QDir(home.path()).entryList({"chosen.csv*"}, QDir::Files).size(), 1);
        QVERIFY(!QFile::exists(csv)); // a failed copy leaves no plain-text export behind
    }

    void exportsDoNotOverlap()
    {
        TestDataHome home;
        MainController c;
        PatientFixture fx(home.appDataDir());
        QVERIFY(fx.build());
        QVERIFY(downloaded(c));
        const QByteArray whole = readAll(c.patientService()->csvFile());
        QSignalSpy saved(&c, &MainController::databaseSaved);
        QSignalSpy failed(&c, &MainController::exportFailed);
        // An empty selection stands for the whole database, which is why its file can be compared
        // with the full export read above.
        c.exportSelectionToCSV({});
        c.dbDownload(); // while the selection export holds the file
        // The refusal is immediate: exportFailed has been emitted before the event loop runs,
        // while the first export goes on and ends normally.
        QCOMPARE(failed.size(), 1);
        QTRY_COMPARE(saved.size(), 1);
        QCOMPARE(failed.size(), 1);
        QCOMPARE(readAll(c.patientService()->csvFile()), whole);
        // And the other way round.
        c.dbDownload();
        c.exportSelectionToCSV({});
        QCOMPARE(failed.size(), 2);
        QTRY_COMPARE(saved.size(), 2);
        // Leaves time for a signal from the refused export, which would raise one of the two
        // counts.
        QTest::qWait(50);
        QCOMPARE(saved.size(), 2);
        QCOMPARE(failed.size(), 2);
        QCOMPARE(readAll(c.patientService()->csvFile()), whole);
    }

    void screeningModeExportsCarryTheEngineColumns()
    {
        // The database's export has no screening engine of its own: both exports hand it in.
        TestDataHome home;
        MainController c;
        PatientFixture fx(home.appDataDir());
        QVERIFY(fx.build());
        // Has to be set before the download, because the expected columns belong to screening
        // mode.
        fx.setScreeningMode(true);
        QSignalSpy saved(&c, &MainController::databaseSaved);
        const QString csv = c.patientService()->csvFile();
        c.dbDownload();
        QTRY_COMPARE(saved.size(), 1);
        const QByteArray whole = readAll(csv);
        // The first line without its line feed. As the check below wants it to end in the column
        // name, a carriage return before the line feed would fail too.
        const QByteArray header = whole.left(whole.indexOf('\n'));
        QVERIFY2(header.contains(",refraction_guideline,") && header.endsWith(",screening_result"), header);
        c.exportSelectionToCSV({});
        QTRY_COMPARE(saved.size(), 2);
        QCOMPARE(readAll(csv), whole);
    }

    void leftoverExportRemovedAtStartAndExit()
    {
        TestDataHome home;
        // Declared outside the scope because the path is still needed after the controller that
        // supplied it has been destroyed.
        QString waiting;
        {
            MainController c;
            PatientFixture fx(home.appDataDir());
            QVERIFY(fx.build());
            QVERIFY(downloaded(c));
            waiting = c.patientService()->csvFile();
            QVERIFY(QFile::exists(waiting));
        }
        QVERIFY(!QFile::exists(waiting)); // removed at exit
        {
            // Left by a crash: removed at the next start.
            QVERIFY(QDir().mkpath(QFileInfo(waiting).absolutePath()));
            QFile f(waiting);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("left behind");
        }
        {
            MainController c;
            QVERIFY(!QFile::exists(waiting));
            QVERIFY(!QFileInfo::exists(QFileInfo(waiting).absolutePath()));
        }
        // Where earlier versions left it.
        const QString csv = home.appDataDir() + "/patients/patientDB.csv";
        {
            // The file is written after this controller has started, so it must be its destructor
            // that removes it. The last part of the test writes the file first and so covers
            // removal by the constructor.
            MainController c;
            QFile f(csv);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("left behind");
        }
        QVERIFY(!QFile::exists(csv));
        // Opening a file for writing does not create missing folders, so the folder is made sure
        // of first.
        QDir().mkpath(home.appDataDir() + "/patients");
        {
            QFile f(csv);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("left behind");
        }
        MainController c;
        QVERIFY(!QFile::exists(csv));
    }

    void textFileExport()
    {
        TestDataHome home;
        MainController c;
        // The target has to be a full location; a bare relative name is refused and does not end
        // up in the working directory.
        QVERIFY(!c.exportToTextFile("relative.txt", "x"));
        const QString target = home.path() + "/out.txt";
        QVERIFY(c.exportToTextFile(QUrl::fromLocalFile(target).toString(), QString::fromUtf8("Ω line\nsecond")));
        QCOMPARE(readAll(target), QString::fromUtf8("Ω line\nsecond").toUtf8());
        // A patient's results: the user's alone, whatever the umask.
        QCOMPARE(fileMode(target), 0600);
    }

    // The worked example of the export page, as the page hands it over: written byte for byte
    // (UTF-8 without a byte-order mark, line feeds only), replacing a longer file whole.
    void textFileExportWritesTheGoldenBytes()
    {
        const QByteArray golden = readAll(QStringLiteral(ZV_TEXT_EXPORT_GOLDEN));
        // readAll gives empty bytes for a file it cannot open, so a wrong golden path stops here
        // and not in a misleading comparison further on.
        QCOMPARE(golden.size() > 0, true);
        TestDataHome home;
        MainController c;
        const QString target = home.path() + "/export.txt";
        {
            QFile f(target);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Three times the length of the golden text, so if the target were overwritten without
            // being cut, z characters would remain after the new contents.
            f.write(QByteArray(golden.size() * 3, 'z'));
        }
        QVERIFY(c.exportToTextFile(QUrl::fromLocalFile(target).toString(), QString::fromUtf8(golden)));
        const QByteArray written = readAll(target);
        QCOMPARE(written, golden);
        QVERIFY(!written.contains('\r'));
        QVERIFY(!written.startsWith("\xEF\xBB\xBF"));
        QVERIFY(written.contains("\xC2\xB0")); // the degree sign, in UTF-8
    }

    void textFileExportIntoAMissingFolderLeavesNothing()
    {
        TestDataHome home;
        MainController c;
        const QString folder = home.path() + "/missing/folder";
        QVERIFY(!c.exportToTextFile(QUrl::fromLocalFile(folder + "/out.txt").toString(), "x"));
        // Neither the folder nor its parent may appear: the export does not create the path to its
        // target.
        QVERIFY(!QFileInfo::exists(folder));
        QVERIFY(!QFileInfo::exists(home.path() + "/missing"));
    }

    // A target that cannot be replaced keeps the earlier file as it was, nothing left beside it.
    void textFileExportKeepsAnUnwritableTarget()
    {
        TestDataHome home;
        MainController c;
        const QString folder = home.path() + "/locked";
        QVERIFY(QDir().mkpath(folder));
        const QString target = folder + "/earlier.txt";
        {
            QFile f(target);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("earlier contents\n");
        }
        QVERIFY(QFile::setPermissions(target, QFile::ReadOwner));
        // The folder is locked as well as the file, because replacing a file by renaming another
        // over it needs write permission on the folder and not on the file.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        // Root ignores permission bits: lock the folder against new entries instead.
        const bool immutable = ::geteuid() == 0 && setImmutable(folder, true);
        if (::geteuid() == 0 && !immutable) {
            // The permissions are put back before skipping, since QSKIP returns from the test and
            // the folder could not be emptied while locked.
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QSKIP("running as root on a file system without immutable folders");
        }
        // The answer is stored and checked after unlocking. A failing QVERIFY returns at once,
        // which would leave the folder locked and in the way of cleaning up the test's home.
        const bool ok = c.exportToTextFile(QUrl::fromLocalFile(target).toString(), "new contents");
        if (immutable)
            setImmutable(folder, false);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(!ok);
        QCOMPARE(readAll(target), QByteArray("earlier contents\n"));
        // Hidden files are listed too, so a temporary file with a leading dot would be found.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"earlier.txt"});
    }

private:
    // Sets or clears the immutable flag of a folder and answers whether that worked. While it is
    // set, even root cannot add, rename or remove entries, so the caller must clear it before the
    // folder can be deleted.
    static bool setImmutable(const QString &path, bool on)
    {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        int flags = 0;
        // The current flags are read first because the set call writes the whole word. With flags
        // 0x80000, turning the immutable bit 0x10 on gives 0x80010, and turning it off gives
        // 0x80000 again.
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            // Being root may not be enough: the file system must support the flag and the process
            // needs the matching capability. A refusal comes back as false, which the caller turns
            // into a skip.
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return ok;
    }
};

// Creates the application object that the event loop, and so the waiting checks, depend on. The
// include after it brings in the generated meta-object code, needed because the Q_OBJECT class is
// defined in a source file.
QTEST_MAIN(TstPatientService)
#include "tst_patientservice.moc"
