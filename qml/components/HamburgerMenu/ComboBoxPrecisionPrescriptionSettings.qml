import QtQuick
import "../../global/."

// A title over up to five exclusive option buttons (two on the first line, up to three, and
// two more on a second line). The host gives the labels, the title and the current index; a
// click reports the index before the row highlights it, so a handler still sees the old one.
Item {
    id: root

    required property var optionNames
    required property string titleName
    property int selectedIndex: 0
    // Settable by hosts; the buttons size themselves by their labels and the fixed smallest width.
    property int buttonWidth: 95

    signal precisionBtnClicked(int selectedIndex)

    readonly property int __cornerRadius: 5
    readonly property int __topMargin: 10
    readonly property int __buttonHeight: 26
    readonly property int __buttonsMargin: 15
    readonly property int __buttonSizeMargin: 10
    readonly property int __buttonWidth: 75

    readonly property int __optionCount: optionNames ? optionNames.length : 0

    function __click(index) {
        precisionBtnClicked(index)
        selectedIndex = index
    }

    // Labels are assigned once, after the host's values are in place.
    Component.onCompleted: {
        const names = optionNames || []
        const texts = [option1Text, option2Text, option3Text, option4Text, option5Text]
        for (let i = 0; i < 5; ++i) {
            if (i < 2 || names.length > i)
                texts[i].text = names[i] === undefined || names[i] === null ? "" : names[i]
        }
    }

    Text {
        id: titleSection
        objectName: "titleSection"
        anchors.top: parent.top
        anchors.topMargin: root.__topMargin
        anchors.left: parent.left
        text: root.titleName
        font.pixelSize: Sizes.h3FontSize
        color: Colors.darkGray
    }

    Item {
        id: buttonsContainer
        objectName: "buttonsContainer"
        anchors.top: titleSection.bottom
        anchors.topMargin: root.__topMargin
        anchors.left: parent.left
        // As wide as its options (placed from its left edge), so that a mirrored layout puts the
        // block under the title at the right.
        width: childrenRect.width
        height: root.height - titleSection.height - 2 * root.__topMargin

        Rectangle {
            id: option1Rect
            objectName: "option1Rect"
            x: 0
            y: 0
            width: Math.max(option1Text.implicitWidth + root.__buttonSizeMargin, root.__buttonWidth)
            height: root.__buttonHeight
            radius: root.__cornerRadius
            visible: true
            color: root.selectedIndex === 0 ? Colors.darkGray : Colors.lightGray

            Text {
                id: option1Text
                objectName: "option1Text"
                anchors.centerIn: parent
                font.pixelSize: Sizes.b2FontSize
                color: Colors.hvWhite
            }
            MouseArea {
                objectName: "option1Area"
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: root.__click(0)
            }
        }

        Rectangle {
            id: option2Rect
            objectName: "option2Rect"
            x: option1Rect.x + option1Rect.width + root.__buttonsMargin
            y: 0
            width: Math.max(option2Text.implicitWidth + root.__buttonSizeMargin, root.__buttonWidth)
            height: root.__buttonHeight
            radius: root.__cornerRadius
            visible: true
            color: root.selectedIndex === 1 ? Colors.darkGray : Colors.lightGray

            Text {
                id: option2Text
                objectName: "option2Text"
                anchors.centerIn: parent
                font.pixelSize: Sizes.b2FontSize
                color: Colors.hvWhite
            }
            MouseArea {
                objectName: "option2Area"
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: root.__click(1)
            }
        }

        Rectangle {
            id: option3Rect
            objectName: "option3Rect"
            x: option2Rect.x + option2Rect.width + root.__buttonsMargin
            y: 0
            width: Math.max(option3Text.implicitWidth + root.__buttonSizeMargin, root.__buttonWidth)
            height: root.__buttonHeight
            radius: root.__cornerRadius
            visible: root.__optionCount >= 3
            color: root.selectedIndex === 2 ? Colors.darkGray : Colors.lightGray

            Text {
                id: option3Text
                objectName: "option3Text"
                anchors.centerIn: parent
                font.pixelSize: Sizes.b2FontSize
                color: Colors.hvWhite
            }
            MouseArea {
                objectName: "option3Area"
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: root.__click(2)
            }
        }

        Rectangle {
            id: option4Rect
            objectName: "option4Rect"
            x: option1Rect.x + (width + root.__buttonsMargin) / 2
            y: option1Rect.y + option1Rect.height + root.__topMargin
            width: Math.max(option4Text.implicitWidth + root.__buttonSizeMargin, root.__buttonWidth)
            height: root.__buttonHeight
            radius: root.__cornerRadius
            visible: root.__optionCount >= 4
            color: root.selectedIndex === 3 ? Colors.darkGray : Colors.lightGray

            Text {
                id: option4Text
                objectName: "option4Text"
                anchors.centerIn: parent
                font.pixelSize: Sizes.b2FontSize
                color: Colors.hvWhite
            }
            MouseArea {
                objectName: "option4Area"
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: root.__click(3)
            }
        }

        Rectangle {
            id: option5Rect
            objectName: "option5Rect"
            x: option3Rect.x + option3Rect.width - (width + root.__buttonsMargin) / 2 - width
            y: option1Rect.y + option1Rect.height + root.__topMargin
            width: Math.max(option5Text.implicitWidth + root.__buttonSizeMargin, root.__buttonWidth)
            height: root.__buttonHeight
            radius: root.__cornerRadius
            visible: root.__optionCount >= 5
            color: root.selectedIndex === 4 ? Colors.darkGray : Colors.lightGray

            Text {
                id: option5Text
                objectName: "option5Text"
                anchors.centerIn: parent
                font.pixelSize: Sizes.b2FontSize
                color: Colors.hvWhite
            }
            MouseArea {
                objectName: "option5Area"
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: root.__click(4)
            }
        }
    }
}
