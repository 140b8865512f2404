/*
 * Starts report jobs through MainController::generatePdfReport and checks what they signal and
 * which files they leave. A job test makes its own data home, target folder and controller, fills
 * an Outputs and passes it to report(), which builds the request map. The job then runs on the
 * event loop, so the test waits up to 30 seconds for pdfReportFinished before it reads the
 * arguments: job id, success, message. Files are then looked for in two places, the target folder
 * and pdfReport under the data home, where a job keeps its own files. The last two tests start no
 * job: they ask the controller directly which files exist and how many pages a choice of sections
 * gives.
 */
#include "FileMode.h"
#include "MainController.h"
#include "PdfGenerator.h"
#include "ReportRequestMaps.h"
#include "TestDataHome.h"
#include "reports/ReportController.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <sys/stat.h>

// A report job as the wizard starts it: its end after the last output, the files it keeps to
// itself, the URLs it takes and the page total it forecasts.
namespace {

// One eye's measurement. Only the serial number and the mode vary, since the page forecast depends
// on both: K100 in mode 0 has maps, while mode 2 or an N100 serial has none.
QVariantMap measurement(const QString &serial, int mode = 0)
{
    return {{QStringLiteral("s"), -1.25},
            {QStringLiteral("c"), -0.5},
            {QStringLiteral("a"), 90},
            {QStringLiteral("se"), -1.5},
            {QStringLiteral("spotSize"), 4.0},
            {QStringLiteral("measureMode"), mode},
            {QStringLiteral("kErrorType"), 0},
            {QStringLiteral("dateTime"), QStringLiteral("12/03/2026 10:15")},
            {QStringLiteral("serialNumber"), serial},
            {QStringLiteral("softwareVersion"), QStringLiteral("8.1.2")}};
}

QVariantMap sections(std::initializer_list<bool> checked)
{
    return ReportRequestMaps::sections(checked);
}

// What a job is asked to write. The defaults ask for a DICOM file with the PDF inside and nothing
// else, so a test sets only what differs; an empty path goes with an output that is not needed.
struct Outputs
{
    QString pdf;
    QVariantList jpgs;
    QString dicom;
    bool needPDF = false, needJPG = false, needDicom = true, dicomWithPDF = true, dicomWithJPG = false;
};

// Returns what the controller answers: a positive job id when the request is taken, 0 when it is
// turned down because another job is still running.
int report(MainController &c, const Outputs &o)
{
    // The first two section flags give two pages, the patient page and the results page. That is
    // why the tests name two JPG paths and expect _page_1 and _page_2; another flag set here would
    // change those counts.
    QVariantMap r =
        ReportRequestMaps::request(ReportRequestMaps::patient(QStringLiteral("Jane Doe"), QStringLiteral("A17"),
                                                              QStringLiteral("15/03/2016"), QStringLiteral("F")),
                                   sections({1, 1, 0, 0, 0, 0, 0}), measurement(QStringLiteral("K100")), {}, o.pdf);
    r.insert(QStringLiteral("jpgPaths"), o.jpgs);
    r.insert(QStringLiteral("dicomPath"), o.dicom);
    r.insert(QStringLiteral("needPDF"), o.needPDF);
    r.insert(QStringLiteral("needJPG"), o.needJPG);
    r.insert(QStringLiteral("needDicom"), o.needDicom);
    r.insert(QStringLiteral("dicomWithPDF"), o.dicomWithPDF);
    r.insert(QStringLiteral("dicomWithJPG"), o.dicomWithJPG);
    return c.generatePdfReport(r);
}

// Plain files only, sorted by name, so results can be compared with a fixed list. A folder that
// does not exist gives an empty list, just as an empty folder does.
QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files, QDir::Name);
}

} // namespace

class TstReportJob : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The opener is set on the class, not on one generator, so this single call holds for
        // every test below. It does nothing with the URL, which keeps a finished report from being
        // opened on the desktop during the run.
        PdfGenerator::setUrlOpener([](const QUrl &) {});
    }

    // The job ends once, after the DICOM file, and takes no other request until then; the PDF
    // made only for the DICOM file lives in the job's folder and goes once the file is written.
    void endsAfterTheDicomFile()
    {
        TestDataHome home;
        QTemporaryDir run;
        MainController c;
        QStringList order;
        // Both signals append to one list, because two separate spies would give the counts but
        // not which signal came first.
        connect(&c, &MainController::dicomReportFinished, this, [&order](bool) { order << "dicom"; });
        connect(&c, &MainController::pdfReportFinished, this, [&order](int) { order << "job"; });
        QSignalSpy finished(&c, &MainController::pdfReportFinished);
        // Stays -1 if the DICOM step is never reached, so the later comparison with 0 proves both
        // that the second request was made and that it was refused.
        int meanwhile = -1;
        Outputs o;
        o.dicom = QUrl::fromLocalFile(run.filePath(QStringLiteral("A17_03-05-2025.dcm"))).toString();
        // Asks for another report from inside the running job, at the moment its DICOM step
        // begins. The lambda fires again for the second report further down, but by then the value
        // has been checked.
        connect(c.reportController(), &ReportController::dicomStepRequested, this, [&] { meanwhile = report(c, o); });
        const int id = report(c, o);
        QVERIFY(id > 0);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
        QCOMPARE(meanwhile, 0);
        QCOMPARE(order, (QStringList{"dicom", "job"}));
        QCOMPARE(finished.at(0).at(0).toInt(), id);
        QVERIFY2(finished.at(0).at(1).toBool(), qPrintable(finished.at(0).at(2).toString()));
        QCOMPARE(finished.at(0).at(2).toString(), QString());
        QCOMPARE(entries(run.path()), QStringList{"A17_03-05-2025.dcm"});
        // With the job successful, the PDF made for the DICOM file must be gone from the job's
        // folder.
        QCOMPARE(entries(home.appDataDir() + "/pdfReport"), QStringList());
        // Keeps the event loop running a little longer, so that a second end signal arriving late
        // would be counted.
        QTest::qWait(50);
        QCOMPARE(finished.count(), 1);
        // The next report is taken.
        QVERIFY(report(c, o) > id);
        // Waiting for this job too lets it end before the controller and the temporary folders go
        // out of scope.
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, 30000);
    }

    // A DICOM write that fails ends the job with its message; the pages made for it stay in the
    // job's folder, and nothing lands beside the chosen file.
    void failedDicomEndsTheJobOnce()
    {
        TestDataHome home;
        QTemporaryDir run;
        MainController c;
        QSignalSpy finished(&c, &MainController::pdfReportFinished);
        QSignalSpy dicomDone(&c, &MainController::dicomReportFinished);
        Outputs o;
        // The folder "missing" is never created, so the pages can be made but the DICOM file
        // cannot be saved. Its base name, R, is also what the kept pages are named after.
        o.dicom = run.filePath(QStringLiteral("missing/R.dcm"));
        o.dicomWithPDF = false;
        o.dicomWithJPG = true;
        QVERIFY(report(c, o) > 0);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
        QCOMPARE(dicomDone.count(), 1);
        QCOMPARE(dicomDone.at(0).at(0).toBool(), false);
        QCOMPARE(finished.at(0).at(1).toBool(), false);
        QVERIFY(!dicomDone.at(0).at(1).toString().isEmpty());
        // The job's message is a fixed prefix followed by the text of the DICOM signal, so the
        // cause reaches the user unchanged.
        QCOMPARE(finished.at(0).at(2).toString(),
                 "[DICOM] The DICOM file could not be written: " + dicomDone.at(0).at(1).toString());
        QCOMPARE(entries(run.path()), QStringList());
        // The patient page and the results page, kept after the failure.
        QCOMPARE(entries(home.appDataDir() + "/pdfReport"), (QStringList{"R_page_1.jpg", "R_page_2.jpg"}));
        QTest::qWait(50);
        QCOMPARE(finished.count(), 1);
    }

    // A report that is half written says which half: the PDF saved, the JPG page saved and the
    // one that was not, and the DICOM file that failed as well, each with its cause.
    void halfWrittenReportSaysWhichHalf()
    {
        TestDataHome home;
        QTemporaryDir run;
        MainController c;
        QSignalSpy finished(&c, &MainController::pdfReportFinished);
        Outputs o;
        o.pdf = run.filePath(QStringLiteral("R.pdf"));
        // Page 1 has a folder to go to and page 2 does not, since "gone" is never created. This
        // gives the "1 of 2" below, and the DICOM path fails in the same way.
        o.jpgs = {run.filePath(QStringLiteral("R_page_1.jpg")), run.filePath(QStringLiteral("gone/R_page_2.jpg"))};
        o.dicom = run.filePath(QStringLiteral("gone/R.dcm"));
        o.needPDF = true;
        o.needJPG = true;
        // Has to be registered before the job starts. It also works as a check: the test fails if
        // the warning never comes.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("^\\[PDF\\] JPG pages saved: 1 of 2; not saved: page 2 \\("));
        QVERIFY(report(c, o) > 0);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
        QCOMPARE(finished.at(0).at(1).toBool(), false);
        const QStringList lines = finished.at(0).at(2).toString().split(QLatin1Char('\n'));
        // One line for each output asked for, in the order PDF, JPG pages, DICOM. A failed page
        // does not stop the DICOM step from being tried.
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(0), "[PDF] PDF file saved: " + o.pdf);
        QVERIFY2(lines.at(1).startsWith("[PDF] JPG pages saved: 1 of 2; not saved: page 2 ("), qPrintable(lines.at(1)));
        // The text between the brackets is the cause of the failure. It is only required not to be
        // empty, as its wording is not fixed here.
        QVERIFY2(lines.at(1).endsWith(')') && !lines.at(1).endsWith("()"), qPrintable(lines.at(1)));
        QCOMPARE(lines.at(2), QStringLiteral("[DICOM] The DICOM file could not be written: [ERROR] There was an error "
                                             "trying to generate DICOM: Failed to save DICOM file: No such file or "
                                             "directory"));
        // What was written before the failure stays: the PDF and page 1 are not taken back when
        // later outputs fail.
        QCOMPARE(entries(run.path()), (QStringList{"R.pdf", "R_page_1.jpg"}));
    }

    // File URLs from the dialogs, escapes and all, name the files written.
    void takesDialogUrls()
    {
        TestDataHome home;
        QTemporaryDir run;
        MainController c;
        QSignalSpy finished(&c, &MainController::pdfReportFinished);
        Outputs o;
        // The space and the percent sign are both escaped in a URL: "my report 100%.pdf" becomes
        // "my%20report%20100%25.pdf". Taking the URL text as a path would leave the escapes in the
        // file name.
        const QString pdf = run.filePath(QStringLiteral("my report 100%.pdf"));
        const QString jpg = run.filePath(QStringLiteral("my report 100%_page_1.jpg"));
        const QString jpg2 = run.filePath(QStringLiteral("my report 100%_page_2.jpg"));
        o.pdf = QUrl::fromLocalFile(pdf).toString(QUrl::FullyEncoded);
        o.jpgs = {QUrl::fromLocalFile(jpg).toString(QUrl::FullyEncoded),
                  QUrl::fromLocalFile(jpg2).toString(QUrl::FullyEncoded)};
        // Makes sure the input really holds an escaped percent sign, without which the test would
        // prove little.
        QVERIFY(o.pdf.contains("%25"));
        o.needPDF = true;
        o.needJPG = true;
        o.needDicom = false;
        o.dicomWithPDF = false;
        QVERIFY(report(c, o) > 0);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
        QVERIFY2(finished.at(0).at(1).toBool(), qPrintable(finished.at(0).at(2).toString()));
        // The PDF comes first because "." sorts before "_".
        QCOMPARE(entries(run.path()),
                 (QStringList{QFileInfo(pdf).fileName(), QFileInfo(jpg).fileName(), QFileInfo(jpg2).fileName()}));
        QCOMPARE(entries(home.appDataDir() + "/pdfReport"), QStringList());
    }

    // Pages alone, with the DICOM contents choice left over from a DICOM tick taken back: no
    // PDF is kept anywhere.
    void pagesAloneKeepNoPdf()
    {
        TestDataHome home;
        QTemporaryDir run;
        MainController c;
        QSignalSpy finished(&c, &MainController::pdfReportFinished);
        Outputs o;
        o.jpgs = {run.filePath(QStringLiteral("p_page_1.jpg")), run.filePath(QStringLiteral("p_page_2.jpg"))};
        o.needJPG = true;
        o.needDicom = false;
        // needDicom is false, so this choice must have no effect; if it counted alone, a PDF would
        // be made for a DICOM file that nobody asked for.
        o.dicomWithPDF = true;
        QVERIFY(report(c, o) > 0);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
        QVERIFY2(finished.at(0).at(1).toBool(), qPrintable(finished.at(0).at(2).toString()));
        QCOMPARE(entries(run.path()), (QStringList{"p_page_1.jpg", "p_page_2.jpg"}));
        QCOMPARE(entries(home.appDataDir() + "/pdfReport"), QStringList());
    }

    // The PDF, its pages and the DICOM file hold the patient's data: 0600 whatever the umask, as
    // the exports.
    void reportFilesAreTheUsersAlone()
    {
        TestDataHome home;
        QTemporaryDir run;
        MainController c;
        QSignalSpy finished(&c, &MainController::pdfReportFinished);
        // Under umask 022 a file created the ordinary way gets mode 0644, so 0600 below can only
        // come from the code that writes the files. The umask belongs to the whole process, hence
        // the old value is kept and put back.
        const mode_t umaskBefore = ::umask(022);
        Outputs o;
        o.pdf = run.filePath(QStringLiteral("R.pdf"));
        o.jpgs = {run.filePath(QStringLiteral("R_page_1.jpg")), run.filePath(QStringLiteral("R_page_2.jpg"))};
        o.dicom = run.filePath(QStringLiteral("R.dcm"));
        o.needPDF = true;
        o.needJPG = true;
        QVERIFY(report(c, o) > 0);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
        ::umask(umaskBefore);
        QVERIFY2(finished.at(0).at(1).toBool(), qPrintable(finished.at(0).at(2).toString()));
        QCOMPARE(entries(run.path()), (QStringList{"R.dcm", "R.pdf", "R_page_1.jpg", "R_page_2.jpg"}));
        for (const QString &name : entries(run.path()))
            QCOMPARE(QString::number(fileMode(run.filePath(name)), 8), QStringLiteral("600"));
    }

    // existingFiles returns the entries that name an existing file, in the order and spelling
    // given. URL and plain path of the same file both come back, so nothing is merged; the missing
    // page, the folder, the empty string and the relative name are dropped.
    void existingFiles()
    {
        TestDataHome home;
        QTemporaryDir run;
        MainController c;
        const QString page = run.filePath(QStringLiteral("A 1_page_1.jpg"));
        QFile f(page);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.close();
        const QString url = QUrl::fromLocalFile(page).toString(QUrl::FullyEncoded);
        const QString missing = QUrl::fromLocalFile(run.filePath(QStringLiteral("A 1_page_2.jpg"))).toString();
        QCOMPARE(c.existingFiles({url, missing, page, QUrl::fromLocalFile(run.path()).toString(), QString(),
                                  QStringLiteral("relative.jpg")}),
                 (QStringList{url, page}));
    }

    // Each row gives the ticked sections, a measurement for either eye (an empty map for an eye
    // not measured) and the number of pages expected.
    void reportPageCount_data()
    {
        QTest::addColumn<QVariantMap>("components");
        QTest::addColumn<QVariantMap>("od");
        QTest::addColumn<QVariantMap>("os");
        QTest::addColumn<int>("pages");
        const QVariantMap k = measurement(QStringLiteral("K100"));
        // Screening has a results page and a page of its own.
        QTest::newRow("screening without results sections") << sections({0, 0, 0, 0, 0, 0, 1}) << k << k << 2;
        // Patient, results, the simulation's own page, two wavefront pages, Zernike, screening.
        QTest::newRow("everything, two eyes with maps") << sections({1, 1, 1, 1, 1, 1, 1}) << k << k << 7;
        // Maps take one page for each eye that has them: one here, two in the row above.
        QTest::newRow("maps of one eye") << sections({0, 0, 0, 0, 1, 0, 0}) << k << QVariantMap() << 1;
        // Maps are the only section ticked, so without them the forecast is 0 pages, not an empty
        // page.
        QTest::newRow("keratometry-only measurements have no maps")
            << sections({0, 0, 0, 0, 1, 0, 0}) << measurement(QStringLiteral("K100"), 2)
            << measurement(QStringLiteral("K100"), 2) << 0;
        // The results page still counts; only the maps drop out, which leaves 1.
        QTest::newRow("a model without aberrometry")
            << sections({0, 1, 0, 0, 1, 0, 0}) << measurement(QStringLiteral("N100")) << QVariantMap() << 1;
        QTest::newRow("nothing") << sections({0, 0, 0, 0, 0, 0, 0}) << k << k << 0;
    }
    // The forecast needs just the three maps: no job is started and no file is written.
    void reportPageCount()
    {
        QFETCH(QVariantMap, components);
        QFETCH(QVariantMap, od);
        QFETCH(QVariantMap, os);
        QFETCH(int, pages);
        TestDataHome home;
        MainController c;
        QCOMPARE(c.reportPageCount(components, od, os), pages);
    }
};

QTEST_MAIN(TstReportJob)
#include "tst_reportjob.moc"
