// Every file the application saves for the user, saved under a name that is a symbolic link to a
// file elsewhere: the link gives way to the new file in the chosen folder, and the file it
// pointed to, and its folder, stay as they were.
#include "DicomInput.h"
#include "DicomTestSupport.h"
#include "DicomWriter.h"
#include "FileMode.h"
#include "MainController.h"
#include "PatientFixture.h"
#include "ReportDocument.h"
#include "ReportRequestMaps.h"
#include "ScreeningConfigTransfer.h"
#include "TestDataHome.h"
#include "TranslationFixture.h"
#include "device/SupportArchive.h"
#include "patients/PatientService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QUrl>
#include <QtTest>

namespace {

// True only when every byte was accepted, so a short write counts as a failure. WriteOnly also
// empties a file that already exists under that name.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// One fixed reading serves both eyes, so the report has content on either side without needing a
// stored patient.
QVariantMap measurement()
{
    return {{"serialNumber", "K1001"},
            {"measureMode", 0},
            {"dateTime", "01/03/2026 10:00:00"},
            {"softwareVersion", "8.2.1"},
            {"s", -1.25},
            {"c", -0.5},
            {"a", 90},
            {"se", -1.5}};
}

// A one-page report, as a PDF or as JPG pages.
bool writeReport(const QString &path, bool jpg)
{
    ReportRequest request;
    request.patient = ReportRequestMaps::patient("Ann Example", "STUDY-7", "15/03/2016", "Female");
    request.selectedOD = measurement();
    request.selectedOS = measurement();
    // Only the first of the seven section flags is set, which keeps the report to one page and so
    // to one JPG path.
    request.sections = ReportRequest::readSections(ReportRequestMaps::sections({1, 0, 0, 0, 0, 0, 0}));
    // The PDF is made on the way to the pages, and removed when only they were asked for.
    request.pdfPath = jpg ? QFileInfo(path).absolutePath() + "/report.pdf" : path;
    if (jpg)
        request.jpgPaths = {path};
    ReportDocument doc;
    // The last two arguments are opposites, so each call asks for exactly one kind of output.
    doc.setReportData(request, "EN", t_PdfReport(), !jpg, jpg);
    // The spy is attached before the work starts. The direct call runs doReportPdf in this thread,
    // and nothing waits afterwards, so pdfFinished has to be emitted before invokeMethod returns.
    QSignalSpy finished(&doc, &ReportDocument::pdfFinished);
    QMetaObject::invokeMethod(&doc, "doReportPdf", Qt::DirectConnection);
    // The count is tested first, so at(0) is never read from an empty list. A second emission
    // fails the write as well.
    return finished.size() == 1 && finished.at(0).at(0).toBool();
}

bool writeDicom(const QString &path)
{
    QVariantMap request = baseRequest();
    // Only the right eye is added to the base request here.
    request.insert(
        "rightEye",
        QVariantMap{{"sphere", -1.25}, {"cylinder", 0}, {"axis", 0}, {"date", "20260312"}, {"time", "101530"}});
    return writeDicomFile(
        path.toStdString(), convertInputMap(request), [](int, const std::string &, bool) {}, testUidRoot());
}

} // namespace

class TstSavedFileLinks : public QObject
{
    Q_OBJECT

private slots:
    // A fixed default locale keeps number and date formatting independent of the machine that runs
    // the test.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }

    // The writer column picks the branch in the test below; "csv" and "text" share its last
    // branch, which needs a controller.
    void aLinkUnderTheNameIsReplaced_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("mode"); // -1: as the umask makes it
        // The modes are octal: 0600 lets the owner read and write and gives group and others
        // nothing.
        QTest::newRow("report PDF") << "pdf"
                                    << "Device ID 0001_12-30-2026.pdf" << 0600;
        QTest::newRow("JPG page") << "jpg"
                                  << "Device ID 0001_12-30-2026_page_1.jpg" << 0600;
        QTest::newRow("DICOM") << "dicom"
                               << "Device ID 0001_12-30-2026.dcm" << 0600;
        QTest::newRow("CSV") << "csv"
                             << "all.csv" << 0600;
        QTest::newRow("text export") << "text"
                                     << "results.txt" << 0600;
        // With -1 the permission check at the end is skipped for this row.
        QTest::newRow("screening export") << "screening"
                                          << "screening.json" << -1;
        QTest::newRow("device logs") << "logs"
                                     << "deviceLogs.enc" << 0600;
    }

    void aLinkUnderTheNameIsReplaced()
    {
        QFETCH(QString, writer);
        QFETCH(QString, name);
        QFETCH(int, mode);
        // Declared first, so it is destroyed after the controller and fixture that are created
        // further down.
        TestDataHome home;
        QVERIFY(TranslationFixture::install());
        const QString out = home.path() + "/out";
        const QString elsewhere = home.path() + "/elsewhere";
        QVERIFY(QDir().mkpath(out));
        QVERIFY(QDir().mkpath(elsewhere));
        const QString kept = elsewhere + "/keep.txt";
        QVERIFY(writeFile(kept, "the user's own file\n"));
        const QString path = out + "/" + name;
        // The link's target exists, so a writer that simply opened this path would overwrite
        // keep.txt. The comparisons after the write detect that.
        QVERIFY(QFile::link(kept, path));

        bool written = false;
        if (writer == "pdf" || writer == "jpg") {
            written = writeReport(path, writer == "jpg");
        } else if (writer == "dicom") {
            written = writeDicom(path);
        } else if (writer == "screening") {
            QString message;
            written = ScreeningConfigTransfer::writeExport(QUrl::fromLocalFile(path), QVariantMap{{"active", true}},
                                                           &message);
        } else if (writer == "logs") {
            written = SupportArchive::replaceScrambledJsonFile(QJsonObject{{"files", QJsonArray{}}}, "pass", path);
        } else {
            MainController c;
            PatientFixture fx(home.appDataDir());
            QVERIFY(fx.build());
            if (writer == "csv") {
                QSignalSpy saved(&c, &MainController::databaseSaved);
                c.dbDownload();
                // wait() reports only an emission that arrives while it runs, so databaseSaved
                // must come after dbDownload() has returned. The copy to the chosen path is made
                // only then.
                QVERIFY(saved.wait(30000));
                written = c.saveDatabase(QUrl::fromLocalFile(path).toString());
            } else {
                written = c.exportToTextFile(QUrl::fromLocalFile(path).toString(), "Sphere -1.25\n");
            }
        }
        QVERIFY(written);
        // Nothing written outside the chosen folder.
        QCOMPARE(readAll(kept), QByteArray("the user's own file\n"));
        // Hidden files are listed too, so a dot-named staging file left in this folder would fail
        // the comparison.
        QCOMPARE(QDir(elsewhere).entryList(QDir::Files | QDir::Hidden), QStringList{"keep.txt"});
        // The new file in its place, and nothing else left beside it.
        const QFileInfo saved(path);
        // This has to be asked separately: isFile() and size() follow a link, so an untouched link
        // to keep.txt would pass both.
        QVERIFY(!saved.isSymLink());
        QVERIFY(saved.isFile());
        QVERIFY(saved.size() > 0);
        // For the JPG row this also proves that the intermediate report.pdf, made in the same
        // folder, was removed.
        QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList{name});
        if (mode >= 0)
            QCOMPARE(fileMode(path), mode);
    }
};

QTEST_MAIN(TstSavedFileLinks)
#include "tst_savedfilelinks.moc"
