#pragma once

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVariantMap>

#include <memory>

// Drives the open widgets file dialog as a user does: one typed name, one click. Shared by the
// chooser's own test and the end-to-end runs.
namespace FileDialogDriver {

inline QFileDialog *openDialog()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QFileDialog *>(w); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

inline QLineEdit *nameField(QFileDialog *dialog)
{
    return dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
}

inline QPushButton *acceptButton(QFileDialog *dialog)
{
    auto *box = dialog ? dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox")) : nullptr;
    if (!box)
        return nullptr;
    for (auto role : {QDialogButtonBox::Save, QDialogButtonBox::Open}) {
        if (QPushButton *b = box->button(role))
            return b;
    }
    return nullptr;
}

inline QPushButton *cancelButton(QFileDialog *dialog)
{
    auto *box = dialog ? dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox")) : nullptr;
    return box ? box->button(QDialogButtonBox::Cancel) : nullptr;
}

// What the dialog says under its name field ("" for nothing).
inline QString notice(QFileDialog *dialog)
{
    auto *label = dialog ? dialog->findChild<QLabel *>(QStringLiteral("nameTooLongLabel")) : nullptr;
    return label && label->isVisibleTo(dialog) ? label->text() : QString();
}

// {open, title, folder, name, acceptText (without mnemonics), acceptEnabled, notice}
inline QVariantMap state()
{
    QFileDialog *dialog = openDialog();
    if (!dialog)
        return {{QStringLiteral("open"), false}};
    QLineEdit *field = nameField(dialog);
    QPushButton *accept = acceptButton(dialog);
    return {{QStringLiteral("open"), true},
            {QStringLiteral("title"), dialog->windowTitle()},
            {QStringLiteral("folder"), dialog->directory().absolutePath()},
            {QStringLiteral("name"), field ? field->text() : QString()},
            {QStringLiteral("acceptText"), accept ? accept->text().remove(QLatin1Char('&')) : QString()},
            {QStringLiteral("acceptEnabled"), accept && accept->isEnabled()},
            {QStringLiteral("notice"), notice(dialog)}};
}

// Shows `folder` in the dialog, as the user's walk through the folders ends there; the name
// field keeps its text.
inline bool goToFolder(const QString &folder)
{
    QFileDialog *dialog = openDialog();
    QLineEdit *field = nameField(dialog);
    if (!dialog || !field || !QFileInfo(folder).isDir())
        return false;
    const QString name = field->text();
    dialog->setDirectory(folder);
    field->setText(name);
    return QFileInfo(dialog->directory().absolutePath()) == QFileInfo(folder);
}

// Types `text` over the name field's content (selected first, as a user's select-all does), one
// key a character. The suggestions the field then lists for the typed path close with Escape,
// as a user closes them before reaching for the button.
inline bool typeName(const QString &text)
{
    QLineEdit *field = nameField(openDialog());
    if (!field)
        return false;
    field->setFocus();
    field->selectAll();
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(field, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    QTest::qWait(50);
    if (QWidget *popup = QApplication::activePopupWidget())
        QTest::keyClick(popup, Qt::Key_Escape);
    return true;
}

// One click on the accept (or the cancel) button; false when there is no dialog or the button
// is disabled (the click then does nothing, as for a user). With `replace`, the question whether
// an existing file is replaced is answered Yes with one click once it shows.
inline bool click(bool accept, bool replace = false)
{
    QFileDialog *dialog = openDialog();
    QPushButton *button = accept ? acceptButton(dialog) : cancelButton(dialog);
    if (!button || !button->isEnabled())
        return false;
    if (replace) {
        auto *poll = new QTimer();
        auto tries = std::make_shared<int>(0);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, tries] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (QAbstractButton *yes = box ? box->button(QMessageBox::Yes) : nullptr) {
                QTest::mouseClick(yes, Qt::LeftButton);
                poll->deleteLater();
            } else if (++*tries > 100) {
                poll->deleteLater();
            }
        });
        poll->start(50);
    }
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

} // namespace FileDialogDriver
