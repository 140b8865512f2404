/*
 * Prepares the environment for the QML tests: a small patient database on disk, then the store and
 * the controller, published under the names the pages look up. Qt Quick Test calls the slot by its
 * name when an engine is ready, so renaming it would silently leave the pages without these
 * objects. The passphrase is set before anything else runs, so later code that reads it sees the
 * test value.
 */
#include "ScreeningController.h"
#include "ScreeningFixtureDb.h"
#include "SiteConfig.h"
#include "TestDataHome.h"
#include "ZvScreening.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

// The screening road as the pages see it: the real store and batch controller published as
// the context properties of the application, a fixture patient database behind them.
class ScreeningQmlSetup : public QObject
{
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        qputenv("ZV_FIELD_CIPHER_PASSPHRASE", "qml-test-passphrase");
        SiteConfig::reload();
        const QString dbPath = m_home.path() + QStringLiteral("/patients.sqlite");
        {
            // The inner scope destroys the fixture object before the controller receives the path.
            // Patient 00002 has no result.
            ScreeningFixtureDb db(dbPath);
            db.addPatient(QStringLiteral("00001"), QStringLiteral("01/01/2015"));
            db.addPatient(QStringLiteral("00002"), QStringLiteral("01/01/2015"));
            db.addResult(QStringLiteral("00001"), 1, QStringLiteral("K100"), 0, QStringLiteral("OD"),
                         QStringLiteral("01/02/2024 10:00:00"), {{QStringLiteral("sphere"), 3.0}});
            db.createIndexes();
        }
        auto *screening = new ZvScreening(engine);
        engine->rootContext()->setContextProperty(QStringLiteral("ZvScreening"), screening);
        screening->load();
        auto *controller = new ScreeningController(screening, engine);
        controller->setDbPath(dbPath);
        engine->rootContext()->setContextProperty(QStringLiteral("screeningController"), controller);
    }

private:
    // A member, so that it outlives the slot: the controller's database path lies below it.
    TestDataHome m_home;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_screeningqml, ScreeningQmlSetup)
#include "tst_screeningqml.moc"
