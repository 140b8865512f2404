#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Photographs scene documents: each scenes/NAME.qml is an item that builds one state of a
// component against the fake controller and the shipped English texts. Every scene is shown
// in a window of each width (800 high unless the scene's `sceneHeight` says otherwise) and
// written as <out dir>/NAME-W.png (NAME-W-code.png in another language than English). A scene may declare
//   function start()        called once the window is shown (popups open from here),
//   property bool sceneReady   the picture is taken once it is true (10 s at most).
// A scene fails when it does not load, a QML warning comes up while it is shown, or its file
// is not written. Returns the exit code (0 when every scene was written cleanly).
class ScenePreview
{
public:
    // The scene names of the scenes folder, sorted.
    static QStringList allScenes();
    struct Options
    {
        QString language = QStringLiteral("EN"); // a code of the language menu
        // With a layout allow-list the scenes are measured (see LayoutCheck.h) instead of
        // photographed; a finding it does not allow fails the scene.
        QString layoutAllowList;
        // The window height of the scenes without one of their own (`sceneHeight`: a page as
        // tall as its content, which the application scrolls) instead of 800; the pictures are
        // then named NAME-WxH.png.
        int height = 0;
    };
    static int run(const QStringList &scenes, const QList<int> &widths, const QString &outDir, const Options &options);
};
