#pragma once

// Shared set-up of the file reader targets: a Qt application object, silent logging and one
// temporary folder that every input starts from empty. Readers get their files there and write
// nowhere else (the application's data folders point into it).

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace fuzz {

inline QTemporaryDir &temporaryDir()
{
    static QTemporaryDir dir;
    return dir;
}

inline QString folder()
{
    return temporaryDir().path();
}

// Called from LLVMFuzzerInitialize.
inline void initialize(int *argc, char ***argv)
{
    static int appArgc = 1;
    static char *appArgv[] = {(*argv)[0], nullptr};
    (void)argc;
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &msg) {
        if (type == QtFatalMsg) {
            fprintf(stderr, "%s\n", qPrintable(msg));
            abort();
        }
    });
    if (!temporaryDir().isValid()) {
        fprintf(stderr, "fuzz: no temporary folder\n");
        abort();
    }
    // Where QStandardPaths puts the application's data and settings.
    qputenv("XDG_DATA_HOME", QFile::encodeName(folder() + QStringLiteral("/data")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder() + QStringLiteral("/config")));
    qputenv("HOME", QFile::encodeName(folder()));
    static std::unique_ptr<QCoreApplication> app(new QCoreApplication(appArgc, appArgv));
    QCoreApplication::setOrganizationName(QStringLiteral("fuzz"));
    QCoreApplication::setApplicationName(QStringLiteral("zenvara-companion"));
}

// Removes everything inside the folder, keeps the folder.
inline void emptyFolder()
{
    QDir dir(folder());
    for (const QString &name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QString path = dir.filePath(name);
        if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
            QDir(path).removeRecursively();
        else
            QFile::remove(path);
    }
}

inline QString path(const QString &relative)
{
    return folder() + QLatin1Char('/') + relative;
}

inline QByteArray readFile(const QString &path, bool *exists = nullptr)
{
    QFile f(path);
    const bool open = f.open(QIODevice::ReadOnly);
    if (exists)
        *exists = open;
    return open ? f.readAll() : QByteArray();
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        fprintf(stderr, "fuzz: cannot write %s\n", qPrintable(path));
        abort();
    }
}

inline bool exists(const QString &path)
{
    return QFileInfo::exists(path);
}

// A broken promise of the reader: stops the run so that libFuzzer keeps the input.
inline void require(bool condition, const char *promise)
{
    if (!condition) {
        fprintf(stderr, "fuzz: broken promise: %s\n", promise);
        abort();
    }
}

} // namespace fuzz
