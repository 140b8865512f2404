import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import "../../../global"
import "PatientInfoSubcomponents/PatientFormRules.js" as Rules

// The suggestion list under the study-ID field: the create row first, then the patients the
// page matched, the typed text in bold. It matches nothing itself and only reports clicks.
Item {
    id: root

    required property string searchText
    required property ListModel filteredModel

    signal idUpdated(string id, int index)

    readonly property int __listHeight: 40
    readonly property int __maxItems: 5
    readonly property int __rowCount: filteredModel ? filteredModel.count : 0

    function highlightMatch(text, search, index) {
        return Rules.highlightMatch(text, search, index)
    }

    height: visible ? Math.min(__rowCount, __maxItems) * __listHeight : 0

    Rectangle {
        id: autoCompleteRect
        width: root.width
        height: root.height
        color: Colors.fadeGray
        radius: 25
        clip: true
        // The mask needs shader effects; the software renderer draws the list square instead
        // of not at all. Made only while the list shows: the panel is made anew for each patient.
        layer.enabled: root.visible && GraphicsInfo.api !== GraphicsInfo.Software
        layer.effect: OpacityMask {
            maskSource: Rectangle {
                width: autoCompleteRect.width
                height: autoCompleteRect.height
                radius: 25
            }
        }

        ListView {
            id: patientList
            objectName: "patientList"
            width: parent.width
            height: parent.height
            model: root.filteredModel
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            ScrollBar.vertical: ScrollBar {
                objectName: "suggestionScrollBar"
                policy: ScrollBar.AlwaysOn
                width: 5
                visible: root.__rowCount > root.__maxItems
            }

            delegate: Rectangle {
                id: patientRect
                required property int index
                required property var model
                readonly property string studyId: model.StudyId !== undefined && model.StudyId !== null ? String(model.StudyId) : ""
                readonly property string patientName: model.PatientName !== undefined && model.PatientName !== null
                                                      ? String(model.PatientName) : ""
                objectName: "suggestionRow" + index
                width: root.width
                height: root.__listHeight
                color: Colors.fadeGray

                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.idUpdated(patientRect.studyId, patientRect.index)
                }

                Row {
                    anchors.fill: parent
                    anchors.topMargin: 5
                    anchors.bottomMargin: 5
                    anchors.leftMargin: 20
                    anchors.rightMargin: 20
                    spacing: 5
                    visible: patientRect.index === 0

                    Image {
                        id: addIcon
                        width: 30
                        height: 30
                        fillMode: Image.PreserveAspectFit
                        sourceSize: Qt.size(30, 30)
                        source: "qrc:/assets/images/AddDarkGray.svg"
                    }
                    // The row's study ID is the create row's fixed mark; the user reads its label.
                    Text {
                        objectName: "createRowText"
                        anchors.verticalCenter: addIcon.verticalCenter
                        text: HvLanguage.translatedText.PatientLog.AddPatient
                        textFormat: Text.PlainText
                        width: Math.max(0, parent.width - addIcon.width - parent.spacing)
                        elide: Text.ElideRight
                        font.pixelSize: Sizes.b2FontSize
                        color: Colors.darkGray
                    }
                }

                Column {
                    anchors.fill: parent
                    anchors.topMargin: 5
                    anchors.bottomMargin: 5
                    anchors.leftMargin: 20
                    anchors.rightMargin: 20
                    visible: patientRect.index !== 0

                    Rectangle {
                        width: parent.width
                        height: 1
                        color: Colors.lightGray
                    }
                    Text {
                        objectName: "suggestionId"
                        width: parent.width
                        // Set, so that it mirrors: IDs and names start at the right in a
                        // right-to-left layout.
                        horizontalAlignment: Text.AlignLeft
                        elide: Text.ElideRight
                        text: root.highlightMatch(patientRect.studyId, root.searchText, patientRect.index)
                        textFormat: Text.StyledText
                        font.pixelSize: Sizes.b2FontSize
                        color: Colors.darkGray
                    }
                    Text {
                        objectName: "suggestionName"
                        width: parent.width
                        horizontalAlignment: Text.AlignLeft
                        elide: Text.ElideRight
                        text: root.highlightMatch(patientRect.patientName, root.searchText, patientRect.index)
                        textFormat: Text.StyledText
                        font.pixelSize: Sizes.b3FontSize
                        color: Colors.lightGray
                    }
                }
            }
        }
    }
}
