// Shows the application window with the fake controller, logged in, at the widths given on
// the command line, saves one screenshot per width and checks which navigation bar shows.
//   shell-preview [--language CODE] <output dir> [width|WxH...]  (default widths: 1050 1051, 800 high)
// With a language (a code of the language menu, "JA" for example) the interface shows that
// language's texts and the screenshots are named shell-<width>-<code>.png.
// With --device, the window on the real controller against a simulated device instead (see
// DevicePreview.h):
//   shell-preview --device <output dir> [device-sim profile]   (default: the kerato-k profile, that of scripts/run)
// With --scene, scene documents of scenes/ (see ScenePreview.h), each at every width given:
//   shell-preview --scene NAME|all [--scene NAME...] --width W [--width W...] [--out DIR]
//                 [--height H] [--language CODE] [--layout ALLOW-LIST] [--part I/N]
// --layout measures the scenes instead of photographing them (LayoutCheck.h); --part takes every
// N-th scene from the I-th on, so that parts run side by side.
// Exit code 0 when every probe holds. Runs on any platform plugin (xcb under Xvfb, offscreen).

#include "AppStartup.h"
#include "DevicePreview.h"
#include "FakeMainController.h"
#include "FixtureScreening.h"
#include "LanguageCodes.h"
#include "ProjectEnums.h"
#include "QmlTestSupport.h"
#include "ScenePreview.h"
#include "ZvScreening.h"
#include "device/DeviceRecordReader.h"
#include "device/DeviceShadowKeys.h"
#include "patients/PatientResultsController.h"
#include "reports/DetailedSurfaces.h"
#include "reports/WavefrontAngleFormatter.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtDebug>

namespace {

// A code the language menu does not offer would show the English texts under its name.
bool knownLanguage(const QString &code)
{
    if (LanguageCodes::indexOf(code) >= 0)
        return true;
    qWarning().noquote() << "[shell-preview] unknown language:" << code << "(one of"
                         << LanguageCodes::codes().join(QLatin1Char(' ')) + QLatin1Char(')');
    return false;
}

void settle(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

bool isOrange(QColor c)
{
    return c.red() > 220 && c.green() > 70 && c.green() < 150 && c.blue() < 70;
}

// Any orange pixel in the rectangle.
bool orangeIn(const QImage &image, QRect area)
{
    area = area.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (isOrange(image.pixelColor(x, y)))
                return true;
    return false;
}

bool probe(const QImage &image, int width, double dpr)
{
    const auto px = [dpr](int v) {
        return int(v * dpr);
    };
    const int h = int(image.height() / dpr);
    const bool large = width > 1050;
    // Bottom bar: the current-tab line along its upper edge over the middle tab (My device).
    const int third = width / 3;
    const bool lineOverDevice = orangeIn(image, QRect(px(third + 10), px(h - 52), px(third - 20), px(5)));
    const bool lineOverLog = orangeIn(image, QRect(px(10), px(h - 52), px(third - 20), px(5)));
    // Side bar: the My device tab (second row, 50 high, below the pane's top padding).
    const bool sideDeviceOrange = orangeIn(image, QRect(px(5), px(62), px(190), px(50)));
    const bool sideLogOrange = orangeIn(image, QRect(px(5), px(12), px(190), px(45)));
    bool ok = true;
    if (large) {
        if (!sideDeviceOrange || sideLogOrange) {
            qWarning() << "[shell-preview]" << width << ": the side pane does not mark My device";
            ok = false;
        }
        if (lineOverDevice) {
            qWarning() << "[shell-preview]" << width << ": a bottom bar shows on a large screen";
            ok = false;
        }
    } else {
        if (!lineOverDevice || lineOverLog) {
            qWarning() << "[shell-preview]" << width << ": no orange line over My device in the bottom bar";
            ok = false;
        }
        if (sideDeviceOrange) {
            qWarning() << "[shell-preview]" << width << ": the side pane shows on a narrow screen";
            ok = false;
        }
    }
    return ok;
}

int runScenes(const QStringList &args)
{
    QStringList scenes;
    QList<int> widths;
    QString outDir = QStringLiteral(".");
    ScenePreview::Options options;
    int part = 0;
    int parts = 1;
    for (int i = 1; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        const bool hasValue = i + 1 < args.size();
        if (arg == QLatin1String("--scene") && hasValue) {
            const QString name = args.at(++i);
            scenes << (name == QLatin1String("all") ? ScenePreview::allScenes() : QStringList{name});
        } else if (arg == QLatin1String("--width") && hasValue) {
            bool ok = false;
            const int width = args.at(++i).toInt(&ok);
            if (!ok || width <= 0) {
                qWarning().noquote() << "[shell-preview] not a width:" << args.at(i);
                return 2;
            }
            widths << width;
        } else if (arg == QLatin1String("--height") && hasValue) {
            bool ok = false;
            options.height = args.at(++i).toInt(&ok);
            if (!ok || options.height <= 0) {
                qWarning().noquote() << "[shell-preview] not a height:" << args.at(i);
                return 2;
            }
        } else if (arg == QLatin1String("--out") && hasValue) {
            outDir = args.at(++i);
        } else if (arg == QLatin1String("--language") && hasValue) {
            options.language = args.at(++i).toUpper();
            if (!knownLanguage(options.language))
                return 2;
        } else if (arg == QLatin1String("--layout") && hasValue) {
            options.layoutAllowList = args.at(++i);
        } else if (arg == QLatin1String("--part") && hasValue) {
            const QStringList split = args.at(++i).split(QLatin1Char('/'));
            part = split.value(0).toInt();
            parts = split.value(1).toInt();
            if (split.size() != 2 || parts < 1 || part < 0 || part >= parts) {
                qWarning().noquote() << "[shell-preview] not a part (i/n):" << args.at(i);
                return 2;
            }
        } else {
            qWarning().noquote() << "[shell-preview] unknown argument:" << arg;
            return 2;
        }
    }
    QStringList share;
    for (int i = part; i < scenes.size(); i += parts)
        share << scenes.at(i);
    return ScenePreview::run(share, widths, outDir, options);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The version the application shows (the Support footer).
    QCoreApplication::setApplicationVersion(QStringLiteral(ZV_APP_VERSION));
    const QStringList args = app.arguments();
    if (args.contains(QLatin1String("--scene")))
        return runScenes(args);
    if (args.size() > 1 && args.at(1) == QLatin1String("--device")) {
        const QString outDir = args.size() > 2 ? args.at(2) : QStringLiteral(".");
        const QString profile = args.size() > 3 ? args.at(3) : QStringLiteral(ZV_DEVICE_SIM_PROFILES "/kerato-k.json");
        return DevicePreview::run(outDir, profile);
    }
    QString language;
    int first = 1;
    if (args.size() > 2 && args.at(1) == QLatin1String("--language")) {
        language = args.at(2).toUpper();
        first = 3;
        if (!knownLanguage(language))
            return 2;
    }
    const QString outDir = args.size() > first ? args.at(first) : QStringLiteral(".");
    // Each size is a width (800 high) or WxH.
    QList<QSize> sizes;
    for (int i = first + 1; i < args.size(); ++i) {
        const QStringList parts = args.at(i).split(QLatin1Char('x'));
        sizes << QSize(parts.at(0).toInt(), parts.size() > 1 ? parts.at(1).toInt() : 800);
    }
    if (sizes.isEmpty())
        sizes = {QSize(1050, 800), QSize(1051, 800)};
    QDir().mkpath(outDir);

    QTemporaryDir storage;
    FakeMainController controller;
    controller.setProperty("loginFileExists", true);
    if (!language.isEmpty())
        controller.setProperty("currentLanguage", language);
    // The interface font of the application, with its fallback for the language's script.
    AppStartup::installInterfaceFont(language.isEmpty() ? QStringLiteral("EN") : language);
    ProjectEnums enums;
    DeviceShadowKeys shadowKeys;
    QmlTestSupport support(storage.path());
    if (!support.installLanguageDatabase())
        return 2;
    FixtureScreening screening;
    if (!screening.screening())
        return 2;

    qmlRegisterSingletonInstance("ZenvaraOne.Cpp.Extensions", 1, 0, "MainController", &controller);
    WavefrontAngleFormatter::registerQmlType();
    DetailedSurfaces::registerQmlType();
    DeviceRecordReader::registerQmlType();
    PatientResultsController::registerQmlType();
    qmlRegisterSingletonInstance("ZenvaraOne.Cpp.Extensions", 1, 0, "ENUMS", &enums);
    qmlRegisterSingletonInstance("ZenvaraOne.Cpp.Extensions", 1, 0, "SHADOW_KEYS", &shadowKeys);

    QQmlApplicationEngine engine;
    engine.setOfflineStoragePath(storage.path());
    controller.setDatabasesDir(storage.path() + QStringLiteral("/Databases"));
    engine.rootContext()->setContextProperty(QStringLiteral("QtOsName"), QStringLiteral("Preview"));
    engine.rootContext()->setContextProperty(QStringLiteral("makerWebSiteUrl"), QString());
    engine.rootContext()->setContextProperty(QStringLiteral("ZvScreening"), screening.screening());
    engine.load(QUrl(QStringLiteral("qrc:/main.qml")));
    if (engine.rootObjects().isEmpty())
        return 2;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window)
        return 2;

    // Log in through the login section's own signal.
    auto *stack = window->findChild<QQuickItem *>(QStringLiteral("stack"));
    QObject *login = stack ? stack->property("currentItem").value<QObject *>() : nullptr;
    if (!login || !QMetaObject::invokeMethod(login, "login"))
        return 2;
    settle(600);

    bool ok = true;
    for (const QSize &size : std::as_const(sizes)) {
        const int width = size.width();
        window->resize(size);
        settle(700);
        const QImage shot = window->grabWindow();
        const QString sizeName =
            size.height() == 800 ? QString::number(width) : QStringLiteral("%1x%2").arg(width).arg(size.height());
        const QString name = language.isEmpty() ? QStringLiteral("shell-%1.png").arg(sizeName)
                                                : QStringLiteral("shell-%1-%2.png").arg(sizeName, language.toLower());
        const QString file = QDir(outDir).filePath(name);
        if (shot.isNull() || !shot.save(file)) {
            qWarning() << "[shell-preview] cannot write" << file;
            ok = false;
            continue;
        }
        const bool probed = probe(shot, width, shot.width() / double(width));
        qInfo().noquote() << "[shell-preview]" << file << (probed ? "ok" : "WRONG BAR");
        ok = ok && probed;
    }
    return ok ? 0 : 1;
}
