import QtQuick
import "../../global/."

// The records list's delegate: one row of the page's list model, collapsed while the pass filter
// hides it. The page gives what all rows share; a click or a tick goes back to it by row index.
Rectangle {
    id: checkDelegate

    required property int index
    required property int patientId
    required property string studyID
    required property string patientName
    required property string date
    required property string serialNumber
    required property int resetIndex
    required property bool isConnected
    required property bool checked
    required property bool screeningPassed
    required property bool screeningHasOutcome
    required property bool hidden

    property real itemHeight: 45
    property real iconHeight: itemHeight * 0.7
    property bool anyChecked: false
    property bool patientsRecordsActive: false
    property bool screeningEnabled: false
    // The list is hidden as a whole (outcomes awaited): a hidden row keeps its height.
    property bool held: false

    signal opened(int index)
    signal checkboxAction(int index, int modifiers)

    height: hidden && !held ? 0 : itemHeight
    visible: !hidden
    clip: true
    opacity: 1
    color: "transparent"

    // A row the list keeps for reuse shows another record next: nothing of this one stays open.
    ListView.onPooled: record.reset()

    Item {
        width: parent.width
        height: checkDelegate.iconHeight
        anchors.top: parent.top

        TestRecord {
            id: record
            objectName: "record"
            patientId: checkDelegate.patientId
            studyID: checkDelegate.studyID
            patientName: checkDelegate.patientName
            date: checkDelegate.date
            serialNumber: checkDelegate.serialNumber
            textColor: checkDelegate.isConnected ? Colors.hvOrange : Colors.slateGray
            checked: checkDelegate.checked
            anyChecked: checkDelegate.anyChecked
            patientsRecordsActive: checkDelegate.patientsRecordsActive
            popUp: false
            screeningEnabled: checkDelegate.screeningEnabled
            screeningPassed: checkDelegate.screeningPassed
            screeningHasOutcome: checkDelegate.screeningHasOutcome
            onClicked: checkDelegate.opened(checkDelegate.index)
            onLongPressed: checkDelegate.checkboxAction(checkDelegate.index, 0)
            onCheckClicked: modifiers => checkDelegate.checkboxAction(checkDelegate.index, modifiers)
        }
    }
}
