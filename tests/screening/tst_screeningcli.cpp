/*
 * Runs the screening command-line program as a child process and checks what it prints for its
 * default, eval and batch commands. The child gets its passphrase and data folder through the
 * environment, so that it works in the test's own data home.
 */
#include "ScreeningDefaults.h"
#include "ScreeningFixtureDb.h"
#include "SiteConfig.h"
#include "TestDataHome.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

class TstScreeningCli : public QObject
{
    Q_OBJECT

private:
    TestDataHome m_home;

    // Gives back an empty array if the program has not ended within 20 seconds, and then leaves
    // exitCode untouched.
    QByteArray run(const QStringList &args, int *exitCode = nullptr)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZV_FIELD_CIPHER_PASSPHRASE", "cli-test-passphrase");
        env.insert("XDG_DATA_HOME", m_home.path());
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(SCREENING_CLI), args);
        if (!p.waitForFinished(20000))
            return {};
        if (exitCode)
            *exitCode = p.exitCode();
        return p.readAllStandardOutput();
    }

private slots:
    void printsTheDefault()
    {
        const QJsonDocument doc = QJsonDocument::fromJson(run({"default"}));
        QCOMPARE(doc.object(), QJsonObject::fromVariantMap(ScreeningDefaults::builtInConfig()));
    }

    void evaluatesAMeasurement()
    {
        const QString config = QString::fromUtf8(run({"default"}));
        const QJsonObject r =
            QJsonDocument::fromJson(run({"eval", config, R"({"hyperopia": 1.5, "serialNumber": "K1"})", "70"}))
                .object();
        // The fallback is true, so output that is not JSON or lacks the key fails here.
        QCOMPARE(r.value("passed").toBool(true), false);
        QVERIFY(r.value("categories").toObject().contains("refraction"));
    }

    void batchPrintsOneLinePerRow()
    {
        // The fixture enciphers in this process and the child deciphers, so both need the same
        // passphrase.
        qputenv("ZV_FIELD_CIPHER_PASSPHRASE", "cli-test-passphrase");
        SiteConfig::reload();
        const QString dbPath = m_home.path() + "/db.sqlite";
        {
            ScreeningFixtureDb db(dbPath);
            db.addPatient("00001", "01/01/2015");
            db.addResult("00001", 1, "K1", 0, "OD", "01/01/2024 10:00:00", {{"sphere", 3.0}});
            QVERIFY(db.ok());
        }
        // Starts at a value other than 0, so a run that times out cannot pass as a success.
        int code = -1;
        const QByteArray out = run({"batch", dbPath, R"([{"studyID": "00001"}, {"studyID": ""}])"}, &code);
        QCOMPARE(code, 0);
        QCOMPARE(out, QByteArray("0\tfail\n1\tnone\n")); // the second row has no patient, so no result
    }
};

QTEST_GUILESS_MAIN(TstScreeningCli)
#include "tst_screeningcli.moc"
