#pragma once

#include "settings/FileChoice.h"

#include <QObject>
#include <QPointer>

class QFileDialog;
class QWindow;

// Opens the file and folder dialogs of the interface: the widgets' QFileDialog (or the
// platform's own where the platform offers one), which saves on one click and speaks the
// language of the installed Qt translations. One dialog at a time: a new request ends the
// earlier one as cancelled. Every accepted request is answered once by chosen().
class FileChooser : public QObject
{
    Q_OBJECT

public:
    explicit FileChooser(QObject *parent = nullptr);
    ~FileChooser() override;

    // The id of the request (above 0), or 0 for a refused request (answered by nothing).
    int open(const FileChoice &choice);

signals:
    // The chosen file or folder as a file URL, "" when the dialog was cancelled.
    void chosen(int requestId, const QString &url);

private:
    void finish(int requestId, const QString &url);
    QWindow *ownerWindow();
    static void sayNameTooLong(QFileDialog *dialog, const FileChoice &choice);

    QPointer<QFileDialog> m_dialog;
    // The window the dialogs stand over and give the keyboard back to.
    QPointer<QWindow> m_owner;
    int m_current = 0;
    int m_lastId = 0;
};
