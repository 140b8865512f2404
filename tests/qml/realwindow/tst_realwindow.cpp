/*
 * Drives the application's main.qml on a real MainController, from first start to the page after
 * login. The test registers the QML types, loads the window, sets a PIN through LoginDriver, logs
 * in with it and checks which page is on top. Meanwhile a message handler collects script errors
 * in a global list, which is checked last, once the engine and controller are gone.
 */
#include "LoginDriver.h"
#include "MainController.h"
#include "ProjectEnums.h"
#include "TestDataHome.h"
#include "device/DeviceRecordReader.h"
#include "device/DeviceShadowKeys.h"
#include "patients/PatientResultsController.h"
#include "reports/DetailedSurfaces.h"
#include "reports/WavefrontAngleFormatter.h"

#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

namespace {

QStringList g_scriptErrors;
QtMessageHandler g_previous = nullptr;

// Script errors of the documents (a call of a member the controller does not have yet)
// must not happen: the window guards those calls.
void recordScriptErrors(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Script errors arrive as ordinary log messages, so the text is the one thing that tells them
    // apart. They are kept rather than failed on here, because this can run in the middle of a QML
    // call.
    if (message.contains(QLatin1String("TypeError")) || message.contains(QLatin1String("ReferenceError")))
        g_scriptErrors << message;
    if (g_previous)
        g_previous(type, context, message);
}

} // namespace

// The real window on the real controller: the set-up screens store a first PIN, the login page
// takes it and the window reaches the My device section's discovery page.
class TstRealWindow : public QObject
{
    Q_OBJECT

private slots:
    void logsInOnTheRealController()
    {
        // Declared outside the inner block, so the data folder outlives the controller that works
        // in it.
        TestDataHome home;
        g_previous = qInstallMessageHandler(recordScriptErrors);
        {
            // The block ends in reverse order of declaration: the engine goes first, while the
            // objects its documents use still exist, and the controller last. The handler is still
            // installed then, so errors raised during teardown count too.
            MainController controller;
            ProjectEnums enums;
            DeviceShadowKeys shadowKeys;
            qmlRegisterSingletonInstance("ZenvaraOne.Cpp.Extensions", 1, 0, "MainController", &controller);
            WavefrontAngleFormatter::registerQmlType();
            DetailedSurfaces::registerQmlType();
            DeviceRecordReader::registerQmlType();
            PatientResultsController::registerQmlType();
            qmlRegisterSingletonInstance("ZenvaraOne.Cpp.Extensions", 1, 0, "ENUMS", &enums);
            qmlRegisterSingletonInstance("ZenvaraOne.Cpp.Extensions", 1, 0, "SHADOW_KEYS", &shadowKeys);

            QQmlApplicationEngine engine;
            engine.setOfflineStoragePath(controller.getPatientsDir());
            engine.rootContext()->setContextProperty(QStringLiteral("QtOsName"), QStringLiteral("Test OS"));
            engine.rootContext()->setContextProperty(QStringLiteral("makerWebSiteUrl"), QString());
            engine.load(QUrl(QStringLiteral("qrc:/main.qml")));
            // A document that fails to load leaves the list empty; the check stops the test before
            // constFirst() is called on it.
            QCOMPARE(engine.rootObjects().size(), 1);
            auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
            QVERIFY(window);

            auto *stack = window->findChild<QQuickItem *>(QStringLiteral("stack"));
            QVERIFY(stack);
            QObject *login = stack->property("currentItem").value<QObject *>();
            QVERIFY(login);
            QCOMPARE(login->property("__title").toString(), QStringLiteral("LoginPage"));
            QVERIFY(!controller.checkifLoginFileExists());
            QVERIFY(QTest::qWaitForWindowExposed(window));

            // The driver answers with an empty text on success, otherwise with the reason, which
            // becomes the failure message.
            const QString failed = LoginDriver::setFirstPin(window, QStringLiteral("2468"));
            QVERIFY2(failed.isEmpty(), qPrintable(failed));
            QVERIFY(controller.checkifLoginFileExists());
            QVERIFY(LoginDriver::logIn(window, QStringLiteral("2468")));
            // Retried while events run, since the login state may follow the click later.
            QTRY_VERIFY(controller.isLoggedIn());

            QTRY_VERIFY(window->findChild<QObject *>(QStringLiteral("mainstackLayout")));
            auto *device = window->findChild<QQuickItem *>(QStringLiteral("myDeviceSection"));
            QVERIFY(device);
            QObject *top = device->property("currentItem").value<QObject *>();
            QVERIFY(top);
            QCOMPARE(top->property("__title").toString(), QStringLiteral("DeviceNotConnectedPage"));
            QCOMPARE(window->findChild<QObject *>(QStringLiteral("mainstackLayout"))->property("currentIndex").toInt(),
                     1);
        }
        qInstallMessageHandler(g_previous);
        QVERIFY2(g_scriptErrors.isEmpty(), qPrintable(g_scriptErrors.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TstRealWindow)
#include "tst_realwindow.moc"
