#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// One request for a file or folder dialog as the interface asks for it: what it is for, its
// title, where it opens and what it proposes. Built from the request map of
// MainController::chooseFile; a map with an unknown mode or no title is refused.
class FileChoice
{
public:
    enum class Mode { Invalid, Save, Open, Folder };

    // {"mode": "save"|"open"|"folder", "title", "folder" (a file URL or a path; "" for the
    //  Documents folder), "name" (the proposed file name), "filters" (name filters),
    //  "suffix" (added to a saved name typed without one), "confirmOverwrite" (default true),
    //  "nameTooLongText" (said in a save dialog while the typed name is too long)}
    static FileChoice fromRequest(const QVariantMap &request);

    // The folder the dialog opens in: the requested one when it exists, else the user's
    // Documents folder when it exists, else the home folder.
    static QString startFolder(const QString &requested, const QString &documents, const QString &home);

    // A proposed name is a name: folders in it are dropped, so an earlier choice never leaks
    // into the next proposal.
    static QString proposedName(const QString &name);

    // A typed name longer than a disk takes for one name (255 bytes in UTF-8), the suffix
    // the dialog adds to a name without one counted.
    static bool nameTooLong(const QString &typed, const QString &suffix);

    // The dialog's chosen path as the URL the interface receives, percent-encoded ("" for none).
    static QString resultUrl(const QString &localPath);

    // Where the dialog stands: its wanted size, no larger than the window it opens over (on a
    // small screen the wanted size reaches past it, and the buttons with it), centred on that
    // window and kept on the screen. `frame` is what the window system adds around it. A window
    // smaller than the dialog's minimum gives the screen's room instead.
    static QRect placement(QSize wanted, QSize minimum, const QRect &window, const QRect &screen,
                           const QMargins &frame);

    bool isValid() const { return mode != Mode::Invalid; }

    Mode mode = Mode::Invalid;
    QString title;
    QString folder;
    QString name;
    QStringList filters;
    QString suffix;
    bool confirmOverwrite = true;
    // Shown in a save dialog while the typed name is too long ("nameTooLongText").
    QString nameTooLongText;
};
