pragma Singleton
import QtQuick
import "../global/."

// The window's width class and size. screenType switches column counts and the
// navigation bar across the pages, so it is written only when the class changes.
QtObject {
    objectName: "viewportStore"

    property int screenType: Sizes.ScreenSize.Small
    property int viewportWidth: Sizes.preferredDesktopWidth
    property int viewportHeight: Sizes.preferredDesktopHeight
    property int settingsOptHeight: 51
    // The platform every document branches on; tests set "android" or "osx" and restore it.
    property string platformOs: Qt.platform.os
    // Set by the window once its first frame is shown: what the first screen does not show is
    // made from then on.
    property bool firstFrameShown: false
    // The report wizard's last sections and formats ({} before the first report), kept while the
    // application runs.
    property var reportChoices: ({})

    function updateScreenType(nWidth, nHeight) {
        viewportWidth = nWidth
        let type = Sizes.ScreenSize.Large
        if (nWidth <= Sizes.mediaBreakpointSmall)
            type = Sizes.ScreenSize.Small
        else if (nWidth <= Sizes.mediaBreakpointMedium)
            type = Sizes.ScreenSize.Medium
        if (type !== screenType)
            screenType = type
    }

    function updateHeight(nHeight) {
        viewportHeight = nHeight
        settingsOptHeight = 51
    }
}
