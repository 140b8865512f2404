import QtQuick
import QtQuick.Layouts
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import "../../../global"
import "../../../store"
import "../../UI"
import "../../Messages"
import "PatientInfoSubcomponents"
import "PatientInfoSubcomponents/PatientFormRules.js" as Rules
import "PatientInfoSubcomponents/PrescriptionRules.js" as Prescription

// The foldable "Patient Info" panel: the patient's forms in three rows, one line per row on
// Large screens and one column otherwise. It keeps no data: it shows the patient `record`
// (PatientRecord, its properties keyed as database/PatientFields) and every edit of a form
// leaves through `edited` with the key of its field. The pages keep one panel while they show
// one patient, so new values reach the open panel in place; a field being edited keeps its text.
// Without a study ID every form but the study-ID row is covered, and a click explains why.
Rectangle {
    id: root

    required property var record
    required property int eyeNotation
    required property int vaNotation
    required property bool folded
    // The notation the results beside the panel follow (0 minus, 1 plus cylinder).
    property int cylinderNotation: 0
    required property ListModel filteredPatients
    required property string headerSelected

    // A form's edit of the field of that key, in the form the record holds it (the tables are
    // the record's own list models, edited in place).
    signal edited(string key, var value)
    // The study ID and the fold are the page's.
    signal idUpdated(string newId, int index)
    signal foldWidget(bool newFoldedState)

    readonly property alias idTextInput: basicInfoComponent.idTextInput
    // True while a field of the panel, or one of its menus, holds the keyboard: the pages hold
    // a re-creation for another patient back meanwhile. The pane itself holding the focus is no field.
    readonly property bool hasInputFocus: (info.activeFocus && info.Window.activeFocusItem !== info
                                           && info.Window.activeFocusItem !== panelBackground)
                                          || basicInfoComponent.hasInputFocus || patientEyesHealthlInfo.hasInputFocus

    // Ends the edit of the open field, which commits it (before the page goes or shows another
    // patient).
    function commitOpenField() {
        if (hasInputFocus)
            panelBackground.forceActiveFocus()
    }

    // Whether a point of `item` lies on the pane (a press there is the pane's own).
    function paneContains(item, x, y) {
        return info.contains(info.mapFromItem(item, x, y))
    }

    readonly property int __minGridWidth: 230
    readonly property int __maxGridWidth: 300
    readonly property int __gridHeightMobileFolded: 80
    readonly property int __gridHeightDesktopTop: 350
    readonly property int __gridHeightDesktopMiddle: 350
    readonly property int __gridHeightDesktopBottom: 210
    readonly property int __gridHeightMobileTop: 1025
    readonly property int __gridHeightMobileMiddle: 925
    readonly property int __gridHeightMobileBottom: 320
    readonly property int __verticalMargin: 10

    readonly property bool __large: ViewportStore.screenType === Sizes.ScreenSize.Large
    // Bumped on every change of the prescription tables, whose get() binds to nothing.
    property int __prescriptionRevision: 0
    readonly property bool __notationsDiffer: (__prescriptionRevision,
                                               Prescription.cylinderNotationDiffers(cylinderNotation,
                                                                                    [root.record.subjectiveRefraction, root.record.currentGlasses]))

    Connections {
        target: root.record.subjectiveRefraction
        function onDataChanged() { root.__prescriptionRevision++ }
        function onRowsInserted() { root.__prescriptionRevision++ }
        function onRowsRemoved() { root.__prescriptionRevision++ }
        function onModelReset() { root.__prescriptionRevision++ }
    }
    Connections {
        target: root.record.currentGlasses
        function onDataChanged() { root.__prescriptionRevision++ }
        function onRowsInserted() { root.__prescriptionRevision++ }
        function onRowsRemoved() { root.__prescriptionRevision++ }
        function onModelReset() { root.__prescriptionRevision++ }
    }
    readonly property bool __noId: Rules.isEmptyMarker(record.studyID)
    readonly property int __contentHeight: __large ? (folded ? __gridHeightDesktopTop
                                                             : __gridHeightDesktopTop + __gridHeightDesktopMiddle + __gridHeightDesktopBottom)
                                                   : (folded ? __gridHeightMobileFolded
                                                             : __gridHeightMobileTop + __gridHeightMobileMiddle + __gridHeightMobileBottom)
    readonly property int __topRowHeight: (__large ? __gridHeightDesktopTop : (folded ? __gridHeightMobileFolded : __gridHeightMobileTop))
                                          - 2 * __verticalMargin
    readonly property int __middleRowHeight: (__large ? __gridHeightDesktopMiddle : (folded ? __gridHeightMobileFolded : __gridHeightMobileMiddle))
                                             - 2 * __verticalMargin
    readonly property int __bottomRowHeight: (__large ? __gridHeightDesktopBottom : (folded ? __gridHeightMobileFolded : __gridHeightMobileBottom))
                                             - 2 * __verticalMargin

    color: "transparent"
    implicitHeight: titleTextContainer.height + info.height
    height: implicitHeight

    // Lies over a form while there is no study ID: a click explains instead of editing.
    component BlockingOverlay: Rectangle {
        objectName: "blockingOverlay"
        anchors.fill: parent
        color: "transparent"
        visible: root.__noId
        MouseArea {
            anchors.fill: parent
            onClicked: msg.open()
        }
    }

    component FormSeparator: HorizontalSeparator {
        Layout.minimumWidth: root.__minGridWidth
        Layout.maximumWidth: root.__maxGridWidth
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignHCenter
    }

    component ColumnSeparator: VerticalSeparator {
        Layout.fillHeight: true
        Layout.alignment: Qt.AlignTop
    }

    Rectangle {
        id: titleTextContainer
        color: "transparent"
        width: root.width
        height: Sizes.widgetHeaderHeight
        anchors.top: parent.top

        Text {
            id: titleText
            anchors.fill: parent
            text: HvLanguage.translatedText.PatientRecord.PatientInfo
            textFormat: Text.PlainText
            font.pixelSize: Sizes.b1FontSize
            font.family: Sizes.fontBold.font.family
            font.weight: Font.Bold
            verticalAlignment: Text.AlignVCenter
            horizontalAlignment: Text.AlignLeft
            color: Colors.slateGray
        }

        // The results follow the chosen cylinder notation; the typed prescriptions are kept
        // and shown as they were typed, which the header says while a typed cylinder is in the
        // other notation, folded or not.
        Text {
            objectName: "prescriptionNotationNote"
            visible: root.__notationsDiffer
            anchors.left: parent.left
            anchors.leftMargin: titleText.contentWidth + 10
            anchors.right: parent.right
            height: parent.height
            text: HvLanguage.translatedText.PatientRecord.PrescriptionAsTyped || ""
            textFormat: Text.PlainText
            font.pixelSize: Sizes.b3FontSize
            color: Colors.slateGray
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            horizontalAlignment: Text.AlignLeft
        }
    }

    Pane {
        id: info
        objectName: "patientInfoPane"
        property int radius: 20

        focus: true
        anchors.top: titleTextContainer.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        contentHeight: root.__contentHeight
        Material.elevation: 4
        Material.background: Colors.background

        background: Rectangle {
            color: info.Material.backgroundColor
            radius: info.radius
            layer.enabled: info.enabled && info.Material.elevation > 0
            layer.effect: ElevationEffect {
                elevation: info.Material.elevation
            }
        }

        // A press on the pane between the forms takes the focus from the open field, which
        // commits it; the press goes on to whatever lies below.
        MouseArea {
            id: panelBackground
            objectName: "panelBackground"
            anchors.fill: parent
            z: -1
            onPressed: mouse => {
                panelBackground.forceActiveFocus()
                mouse.accepted = false
            }
        }

        ColumnLayout {
            id: column
            anchors.fill: parent
            anchors.topMargin: root.__verticalMargin
            anchors.bottomMargin: root.__verticalMargin

            GridLayout {
                id: colContainer
                objectName: "topRow"
                Layout.preferredWidth: column.width
                Layout.alignment: Qt.AlignTop
                Layout.minimumHeight: root.__topRowHeight
                Layout.maximumHeight: root.__topRowHeight
                flow: root.__large ? GridLayout.LeftToRight : GridLayout.TopToBottom

                PatientBasicInfo {
                    id: basicInfoComponent
                    objectName: "basicInfo"
                    Layout.minimumWidth: root.__minGridWidth
                    Layout.maximumWidth: root.__maxGridWidth
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignHCenter | Qt.AlignTop
                    record: root.record
                    separatorWidth: spacerHor1.width
                    folded: root.folded
                    filteredPatients: root.filteredPatients
                    headerSelected: root.headerSelected
                    onEdited: (key, value) => root.edited(key, value)
                    onIdUpdated: (newId, index) => root.idUpdated(newId, index)
                    onEmptyStudyId: msg.open()
                    onUnfoldRequested: root.foldWidget(false)
                }

                FormSeparator {
                    visible: !root.__large && !root.folded
                }

                ColumnSeparator {
                    visible: root.__large
                    Layout.maximumHeight: root.__gridHeightDesktopTop - 2 * root.__verticalMargin
                }

                SubjectiveRefraction {
                    id: subjectiveRefraction
                    objectName: "subjectiveRefractionForm"
                    visible: root.__large || !root.folded
                    Layout.minimumWidth: root.__minGridWidth
                    Layout.maximumWidth: root.__maxGridWidth
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignHCenter | Qt.AlignTop
                    record: root.record
                    eyeNotation: root.eyeNotation
                    vaNotation: root.vaNotation
                    onEdited: (key, value) => root.edited(key, value)
                    BlockingOverlay {}
                }

                FormSeparator {
                    id: spacerHor1
                    visible: !root.__large && !root.folded
                }

                ColumnSeparator {
                    visible: root.__large
                    Layout.maximumHeight: root.__gridHeightDesktopTop - 2 * root.__verticalMargin
                }

                CurrentGlasses {
                    id: currentGlasses
                    objectName: "currentGlassesForm"
                    visible: root.__large || !root.folded
                    Layout.minimumWidth: root.__minGridWidth
                    Layout.maximumWidth: root.__maxGridWidth
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignHCenter | Qt.AlignTop
                    record: root.record
                    eyeNotation: root.eyeNotation
                    vaNotation: root.vaNotation
                    onEdited: (key, value) => root.edited(key, value)
                    BlockingOverlay {}
                }
            }

            FormSeparator {
                visible: !root.folded
                Layout.maximumWidth: root.__large ? colContainer2.gridWidth : root.__maxGridWidth
            }

            GridLayout {
                id: colContainer2
                objectName: "middleRow"
                readonly property int gridWidth: Math.trunc(patientEyesHealthlInfo.x + patientEyesHealthlInfo.width
                                                            - patientAdditionalInfo.x)
                Layout.preferredWidth: column.width
                Layout.alignment: Qt.AlignTop
                Layout.minimumHeight: root.__middleRowHeight
                Layout.maximumHeight: root.__middleRowHeight
                flow: root.__large ? GridLayout.LeftToRight : GridLayout.TopToBottom

                PatientAdditionalInfo {
                    id: patientAdditionalInfo
                    objectName: "additionalInfoForm"
                    Layout.minimumWidth: root.__minGridWidth
                    Layout.maximumWidth: root.__maxGridWidth
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignHCenter | Qt.AlignTop
                    folded: root.folded
                    record: root.record
                    addressEmpty: patientAddressInfo.empty
                    nextRow: patientAddressInfo.firstRow
                    onEdited: (key, value) => root.edited(key, value)
                    BlockingOverlay {}
                }

                ColumnSeparator {
                    separatorColor: "transparent"
                    visible: root.__large && !root.folded
                    Layout.maximumHeight: root.__gridHeightDesktopMiddle - 2 * root.__verticalMargin
                }

                PatientAddressInfo {
                    id: patientAddressInfo
                    objectName: "addressInfoForm"
                    Layout.minimumWidth: root.__minGridWidth
                    Layout.maximumWidth: root.__maxGridWidth
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignHCenter | Qt.AlignTop
                    folded: root.folded
                    record: root.record
                    nextRow: patientAdditionalInfo.firstRow
                    onEdited: (key, value) => root.edited(key, value)
                    BlockingOverlay {}
                }

                FormSeparator {
                    visible: !root.__large && !root.folded
                }

                ColumnSeparator {
                    visible: root.__large && !root.folded
                    Layout.maximumHeight: root.__gridHeightDesktopMiddle - 2 * root.__verticalMargin
                }

                PatientEyesHealthInfo {
                    id: patientEyesHealthlInfo
                    objectName: "eyesHealthForm"
                    Layout.minimumWidth: root.__minGridWidth
                    Layout.maximumWidth: root.__maxGridWidth
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignHCenter | Qt.AlignTop
                    folded: root.folded
                    vaNotation: root.vaNotation
                    eyeNotation: root.eyeNotation
                    record: root.record
                    onEdited: (key, value) => root.edited(key, value)
                    BlockingOverlay {}
                }
            }

            FormSeparator {
                visible: !root.folded
                Layout.maximumWidth: root.__large ? colContainer2.gridWidth : root.__maxGridWidth
            }

            GridLayout {
                id: colContainer3
                objectName: "bottomRow"
                Layout.preferredWidth: column.width
                Layout.alignment: Qt.AlignTop
                Layout.minimumHeight: root.__bottomRowHeight
                Layout.maximumHeight: root.__bottomRowHeight
                flow: root.__large ? GridLayout.LeftToRight : GridLayout.TopToBottom

                Rectangle {
                    Layout.minimumWidth: 0
                    Layout.maximumWidth: root.__maxGridWidth
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignHCenter | Qt.AlignTop
                }

                PatientAdditionalComments {
                    id: patientAdditionalComments
                    objectName: "commentsForm"
                    Layout.minimumWidth: root.__minGridWidth
                    Layout.maximumWidth: colContainer2.gridWidth
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignHCenter | Qt.AlignTop
                    folded: root.folded
                    record: root.record
                    onEdited: (key, value) => root.edited(key, value)
                    BlockingOverlay {}
                }

                Rectangle {
                    Layout.minimumWidth: 0
                    Layout.maximumWidth: root.__maxGridWidth
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignHCenter | Qt.AlignTop
                }
            }
        }

        Item {
            id: unfoldIndicator
            objectName: "unfoldIndicator"
            width: Sizes.b1FontSize
            height: Sizes.b1FontSize
            anchors.right: parent.right
            anchors.bottom: parent.bottom

            Image {
                objectName: "unfoldChevron"
                width: 16
                height: 16
                anchors.centerIn: parent
                fillMode: Image.PreserveAspectFit
                sourceSize: Qt.size(16, 16)
                source: "qrc:/assets/images/ReturnArrowGray.svg"
                rotation: root.folded ? 270 : 90
            }

            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                // The open field commits before the panel folds.
                onPressed: panelBackground.forceActiveFocus()
                onClicked: {
                    root.foldWidget(!root.folded)
                    info.focus = false
                }
            }
        }
    }

    Message {
        id: msg
        objectName: "patientInfoBlockedMsg"
        msgType: Message.Type.Warning
        primaryInfo: ""
        secondaryInfo: HvLanguage.translatedText.Messages.PatientInfoBlockedMsg2
        standardButtons: Message.Buttons.Ok
        onOkButtonClicked: close()
        onCancelButtonClicked: close()
    }
}
