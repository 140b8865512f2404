import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import "../../../global/."

// Tab strip of the narrow layouts. The bar and each tab are turned by 180 degrees, so the
// style's current-tab line runs along the top edge and the indices run right to left:
// 0 Support (right), 1 My device, 2 Patient log (left). The window maps section = 2 - index.
TabBar {
    id: bottomNavBar
    objectName: "bottomNavBar"

    readonly property real __tabIconSize: 0.5 * height
    readonly property real __iconTopMargin: 0.1 * height
    readonly property int __tabLabelFontSize: Sizes.b3FontSize

    contentWidth: parent ? parent.width : implicitContentWidth
    contentHeight: Sizes.itemNavBarHeight
    rotation: 180
    Material.accent: Colors.hvOrange
    Material.background: Colors.background
    Material.elevation: 2

    TabButton {
        id: supportTab
        objectName: "supportTab"
        readonly property real tabIndex: TabBar.index
        readonly property bool isCurrent: bottomNavBar.currentIndex === tabIndex
        rotation: 180
        background: Rectangle {
            objectName: "supportTabBackground"
            color: supportTab.down ? Colors.activeBkgd : Colors.background
        }
        Image {
            id: supportIcon
            objectName: "supportIcon"
            width: bottomNavBar.__tabIconSize
            height: bottomNavBar.__tabIconSize
            anchors.top: parent.top
            anchors.topMargin: bottomNavBar.__iconTopMargin
            anchors.horizontalCenter: parent.horizontalCenter
            fillMode: Image.PreserveAspectFit
            sourceSize: Qt.size(bottomNavBar.__tabIconSize, bottomNavBar.__tabIconSize)
            source: supportTab.isCurrent ? "qrc:/assets/images/SupportSelected.svg"
                                         : "qrc:/assets/images/SupportNotSelected.svg"
        }
        Text {
            id: supportLabelTxt
            objectName: "supportLabelTxt"
            anchors.top: supportIcon.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            text: HvLanguage.translatedText.Support.Support
            font.pixelSize: bottomNavBar.__tabLabelFontSize
            color: supportTab.isCurrent ? Colors.hvOrange : Colors.lightGray
            maximumLineCount: 1
        }
        HoverHandler {
            cursorShape: Qt.PointingHandCursor
        }
    }

    TabButton {
        id: myDeviceTab
        objectName: "myDeviceTab"
        readonly property real tabIndex: TabBar.index
        readonly property bool isCurrent: bottomNavBar.currentIndex === tabIndex
        rotation: 180
        background: Rectangle {
            objectName: "myDeviceTabBackground"
            color: myDeviceTab.down ? Colors.activeBkgd : Colors.background
        }
        Image {
            id: myDeviceTabIcon
            objectName: "myDeviceTabIcon"
            width: bottomNavBar.__tabIconSize
            height: bottomNavBar.__tabIconSize
            anchors.top: parent.top
            anchors.topMargin: bottomNavBar.__iconTopMargin
            anchors.horizontalCenter: parent.horizontalCenter
            fillMode: Image.PreserveAspectFit
            sourceSize: Qt.size(bottomNavBar.__tabIconSize, bottomNavBar.__tabIconSize)
            source: myDeviceTab.isCurrent ? "qrc:/assets/images/MyDeviceSelected.svg"
                                          : "qrc:/assets/images/MyDeviceNotSelected.svg"
        }
        Text {
            id: deviceLabelTxt
            objectName: "deviceLabelTxt"
            anchors.top: myDeviceTabIcon.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            text: HvLanguage.translatedText.Device.Device
            font.pixelSize: bottomNavBar.__tabLabelFontSize
            color: myDeviceTab.isCurrent ? Colors.hvOrange : Colors.lightGray
            maximumLineCount: 1
        }
        HoverHandler {
            cursorShape: Qt.PointingHandCursor
        }
    }

    TabButton {
        id: patientLogTab
        objectName: "patientLogTab"
        readonly property real tabIndex: TabBar.index
        readonly property bool isCurrent: bottomNavBar.currentIndex === tabIndex
        rotation: 180
        background: Rectangle {
            objectName: "patientLogTabBackground"
            color: patientLogTab.down ? Colors.activeBkgd : Colors.background
        }
        Image {
            id: patientLogTabIcon
            objectName: "patientLogTabIcon"
            width: bottomNavBar.__tabIconSize
            height: bottomNavBar.__tabIconSize
            anchors.top: parent.top
            anchors.topMargin: bottomNavBar.__iconTopMargin
            anchors.horizontalCenter: parent.horizontalCenter
            fillMode: Image.PreserveAspectFit
            sourceSize: Qt.size(bottomNavBar.__tabIconSize, bottomNavBar.__tabIconSize)
            source: patientLogTab.isCurrent ? "qrc:/assets/images/PatientLogSelected.svg"
                                            : "qrc:/assets/images/PatientLogNotSelected.svg"
        }
        Text {
            id: logLabelTxt
            objectName: "logLabelTxt"
            anchors.top: patientLogTabIcon.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            text: HvLanguage.translatedText.PatientLog.Log
            font.pixelSize: bottomNavBar.__tabLabelFontSize
            color: patientLogTab.isCurrent ? Colors.hvOrange : Colors.lightGray
            maximumLineCount: 1
        }
        HoverHandler {
            cursorShape: Qt.PointingHandCursor
        }
    }
}
