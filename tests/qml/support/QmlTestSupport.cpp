/*
 * Does for QML tests what QML cannot do itself: files, SQL, clipboard and pixels. Work on the
 * translation database and the letter images stays under the storage path given at construction,
 * while fixtures are read from the source tree. The screening helpers act on a store owned
 * elsewhere and need setFixtureScreening first; until then they return false. Failures come back
 * as return values, some with a warning, and never as exceptions.
 */
#include "QmlTestSupport.h"

#include "FixtureScreening.h"
#include "ZvScreening.h"

#include <QClipboard>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QtDebug>

QmlTestSupport::QmlTestSupport(const QString &storagePath, QObject *parent)
    : QObject(parent)
    , m_storagePath(storagePath)
{}

bool QmlTestSupport::installLanguageDatabase(const QStringList &statements)
{
    // The local storage names both its connection and its file after the MD5 of "Language".
    const QString id = QString::fromLatin1(QCryptographicHash::hash("Language", QCryptographicHash::Md5).toHex());
    // Passing false fetches the connection without opening it, since it is only wanted for
    // closing.
    if (QSqlDatabase::contains(id))
        QSqlDatabase::database(id, false).close();

    const QString dir = m_storagePath + QStringLiteral("/Databases/");
    QDir().mkpath(dir);
    const QString db = dir + id + QStringLiteral(".sqlite");
    const QString ini = dir + id + QStringLiteral(".ini");
    // QFile::copy refuses to overwrite, so files left by an earlier call must go first.
    QFile::remove(db);
    QFile::remove(ini);
    if (!QFile::copy(QStringLiteral(ZV_LANGUAGE_DB), db) || !QFile::copy(QStringLiteral(ZV_LANGUAGE_INI), ini)) {
        qWarning() << "[QmlTestSupport] cannot copy the language database into" << dir;
        return false;
    }
    // The copy takes over the source's permissions, which may be read-only, and the statements
    // need to write.
    QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);

    bool ok = true;
    {
        // The inner block destroys the query and the handle before removeDatabase, which would
        // otherwise warn that the connection is still in use.
        QSqlDatabase edit = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("qml_test_edit"));
        edit.setDatabaseName(db);
        ok = edit.open();
        QSqlQuery query(edit);
        for (const QString &statement : statements) {
            // After the first failure ok is false and the remaining statements are skipped; those
            // already run are not undone.
            if (ok && !query.exec(statement)) {
                qWarning() << "[QmlTestSupport]" << statement << query.lastError().text();
                ok = false;
            }
        }
        edit.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("qml_test_edit"));
    return ok;
}

QString QmlTestSupport::clipboardText() const
{
    return QGuiApplication::clipboard()->text();
}

void QmlTestSupport::setClipboardText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

bool QmlTestSupport::restoreScreening()
{
    return m_screening && m_screening->restore();
}

bool QmlTestSupport::loadScreeningFile(const QString &content)
{
    if (!m_screening || !m_screening->screening())
        return false;
    QFile file(m_screening->screening()->configFilePath());
    // write returns -1 on error, so empty content, which writes 0 bytes, is accepted and leaves an
    // empty file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content.toUtf8()) < 0)
        return false;
    // Closing flushes the buffered text, so load() reads the complete file.
    file.close();
    return m_screening->screening()->load();
}

QString QmlTestSupport::writeLetterImages(int shade, const QString &skip)
{
    // Counts across calls, so each call gets its own folder and URL and leaves earlier images
    // alone.
    static int folders = 0;
    const QString dir = m_storagePath + QStringLiteral("/letters%1/detailedResults/").arg(++folders);
    QDir().mkpath(dir);
    const QStringList names{
        QStringLiteral("LetterConvUncorrected.png"), QStringLiteral("LetterConvAutorrefraction.png"),
        QStringLiteral("LetterConvSubjectiveRefraction.png"), QStringLiteral("LetterConvCurrentGlasses.png")};
    for (int i = 0; i < names.size(); ++i) {
        // A skipped name still uses up its place, so the other images keep their shades.
        if (names[i] == skip)
            continue;
        QImage image(500, 500, QImage::Format_Grayscale8);
        // Clamped to the grey range: shade 200 gives 200, 240, 255 and 255.
        image.fill(qBound(0, shade + 40 * i, 255));
        if (!image.save(dir + names[i]))
            qWarning() << "[QmlTestSupport] cannot write" << dir + names[i];
    }
    return QUrl::fromLocalFile(dir).toString();
}

int QmlTestSupport::centreGrey(const QString &fileUrl) const
{
    const QImage image(QUrl(fileUrl).toLocalFile());
    if (image.isNull())
        return -1;
    // For equal red, green and blue qGray returns that same value, so a 500 x 500 image from
    // writeLetterImages gives back its shade from pixel (250, 250).
    return qGray(image.pixel(image.width() / 2, image.height() / 2));
}

QVariant QmlTestSupport::readFixture(const QString &name) const
{
    QFile file(qEnvironmentVariable("ZV_TEST_SOURCE_DIR") + QStringLiteral("/tests/qml/fixtures/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Text that does not parse gives a null document and so an invalid QVariant, the same answer
    // as an unreadable file.
    return QJsonDocument::fromJson(file.readAll()).toVariant();
}

QVariant QmlTestSupport::readDataText(const QString &name) const
{
    QFile file(qEnvironmentVariable("ZV_TEST_SOURCE_DIR") + QStringLiteral("/tests/qml/data/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // An empty file gives an empty string here, which a test can tell from undefined.
    return QString::fromUtf8(file.readAll());
}
