#pragma once

// Reads the My device section of a loaded window the way a user sees it; shared by the window
// road test and the screenshot tool.

#include <QQuickItem>
#include <QQuickWindow>
#include <QString>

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

// The serial number line of the connected page's top bar.
inline QString barSerialText(QQuickItem *page)
{
    QQuickItem *line = findItem(page, QStringLiteral("serialNumberTxt"));
    return line ? line->property("text").toString() : QString();
}

// The result cards the results panel shows.
inline int cardCount(QQuickItem *root)
{
    if (!root)
        return 0;
    int n = root->objectName() == QLatin1String("resultsCard") && root->isVisible() ? 1 : 0;
    for (QQuickItem *child : root->childItems())
        n += cardCount(child);
    return n;
}

inline QQuickItem *topPage(QQuickWindow *window)
{
    auto *section = window->findChild<QQuickItem *>(QStringLiteral("myDeviceSection"));
    return section ? section->property("currentItem").value<QQuickItem *>() : nullptr;
}

} // namespace DevicePanelProbe
