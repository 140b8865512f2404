import QtQuick
import QtQuick.Controls
import "../../../global/."
import "../../../store/."

// Whether the computer's Bluetooth is on: a round button with the Bluetooth symbol, orange
// while on and dark grey while off, a title and, while off, a hint. The owner passes the
// state in; only on Android does the button report a click.
Item {
    id: root

    required property bool bluetoothStatus

    signal bluetoothBtnClicked

    readonly property real __buttonHeight: 90
    readonly property real __buttonMargin: __buttonHeight / 6

    implicitHeight: childrenRect.height

    Item {
        id: btnContainer
        width: root.__buttonHeight + 2 * root.__buttonMargin
        height: width
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter

        RoundButton {
            id: onOffBluetoothBtn
            objectName: "onOffBluetooth_btn"
            width: root.__buttonHeight
            height: root.__buttonHeight
            anchors.centerIn: parent
            background: Rectangle {
                objectName: "btCircle"
                radius: root.__buttonHeight / 2
                color: root.bluetoothStatus ? Colors.hvOrange : Colors.darkGray
            }
            onClicked: {
                if (ViewportStore.platformOs === "android")
                    root.bluetoothBtnClicked()
            }

            Image {
                id: btIcon
                anchors.centerIn: parent
                width: parent.height * 0.6
                height: width
                fillMode: Image.PreserveAspectFit
                sourceSize.width: width
                sourceSize.height: width
                source: "qrc:/assets/images/BluetoothWhite.svg"
            }
        }
    }

    Text {
        id: primaryInfo
        objectName: "btPrimaryInfo"
        width: parent.width
        anchors.top: btnContainer.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        text: root.bluetoothStatus ? HvLanguage.translatedText.Device.BTON : HvLanguage.translatedText.Device.BTOFF
        color: Colors.slateGray
        font.pixelSize: Sizes.h3FontSize
        font.family: Sizes.fontBold.font.family
        font.weight: Sizes.fontBold.font.weight
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
    }

    Text {
        id: secondaryInfo
        objectName: "btSecondaryInfo"
        visible: !root.bluetoothStatus
        width: parent.width
        anchors.top: primaryInfo.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        text: HvLanguage.translatedText.Device.TurnBtOn
        color: Colors.darkGray
        font.pixelSize: Sizes.b1FontSize
        font.bold: true
        topPadding: 10
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
    }
}
