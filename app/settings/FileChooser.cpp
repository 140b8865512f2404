#include "settings/FileChooser.h"

#include "LogCategories.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStandardPaths>
#include <QWindow>

FileChooser::FileChooser(QObject *parent)
    : QObject(parent)
{}

FileChooser::~FileChooser()
{
    if (m_dialog) {
        m_dialog->disconnect(this);
        delete m_dialog;
    }
}

int FileChooser::open(const FileChoice &choice)
{
    if (!choice.isValid()) {
        qCWarning(lcUi) << "file dialog request refused: no title or an unknown mode";
        return 0;
    }
    if (m_dialog) {
        // The earlier request ends as cancelled before its dialog goes.
        QFileDialog *earlier = m_dialog;
        const int earlierId = m_current;
        earlier->disconnect(this);
        earlier->deleteLater();
        m_dialog = nullptr;
        finish(earlierId, QString());
    }
    const int id = ++m_lastId;
    m_current = id;

    // A new dialog each time: nothing of an earlier choice stays in its name field.
    auto *dialog = new QFileDialog();
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->setWindowTitle(choice.title);
    dialog->setDirectory(FileChoice::startFolder(
        choice.folder, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), QDir::homePath()));
    if (!choice.filters.isEmpty())
        dialog->setNameFilters(choice.filters);
    switch (choice.mode) {
    case FileChoice::Mode::Save:
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        if (!choice.suffix.isEmpty())
            dialog->setDefaultSuffix(choice.suffix);
        dialog->setOption(QFileDialog::DontConfirmOverwrite, !choice.confirmOverwrite);
        if (!choice.name.isEmpty())
            dialog->selectFile(choice.name);
        if (!choice.nameTooLongText.isEmpty())
            sayNameTooLong(dialog, choice);
        break;
    case FileChoice::Mode::Open:
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::ExistingFile);
        break;
    case FileChoice::Mode::Folder:
        // With nothing selected, accepting takes the folder the dialog shows, also an empty one.
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly, true);
        break;
    case FileChoice::Mode::Invalid:
        break;
    }
    m_dialog = dialog;
    // The window the dialog stands over takes the keyboard again once it closes.
    QPointer<QWindow> owner = ownerWindow();
    connect(dialog, &QFileDialog::finished, this, [this, dialog, id, owner](int result) {
        const QStringList files = dialog->selectedFiles();
        const QString path = result == QDialog::Accepted && !files.isEmpty() ? files.constFirst() : QString();
        if (m_dialog == dialog)
            m_dialog = nullptr;
        dialog->hide();
        dialog->deleteLater();
        if (owner)
            owner->requestActivate();
        finish(id, FileChoice::resultUrl(path));
    });
    dialog->setWindowModality(Qt::ApplicationModal);
    // Inside the window it stands over: on a small screen its own size reaches past the screen,
    // and its Save and Cancel with it.
    QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    const QMargins frame = owner ? owner->frameMargins() : QMargins();
    const QRect placed =
        FileChoice::placement(dialog->sizeHint(), dialog->minimumSizeHint(), owner ? owner->geometry() : QRect(),
                              screen ? screen->availableGeometry() : QRect(), frame);
    dialog->resize(placed.size());
    dialog->move(placed.topLeft() - QPoint(frame.left(), frame.top()));
    if (owner) {
        dialog->winId();
        if (QWindow *handle = dialog->windowHandle())
            handle->setTransientParent(owner);
    }
    dialog->open();
    return id;
}

// The window with the keyboard, unless that is one of these dialogs: a dialog asked for as the
// one before closes (the report's PDF, JPG folder and DICOM file) still finds the closing one
// there, which would then stand in for the window and never get the keyboard back.
QWindow *FileChooser::ownerWindow()
{
    QWindow *focus = QGuiApplication::focusWindow();
    bool ours = false;
    if (focus) {
        for (QWidget *w : QApplication::topLevelWidgets())
            ours = ours || (qobject_cast<QFileDialog *>(w) && w->windowHandle() == focus);
    }
    if (focus && !ours)
        m_owner = focus;
    return m_owner;
}

// The widgets' dialog disables Save for a name longer than the disk takes and says nothing, so
// that a click on Save seems to do nothing: a line under the name field tells why.
void FileChooser::sayNameTooLong(QFileDialog *dialog, const FileChoice &choice)
{
    auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    auto *grid = qobject_cast<QGridLayout *>(dialog->layout());
    if (!field || !grid)
        return; // the platform's own dialog
    auto *notice = new QLabel(choice.nameTooLongText, dialog);
    notice->setObjectName(QStringLiteral("nameTooLongLabel"));
    notice->setWordWrap(true);
    QPalette palette = notice->palette();
    palette.setColor(QPalette::WindowText, QColor(0xC6, 0x28, 0x28));
    notice->setPalette(palette);
    grid->addWidget(notice, grid->rowCount(), 0, 1, grid->columnCount());
    const QString suffix = choice.suffix;
    const auto update = [notice, suffix](const QString &typed) {
        notice->setVisible(FileChoice::nameTooLong(typed, suffix));
    };
    update(field->text());
    connect(field, &QLineEdit::textChanged, notice, update);
}

void FileChooser::finish(int requestId, const QString &url)
{
    if (m_current == requestId)
        m_current = 0;
    emit chosen(requestId, url);
}
