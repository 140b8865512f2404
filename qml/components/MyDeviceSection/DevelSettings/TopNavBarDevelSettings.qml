import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import "../../../global/."
import "../../Layout"

// Header of the developer settings page: Back at the top left, the title under it.
ToolBar {
    id: root

    signal returnBtnClicked

    readonly property int __backBtnHeight: 50
    readonly property int __sectionNameContainerHeight: 35

    Material.background: Colors.background
    Material.elevation: 4
    width: parent ? parent.width : 0
    height: Sizes.topNavBarMinHeight

    TopNavBarContent {
        anchors.topMargin: Sizes.topNavBarPadding - 5

        Rectangle {
            id: backBtnContainer
            objectName: "backBtnContainer"
            color: "transparent"
            anchors.left: parent.left
            anchors.top: parent.top
            height: root.__backBtnHeight
            width: backBtnIcon.width + backBtnText.width

            Image {
                id: backBtnIcon
                source: "qrc:/assets/images/ReturnArrowGray.svg"
                mirror: LayoutMirroring.enabled
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                fillMode: Image.PreserveAspectFit
                sourceSize.width: Sizes.b2FontSize
                sourceSize.height: Sizes.b2FontSize
            }
            Text {
                id: backBtnText
                text: HvLanguage.translatedText.PatientRecord.Back
                anchors.left: backBtnIcon.right
                anchors.top: parent.top
                leftPadding: 5
                height: parent.height
                color: Colors.slateGray
                font.pixelSize: Sizes.b2FontSize
                verticalAlignment: Text.AlignVCenter
            }
            MouseArea {
                objectName: "backArea"
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: root.returnBtnClicked()
            }
        }

        Text {
            id: sectionName
            objectName: "sectionName"
            text: HvLanguage.translatedText.Settings.Developer
            anchors.left: parent.left
            anchors.top: backBtnContainer.bottom
            height: root.__sectionNameContainerHeight
            color: Colors.darkGray
            font.pixelSize: Sizes.h1FontSize
            font.family: Sizes.fontBold.font.family
            font.weight: Sizes.fontBold.font.weight
            verticalAlignment: Text.AlignVCenter
        }
    }
}
