import QtQuick
import "../../../../global"

// Stand-in of the visual-acuity field until it is built: its interface, and a plain input
// that hands on what is typed as the logMAR value.
Rectangle {
    id: root

    readonly property bool placeholder: true

    required property string vaLogMAR
    required property int vaNotation
    property bool forceFocus: false
    property bool editable: true

    signal editingFinished(string newValue)
    signal tabPushed

    function enableVisualAcuityInput(enableState) {
        if (enableState && !vaInput.enabled) {
            vaInput.enabled = true
            vaInput.focus = true
            vaInput.forceActiveFocus()
        } else if (!enableState && vaInput.enabled) {
            vaInput.enabled = false
            vaInput.focus = false
            forceFocus = false
        }
    }

    property bool __closing: false

    function __finish() {
        if (__closing)
            return
        __closing = true
        enableVisualAcuityInput(false)
        __closing = false
        editingFinished(vaInput.text)
    }

    color: "transparent"
    implicitWidth: Math.max(40, vaInput.implicitWidth)
    implicitHeight: 20

    onForceFocusChanged: {
        if (forceFocus)
            enableVisualAcuityInput(true)
    }

    TextInput {
        id: vaInput
        objectName: "vaInput"
        anchors.fill: parent
        enabled: false
        text: root.vaLogMAR
        color: Colors.slateGray
        font.pixelSize: Sizes.b2FontSize
        horizontalAlignment: TextInput.AlignHCenter
        onEditingFinished: root.__finish()
        Keys.onTabPressed: event => {
            event.accepted = true
            root.__finish()
            root.tabPushed()
        }
    }

    Text {
        anchors.fill: parent
        visible: vaInput.text === "" && !vaInput.activeFocus
        text: "-"
        color: Colors.lightGray
        font.pixelSize: Sizes.b2FontSize
        horizontalAlignment: Text.AlignHCenter
    }

    MouseArea {
        anchors.fill: parent
        enabled: root.editable && !vaInput.enabled
        onPressed: root.enableVisualAcuityInput(true)
    }
}
