/*
 * Loads QML scene documents one after another in a window of each width and either saves a picture
 * of each or measures its layout. The run sets up fake controllers and singletons, builds one
 * engine and walks scenes by widths, and each pair gets its own view on that engine. A small QML
 * helper sets size, language and mirroring before a scene is built, because singletons keep their
 * state from one scene to the next. A message handler collects QML warnings in one list shared by
 * the whole run, and each scene judges only those added since its own start.
 */
#include "ScenePreview.h"

#include "AppStartup.h"
#include "FakeMainController.h"
#include "FakeScreeningController.h"
#include "FixtureScreening.h"
#include "LayoutCheck.h"
#include "PreviewSettle.h"
#include "ProjectEnums.h"
#include "QmlTestSupport.h"
#include "ZvScreening.h"
#include "device/DeviceRecordReader.h"
#include "device/DeviceShadowKeys.h"
#include "patients/PatientResultsController.h"
#include "reports/DetailedSurfaces.h"
#include "reports/WavefrontAngleFormatter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlError>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QtDebug>
#include <QtQml>

#include <functional>
#include <memory>

namespace {

constexpr int kDefaultHeight = 800;
constexpr int kReadyTimeoutMs = 10000;

// Points at a list local to run() and is null outside it. The handler tests it, but shootScene()
// dereferences it directly, so scenes may be shot only between installing the handler and clearing
// this.
QStringList *g_qmlWarnings = nullptr;
QtMessageHandler g_previousHandler = nullptr;

// Warnings of QML documents carry their document's URL or a QML category; platform notices
// (fonts, window hints of the offscreen plugin) do not count.
bool isQmlMessage(const QMessageLogContext &context)
{
    // Qt leaves these pointers null when a message carries no context, hence the empty fallbacks.
    const QByteArray category(context.category ? context.category : "");
    const QByteArray file(context.file ? context.file : "");
    return category == "qml" || category == "js" || category.startsWith("qt.qml") || file.startsWith("qrc:") ||
           file.startsWith("file:") || file.endsWith(".qml") || file.endsWith(".js");
}

void recordingHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Debug and info messages are left out, so a scene that logs to the console does not fail for
    // it.
    if (g_qmlWarnings && type != QtDebugMsg && type != QtInfoMsg && isQmlMessage(context))
        g_qmlWarnings->append(message);
    // Recorded or not, the message goes on to the earlier handler and still reaches the output.
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

QString scenesDir()
{
    return QStringLiteral(ZV_SCENES_DIR);
}

// Resets what one scene may have changed in the singletons before the next one is built.
const char *const kPrepareSource = R"(
import QtQuick
import "qrc:/global"
import "qrc:/store"
QtObject {
    function prepare(width, height, language) {
        ViewportStore.platformOs = Qt.platform.os
        ViewportStore.updateScreenType(width, height)
        ViewportStore.updateHeight(height)
        HvLanguage.updateLanguage(language)
    }
    // The scene's window mirrors as the application's window does.
    function mirror(window) {
        window.LayoutMirroring.enabled = Qt.binding(() => HvLanguage.rightToLeft)
        window.LayoutMirroring.childrenInherit = true
    }
}
)";

bool shootScene(QQmlEngine &engine, QObject *prepare, const QString &name, int width, const QString &outDir,
                const ScenePreview::Options &options, const LayoutAllowList *allowList)
{
    const QString &language = options.language;
    const QString tag = QStringLiteral("[scene] %1-%2 %3").arg(name).arg(width).arg(language);
    const int firstHeight = options.height > 0 ? options.height : kDefaultHeight;
    // Untyped QML function parameters are QVariants, so the arguments must be passed as such for
    // the method to be found.
    QMetaObject::invokeMethod(prepare, "prepare", Q_ARG(QVariant, width), Q_ARG(QVariant, firstHeight),
                              Q_ARG(QVariant, language));
    // Taken after the reset above, so warnings raised by that reset are not charged to this scene.
    // With 3 entries now and 5 at the end, the scene owns entries 3 and 4.
    const qsizetype warningsBefore = g_qmlWarnings->size();

    QQuickView view(&engine, nullptr);
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setColor(Qt::white);
    // Comes before the source is set, so a right-to-left scene is mirrored from its first layout
    // on.
    QMetaObject::invokeMethod(prepare, "mirror", Q_ARG(QVariant, QVariant::fromValue<QObject *>(&view)));
    view.setSource(QUrl::fromLocalFile(QDir(scenesDir()).filePath(name + QStringLiteral(".qml"))));
    QObject *scene = view.rootObject();
    if (view.status() != QQuickView::Ready || !scene) {
        for (const QQmlError &error : view.errors())
            qWarning().noquote() << tag << error.toString();
        qWarning().noquote() << tag << "does not load";
        return false;
    }
    // A property the scene does not declare reads as an invalid variant. The scene's own height
    // wins over the option: with option 600, a sceneHeight of 1400 gives 1400, while 0 or none
    // gives 600. When the height differs, the stores are prepared again so that they agree with
    // the window.
    const QVariant sceneHeight = scene->property("sceneHeight");
    const int height = sceneHeight.isValid() && sceneHeight.toInt() > 0 ? sceneHeight.toInt() : firstHeight;
    if (height != firstHeight)
        QMetaObject::invokeMethod(prepare, "prepare", Q_ARG(QVariant, width), Q_ARG(QVariant, height),
                                  Q_ARG(QVariant, language));
    view.resize(width, height);
    view.show();
    // The wait ends early once the window is exposed; after 2 s the scene goes on regardless.
    settleUntil([&view] { return view.isExposed(); }, 2000);
    settle(200);

    // Looked up first because invoking a missing method prints a warning. Only a start() without
    // parameters matches this signature.
    if (scene->metaObject()->indexOfMethod("start()") >= 0)
        QMetaObject::invokeMethod(scene, "start");
    // Without the property the first test fails and nothing is waited for.
    if (scene->property("sceneReady").isValid() &&
        !settleUntil([scene] { return scene->property("sceneReady").toBool(); }, kReadyTimeoutMs)) {
        qWarning().noquote() << tag << "never became ready";
        return false;
    }
    settle(600);

    // Measuring mode returns from this block, so no picture is written. QML warnings are turned
    // into findings here, which lets the allow-list accept them too.
    if (allowList) {
        int unexpected = 0;
        for (const QString &finding : LayoutCheck::findings(&view, scene, name, width, language)) {
            const bool allowed = allowList->allows(finding);
            unexpected += allowed ? 0 : 1;
            qWarning().noquote() << (allowed ? "[layout] allowed:" : "[layout]") << finding;
        }
        for (qsizetype i = warningsBefore; i < g_qmlWarnings->size(); ++i) {
            // Simplifying folds line breaks so that the finding stays on one line, and allow-list
            // patterns see at most the first 160 characters of the message. Language and message
            // are filled in by one call, so a percent sign followed by a digit in the message is
            // not taken for a placeholder.
            const QString finding = QStringLiteral("warning | %1 | %2 | %3 | %4 | QML warning")
                                        .arg(name)
                                        .arg(width)
                                        .arg(language, g_qmlWarnings->at(i).simplified().left(160));
            const bool allowed = allowList->allows(finding);
            unexpected += allowed ? 0 : 1;
            qWarning().noquote() << (allowed ? "[layout] allowed:" : "[layout]") << finding;
        }
        qInfo().noquote() << tag << (unexpected ? "has findings" : "ok");
        return unexpected == 0;
    }

    const QImage shot = view.grabWindow();
    const QString suffix = language == QLatin1String("EN") ? QString() : QLatin1Char('-') + language.toLower();
    // The name carries the height asked for, not a scene's own. Width 390 in EN gives
    // NAME-390.png; with height 600 in JA it is NAME-390x600-ja.png.
    const QString size =
        options.height > 0 ? QStringLiteral("%1x%2").arg(width).arg(options.height) : QString::number(width);
    const QString file = QDir(outDir).filePath(QStringLiteral("%1-%2%3.png").arg(name, size, suffix));
    // Removed first, so a picture from an earlier run cannot pass for this one when saving fails.
    QFile::remove(file);
    if (shot.isNull() || !shot.save(file) || !QFileInfo::exists(file)) {
        qWarning().noquote() << tag << "cannot write" << file;
        return false;
    }
    // Checked after saving, so a scene that fails on warnings still leaves its picture to look at.
    if (g_qmlWarnings->size() > warningsBefore) {
        qWarning().noquote() << tag << "QML warnings:" << (g_qmlWarnings->size() - warningsBefore);
        return false;
    }
    qInfo().noquote() << tag << file << "ok";
    return true;
}

// A scene drawn through OpenGL (the wavefront graph) says so on a line of its own; the offscreen
// plugin has no OpenGL, so such scenes are photographed under Xvfb only.
bool needsOpenGl(const QFileInfo &file)
{
    QFile f(file.filePath());
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // The marker must fill its line exactly and have a line above it. An unreadable file counts as
    // not needing OpenGL and stays in the list.
    return f.readAll().contains("\n// Scene: needs OpenGL\n");
}

} // namespace

QStringList ScenePreview::allScenes()
{
    // The platform name is known only once the application object exists. This filter shapes the
    // full list alone; a scene named explicitly is run on any platform.
    const bool offscreen = QGuiApplication::platformName() == QLatin1String("offscreen");
    QStringList names;
    const QFileInfoList files = QDir(scenesDir()).entryInfoList({QStringLiteral("*.qml")}, QDir::Files, QDir::Name);
    for (const QFileInfo &file : files) {
        if (offscreen && needsOpenGl(file))
            continue;
        // Only the last suffix is dropped, so "a.b.qml" becomes "a.b", and shootScene() adds
        // ".qml" back to find the file.
        names << file.completeBaseName();
    }
    return names;
}

int ScenePreview::run(const QStringList &scenes, const QList<int> &widths, const QString &outDir,
                      const Options &options)
{
    // Code 2 means the run could not start, 1 that scenes failed. A caller's share can be empty
    // too: part 3 of 5 over three scenes holds none.
    if (scenes.isEmpty() || widths.isEmpty()) {
        qWarning() << "[scene] no scene or no width given";
        return 2;
    }
    if (options.layoutAllowList.isEmpty())
        QDir().mkpath(outDir);

    // The interface font, as the application sets it at start-up for the language.
    AppStartup::installInterfaceFont(options.language);
    LayoutAllowList allowList;
    if (!options.layoutAllowList.isEmpty()) {
        QString error;
        if (!allowList.load(options.layoutAllowList, &error)) {
            qWarning().noquote() << "[layout]" << error;
            return 2;
        }
    }
    // This pointer selects the mode in shootScene(): null photographs, anything else measures.
    const LayoutAllowList *layout = options.layoutAllowList.isEmpty() ? nullptr : &allowList;

    // The storage folder and the objects handed to QML are declared before the engine's block, so
    // they outlive the engine that uses them.
    QTemporaryDir storage;
    FakeMainController controller;
    controller.setProperty("loginFileExists", true);
    ProjectEnums enums;
    DeviceShadowKeys shadowKeys;
    QmlTestSupport support(storage.path());
    if (!support.installLanguageDatabase())
        return 2;
    // Result cards evaluate against the real screening store on the fixture guidelines.
    FixtureScreening screening;
    if (!screening.screening())
        return 2;
    FakeScreeningController screeningController;
    qmlRegisterSingletonInstance("ZenvaraOne.Cpp.Extensions", 1, 0, "MainController", &controller);
    qmlRegisterSingletonInstance("ZenvaraOne.Cpp.Extensions", 1, 0, "ENUMS", &enums);
    qmlRegisterSingletonInstance("ZenvaraOne.Cpp.Extensions", 1, 0, "SHADOW_KEYS", &shadowKeys);
    WavefrontAngleFormatter::registerQmlType();
    DetailedSurfaces::registerQmlType();
    DeviceRecordReader::registerQmlType();
    PatientResultsController::registerQmlType();

    QStringList qmlWarnings;
    // Set before the handler is installed, so the first message already finds its list.
    g_qmlWarnings = &qmlWarnings;
    g_previousHandler = qInstallMessageHandler(recordingHandler);
    int failed = 0;
    {
        // One engine for every scene: the singleton instances above serve a single engine.
        QQmlEngine engine;
        engine.setOfflineStoragePath(storage.path());
        // Qt keeps local storage databases in a Databases folder below the offline storage path,
        // so the controller is pointed at the same place.
        controller.setDatabasesDir(storage.path() + QStringLiteral("/Databases"));
        engine.rootContext()->setContextProperty(QStringLiteral("QtOsName"), QStringLiteral("Preview"));
        engine.rootContext()->setContextProperty(QStringLiteral("makerWebSiteUrl"), QString());
        engine.rootContext()->setContextProperty(QStringLiteral("ZvScreening"), screening.screening());
        engine.rootContext()->setContextProperty(QStringLiteral("screeningController"), &screeningController);
        QQmlComponent prepareComponent(&engine);
        prepareComponent.setData(kPrepareSource, QUrl(QStringLiteral("qrc:/scene-prepare.qml")));
        // Declared after the engine and therefore destroyed before it.
        std::unique_ptr<QObject> prepare(prepareComponent.create());
        if (!prepare) {
            qWarning().noquote() << "[scene]" << prepareComponent.errorString();
            ++failed;
        } else {
            // A failure does not stop the run. Each scene and width pair counts on its own, so 2
            // scenes at 3 widths can give up to 6 failures.
            for (const QString &name : scenes) {
                for (int width : widths) {
                    if (!shootScene(engine, prepare.get(), name, width, outDir, options, layout))
                        ++failed;
                }
            }
        }
    }
    // Restored only after the engine is gone, so messages from its teardown still pass through the
    // handler while the list is alive.
    qInstallMessageHandler(g_previousHandler);
    g_qmlWarnings = nullptr;
    if (failed)
        qWarning() << "[scene]" << failed << "scene picture(s) failed";
    return failed ? 1 : 0;
}
