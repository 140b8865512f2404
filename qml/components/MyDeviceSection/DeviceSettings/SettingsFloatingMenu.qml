import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import "../../../global/."
import "../../UI"
import "DeviceSettingsRules.js" as Rules

// The option picker of the settings sections and of the window's language menu: a title and
// one button per option. A choice reports its row and the host's `type`, then closes the menu.
Popup {
    id: root

    required property ListModel optionsList
    required property string title
    required property int type

    // The text of the value in use: its option is marked.
    property string currentValue: ""
    // The row of the value in use, drawn orange; -1 marks none.
    property int currentIndex: -1

    signal optionClicked(int opt, int type)

    readonly property int __windowWidth: 300
    readonly property int __titleHeight: 90
    readonly property int __optionButtonWidth: 180
    readonly property int __optionButtonHeight: 35
    readonly property int __optionButtonRadius: 5
    readonly property int __optionButtonSpacing: 10

    parent: Overlay.overlay
    anchors.centerIn: Overlay.overlay
    width: __windowWidth
    implicitHeight: __titleHeight
    // The height rule leaves 10 above and below the content: five options fit the list exactly.
    padding: 10
    modal: true
    focus: true
    // No transitions: an owner closes and reopens a dialog in one turn to show it afresh.
    enter: null
    exit: null
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
    Material.elevation: 24

    background: Rectangle {
        radius: 10
    }

    onAboutToShow: {
        implicitHeight = Rules.menuHeight(optionsList ? optionsList.count : 0)
        optionsView.interactive = optionsList ? optionsList.count > 5 : false
    }

    Item {
        id: content
        anchors.fill: parent

        Rectangle {
            id: titleTextContainer
            objectName: "titleTextContainer"
            anchors.top: parent.top
            width: parent.width
            height: root.__titleHeight
            color: "transparent"

            Text {
                id: titleText
                objectName: "titleText"
                anchors.fill: parent
                text: root.title
                font.pixelSize: Sizes.h2FontSize
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
            }
        }

        Rectangle {
            id: listViewContainer
            anchors.top: titleTextContainer.bottom
            anchors.bottom: parent.bottom
            width: parent.width
            color: "transparent"

            ListView {
                id: optionsView
                objectName: "optionsView"
                anchors.fill: parent
                anchors.bottomMargin: 2 * root.__optionButtonSpacing
                spacing: root.__optionButtonSpacing
                clip: true
                model: root.optionsList
                interactive: root.optionsList ? root.optionsList.count > 5 : false
                boundsBehavior: Flickable.StopAtBounds

                ScrollBar.vertical: ScrollBarDefault {
                    id: scrollBar
                    objectName: "scrollBar"
                    active: root.optionsList ? root.optionsList.count > 5 : false
                    visible: root.optionsList ? root.optionsList.count > 5 : false
                }

                delegate: SettingsButton {
                    id: optionBtn
                    required property int index
                    required property string value
                    objectName: "optionBtn" + index
                    anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
                    btnDarkMode: true
                    btnFloatingMenu: true
                    btnCurrent: index === root.currentIndex || (root.currentValue !== "" && value === root.currentValue)
                    width: root.__optionButtonWidth
                    btnWidth: root.__optionButtonWidth
                    height: root.__optionButtonHeight
                    btnHeight: root.__optionButtonHeight
                    btnRadius: root.__optionButtonRadius
                    // Closed before the choice is reported: a host may unload the menu on it.
                    onClicked: {
                        const option = index
                        const kind = root.type
                        root.close()
                        root.optionClicked(option, kind)
                    }
                }
            }
        }
    }
}
