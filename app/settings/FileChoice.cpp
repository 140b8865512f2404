/*
 * Turns the interface's loosely typed request map into a checked FileChoice, and holds the path,
 * name and geometry rules the dialog code applies to it. Apart from the folder test on disk,
 * results depend on the arguments alone, with no state kept between calls. Name proposals and the
 * length check share one reduction to a bare file name, so both judge the same text.
 */
#include "settings/FileChoice.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QUrl>

FileChoice FileChoice::fromRequest(const QVariantMap &request)
{
    FileChoice choice;
    const QString mode = request.value(QStringLiteral("mode")).toString();
    const QString title = request.value(QStringLiteral("title")).toString().trimmed();
    // Both refusals return before anything else is filled in, so mode stays Invalid and isValid()
    // is false.
    if (title.isEmpty())
        return choice;
    if (mode == QLatin1String("save"))
        choice.mode = Mode::Save;
    else if (mode == QLatin1String("open"))
        choice.mode = Mode::Open;
    else if (mode == QLatin1String("folder"))
        choice.mode = Mode::Folder;
    else
        return choice;
    choice.title = title;
    QString folder = request.value(QStringLiteral("folder")).toString().trimmed();
    const QUrl folderUrl(folder);
    if (folderUrl.isLocalFile())
        folder = folderUrl.toLocalFile();
    choice.folder = folder;
    if (choice.mode == Mode::Save)
        choice.name = proposedName(request.value(QStringLiteral("name")).toString());
    for (const QVariant &filter : request.value(QStringLiteral("filters")).toList()) {
        const QString text = filter.toString().trimmed();
        if (!text.isEmpty())
            choice.filters << text;
    }
    QString suffix = request.value(QStringLiteral("suffix")).toString().trimmed();
    // Leading dots go because nameTooLong() counts the dot itself: ".pdf" becomes "pdf".
    while (suffix.startsWith(QLatin1Char('.')))
        suffix.remove(0, 1);
    choice.suffix = suffix;
    const QVariant confirm = request.value(QStringLiteral("confirmOverwrite"));
    // A missing key gives an invalid QVariant, whose toBool() is false, so absence is tested first
    // to keep the default of true.
    choice.confirmOverwrite = !confirm.isValid() || confirm.toBool();
    if (choice.mode == Mode::Save)
        choice.nameTooLongText = request.value(QStringLiteral("nameTooLongText")).toString().trimmed();
    return choice;
}

bool FileChoice::nameTooLong(const QString &typed, const QString &suffix)
{
    const QString name = proposedName(typed);
    const bool addsSuffix = !suffix.isEmpty() && !name.isEmpty() && QFileInfo(name).suffix().isEmpty();
    // Bytes count, not characters, and the 1 is the dot: 252 ASCII letters with suffix "pdf" make
    // 256 and are too long, 251 make 255 and fit.
    const qsizetype bytes = name.toUtf8().size() + (addsSuffix ? suffix.toUtf8().size() + 1 : 0);
    return bytes > 255;
}

QString FileChoice::startFolder(const QString &requested, const QString &documents, const QString &home)
{
    for (const QString &folder : {requested, documents}) {
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return QDir::cleanPath(folder);
    }
    return home;
}

QString FileChoice::proposedName(const QString &name)
{
    QString text = name.trimmed();
    const QUrl url(text);
    if (url.isLocalFile())
        text = url.toLocalFile();
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return text.section(QLatin1Char('/'), -1).trimmed();
}

QString FileChoice::resultUrl(const QString &localPath)
{
    if (localPath.isEmpty())
        return QString();
    return QUrl::fromLocalFile(localPath).toString(QUrl::FullyEncoded);
}

QRect FileChoice::placement(QSize wanted, QSize minimum, const QRect &window, const QRect &screen,
                            const QMargins &frame)
{
    const QSize frameSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    QRect room = window.isValid() ? window : screen;
    if (screen.isValid())
        room = room.intersected(screen);
    QSize inner = room.size() - frameSize;
    if (screen.isValid() && (inner.width() < minimum.width() || inner.height() < minimum.height())) {
        room = screen;
        inner = room.size() - frameSize;
    }
    // The minimum is itself cut to the room, so it cannot push the dialog past it: wanted 900x600
    // in 800x560 gives 800x560. The last step keeps the size from being empty or negative.
    const QSize size = wanted.boundedTo(inner).expandedTo(minimum.boundedTo(inner)).expandedTo(QSize(1, 1));
    QRect placed(QPoint(0, 0), size);
    placed.moveCenter(room.center());
    // The frame too lies inside: the title bar above the top, the border beside the sides.
    const int left = room.left() + frame.left();
    const int top = room.top() + frame.top();
    const int right = room.right() - frame.right();
    const int bottom = room.bottom() - frame.bottom();
    // QRect's right() is left + width - 1, hence the + 1. The outer max lets the left edge win
    // when the width does not fit.
    placed.moveLeft(std::max(left, std::min(placed.left(), right - placed.width() + 1)));
    placed.moveTop(std::max(top, std::min(placed.top(), bottom - placed.height() + 1)));
    return placed;
}
