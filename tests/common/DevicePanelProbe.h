#pragma once

// Reads the My device section of a loaded window the way a user sees it; shared by the window
// road test and the screenshot tool.

#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>

namespace DevicePanelProbe {

// Searches the visual tree: delegates of a Repeater have no QObject parent to find them by.
inline QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = findItem(child, name))
            return found;
    return nullptr;
}

// The device state text as the panel shows it, its columns put together again.
inline QString shownShadowText(QQuickItem *page)
{
    QQuickItem *first = findItem(page, QStringLiteral("deviceShadowColumn"));
    if (!first)
        return {};
    QStringList columns;
    for (QQuickItem *column : first->parentItem()->childItems())
        if (column->objectName() == QLatin1String("deviceShadowColumn"))
            columns << column->property("text").toString();
    return columns.join(QLatin1Char('\n'));
}

inline QQuickItem *topPage(QQuickWindow *window)
{
    auto *section = window->findChild<QQuickItem *>(QStringLiteral("myDeviceSection"));
    return section ? section->property("currentItem").value<QQuickItem *>() : nullptr;
}

} // namespace DevicePanelProbe
