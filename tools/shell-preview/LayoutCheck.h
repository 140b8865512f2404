#pragma once

#include <QString>
#include <QStringList>

class QQuickWindow;
class QObject;

// Measures what a shown scene puts in front of the eye and names what reads wrong:
//   clipped  a text painted beyond its box without eliding, or cut by a clipping ancestor, or
//            one the scene names in `sceneWholeTexts` (objectNames) shortened by eliding;
//   overlap  two texts whose painted rectangles intersect (neither inside the other's item);
//   hidden   a control outside its window or clip, or under a later sibling that paints over it;
//   empty    no text shows, or a text the scene names in `sceneTexts` does not.
// A finding is "kind | scene | width | language | key | detail", the key being the item's
// objectName or its text. Directions in which a flickable scrolls do not count as cut; a page
// that scrolls down cuts what runs past its sides unless it also offers to scroll sideways.
class LayoutCheck
{
public:
    static QStringList findings(QQuickWindow *window, QObject *scene, const QString &sceneName, int width,
                                const QString &language);
};

// Deliberate findings, one a line: "kind | scene | width | language | key | reason", the first
// five fields matched as wildcards ('*'), the reason required. '#' starts a comment line.
class LayoutAllowList
{
public:
    bool load(const QString &path, QString *error);
    bool allows(const QString &finding) const;

private:
    struct Entry
    {
        QStringList patterns;
    };
    QList<Entry> m_entries;
};
