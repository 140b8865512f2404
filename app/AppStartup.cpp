#include "AppStartup.h"

#include "FontFallback.h"
#include "LanguageCodes.h"
#include "MainController.h"
#include "OwnerOnly.h"
#include "ProjectEnums.h"
#include "ScreeningController.h"
#include "SiteConfig.h"
#include "ZvScreening.h"
#include "device/DeviceRecordReader.h"
#include "device/DeviceShadowKeys.h"
#include "patients/PatientResultsController.h"
#include "reports/DetailedSurfaces.h"
#include "reports/DicomWrapperProxy.h"
#include "reports/WavefrontAngleFormatter.h"
#include "settings/InstanceLock.h"
#include "settings/InterfaceTexts.h"
#include "settings/LanguageDatabase.h"
#include "settings/QtTranslations.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPair>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickWindow>
#include <QSettings>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QSysInfo>
#include <QTimer>
#include <QUrl>

#include "LogCategories.h"
#include <algorithm>
#include <future>
#include <memory>

namespace {

// The font database is thread-safe; its first use (fontconfig's set-up) is the costly part.
QString interfaceFontFamily()
{
    static const QString family = [] {
        const int fontId =
            QFontDatabase::addApplicationFont(QStringLiteral(":/assets/fonts/LiberationSans-Regular.ttf"));
        return QFontDatabase::applicationFontFamilies(fontId).value(0);
    }();
    return family;
}

// The interface language stored in the data folder's settings, "EN" for none.
QString storedLanguage(const QString &dataFolder)
{
    const QSettings ini(QDir(dataFolder).filePath(QStringLiteral("settings/settings.ini")), QSettings::IniFormat);
    const int index = LanguageCodes::indexOf(ini.value(QStringLiteral("GENERAL_CONFIGURATION/LANGUAGE")).toString());
    return QString::fromLatin1(LanguageCodes::all()[index >= 0 ? index : 0].code);
}

// A text of the stored language in the installed translation database, "" without one.
QString installedText(const QString &dataFolder, const QString &table, const QString &textId)
{
    const QString column =
        QString::fromLatin1(LanguageCodes::all()[LanguageCodes::indexOf(storedLanguage(dataFolder))].column);
    const QStringList tables{table};
    const QString database =
        LanguageDatabase::databaseFile(QDir(dataFolder).filePath(QStringLiteral("patients/Databases")));
    if (!QFileInfo::exists(database))
        return {};
    const QVariantMap read = InterfaceTexts::forColumn(InterfaceTexts::read(database, tables, column), tables, column);
    for (const QVariant &row : read.value(QStringLiteral("tables")).toMap().value(table).toList()) {
        if (row.toList().value(0).toString() == textId)
            return row.toList().value(1).toString();
    }
    return {};
}

// A start that cannot show its window says why in a message box and ends. With the developer
// setting of the first frame, the box closes once it shows (the start-up tests).
int endWithNotice(const QString &text, bool firstFrameExit)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Zenvara One"), text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    if (firstFrameExit) {
        QTimer::singleShot(0, &box, [&box] {
            qCInfo(lcApp).noquote() << "[startup] first frame: notice" << box.text();
            box.accept();
        });
    }
    box.exec();
    return 1;
}

} // namespace

QString AppStartup::installInterfaceFont(const QString &languageCode)
{
    const QString family = interfaceFontFamily();
    if (family.isEmpty())
        return family;
    // Liberation Sans lacks Chinese, Japanese and Korean: those texts take a CJK font instead of
    // showing empty boxes.
    QFont font(family, -1, -1, false);
    font.setFamilies(FontFallback::withCjkFallback(family, languageCode));
    QGuiApplication::setFont(font);
    return family;
}

int AppStartup::run(int argc, char **argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    const QString version =
        QStringList{QStringLiteral("4"), QStringLiteral("1"), QStringLiteral("0")}.join(QLatin1Char('.'));
    qputenv("QT_BLUETOOTH_BACKEND", "winrt");
    // Quiet by default: --verbose asks for the application's debug lines and Qt Bluetooth's;
    // QT_LOGGING_RULES, when set, still has the last word.
    if (std::any_of(argv + 1, argv + argc, [](const char *a) { return qstrcmp(a, "--verbose") == 0; }))
        QLoggingCategory::setFilterRules(QStringLiteral("zv.*.debug=true\nqt.bluetooth.*=true"));
    QCoreApplication::setApplicationVersion(version);

    auto *app = new QApplication(argc, argv);

    // A second start on the same data folder ends before it reads or writes anything there.
    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    OwnerOnly::makeFolder(dataFolder);
    InstanceLock instance(dataFolder);
    if (instance.acquire() == InstanceLock::State::Taken) {
        qCWarning(lcApp).noquote() << "[startup] The application is already open on" << dataFolder << "- ending";
        // The notice's button in the interface's language too.
        QtTranslations::install(storedLanguage(dataFolder));
        QString text = installedText(dataFolder, QStringLiteral("Messages"), QStringLiteral("AlreadyOpenMsg"));
        if (text.isEmpty())
            text = QStringLiteral("The application is already open in another window.");
        // The site values are not yet read from this data folder: the environment's alone.
        const int result = endWithNotice(text, SiteConfig::value(SiteConfig::DevFirstFrameExit) == QLatin1String("1"));
        delete app;
        return result;
    }
    QString osName = QSysInfo::prettyProductName();

    // The interface font is read beside the controller's construction, and the image format
    // plug-ins (the first screen's pictures are SVG) are loaded beside the window's set-up.
    auto fontLoad = std::async(std::launch::async, interfaceFontFamily).share();
    auto imageFormats = std::async(std::launch::async, [] { QImageReader::supportedImageFormats(); });
    // The first font engine's set-up (fontconfig's, mostly) is shared by every thread: done here,
    // the first page's texts find it done.
    auto fontEngines = std::async(std::launch::async, [fontLoad] {
        QFont regular(fontLoad.get());
        regular.setPixelSize(16);
        QFontMetricsF(regular).height();
        regular.setWeight(QFont::Bold);
        QFontMetricsF(regular).height();
    });
    auto *enums = new ProjectEnums();
    auto *shadowKeys = new DeviceShadowKeys();

    qputenv("QSG_RHI_BACKEND", "opengl");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--incognito --disable-plugins --disable-extensions");

    // Every module the documents import is registered before their types start loading; the
    // controller, made below, is handed out from its first use in a document on.
    qmlRegisterType<DicomWrapperProxy>("DicomLib", 1, 0, "DicomWrapper");
    WavefrontAngleFormatter::registerQmlType();
    DetailedSurfaces::registerQmlType();
    DeviceRecordReader::registerQmlType();
    PatientResultsController::registerQmlType();
    auto controllerInstance = std::make_shared<MainController *>(nullptr);
    qmlRegisterSingletonType<MainController>("ZenvaraOne.Cpp.Extensions", 1, 0, "MainController",
                                             [controllerInstance](QQmlEngine *, QJSEngine *) -> QObject * {
                                                 QQmlEngine::setObjectOwnership(*controllerInstance,
                                                                                QQmlEngine::CppOwnership);
                                                 return *controllerInstance;
                                             });
    qmlRegisterSingletonInstance("ZenvaraOne.Cpp.Extensions", 1, 0, "ENUMS", enums);
    qmlRegisterSingletonInstance("ZenvaraOne.Cpp.Extensions", 1, 0, "SHADOW_KEYS", shadowKeys);

    auto *engine = new QQmlApplicationEngine();
    QUrl mainUrl(QStringLiteral("qrc:/main.qml"));
    // The engine's loader thread reads the main document's types while this thread builds the
    // controller; the load below takes them from its cache.
    auto *typesAhead = new QQmlComponent(engine, mainUrl, QQmlComponent::Asynchronous);

    // The Bluetooth manager is not needed by the login pages: made after the first frame.
    auto *controller = new MainController(nullptr, true);
    *controllerInstance = controller;
    // The controller has pointed the site values at its settings folder.
    SiteConfig::warnAboutDevelopmentDefaults();
    // The login section's first page, read the same way (test programs have documents of their own).
    const QString firstPage = controller->checkifLoginFileExists()
                                  ? QStringLiteral(":/screens/LoginPage/LoginPage.qml")
                                  : QStringLiteral(":/screens/LoginPage/ResetLoginCodePage.qml");
    auto *firstPageAhead = QFile::exists(firstPage) ? new QQmlComponent(engine, QUrl(QStringLiteral("qrc") + firstPage),
                                                                        QQmlComponent::Asynchronous)
                                                    : nullptr;

    engine->rootContext()->setContextProperty(QStringLiteral("QtOsName"), osName);
    // Addresses the pages open in the system's browser; an empty one leaves its button inert.
    const QList<QPair<QString, const char *>> addresses{
        {QStringLiteral("makerWebSiteUrl"), SiteConfig::MakerWebSiteUrl},
        {QStringLiteral("manualLinkUrl"), SiteConfig::ManualLinkUrl},
        {QStringLiteral("contactPageUrl"), SiteConfig::ContactPageUrl},
        {QStringLiteral("userManualsPageUrl"), SiteConfig::UserManualsPageUrl},
        {QStringLiteral("appStorePageUrl"), SiteConfig::AppStorePageUrl}};
    for (const auto &[name, key] : addresses)
        engine->rootContext()->setContextProperty(name, SiteConfig::value(key));
    // Developer setting: the discovery page connects to the first device found.
    engine->rootContext()->setContextProperty(QStringLiteral("devAutoConnect"),
                                              SiteConfig::value(SiteConfig::DevAutoConnect) == QLatin1String("1"));
    engine->setOfflineStoragePath(controller->getPatientsDir());

    auto *screening = new ZvScreening(engine);
    engine->rootContext()->setContextProperty(QStringLiteral("ZvScreening"), screening);
    // Read beside the window's set-up: nothing connects to it or reads it before the load below.
    auto screeningLoad = std::async(std::launch::async, [screening] { screening->load(); });

    auto *screeningController = new ScreeningController(screening, engine);
    QString dbPath = QDir::toNativeSeparators(
        engine->offlineStorageDatabaseFilePath(QStringLiteral("Patients_client_v2.0")) + QStringLiteral(".sqlite"));
    screeningController->setDbPath(dbPath);
    engine->rootContext()->setContextProperty(QStringLiteral("screeningController"), screeningController);

    QObject::connect(
        engine, &QQmlApplicationEngine::objectCreated, app,
        [mainUrl](QObject *obj, const QUrl &objUrl) {
            if (!obj && mainUrl == objUrl)
                QCoreApplication::exit(-1);
        },
        Qt::QueuedConnection);
    // The cloud requests of the main window's start go out once its first frame is shown.
    controller->holdCloudRequestsUntilFirstFrame();
    // The shared sizes load the bold interface font. Made before the window exists, they spare
    // its first frame a second layout of every text (a font added later invalidates them all).
    {
        QQmlComponent sizes(engine);
        sizes.setData("import QtQml\nimport \"qrc:/global/.\"\nQtObject { property var bold: Sizes.fontBold }",
                      QUrl(QStringLiteral("qrc:/startup-sizes.qml")));
        delete sizes.create();
    }
    // The stored interface language decides which forms of the Han characters come first; the
    // font is set once, before any text is laid out.
    fontLoad.wait();
    QString fontFamily = installInterfaceFont(controller->getCurrentLanguage());
    screeningLoad.wait();
    const bool firstFrameExit = SiteConfig::value(SiteConfig::DevFirstFrameExit) == QLatin1String("1");
    // Without a translation database the window would show no text at all: a full disk at the
    // first start. No database to read a text from, so a built-in one says so.
    const QString unwritable = controller->unwritableDataFolder();
    if (!unwritable.isEmpty()) {
        qCWarning(lcApp).noquote() << "[startup] Cannot write the data folder" << unwritable << "- ending";
        const int result = endWithNotice(
            QStringLiteral("The application cannot write its files in %1: the disk is full or the folder is "
                           "read-only. Free some space on that disk and start the application again.")
                .arg(QDir::toNativeSeparators(unwritable)),
            firstFrameExit);
        delete firstPageAhead;
        delete typesAhead;
        delete engine;
        delete shadowKeys;
        delete enums;
        delete controller;
        delete app;
        return result;
    }
    engine->load(mainUrl);
    delete firstPageAhead;
    delete typesAhead;
    auto *window =
        engine->rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine->rootObjects().constFirst());
    if (window) {
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = QObject::connect(
            window, &QQuickWindow::frameSwapped, controller,
            [once, controller, engine, firstFrameExit, sinceStart]() {
                QObject::disconnect(*once);
                if (firstFrameExit) {
                    qCInfo(lcApp).noquote() << "[startup] first frame" << sinceStart.elapsed() << "ms after main";
                    QCoreApplication::quit();
                    return;
                }
                // The main page's types (and the Qt Quick Controls they use) are read on the
                // loader thread while the user logs in.
                new QQmlComponent(engine, QUrl(QStringLiteral("qrc:/MainPage.qml")), QQmlComponent::Asynchronous,
                                  engine);
                controller->firstFrameShown();
            },
            Qt::QueuedConnection);
    } else {
        controller->firstFrameShown();
    }

    if (QSysInfo::productType() == QLatin1String("macos"))
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/assets/images/icon.icns")));
    else
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/assets/images/icon.png")));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    const int result = QApplication::exec();

    mainUrl = QUrl();
    dbPath.clear();
    delete engine;
    delete shadowKeys;
    delete enums;
    delete controller;
    fontFamily.clear();
    osName.clear();
    delete app;
    return result;
}
