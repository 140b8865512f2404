/*
 * Drives the page job through MainController and waits for its two answers, the surfaces and the
 * notice that the images are saved, both of which carry the id returned by getDetailedResults. One
 * job runs at a time: a request made meanwhile gets 0 and no answer. Each test declares its
 * TestDataHome before the controller, so the controller is destroyed first.
 */
#include "MainController.h"
#include "TestDataHome.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QUrl>
#include <QtTest>

class TstDetailedResultsJobs : public QObject
{
    Q_OBJECT

    static QVariantList coefficients()
    {
        QVariantList list;
        // The 0.8 at index 4 is looked up again in the answer.
        for (int i = 0; i < 21; ++i)
            list.append(i == 4 ? 0.8 : (i == 7 ? 0.1 : 0.0));
        return list;
    }

private slots:
    void pageJobThroughTheController()
    {
        TestDataHome home;
        MainController c;
        QSignalSpy surfaces(&c, &MainController::sendSurfaces2QML);
        QSignalSpy saved(&c, &MainController::detailedResultsImagesSaved);
        const int first = c.getDetailedResults(coefficients(), {-1.25, -0.5, 80}, {"-", "-", "-"}, {}, 5.5f, 0);
        QVERIFY(first > 0);
        // Dropped while a job runs: no id, no answer.
        QCOMPARE(c.getDetailedResults(coefficients(), {0, 0, 0}, {}, {}, 3.0f, 0), 0);
        QVERIFY(saved.wait(30000));
        // The surfaces are counted right after the saved notice, so they must have arrived by
        // then.
        QCOMPARE(surfaces.count(), 1);
        QCOMPARE(saved.count(), 1);
        const QList<QVariant> args = surfaces.first();
        for (int i = 0; i < 3; ++i)
            QCOMPARE(args.at(i).toJsonArray().size(), 8637);
        QCOMPARE(args.at(7).toList().at(4).toFloat(), 0.8f);
        QCOMPARE(args.at(8).toInt(), first);

        // The notice names the folder as a file URL with its trailing "/" and the same id.
        const QString dir = home.appDataDir() + QStringLiteral("/detailedResults/");
        const QString folderUrl = saved.first().at(0).toString();
        QVERIFY2(folderUrl.startsWith(QLatin1String("file://")) && folderUrl.endsWith(QLatin1Char('/')),
                 qPrintable(folderUrl));
        // cleanPath drops the trailing slash on both sides, leaving just the folder to compare.
        QCOMPARE(QDir::cleanPath(QUrl(folderUrl).toLocalFile()), QDir::cleanPath(dir));
        QCOMPARE(saved.first().at(1).toInt(), first);
        for (const char *name : {"LetterConvUncorrected.png", "LetterConvAutorrefraction.png",
                                 "LetterConvSubjectiveRefraction.png", "LetterConvCurrentGlasses.png", "PSF.png"})
            QVERIFY2(QFile::exists(QUrl(folderUrl + QLatin1String(name)).toLocalFile()), name);
        // The dropped request leaves nothing behind; a later one is accepted with a new id.
        QTest::qWait(200);
        // The wait before this count gives a late answer to the dropped request time to show up.
        QCOMPARE(saved.count(), 1);
        const int second = c.getDetailedResults(coefficients(), {0, 0, 0}, {}, {}, 3.0f, 0);
        QVERIFY(second > 0);
        QVERIFY(second != first);
        QVERIFY(saved.wait(30000));
        QCOMPARE(surfaces.count(), 2);
        QCOMPARE(saved.count(), 2);
        QCOMPARE(surfaces.at(1).at(8).toInt(), second);
        QCOMPARE(saved.at(1).at(1).toInt(), second);
    }

    void unusablePupilStillAnswers()
    {
        TestDataHome home;
        MainController c;
        QSignalSpy surfaces(&c, &MainController::sendSurfaces2QML);
        QSignalSpy saved(&c, &MainController::detailedResultsImagesSaved);
        // Registered before the request, because the warning is logged while the job is handled.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("outside 1-10 mm"));
        c.getDetailedResults(coefficients(), {0, 0, 0}, {}, {}, 0.0f, 0);
        QVERIFY(saved.wait(30000));
        QTest::qWait(100);
        // The short wait above would let a second notice arrive and break this count.
        QCOMPARE(saved.count(), 1);
        QCOMPARE(surfaces.count(), 1);
    }

    void shutdownWhileAJobRuns()
    {
        TestDataHome home;
        {
            // The inner scope destroys the controller while the data folder still exists, as the
            // running job may still write there.
            MainController c;
            c.getDetailedResults(coefficients(), {0, 0, 0}, {}, {}, 6.0f, 0);
        } // the destructor waits for the job instead of deleting a running worker
        // Reaching this line is the check: a crash or a hang in the destructor would not get here.
        QVERIFY(true);
    }
};

QTEST_MAIN(TstDetailedResultsJobs)
#include "tst_detailedresultsjobs.moc"
