import QtQuick
import "../../global/."

// The pill-shaped live search field of top bars and list headers. It reports the query
// after every change (typing, clearing or a new `text` from the caller) and the end of
// editing; the caller keeps the query and may hand it back through `text`.
Rectangle {
    id: root

    property string text: ""
    property string placeHolderText: ""

    signal searchTextChanged(string searchStr)
    signal searchFinished(string searchStr)

    readonly property int __queryFontSize: height * 0.5
    readonly property int __placeholderFontSize: height * 0.5
    readonly property int __rectRadius: height * 0.5
    readonly property int __clearBtnHeight: height * 0.3

    width: 250
    height: 30
    color: "transparent"
    radius: __rectRadius
    border.color: searchBarText.focus ? Colors.darkGray : Colors.lightGray

    // Hiding the on-screen keyboard ends editing.
    Connections {
        target: Qt.inputMethod
        function onVisibleChanged() {
            if (!Qt.inputMethod.visible)
                searchBarText.focus = false
        }
    }

    TextInput {
        id: searchBarText
        objectName: "searchBarText"
        anchors.fill: parent
        anchors.margins: 5
        leftPadding: root.__rectRadius
        rightPadding: root.__rectRadius
        text: root.text
        inputMethodHints: Qt.ImhNoPredictiveText
        color: Colors.darkGray
        font.pixelSize: root.__queryFontSize
        font.underline: false
        clip: true

        onTextChanged: root.searchTextChanged(text)
        onEditingFinished: {
            focus = false
            root.searchFinished(text)
        }
        // Keeps `focus` (outline, clear button) in step with the active focus.
        onActiveFocusChanged: {
            if (!activeFocus) {
                focus = false
                root.searchFinished(text)
            }
        }

        Text {
            id: placeholder
            objectName: "placeholder"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            // A hint longer than the field takes a smaller size rather than being cut at its end.
            width: parent.width
            leftPadding: root.__rectRadius
            rightPadding: root.__rectRadius
            visible: searchBarText.text.length === 0 && !searchBarText.activeFocus
            text: root.placeHolderText
            font.pixelSize: root.__placeholderFontSize
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: Math.min(root.__placeholderFontSize, 9)
            elide: Text.ElideRight
            color: Colors.lightGray
        }

        HoverHandler {
            cursorShape: Qt.IBeamCursor
        }
    }

    Rectangle {
        id: clearBtnContainer
        objectName: "clearBtnContainer"
        width: root.height
        height: root.height
        anchors.top: parent.top
        anchors.right: parent.right
        color: "transparent"
        visible: searchBarText.focus

        Image {
            width: root.__clearBtnHeight
            height: root.__clearBtnHeight
            anchors.centerIn: parent
            fillMode: Image.PreserveAspectFit
            sourceSize.width: root.__clearBtnHeight
            sourceSize.height: root.__clearBtnHeight
            source: "qrc:/assets/images/CancelDarkGray.svg"
        }
        MouseArea {
            objectName: "clearButton"
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: searchBarText.clear()
        }
    }
}
