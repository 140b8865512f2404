import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import "../../../global/."
import "../../../store/."
import "../../UI"

// A titled list of Bluetooth devices, placed twice by the discovery page: the paired devices
// (search bar, check marks and a delete button) and the nearby ones (a scan button). It shows
// its owner's rows and reports taps, deletions, scans and search edits as row indices of the
// model it was given; the owner filters, sorts and changes the model.
Item {
    id: root

    required property string headerTitle
    required property ListModel devicesList
    required property int availableHeight
    property string searchText: ""
    property bool showScanning: false
    property bool playScanning: false

    signal deviceClicked(int index)
    signal deleteDeviceClicked(int index)
    signal scanClicked
    signal searchDevicesChanged(string query)

    readonly property int __searchBarHeight: 25
    readonly property int __searchBarWidth: 200
    readonly property int __headerHeight: 50
    readonly property int __itemHeight: 45
    readonly property int __margin: 10
    readonly property int __iconHeight: __itemHeight * 0.7
    readonly property int __checkHeight: __itemHeight * 0.35

    // The checked rows, in the order they were checked; a row shows its mark while listed.
    property var __indexArray: []
    readonly property int __nChecked: __indexArray.length
    readonly property bool __anyChecked: __nChecked > 0

    readonly property bool __isPairedList: headerTitle === HvLanguage.translatedText.Device.PrevConnected
    readonly property bool __android: ViewportStore.platformOs === "android"

    implicitHeight: headerContainer.height + sectionList.implicitHeight

    Component.onCompleted: Material.background = Colors.hvWhite

    function __checkAction(index) {
        const kept = __indexArray.slice()
        const at = kept.indexOf(index)
        if (at >= 0)
            kept.splice(at, 1)
        else
            kept.push(index)
        __indexArray = kept
    }

    // Check marks name rows of the model as it stood when they were set: any change of the
    // model clears them, so a delete press never names a row of an earlier state.
    function __resetChecks() {
        if (__indexArray.length > 0)
            __indexArray = []
    }

    function __deletePressed() {
        const pressed = __indexArray.slice()
        for (const index of pressed)
            deleteDeviceClicked(index)
        __resetChecks()
    }

    Connections {
        target: root.devicesList
        function onRowsInserted() { root.__resetChecks() }
        function onRowsRemoved() { root.__resetChecks() }
        function onRowsMoved() { root.__resetChecks() }
        function onModelReset() { root.__resetChecks() }
        function onDataChanged() { root.__resetChecks() }
    }

    Rectangle {
        id: headerContainer
        color: "transparent"
        anchors.top: parent.top
        anchors.left: parent.left
        width: root.width - scanningIconContainer.width - deleteBtn.width
        height: root.__headerHeight + 2 * root.__searchBarHeight

        Text {
            id: sectionHeader
            objectName: "sectionHeader"
            text: root.headerTitle
            textFormat: Text.PlainText
            width: parent.width
            height: Sizes.h3FontSize
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            color: Colors.slateGray
            font.pixelSize: Sizes.b2FontSize
            font.bold: true
            verticalAlignment: Text.AlignVCenter
            clip: true
        }

        SearchBarTopNavigation {
            id: searchBar
            objectName: "searchBar"
            visible: root.__isPairedList
            width: root.__searchBarWidth
            height: root.__searchBarHeight
            anchors.left: parent.left
            anchors.top: sectionHeader.bottom
            anchors.topMargin: 10
            text: root.searchText
            placeHolderText: HvLanguage.translatedText.Device.SearchDevices
            onSearchTextChanged: searchStr => root.searchDevicesChanged(searchStr)
        }
    }

    Button {
        id: deleteBtn
        objectName: "deleteBtn"
        visible: !root.showScanning && root.__anyChecked
        hoverEnabled: false
        width: root.__iconHeight
        height: root.__iconHeight
        anchors.left: headerContainer.right
        anchors.verticalCenter: headerContainer.verticalCenter
        padding: 0
        background: Rectangle {
            anchors.fill: parent
            color: "transparent"
        }
        contentItem: Item {
            Image {
                anchors.centerIn: parent
                width: root.__iconHeight * 0.6
                height: width
                fillMode: Image.PreserveAspectFit
                sourceSize.width: 18
                sourceSize.height: 18
                source: deleteBtn.down ? "qrc:/assets/images/DeleteOrange.svg" : "qrc:/assets/images/DeleteSlateGray.svg"
            }
        }
        onClicked: root.__deletePressed()

        HoverHandler {
            cursorShape: deleteBtn.visible ? Qt.PointingHandCursor : Qt.ArrowCursor
        }
    }

    Item {
        id: scanningIconContainer
        objectName: "scanButton"
        visible: root.showScanning
        width: root.__iconHeight
        height: root.__iconHeight
        anchors.left: headerContainer.right
        anchors.verticalCenter: headerContainer.verticalCenter

        MouseArea {
            anchors.fill: parent
            cursorShape: root.playScanning ? Qt.ArrowCursor : Qt.PointingHandCursor
            onClicked: root.scanClicked()
        }
        Image {
            id: staticImg
            objectName: "staticImg"
            visible: !root.playScanning
            width: root.__iconHeight
            height: root.__iconHeight
            anchors.centerIn: parent
            source: "qrc:/assets/images/LoadingIconOrange.svg"
            sourceSize.width: root.__iconHeight
            sourceSize.height: root.__iconHeight
        }
        AnimatedImage {
            id: animatedImg
            objectName: "animatedImg"
            visible: root.playScanning
            // Only while shown: a playing image asks for a frame at each of its frames, seen or not
            // (a scan goes on while another section is open).
            playing: visible
            width: root.__iconHeight * 0.9
            height: width
            anchors.centerIn: parent
            source: "qrc:/assets/images/FadingLinesSpinnerAnimation.gif"
        }
    }

    ListView {
        id: sectionList
        objectName: "sectionList"
        anchors.top: headerContainer.bottom
        anchors.left: parent.left
        width: root.width
        clip: true
        model: root.devicesList

        readonly property real __contentHeight: contentItem.childrenRect.height
        interactive: __contentHeight > root.availableHeight - root.__headerHeight
                     && ViewportStore.screenType === Sizes.ScreenSize.Large
        implicitHeight: interactive ? root.availableHeight - root.__headerHeight : __contentHeight
        height: implicitHeight

        ScrollBar.vertical: ScrollBarDefault {
            anchors.right: parent.right
            visible: sectionList.interactive
        }

        add: Transition {
            NumberAnimation { property: "opacity"; to: 1; duration: 250 }
        }
        remove: Transition {
            NumberAnimation { property: "opacity"; to: 0; duration: 250 }
        }
        removeDisplaced: Transition {
            NumberAnimation { properties: "x,y"; duration: 250 }
        }

        delegate: Rectangle {
            id: checkDelegate
            objectName: "device_" + devMAC

            required property int index
            required property string devName
            required property string devMAC

            width: sectionList.width
            height: root.__itemHeight
            color: root.enabled && checkArea.hovered && !root.__android ? Colors.fadeGray : "transparent"

            Rectangle {
                id: ripple
                width: 0
                height: parent.height
                anchors.centerIn: parent
                radius: height / 2
                color: Colors.fadeGray
                Behavior on width {
                    NumberAnimation { duration: 1000; easing.type: Easing.Linear }
                }
            }

            Row {
                id: compRow
                objectName: "compRow"
                readonly property bool checked: root.__indexArray.indexOf(checkDelegate.index) >= 0
                spacing: root.__margin
                anchors.verticalCenter: parent.verticalCenter
                anchors.left: parent.left

                Item {
                    objectName: "nameArea"
                    width: sectionList.width - checkContainer.width - compRow.spacing
                    height: root.__iconHeight

                    Image {
                        id: iconDevice
                        width: root.__iconHeight
                        height: root.__iconHeight
                        anchors.verticalCenter: parent.verticalCenter
                        anchors.left: parent.left
                        fillMode: Image.PreserveAspectFit
                        sourceSize.width: root.__iconHeight
                        sourceSize.height: root.__iconHeight
                        source: "qrc:/assets/images/DeviceIconLightGray.svg"
                    }
                    Text {
                        id: textDevice
                        objectName: "textDevice"
                        text: checkDelegate.devName
                        // Names come from devices and the paired store: never markup.
                        textFormat: Text.PlainText
                        anchors.left: iconDevice.right
                        anchors.leftMargin: root.__margin
                        anchors.verticalCenter: parent.verticalCenter
                        font.pixelSize: Sizes.b2FontSize
                        verticalAlignment: Text.AlignVCenter
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: root.deviceClicked(checkDelegate.index)
                        onPressed: if (root.__android) checkDelegate.startRipple()
                        // Handled everywhere, so a held press is no click.
                        onPressAndHold: {
                            if (root.__android && !root.showScanning)
                                root.__checkAction(checkDelegate.index)
                        }
                        onReleased: if (root.__android) checkDelegate.stopRipple()
                        onCanceled: if (root.__android) checkDelegate.stopRipple()
                    }
                }

                Item {
                    id: checkContainer
                    width: root.__iconHeight
                    height: root.__iconHeight
                    anchors.verticalCenter: parent.verticalCenter

                    Rectangle {
                        id: checkBtn
                        objectName: "checkBtn"
                        width: root.__checkHeight
                        height: root.__checkHeight
                        anchors.centerIn: parent
                        visible: !root.showScanning && ((checkArea.hovered && !root.__android) || root.__anyChecked)
                        color: compRow.checked ? Colors.slateGray : Colors.hvWhite
                        border.width: 1
                        border.color: compRow.checked ? "transparent" : Colors.lightGray

                        Image {
                            anchors.centerIn: parent
                            width: root.__checkHeight
                            height: root.__checkHeight
                            fillMode: Image.PreserveAspectFit
                            sourceSize.width: root.__checkHeight
                            sourceSize.height: root.__checkHeight
                            source: "qrc:/assets/images/TickWhite.svg"
                            visible: compRow.checked
                        }
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: root.__checkAction(checkDelegate.index)
                        }
                    }
                }
            }

            HoverHandler {
                id: checkArea
                enabled: root.enabled
                cursorShape: root.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
            }

            function startRipple() {
                ripple.visible = true
                ripple.width = sectionList.width * 1.2
            }

            function stopRipple() {
                ripple.visible = false
                ripple.width = 0
            }
        }
    }
}
