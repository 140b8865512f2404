/*
 * Runs the report chain in process, mostly on ReportController directly and at the end through
 * MainController. A request passes from image jobs, if its pages need them, to the PDF and JPG
 * pages and then to an optional DICOM step, and the tests follow it through the controller's
 * signals. The real imaging is replaced by FakeImageJob, whose shared log and gate let a test see
 * and hold the jobs. All tests share one data folder, one recorded URL opener and one fixed time;
 * init() clears the records before each test. A signal spy has to exist before its request is
 * made, or an early signal is lost.
 */
#include "FileSizeLimit.h"
#include "MainController.h"
#include "PdfGenerator.h"
#include "ReportRequestMaps.h"
#include "TestDataHome.h"
#include "Timing.h"
#include "TranslationFixture.h"
#include "reports/DicomRequestMap.h"
#include "reports/ReportController.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMutex>
#include <QRegularExpression>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

// Stands in for the result-imaging worker: writes small PNGs under the report names, and
// can be held back to keep a report in progress.
class FakeImageJob : public QObject
{
    Q_OBJECT

public:
    // The controller creates the jobs through its factory, so a test has no pointer to them and
    // reads this shared record instead. The mutex is there because the jobs write it from threads
    // other than the test's.
    struct Log
    {
        QMutex mutex;
        // 1 is the right eye (OD), 2 the left (OS), in the order the jobs started. That order
        // isn't fixed, so a test sorts the list or looks only at its size.
        QList<int> eyes;
        QStringList foundAtStart; // report images present when a job started
        // Null lets the jobs run straight through. The semaphore belongs to the test that sets it,
        // which has to outlast the jobs waiting on it.
        QSemaphore *gate = nullptr;
    };
    static Log &log()
    {
        static Log l;
        return l;
    }

    // The folder has to end in a slash, since file names are appended to it directly.
    explicit FakeImageJob(QString dir)
        : m_dir(std::move(dir))
    {}

public slots:
    // Only the eye is kept. It has to be set before the images are made, because the file names
    // depend on it and the initial 0 would give the names of the left eye.
    void setDetailedValuesPDF(QVariantMap, QVariantList, QVariantList, int eye) { m_eye = eye; }
    void generateImagesFromPrescription()
    {
        const QString eye = m_eye == 1 ? "OD" : "OS";
        {
            // The lock ends with this block, before the wait at the gate. Held any longer, it
            // would keep the second job from logging itself, and a test waiting for two entries
            // would never see them.
            QMutexLocker lock(&log().mutex);
            log().eyes << m_eye;
            for (const QString &name : ReportController::reportImageNames(eye)) {
                if (QFile::exists(m_dir + name))
                    log().foundAtStart << name;
            }
        }
        // The job has logged itself by now, so a test that sees its entry knows it is at the gate
        // or about to reach it.
        if (log().gate)
            log().gate->acquire();
        // The size of 8 by 8 pixels serves as a mark: a test that finds it knows the file came
        // from this job.
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::blue);
        for (const QString &name : ReportController::reportImageNames(eye))
            image.save(m_dir + name);
        // Comes after the last save, as the PDF step reads these files once the images are
        // reported as ready.
        emit allImagesSaved();
    }

signals:
    void allImagesSaved();

private:
    QString m_dir;
    int m_eye = 0;
};

namespace {

// The flags go by position, seven in all. In the tests here the first is the patient page, the
// second the results page, the fourth visual acuity and the fifth the wavefront maps.
QVariantMap components(std::initializer_list<bool> checked)
{
    return ReportRequestMaps::sections(checked);
}

// The defaults ask for a PDF with the patient page alone, which needs no image jobs. A test sets
// the path and changes only what it is about.
struct Call
{
    QString name = "Ann Example";
    QString pdfPath;
    QVariantMap componentList = components({1, 0, 0, 0, 0, 0, 0});
    QVariantList jpgPaths;
    bool needPDF = true, needJPG = false, needDicom = false, dicomWithPDF = false;
};

// Hands back the controller's answer: a job id above 0, or 0 when the request was refused. Both
// eyes get the same small measurement, since these tests look at the course of a job and not at
// its values.
int request(ReportController &c, const Call &call)
{
    const QVariantMap od{{"serialNumber", "K1"}, {"measureMode", 0}, {"se", -1.0}};
    ReportRequest r;
    r.patient = ReportRequestMaps::patient(call.name, "ID-1", "15/03/2016", "F");
    r.selectedOD = r.selectedOS = od;
    r.pdfPath = call.pdfPath;
    r.jpgPaths = call.jpgPaths;
    r.sections = ReportRequest::readSections(call.componentList);
    r.needPDF = call.needPDF;
    r.needJPG = call.needJPG;
    r.needDicom = call.needDicom;
    r.dicomWithPDF = call.dicomWithPDF;
    return c.generatePdfReport(r);
}

} // namespace

class TestReportController : public QObject
{
    Q_OBJECT

    TestDataHome home;
    QString appData;
    QList<QUrl> opened;
    // Guards the list in the opener, which may be called from a thread other than the test's.
    QMutex openedMutex;

    // The caller owns the returned controller, and the tests put it into a unique_ptr at once. The
    // two functions passed in supply default report settings and the language EN, so no stored
    // settings take part.
    ReportController *makeController()
    {
        auto *c = new ReportController(
            appData, [] { return t_PdfReport(); }, [] { return QString("EN"); });
        c->setImageJobFactory([](const QString &dir) { return new FakeImageJob(dir); });
        return c;
    }

private slots:
    void initTestCase()
    {
        // With the time held still, a date taken from Timing doesn't depend on the day the test
        // runs.
        Timing::setFixedNow(QDateTime(QDate(2026, 3, 14), QTime(12, 0)));
        appData = home.appDataDir();
        // Both folders are made up front: saving an image or opening a file for writing doesn't
        // create a missing folder, and failureReportsTheStep() relies on that.
        QVERIFY(QDir().mkpath(appData + "/detailedResults"));
        QVERIFY(QDir().mkpath(appData + "/pdfReport"));
        QVERIFY(TranslationFixture::install());
        // The opener is static and so holds for every controller made later, including the one
        // inside MainController. It records the URL in place of starting a viewer.
        PdfGenerator::setUrlOpener([this](const QUrl &url) {
            QMutexLocker lock(&openedMutex);
            opened << url;
        });
    }
    // QtTest calls this before each test and before each data row, so no entry or gate is carried
    // over from one to the next.
    void init()
    {
        opened.clear();
        QMutexLocker lock(&FakeImageJob::log().mutex);
        FakeImageJob::log().eyes.clear();
        FakeImageJob::log().foundAtStart.clear();
        FakeImageJob::log().gate = nullptr;
    }

    void patientOnlyStartsNoImageJobs()
    {
        std::unique_ptr<ReportController> c(makeController());
        // The arguments of the finished signal are the job id, whether it succeeded, and the error
        // text, which is empty on success.
        QSignalSpy finished(c.get(), &ReportController::pdfReportFinished);
        QSignalSpy start(c.get(), &ReportController::pdfReportStart);
        Call call;
        call.pdfPath = appData + "/pdfReport/a.pdf";
        const int id = request(*c, call);
        QVERIFY(id > 0);
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.at(0).at(0).toInt(), id);
        QCOMPARE(finished.at(0).at(1).toBool(), true);
        QCOMPARE(finished.at(0).at(2).toString(), QString());
        QVERIFY(FakeImageJob::log().eyes.isEmpty());
        // The start signal belongs to the image phase. Without image jobs the controller goes to
        // the PDF and doesn't send it.
        QCOMPARE(start.size(), 0);
        QVERIFY(QFile::exists(call.pdfPath));
        // Waits for the entry, because the opener may be called only after the finished signal.
        QTRY_COMPARE(opened.size(), 1);
        QCOMPARE(opened.at(0), QUrl::fromLocalFile(call.pdfPath));
        QVERIFY(!c->busy());
    }

    // The wavefront pages read the eyes' images too; stale ones never survive into a report.
    void wavefrontMapsMakeTheirOwnImages_data()
    {
        QTest::addColumn<QVariantMap>("componentList");
        QTest::newRow("wavefront maps alone") << components({0, 0, 0, 0, 1, 0, 0});
        QTest::newRow("visual acuity alone") << components({0, 0, 0, 1, 0, 0, 0});
    }
    void wavefrontMapsMakeTheirOwnImages()
    {
        QFETCH(QVariantMap, componentList);
        // Files with the content "old" are planted under the report names of both eyes. The
        // controller has to remove them before it starts a job, since a job lists each one it
        // still finds in foundAtStart.
        for (const QString eye : {"OD", "OS"}) {
            for (const QString &name : ReportController::reportImageNames(eye)) {
                QFile f(appData + "/detailedResults/" + name);
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write("old");
            }
        }
        std::unique_ptr<ReportController> c(makeController());
        QSignalSpy finished(c.get(), &ReportController::pdfReportFinished);
        QSignalSpy start(c.get(), &ReportController::pdfReportStart);
        Call call;
        call.componentList = componentList;
        call.pdfPath = appData + "/pdfReport/w.pdf";
        QVERIFY(request(*c, call) > 0);
        QVERIFY(finished.wait(10000));
        QVERIFY(finished.at(0).at(1).toBool());
        QCOMPARE(start.size(), 1);
        // The two jobs run side by side, so either eye may be logged first.
        QList<int> eyes = FakeImageJob::log().eyes;
        std::sort(eyes.begin(), eyes.end());
        QCOMPARE(eyes, (QList<int>{1, 2}));
        QVERIFY2(FakeImageJob::log().foundAtStart.isEmpty(), qPrintable(FakeImageJob::log().foundAtStart.join(",")));
        // The planted text can't be decoded as an image and would give an empty size. 8 by 8 shows
        // that the fake job wrote this file.
        QCOMPARE(QImage(appData + "/detailedResults/wavefrontMap_LOA_OS.png").size(), QSize(8, 8));
    }

    void requestDuringReportIsRefused()
    {
        QSemaphore gate;
        // Set before the request, so that neither job can slip past the gate.
        FakeImageJob::log().gate = &gate;
        std::unique_ptr<ReportController> c(makeController());
        QSignalSpy finished(c.get(), &ReportController::pdfReportFinished);
        Call first;
        first.componentList = components({1, 0, 0, 1, 0, 0, 0});
        first.pdfPath = appData + "/pdfReport/first.pdf";
        const int id = request(*c, first);
        QVERIFY(id > 0);
        // Both jobs have logged themselves and are held at the gate. This works only because each
        // has a thread of its own: on the test's thread a job would block this wait.
        QTRY_COMPARE(FakeImageJob::log().eyes.size(), 2);

        // The first report's images are already being made; a marker shows that nothing is deleted.
        const QString marker = appData + "/detailedResults/LetterConvUncorrectedOD.png";
        // Written after the jobs looked for old files, so if it vanishes, the second request
        // deleted it.
        QImage(4, 4, QImage::Format_RGB32).save(marker);
        Call second;
        second.name = "Other Patient";
        second.componentList = components({1, 0, 0, 1, 1, 0, 0});
        second.pdfPath = appData + "/pdfReport/second.pdf";
        // The second request differs in patient, sections and path. The checks that follow show
        // that none of it replaced the running request and that no further job was started.
        QCOMPARE(request(*c, second), 0);
        QCOMPARE(c->request().patientText("patientName"), QString("Ann Example"));
        QCOMPARE(c->request().pdfPath, first.pdfPath);
        QVERIFY(QFile::exists(marker));
        QCOMPARE(FakeImageJob::log().eyes.size(), 2);

        // One permit for each waiting job. It has to come before the wait below, which would
        // otherwise run out with both jobs still held.
        gate.release(2);
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(0).toInt(), id);
        QVERIFY(!QFile::exists(second.pdfPath));
        // Cleared before the local semaphore goes out of scope, so no later job gets a pointer to
        // it. The third request below has no image pages and starts none.
        FakeImageJob::log().gate = nullptr;

        // Refused while the PDF itself is drawn, accepted afterwards.
        Call third;
        third.pdfPath = appData + "/pdfReport/third.pdf";
        const int thirdId = request(*c, third);
        // The refused request used up no number, so the ids of accepted jobs follow each other
        // directly.
        QCOMPARE(thirdId, id + 1);
        QCOMPARE(request(*c, second), 0);
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.at(1).at(0).toInt(), thirdId);
    }

    void failureReportsTheStep()
    {
        std::unique_ptr<ReportController> c(makeController());
        QSignalSpy finished(c.get(), &ReportController::pdfReportFinished);
        Call call;
        call.pdfPath = appData + "/no/such/folder/x.pdf";
        // The warning is expected. QtTest also fails the test if an announced message doesn't
        // come, so this checks that it was logged.
        QTest::ignoreMessage(QtWarningMsg, "Error creating PDF");
        const int id = request(*c, call);
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.at(0).at(0).toInt(), id);
        QCOMPARE(finished.at(0).at(1).toBool(), false);
        QVERIFY(finished.at(0).at(2).toString().startsWith("[PDF] Cannot create the PDF file"));
        // The opener may be called late, as in the successful case. A short wait gives a wrong
        // call time to arrive before the list is checked.
        QTest::qWait(20);
        QVERIFY(opened.isEmpty());
    }

    // The disk fills while the report is saved, in the PDF's last block or in a JPG page: the job
    // fails, the earlier file at that path stays as it was, nothing torn is left beside it, and
    // the request names only what this run wrote.
    void fullDiskKeepsEarlierDocuments()
    {
        std::unique_ptr<ReportController> c(makeController());
        QSignalSpy finished(c.get(), &ReportController::pdfReportFinished);
        const QString dir = appData + "/pdfReport/full";
        QVERIFY(QDir().mkpath(dir));
        Call call;
        call.pdfPath = dir + "/report.pdf";
        call.needJPG = true;
        call.jpgPaths = {dir + "/page1.jpg"};
        // Each call covers one message. Four runs fail below: three with the PDF alone and one in
        // its JPG page.
        for (int failures = 0; failures < 4; ++failures)
            QTest::ignoreMessage(QtWarningMsg, "Error creating PDF");
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("^\\[PDF\\] JPG pages saved: 0 of 1; not saved: page 1 "));
        // The first run has no limit. It measures the PDF and the page, and the limits below are
        // derived from these sizes.
        QVERIFY(request(*c, call) > 0);
        QVERIFY(finished.wait(10000));
        QVERIFY(finished.at(0).at(1).toBool());
        QCOMPARE(c->request().writtenPdfPath, call.pdfPath);
        QCOMPARE(c->request().writtenJpgPaths, QStringList{dir + "/page1.jpg"});
        const qint64 pdfSize = QFileInfo(call.pdfPath).size();
        const qint64 jpgSize = QFileInfo(dir + "/page1.jpg").size();
        // The test needs these proportions. The PDF must be large enough to be cut at several
        // places, and the page must exceed it by over 1024 bytes, so that a limit 512 bytes above
        // the PDF lets the PDF pass and stops the page.
        QVERIFY2(pdfSize > 1024 && jpgSize > pdfSize + 1024, qPrintable(QString("%1 %2").arg(pdfSize).arg(jpgSize)));

        // Puts a known earlier document in place. A failed check in here leaves only this lambda,
        // though the test is still marked as failed.
        const auto stale = [](const QString &path, const QByteArray &bytes) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(f.write(bytes), bytes.size());
        };
        // An unreadable file gives an empty array, which differs from the planted content and so
        // fails the comparison.
        const auto bytesOf = [](const QString &path) {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };

        // The PDF alone, cut in its last bytes (once reported as written and committed torn) or
        // well before its end.
        Call pdfOnly = call;
        pdfOnly.needJPG = false;
        pdfOnly.jpgPaths.clear();
        // For a PDF of 20000 bytes the limits would be 19999, 19960 and 10000.
        for (const qint64 shortBy : {qint64(1), qint64(40), pdfSize / 2}) {
            stale(call.pdfPath, "old report");
            {
                // The limit lives only in this block, around the run itself, so that the checks
                // and the next stale() are not held by it.
                FileSizeLimit limit(pdfSize - shortBy);
                QVERIFY(limit.isValid());
                QVERIFY(request(*c, pdfOnly) > 0);
                QVERIFY(finished.wait(10000));
            }
            // Taken off the list, so each round reads its own result and the list is left with the
            // first, successful one.
            const QList<QVariant> outcome = finished.takeLast();
            QCOMPARE(outcome.at(1).toBool(), false);
            // The cause named, as the report's end page says it: no room.
            QVERIFY2(outcome.at(2).toString().startsWith("[PDF] Cannot save the PDF file: " + call.pdfPath) &&
                         outcome.at(2).toString().endsWith(" (The disk is full)"),
                     qPrintable(outcome.at(2).toString()));
            QCOMPARE(bytesOf(call.pdfPath), QByteArray("old report"));
            // The earlier file still lies at that path, but it isn't from this run, so the request
            // must not name it.
            QCOMPARE(c->request().writtenPdfPath, QString());
        }

        // The PDF fits, its JPG page does not: the old page stays, the new PDF is this run's.
        stale(dir + "/page1.jpg", "old page");
        {
            // With a PDF of 20000 bytes the limit is 20512, while the page has more than 21024:
            // the PDF is saved and the page fails.
            FileSizeLimit limit(pdfSize + 512);
            QVERIFY(limit.isValid());
            QVERIFY(request(*c, call) > 0);
            QVERIFY(finished.wait(10000));
        }
        QCOMPARE(finished.last().at(1).toBool(), false);
        // Both halves said: the PDF this run saved, and the page it could not, with the cause.
        const QString said = finished.last().at(2).toString();
        QVERIFY2(QRegularExpression("^\\[PDF\\] PDF file saved: " + QRegularExpression::escape(call.pdfPath) +
                                    "\n\\[PDF\\] JPG pages saved: 0 of 1; not saved: page 1 \\(The disk is full\\)$")
                     .match(said)
                     .hasMatch(),
                 qPrintable(said));
        // The full size shows that the new PDF replaced the "old report" left from the last round.
        QCOMPARE(QFileInfo(call.pdfPath).size(), pdfSize);
        QCOMPARE(bytesOf(dir + "/page1.jpg"), QByteArray("old page"));
        QCOMPARE(c->request().writtenPdfPath, call.pdfPath);
        QCOMPARE(c->request().writtenJpgPaths, QStringList());
        // The list is compared as a whole, so a partly written file left under some other name
        // would show up here.
        QCOMPARE(QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 (QStringList{"page1.jpg", "report.pdf"}));
    }

    // A PDF wanted only inside the DICOM file is written, not opened, then handed over; the job
    // ends with the DICOM step, refusing other reports until then.
    void pdfForDicomOnly()
    {
        std::unique_ptr<ReportController> c(makeController());
        QSignalSpy finished(c.get(), &ReportController::pdfReportFinished);
        QSignalSpy dicom(c.get(), &ReportController::dicomStepRequested);
        Call call;
        call.pdfPath = appData + "/pdfReport/dicom.pdf";
        call.needPDF = false;
        call.needDicom = true;
        call.dicomWithPDF = true;
        const int id = request(*c, call);
        QVERIFY(dicom.wait(10000));
        // The argument tells the DICOM step whether the documents it needs were written.
        QCOMPARE(dicom.at(0).at(0).toBool(), true);
        QVERIFY(QFile::exists(call.pdfPath));
        QTest::qWait(20);
        QVERIFY(opened.isEmpty());
        QVERIFY(c->request().needDicom);
        // The job isn't over with the PDF. It stays busy and silent until finishDicomStep()
        // reports the outcome, so whoever receives dicomStepRequested has to call it.
        QCOMPARE(finished.size(), 0);
        QVERIFY(c->busy());
        QCOMPARE(request(*c, call), 0);

        c->finishDicomStep(false, "[DICOM] Cannot write");
        // Checked without waiting: finishDicomStep() sends the finished signal before it returns.
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(0).toInt(), id);
        QCOMPARE(finished.at(0).at(1).toBool(), false);
        QCOMPARE(finished.at(0).at(2).toString(), QString("[DICOM] Cannot write"));
        QVERIFY(!c->busy());
        c->finishDicomStep(true, QString()); // no job waits for it
        QCOMPARE(finished.size(), 1);
    }

    // A DICOM file that fails after the PDF the user asked for was saved says both, the DICOM
    // cause in the tagged form the interface translates; the DICOM step's own tag stays.
    void savedPdfBesideFailedDicom_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("dicomLine");
        // A plain cause is put behind a fixed sentence and a colon. An empty one leaves the
        // sentence without the colon, and a message that already bears the [DICOM] tag passes
        // unchanged, so no tag is doubled.
        QTest::newRow("cause") << "No eye measurement data available"
                               << "[DICOM] The DICOM file could not be written: No eye measurement data available";
        QTest::newRow("no cause") << QString() << "[DICOM] The DICOM file could not be written";
        QTest::newRow("tagged") << "[DICOM] Cannot write"
                                << "[DICOM] Cannot write";
    }
    void savedPdfBesideFailedDicom()
    {
        QFETCH(QString, message);
        QFETCH(QString, dicomLine);
        std::unique_ptr<ReportController> c(makeController());
        QSignalSpy finished(c.get(), &ReportController::pdfReportFinished);
        QSignalSpy dicom(c.get(), &ReportController::dicomStepRequested);
        Call call;
        call.pdfPath = appData + "/pdfReport/saved.pdf";
        call.needPDF = true;
        call.needDicom = true;
        call.dicomWithPDF = true;
        QVERIFY(request(*c, call) > 0);
        QVERIFY(dicom.wait(10000));
        QCOMPARE(dicom.at(0).at(0).toBool(), true);
        c->finishDicomStep(false, message);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(1).toBool(), false);
        // The error has two lines: what was saved comes first, the failed step after it. The job
        // as a whole still counts as failed.
        QCOMPARE(finished.at(0).at(2).toString(), "[PDF] PDF file saved: " + call.pdfPath + "\n" + dicomLine);
    }

    // The DICOM step that stopped for want of the PDF names its cause once: the PDF step's own
    // line stands above it and is not repeated inside the DICOM line.
    void dicomStepWithoutPdfSaysItOnce()
    {
        std::unique_ptr<ReportController> c(makeController());
        QSignalSpy finished(c.get(), &ReportController::pdfReportFinished);
        QSignalSpy dicom(c.get(), &ReportController::dicomStepRequested);
        Call call;
        call.pdfPath = appData + "/no/such/folder/x.pdf";
        call.needDicom = true;
        call.dicomWithPDF = true;
        QTest::ignoreMessage(QtWarningMsg, "Error creating PDF");
        request(*c, call);
        QVERIFY(dicom.wait(10000));
        // The controller keeps the PDF step's error in the request, so the DICOM step can quote it
        // after the signal.
        const QString pdfLine = c->request().documentError;
        QVERIFY2(pdfLine.startsWith("[PDF] Cannot create the PDF file: "), qPrintable(pdfLine));
        const QString missing = DicomRequestMap::missingDocuments(c->request());
        // The message handed to the controller ends with the PDF line. The final text below has
        // that line once, at the top, and the DICOM line stops before the repeated part.
        QVERIFY2(missing.endsWith(pdfLine), qPrintable(missing));
        c->finishDicomStep(false, missing);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(2).toString(),
                 pdfLine + "\n[DICOM] The DICOM file could not be written: The report's PDF was not written, so no "
                           "DICOM file was made");
    }

    // A failed PDF still leads to the DICOM step; the job's error is the first failure's.
    void firstFailureNamesTheJob()
    {
        std::unique_ptr<ReportController> c(makeController());
        QSignalSpy finished(c.get(), &ReportController::pdfReportFinished);
        QSignalSpy dicom(c.get(), &ReportController::dicomStepRequested);
        Call call;
        call.pdfPath = appData + "/no/such/folder/x.pdf";
        call.needDicom = true;
        call.dicomWithPDF = true;
        QTest::ignoreMessage(QtWarningMsg, "Error creating PDF");
        request(*c, call);
        QVERIFY(dicom.wait(10000));
        // False because the PDF is missing. The step is still requested, since it is the step that
        // ends the job.
        QCOMPARE(dicom.at(0).at(0).toBool(), false);
        c->finishDicomStep(false, "The report's PDF was not written");
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(1).toBool(), false);
        // The DICOM step failed too, with its own message, but the text has to begin with the
        // PDF's error, which came first.
        QVERIFY(finished.at(0).at(2).toString().startsWith("[PDF] Cannot create the PDF file"));
    }

    // Outputs the user did not ask for go to the job's own folder, named after the DICOM file.
    void intermediatesInTheJobsFolder()
    {
        std::unique_ptr<ReportController> c(makeController());
        QSignalSpy dicom(c.get(), &ReportController::dicomStepRequested);
        const QString own = appData + "/pdfReport/";
        const QVariantMap od{{"serialNumber", "K1"}, {"measureMode", 0}, {"se", -1.0}};
        ReportRequest r;
        r.patient = ReportRequestMaps::patient("Ann", "ID-1", "15/03/2016", "F");
        r.selectedOD = r.selectedOS = od;
        // This folder doesn't have to exist: only the name without its suffix is used. With no PDF
        // or JPG paths given, page 2 becomes B17_01-02-2026_page_2.jpg in the pdfReport folder.
        r.dicomPath = "/elsewhere/B17_01-02-2026.dcm";
        r.sections = ReportRequest::readSections(components({1, 1, 0, 0, 0, 0, 0}));
        r.needDicom = true;
        r.dicomWithJPG = true;
        QVERIFY(c->generatePdfReport(r) > 0);
        QVERIFY(dicom.wait(10000));
        QCOMPARE(c->request().writtenPdfPath, QString());
        // The patient page and the results page.
        QCOMPARE(c->request().writtenJpgPaths,
                 (QStringList{own + "B17_01-02-2026_page_1.jpg", own + "B17_01-02-2026_page_2.jpg"}));
        QVERIFY(QFile::exists(own + "B17_01-02-2026_page_2.jpg"));
        QVERIFY(!QFile::exists(own + "B17_01-02-2026.pdf")); // only the pages were wanted
        // Ends the job that is still waiting for its DICOM step before the controller is
        // destroyed.
        c->finishDicomStep(true, QString());
    }

    void storeLogo()
    {
        std::unique_ptr<ReportController> c(makeController());
        const QString destination = appData + "/detailedResults/storeLogo.png";
        const QString source = home.path() + "/logo.png";
        QImage(20, 10, QImage::Format_RGB32).save(source);
        c->copyStoreLogoToLocalFolder(source);
        QCOMPARE(QImage(destination).size(), QSize(20, 10));
        // Choosing the copy itself keeps it.
        c->copyStoreLogoToLocalFolder(destination);
        QCOMPARE(QImage(destination).size(), QSize(20, 10));
        // The same file under another spelling, so comparing the two paths as plain text would not
        // recognise it.
        c->copyStoreLogoToLocalFolder(appData + "/detailedResults/../detailedResults/storeLogo.png");
        QVERIFY(QFile::exists(destination));
        // A source that does not exist, or is no file, leaves the current logo in place.
        c->copyStoreLogoToLocalFolder(home.path() + "/missing.png");
        QCOMPARE(QImage(destination).size(), QSize(20, 10));
        c->copyStoreLogoToLocalFolder(home.path());
        QCOMPARE(QImage(destination).size(), QSize(20, 10));
        // A new logo replaces it whole, and nothing else stays beside it.
        const QString second = home.path() + "/logo2.png";
        QImage(30, 12, QImage::Format_RGB32).save(second);
        c->copyStoreLogoToLocalFolder(second);
        // The new size differs from the old in both directions, so it can't be mistaken for the
        // previous logo.
        QCOMPARE(QImage(destination).size(), QSize(30, 12));
        // The pattern also finds a temporary file whose name begins with storeLogo.
        QCOMPARE(QDir(appData + "/detailedResults").entryList({"storeLogo*"}, QDir::Files),
                 QStringList{"storeLogo.png"});
    }

    // The same patient page as in patientOnlyStartsNoImageJobs(), but through the request map and
    // signals that MainController publishes. The id it returns has to be the one its finished
    // signal carries.
    void throughMainController()
    {
        MainController controller;
        QSignalSpy finished(&controller, &MainController::pdfReportFinished);
        const QString pdf = appData + "/pdfReport/main.pdf";
        const int id = controller.generatePdfReport(ReportRequestMaps::request(
            ReportRequestMaps::patient("Ann", "ID", "15/03/2016"), components({1, 0, 0, 0, 0, 0, 0}), {}, {}, pdf));
        QVERIFY(id > 0);
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.at(0).at(0).toInt(), id);
        QVERIFY(finished.at(0).at(1).toBool());
        QVERIFY(QFile::exists(pdf));
    }

    // The controller publishes the chain's start once both eyes' images are saved, and its
    // published step slots reach the report chain instead of a stub.
    void mainControllerRelaysTheChain()
    {
        MainController controller;
        // Replaced before the first request, because the acuity page would otherwise start the
        // real imaging jobs.
        controller.reportController()->setImageJobFactory([](const QString &dir) { return new FakeImageJob(dir); });
        QSignalSpy start(&controller, &MainController::pdfReportStart);
        QSignalSpy finished(&controller, &MainController::pdfReportFinished);
        const QString pdf = appData + "/pdfReport/chain.pdf";
        const int id = controller.generatePdfReport(ReportRequestMaps::request(
            ReportRequestMaps::patient("Ann", "ID", "15/03/2016"), components({1, 0, 0, 1, 0, 0, 0}), {}, {}, pdf));
        QVERIFY(id > 0);
        QVERIFY(finished.wait(10000));
        QCOMPARE(start.size(), 1);
        QCOMPARE(FakeImageJob::log().eyes.size(), 2);

        // With no report in progress the steps have nothing to do: no start, no stub message.
        static QStringList messages;
        messages.clear();
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &m) { messages << m; });
        // The slots are called by name, so invokeMethod() returns false if one is no longer
        // published. The direct connection runs each before the call returns, and its messages are
        // complete when they are checked.
        for (const char *slot :
             {"ODDetailedResultFinished", "bothEyesDetailedResultFinished", "deleteDetailedResultsCtlOD",
              "deleteDetailedResultsCtlOS", "deleteGeneratePdfReportCtl"})
            QVERIFY(QMetaObject::invokeMethod(&controller, slot, Qt::DirectConnection));
        QVERIFY(QMetaObject::invokeMethod(&controller, "onPdfGenerationCompleted", Qt::DirectConnection,
                                          Q_ARG(bool, true)));
        // The earlier handler is put back before the checks, so that what they print takes the
        // normal way again.
        qInstallMessageHandler(previous);
        QVERIFY2(messages.filter("not built yet").isEmpty(), qPrintable(messages.join('\n')));
        // Still the one start from the finished report: the step slots started nothing new, and
        // the controller remains idle.
        QCOMPARE(start.size(), 1);
        QVERIFY(!controller.reportController()->busy());
    }
};

// A full application object is used here, unlike in the command-line test, because the PDF pages
// and their text are drawn in this process.
QTEST_MAIN(TestReportController)
#include "tst_reportcontroller.moc"
