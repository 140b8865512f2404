/*
 * Runs the image jobs of DetailedResults and checks what they emit and what they leave on disk. A
 * test loads the job through setZernikeValues or setDetailedValuesPDF, attaches signal spies, then
 * starts one of two slots by name: the page job emits surfaces and writes four letters and
 * PSF.png, while the report job adds wavefront maps, tags its files by eye and emits no surfaces.
 * Except in the two-thread test the slots run in the test's own thread, so the spies can be read
 * as soon as the slot returns. The tests share one temporary folder, emptied before each of them.
 */
#include "DetailedResults.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <cmath>

namespace {
const char *const PageLetters[] = {"LetterConvUncorrected.png", "LetterConvAutorrefraction.png",
                                   "LetterConvSubjectiveRefraction.png", "LetterConvCurrentGlasses.png"};

// Gives 21 zeros with the listed indices overwritten: {{4, 0.5}} yields a list whose element 4 is
// 0.5. An index must lie in 0 to 20, because list[] does not grow the list.
QVariantList coefficients(std::initializer_list<std::pair<int, double>> entries)
{
    QVariantList list;
    for (int i = 0; i < 21; ++i)
        list.append(0.0);
    for (const auto &e : entries)
        list[e.first] = e.second;
    return list;
}

// The direct connection runs the slot to its end before returning. A misspelled name makes
// invokeMethod return false and fails here at run time, not when compiling. QVERIFY returns from
// this helper only, so the calling test goes on after such a failure.
void runSlot(DetailedResults &job, const char *slot)
{
    QVERIFY(QMetaObject::invokeMethod(&job, slot, Qt::DirectConnection));
}

// In a point, x holds the radius index and y the angle in degrees. Without a match the result is
// an empty object whose magnitude reads as 0.0, which fails the callers' checks for clearly
// positive or negative values.
QJsonObject pointAt(const QJsonArray &points, int radius, int angle)
{
    for (const QJsonValue &v : points) {
        const QJsonObject o = v.toObject();
        if (o.value("x").toInt() == radius && o.value("y").toInt() == angle)
            return o;
    }
    return {};
}
} // namespace

class TstDetailedResults : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;
    // The trailing slash is needed, as file names are appended directly to this string.
    QString dir() const { return tmp.path() + QStringLiteral("/detailedResults/"); }

private slots:
    // Qt Test calls this before each test function and each data row, so the file lists checked
    // below hold the output of one run only.
    void init()
    {
        QDir(dir()).removeRecursively();
        QDir().mkpath(dir());
    }

    void pageJobWithoutWavefrontData()
    {
        DetailedResults job(dir());
        // The expected warning has to be registered before the call that logs it; if it never
        // arrives, the test fails.
        QTest::ignoreMessage(QtWarningMsg,
                             "[DetailedResults] Expected 21 zernike coefficients, got 3 - padding/truncating to fit.");
        job.setZernikeValues({0, 0, 0}, 5.0f, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0);
        QSignalSpy surfaces(&job, &DetailedResults::sendSurfaces2MainController);
        QSignalSpy saved(&job, &DetailedResults::allImagesSaved);
        runSlot(job, "generateImagesforDetailedResultsPage");
        QCOMPARE(surfaces.count(), 1);
        QCOMPARE(saved.count(), 1);
        const QList<QVariant> args = surfaces.first();
        for (int i = 0; i < 3; ++i) {
            const QJsonArray points = args.at(i).toJsonArray();
            QCOMPARE(points.size(), 8637);
            for (const QJsonValue &p : points)
                QCOMPARE(p.toObject().value("magnitude").toDouble(), 0.0);
        }
        const float arcmin = args.at(3).toFloat();
        QVERIFY(arcmin < -60.0f && arcmin > -60.45f);
        QCOMPARE(qRound(arcmin), -60);
        for (int i = 4; i < 7; ++i)
            QCOMPARE(args.at(i).toFloat(), 0.0f);
        // The three values given come back padded to 21, and as float rather than double.
        const QVariantList zernike = args.at(7).toList();
        QCOMPARE(zernike.size(), 21);
        QCOMPARE(zernike.first().typeId(), QMetaType::Float);

        // All corrections are zero: the four letters are the same diffraction-limited blur.
        QImage first(dir() + PageLetters[0]);
        QCOMPARE(first.size(), QSize(500, 500));
        for (const char *name : PageLetters)
            QCOMPARE(QImage(dir() + name), first);
        const QImage psf(dir() + "PSF.png");
        QCOMPARE(psf.size(), QSize(366, 366));
        // The pattern is drawn dark on white: the corner pixel is white and the centre one, 183 of
        // 366, is black.
        QCOMPARE(psf.pixel(0, 0), qRgb(255, 255, 255));
        QCOMPARE(psf.pixel(183, 183), qRgb(0, 0, 0));
        // Darkest 0, brightest 255, grey only.
        int lo = 255, hi = 0;
        for (int y = 0; y < 500; ++y)
            for (int x = 0; x < 500; ++x) {
                const QRgb p = first.pixel(x, y);
                QVERIFY(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p) && qAlpha(p) == 255);
                lo = std::min(lo, qRed(p));
                hi = std::max(hi, qRed(p));
            }
        QCOMPARE(lo, 0);
        QCOMPARE(hi, 255);
        // The five are the four letters and PSF.png.
        QVERIFY(QDir(dir()).entryList(QDir::Files).size() == 5); // no temporaries left behind
    }

    void surfacesAreOfTheNegatedCoefficients()
    {
        DetailedResults job(dir());
        job.setZernikeValues(coefficients({{4, 0.5}, {3, -1.0}}), 6.0f, {0, 0, 0}, {}, {}, 0);
        QSignalSpy surfaces(&job, &DetailedResults::sendSurfaces2MainController);
        runSlot(job, "generateImagesforDetailedResultsPage");
        QCOMPARE(surfaces.count(), 1);
        const QList<QVariant> args = surfaces.first();
        const QVariantList zernike = args.at(7).toList();
        QCOMPARE(zernike.at(4).toFloat(), 0.5f);
        QCOMPARE(zernike.at(3).toFloat(), -1.0f);
        // Measured c4 = +0.5 shows as -0.5 sqrt(3)(2 rho^2 - 1): about +0.87 at the centre.
        const QJsonArray lower = args.at(1).toJsonArray();
        // At rho = 0 the formula gives 0.5 * 1.732 = 0.866; the tolerance of 0.011 accepts that as
        // well as a value rounded to 0.87.
        QVERIFY(std::abs(pointAt(lower, 0, 0).value("magnitude").toDouble() - 0.87) < 0.011);
        // Measured c3 = -1 shows as the surface of c3 = +1: positive at 45 degrees, negative at 135.
        const QJsonArray full = args.at(0).toJsonArray();
        // This term follows the sine of twice the angle: sin 90 = 1, sin 270 = -1 and sin 450 = 1,
        // so 225 degrees has the sign of 45. The points are taken away from the centre, where the
        // term vanishes.
        const double at45 = pointAt(full, 40, 45).value("magnitude").toDouble();
        const double at135 = pointAt(full, 40, 135).value("magnitude").toDouble();
        const double at225 = pointAt(full, 40, 225).value("magnitude").toDouble();
        QVERIFY2(at45 > 0.5 && at135 < -0.5 && at225 > 0.5,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(at45).arg(at135).arg(at225)));
        QVERIFY(args.at(6).toFloat() == 0.0f); // no higher-order terms
    }

    // With the range check, 360 distinct angles mean that each whole degree from 0 to 359 occurs
    // and that 360 is not added as a second 0. Coefficient 7 is set because the third surface,
    // read here, holds the higher-order terms.
    void pointArraysCoverTheFullCircle()
    {
        DetailedResults job(dir());
        job.setZernikeValues(coefficients({{7, 0.2}}), 4.0f, {}, {}, {}, 0);
        QSignalSpy surfaces(&job, &DetailedResults::sendSurfaces2MainController);
        runSlot(job, "generateImagesforDetailedResultsPage");
        QSet<int> angles;
        int maxRadius = 0;
        for (const QJsonValue &v : surfaces.first().at(2).toJsonArray()) {
            const QJsonObject o = v.toObject();
            const int angle = o.value("y").toInt();
            QVERIFY(angle >= 0 && angle < 360);
            angles.insert(angle);
            maxRadius = std::max(maxRadius, o.value("x").toInt());
        }
        QCOMPARE(maxRadius, 60);
        QCOMPARE(angles.size(), 360);
    }

    void unusablePupilStillEndsTheJob_data()
    {
        QTest::addColumn<float>("pupil");
        QTest::newRow("0") << 0.0f;
        QTest::newRow("0.5") << 0.5f;
        QTest::newRow("12") << 12.0f;
        // NaN compares false with both limits, so a check written as "below 1 or above 10" would
        // let it through; it needs its own row.
        QTest::newRow("nan") << std::numeric_limits<float>::quiet_NaN();
    }
    void unusablePupilStillEndsTheJob()
    {
        QFETCH(float, pupil);
        // Empty letter files stand in for those of an earlier job. With them in place, the checks
        // at the end prove that the job removes old letters, not merely that it writes no new
        // ones.
        for (const char *name : PageLetters) {
            QFile f(dir() + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        DetailedResults job(dir());
        job.setZernikeValues(coefficients({{4, 0.3}}), pupil, {-1, 0, 0}, {}, {}, 0);
        QSignalSpy surfaces(&job, &DetailedResults::sendSurfaces2MainController);
        QSignalSpy saved(&job, &DetailedResults::allImagesSaved);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("outside 1-10 mm"));
        runSlot(job, "generateImagesforDetailedResultsPage");
        // Both signals still come exactly once, so a receiver waiting for the end of the job is
        // not left hanging.
        QCOMPARE(saved.count(), 1);
        QCOMPARE(surfaces.count(), 1);
        QCOMPARE(surfaces.first().at(0).toJsonArray().size(), 8637);
        for (const char *name : PageLetters)
            QVERIFY2(!QFile::exists(dir() + name), name);
        QVERIFY(!QFile::exists(dir() + "PSF.png"));
    }

    void reportJobFileNames_data()
    {
        QTest::addColumn<int>("eye");
        QTest::addColumn<QString>("tag");
        QTest::newRow("right") << 1 << "OD";
        QTest::newRow("left") << 2 << "OS";
        // Eye 1 gives OD; any other number tried here, 7 as well as 2, gives OS.
        QTest::newRow("other") << 7 << "OS";
    }
    void reportJobFileNames()
    {
        QFETCH(int, eye);
        QFETCH(QString, tag);
        QVariantMap m{{"spotSize", 4.2}, {"s", -1.25}, {"c", -0.5}, {"a", 80}, {"zk4", 0.4}, {"zk7", 0.05}};
        DetailedResults job(dir());
        job.setDetailedValuesPDF(m, {"-", "-", "-"}, {-1.0, 0, 0}, eye);
        // spotSize is a diameter in millimetres, so 4.2 gives a radius of 2.1. The key zk7 fills
        // index 7.
        QCOMPARE(job.pupilRadiusMm(), 2.1f);
        QCOMPARE(job.measuredCoefficients()(7), 0.05f);
        QSignalSpy saved(&job, &DetailedResults::allImagesSaved);
        QSignalSpy surfaces(&job, &DetailedResults::sendSurfaces2MainController);
        runSlot(job, "generateImagesFromPrescription");
        QCOMPARE(saved.count(), 1);
        QCOMPARE(surfaces.count(), 0);
        // PSF.png carries no eye tag, unlike the three maps and four letters, so the jobs of both
        // eyes write the same file.
        QStringList expected{"PSF.png"};
        for (const char *map : {"wavefrontMap_LOAHOA_", "wavefrontMap_LOA_", "wavefrontMap_HOA_"})
            expected << QLatin1String(map) + tag + ".png";
        for (const char *kind : {"Uncorrected", "Autorrefraction", "SubjectiveRefraction", "CurrentGlasses"})
            expected << QStringLiteral("LetterConv") + kind + tag + ".png";
        QStringList files = QDir(dir()).entryList(QDir::Files);
        // entryList has its own sort order, so both lists are sorted the same way before they are
        // compared.
        files.sort();
        expected.sort();
        QCOMPARE(files, expected);
        QCOMPARE(QImage(dir() + "wavefrontMap_HOA_" + tag + ".png").size(), QSize(760, 656));
        // A subjective refraction of dashes is no correction at all.
        QCOMPARE(QImage(dir() + "LetterConvSubjectiveRefraction" + tag + ".png"),
                 QImage(dir() + "LetterConvUncorrected" + tag + ".png"));
        // The autorefraction of -1.25 / -0.5 / 80 is a real correction, so its letter has to
        // differ from the uncorrected one.
        QVERIFY(QImage(dir() + "LetterConvAutorrefraction" + tag + ".png") !=
                QImage(dir() + "LetterConvUncorrected" + tag + ".png"));
    }

    void failedWritesAreLoggedAndTheJobEnds()
    {
        // The folder missing/ is never created, so each save fails. The job must still report its
        // end, and each registered message has to arrive, which makes five warnings the required
        // number.
        DetailedResults job(dir() + QStringLiteral("missing/"));
        job.setDetailedValuesPDF({{"spotSize", 4.0}}, {}, {}, 1);
        QSignalSpy saved(&job, &DetailedResults::allImagesSaved);
        for (int i = 0; i < 5; ++i) // a letter for each of the four kinds, and the job's one PSF.png
            QTest::ignoreMessage(QtWarningMsg,
                                 "[DetailedResults - SaveImages() -- There were an error while saving PSF]");
        runSlot(job, "generateImagesFromPrescription");
        QCOMPARE(saved.count(), 1);
        QVERIFY(QDir(dir()).entryList(QDir::Files).isEmpty());
    }

    void reportJobFallsBackToThreeMillimetres_data()
    {
        QTest::addColumn<QVariant>("spotSize");
        // The invalid QVariant marks the row in which the spotSize key is left out of the map
        // altogether.
        QTest::newRow("missing") << QVariant();
        QTest::newRow("zero") << QVariant(0);
        QTest::newRow("text") << QVariant("-");
        QTest::newRow("too large") << QVariant(25.0);
    }
    void reportJobFallsBackToThreeMillimetres()
    {
        QFETCH(QVariant, spotSize);
        QVariantMap m{{"s", 0}, {"c", 0}, {"a", 0}};
        if (spotSize.isValid())
            m.insert("spotSize", spotSize);
        DetailedResults job(dir());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unusable, using 3 mm"));
        job.setDetailedValuesPDF(m, {}, {}, 1);
        // The fallback diameter of 3 mm gives a radius of 1.5. It is applied while the values are
        // set, before a slot runs.
        QCOMPARE(job.pupilRadiusMm(), 1.5f);
    }

    void correctionCancelsMatchingTerms()
    {
        const float r = 2.5f;
        const Optics::PowerVector p = Optics::refractionToPowerVector({-2.0, -1.0, 30.0});
        const Optics::ZernikeCoefficients terms = Optics::powerVectorToZernike(p[0], p[1], p[2], r);
        Optics::ZernikeCoefficients measured = Optics::ZernikeCoefficients::Zero(21);
        // segment(3, 3) is the three elements from index 3 on, that is 3, 4 and 5.
        measured.segment(3, 3) = terms.segment(3, 3);
        measured(8) = 0.1f;
        // The measurement goes in negated and the correction's terms are added: -t + t leaves 0 at
        // indices 3 to 5, while index 8, to which sphere and cylinder add nothing, stays at -0.1.
        const Optics::ZernikeCoefficients corrected = DetailedResults::calculateCorrectedZernikes(-measured, terms);
        for (int j : {3, 4, 5})
            QCOMPARE(corrected(j), 0.0f);
        QCOMPARE(corrected(8), -0.1f);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("shape mismatch"));
        // With 21 values against 5 nothing is padded or cut: the first argument comes back
        // unchanged, with a warning.
        const Optics::ZernikeCoefficients same =
            DetailedResults::calculateCorrectedZernikes(measured, Optics::ZernikeCoefficients::Zero(5));
        QCOMPARE(same, measured);
    }

    void kindWords()
    {
        QCOMPARE(DetailedResults::kindWord(2), QStringLiteral("Autorrefraction"));
        QCOMPARE(DetailedResults::kindWord(4), QStringLiteral("CurrentGlasses"));
        // Numbers without a kind of their own, such as 9, fall back to Uncorrected.
        QCOMPARE(DetailedResults::kindWord(0), QStringLiteral("Uncorrected"));
        QCOMPARE(DetailedResults::kindWord(9), QStringLiteral("Uncorrected"));
    }

    void twoEyesOnTheirOwnThreads()
    {
        // Both report jobs of a report run at once and both write PSF.png.
        QList<DetailedResults *> jobs;
        QList<QThread *> threads;
        int done = 0;
        for (int eye : {1, 2}) {
            auto *job = new DetailedResults(dir());
            job->setDetailedValuesPDF({{"spotSize", eye == 1 ? 3.0 : 6.0}, {"zk4", 0.2}}, {}, {}, eye);
            auto *thread = new QThread;
            // The job has no parent, which moveToThread requires. As the context object of the
            // next connection, it makes the lambda run in the new thread.
            job->moveToThread(thread);
            connect(thread, &QThread::started, job,
                    [job] { QMetaObject::invokeMethod(job, "generateImagesFromPrescription", Qt::DirectConnection); });
            // The QThread object lives in the test's thread, so a plain connection would queue
            // quit there; the direct one calls it from the worker, which is allowed since quit is
            // thread-safe.
            connect(job, &DetailedResults::allImagesSaved, thread, &QThread::quit, Qt::DirectConnection);
            // With this as the context the increment is queued to the test's thread, so done is
            // touched by one thread only and needs no lock.
            connect(job, &DetailedResults::allImagesSaved, this, [&done] { ++done; });
            jobs << job;
            threads << thread;
            thread->start();
        }
        // This check runs the event loop while it waits, which delivers the queued increments.
        QTRY_COMPARE_WITH_TIMEOUT(done, 2, 30000);
        for (int i = 0; i < 2; ++i) {
            // Destroying a QThread that still runs is fatal, and the job may be deleted from here
            // only once its thread has finished.
            QVERIFY(threads[i]->wait(10000));
            delete jobs[i];
            delete threads[i];
        }
        QCOMPARE(QImage(dir() + "PSF.png").size(), QSize(366, 366));
        // Seven tagged files for each eye and the shared PSF.png: 2 * 7 + 1 = 15.
        QCOMPARE(QDir(dir()).entryList(QDir::Files).size(), 15);
    }
};

QTEST_MAIN(TstDetailedResults)
#include "tst_detailedresults.moc"
