import QtQuick

// The edits of one field leaving `target` through edited(key, value), counted as a SignalSpy
// counts a signal: `count`, and each edit's value in `signalArguments`.
QtObject {
    id: editSpy

    required property var target
    required property string key
    property int count: 0
    property var signalArguments: []

    readonly property Connections __connection: Connections {
        target: editSpy.target
        function onEdited(key, value) {
            if (key !== editSpy.key)
                return
            editSpy.signalArguments = editSpy.signalArguments.concat([[value]])
            ++editSpy.count
        }
    }
}
