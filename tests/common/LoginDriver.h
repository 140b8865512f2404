#pragma once

// Drives the login section of a loaded window as a user does: the first PIN through the set-up
// screens (their countdowns shortened), and the login page. Shared by the window road test,
// the window shell test and the screenshot tool.

#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QTest>

#include <functional>

namespace LoginDriver {

inline QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name && root->isVisible())
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = findItem(child, name))
            return found;
    return nullptr;
}

// A non-visual object (a Timer) held by an item of the visual tree.
inline QObject *findObject(QQuickItem *root, const QString &name)
{
    if (!root)
        return nullptr;
    if (QObject *own = root->findChild<QObject *>(name, Qt::FindDirectChildrenOnly))
        return own;
    for (QQuickItem *child : root->childItems())
        if (QObject *found = findObject(child, name))
            return found;
    return nullptr;
}

// Stacks in a transition take no input.
inline bool settled(QQuickItem *root)
{
    if (!root)
        return true;
    if (root->inherits("QQuickStackView") && root->property("busy").toBool())
        return false;
    for (QQuickItem *child : root->childItems())
        if (!settled(child))
            return false;
    return true;
}

// Waits for `name` in a settled window and clicks its centre.
inline bool clickWhenReady(QQuickWindow *window, const QString &name, int timeoutMs = 10000)
{
    QQuickItem *item = nullptr;
    const bool ready = QTest::qWaitFor(
        [&] {
            item = findItem(window->contentItem(), name);
            return item && item->isEnabled() && settled(window->contentItem());
        },
        timeoutMs);
    if (!ready)
        return false;
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    return true;
}

// Types into the PIN or code field named `fieldName` (a PasswordInputComponent or
// RecoveryCodeComponent).
inline bool typeInto(QQuickWindow *window, const QString &fieldName, const QString &text)
{
    QQuickItem *input = nullptr;
    if (!QTest::qWaitFor([&] { return (input = findItem(window->contentItem(), fieldName)) != nullptr; }, 10000))
        return false;
    QQuickItem *field = findItem(input, QStringLiteral("passwordField"));
    return field && field->setProperty("text", text);
}

// Passes the shown set-up notice: its countdown shortened, then its button once it acts.
inline bool passNotice(QQuickWindow *window, const QString &notice)
{
    QQuickItem *page = nullptr;
    if (!QTest::qWaitFor([&] { return (page = findItem(window->contentItem(), notice)) != nullptr; }, 10000))
        return false;
    QObject *timer = findObject(page, QStringLiteral("countdownTimer"));
    if (!timer)
        return false;
    timer->setProperty("interval", 1);
    QQuickItem *button = findItem(page, QStringLiteral("understoodBtn"));
    if (!button || !QTest::qWaitFor([&] { return button->property("counterTriggered").toBool(); }, 5000))
        return false;
    return clickWhenReady(window, QStringLiteral("understoodBtn"));
}

// The first PIN, from the first notice to the login page; "" or the step that failed.
inline QString setFirstPin(QQuickWindow *window, const QString &pin)
{
    if (!passNotice(window, QStringLiteral("instrucctionPage1")))
        return QStringLiteral("first notice");
    if (!typeInto(window, QStringLiteral("passwordInput"), pin) ||
        !typeInto(window, QStringLiteral("retypePasswordInput"), pin) ||
        !clickWhenReady(window, QStringLiteral("okBtn")))
        return QStringLiteral("PIN step");
    if (!passNotice(window, QStringLiteral("instrucctionPage2")))
        return QStringLiteral("second notice");
    return QString();
}

// The PIN on the login page, then its button.
inline bool logIn(QQuickWindow *window, const QString &pin)
{
    return typeInto(window, QStringLiteral("passwordInput"), pin) &&
           clickWhenReady(window, QStringLiteral("loginButton"));
}

} // namespace LoginDriver
