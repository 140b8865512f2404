// Staging copies that a save cut short by a kill leaves behind: the next start removes the
// application's own ones in its data folder and nothing else.
#include "MainController.h"
#include "TestDataHome.h"
#include "settings/LanguageDatabase.h"
#include "settings/StagingLeftovers.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

bool touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write("x") == 1;
}

} // namespace

class TstStagingLeftovers : public QObject
{
    Q_OBJECT

private slots:
    void startRemovesOwnStagingCopiesOnly()
    {
        TestDataHome home;
        const QString data = home.appDataDir();
        const QString langDb = LanguageDatabase::baseName() + QStringLiteral(".sqlite");
        const QStringList leftovers{
            "settings/settings.ini.saving",
            "settings/settings.ini.saving2",
            "settings/settings.ini.written-4242-0",
            "settings/settings.ini.Ab12Cd",
            "settings/system.cache.q1W2e3",
            "settings/login.lock.ZZZZZZ",
            "bluetooth/pairedDevices.json.IcKnJT",
            "screening/screening.json.a0b1c2",
            "patients/Databases/configstore.bin.Xy9Xy9",
            "patients/Databases/" + langDb + ".download",
            "patients/Databases/" + langDb + ".download-journal",
            "pdfReport/report.pdf.fOMutw",
            "pdfReport/report_page_1.jpg.k3K3k3",
            "detailedResults/.PSF.png.Qw3rTy",
            "detailedResults/OD/.map.png.AbCdEf",
        };
        // The user's files and names that only look alike.
        const QStringList kept{
            "settings/settings.ini.bak",
            "settings/settings.ini.broken",
            "settings/site.ini",
            "settings/settings.ini.Ab12C", // five characters: no staging name
            "settings/notes.txt.Ab12Cd",   // not a file the application writes there
            "bluetooth/pairedDevices.json.broken",
            "screening/screening.json.bak",
            "pdfReport/notes.txt.Ab12Cd",
            "detailedResults/PSF.png",
            "deviceLogs/log.txt.Ab12Cd",
            "all.csv.IcKnJT",
        };
        for (const QString &name : leftovers + kept)
            QVERIFY2(touch(QDir(data).filePath(name)), qPrintable(name));

        {
            MainController c;
            Q_UNUSED(c);
            for (const QString &name : leftovers)
                QVERIFY2(!QFile::exists(QDir(data).filePath(name)), qPrintable(name));
            for (const QString &name : kept)
                QVERIFY2(QFile::exists(QDir(data).filePath(name)), qPrintable(name));
        }
        // Nothing is left for the next start.
        QCOMPARE(StagingLeftovers::remove(data), QStringList());
    }
};

QTEST_MAIN(TstStagingLeftovers)
#include "tst_stagingleftovers.moc"
