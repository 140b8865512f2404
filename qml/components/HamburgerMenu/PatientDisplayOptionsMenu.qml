import QtQuick
import QtQuick.Controls
import "../../global/."
import "../UI"
import "MenuPageRules.js" as Rules

// A menu page of check boxes over optional fields of the patient record. The ticks live in the
// host's model, which the page changes in place; each click (and each new model) reports the
// thirteen display flags that the first eight rows feed.
Item {
    id: root

    required property ListModel patientDisplayOptions

    signal patientDisplayConfigurationChanged(int ethnicityCheck, int occupationCheck, int studentCurrentGradeCheck,
                                              int academicQualificationCheck, int phoneNumberCheck, int emailCheck,
                                              int addressCheck, int organizationNameCheck, int organizationSiteCheck,
                                              int uncorrectedVisualAcuityCheck, int correctionGivenCheck,
                                              int eyeHealthConditionsCheck, int additionalInfoCheck)

    readonly property int __headerHeight: 30
    readonly property int __topMargin: 30
    readonly property int __spacingMargin: 15
    readonly property int __leftMargin: 15

    // A model of fewer than eight rows reports nothing.
    function __report() {
        const f = Rules.patientDisplayFlags(patientDisplayOptions)
        if (f)
            patientDisplayConfigurationChanged(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11],
                                               f[12])
    }

    property bool __completed: false

    // Once at creation, then for every model the host hands in later.
    onPatientDisplayOptionsChanged: if (__completed) __report()
    Component.onCompleted: {
        __completed = true
        __report()
    }

    Item {
        id: headerBox
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: root.__leftMargin
        anchors.rightMargin: root.__leftMargin
        height: 2 * root.__headerHeight

        Text {
            id: patientDisplayOptionsScreenHeader
            objectName: "patientDisplayOptionsScreenHeader"
            anchors.top: parent.top
            width: parent.width
            text: HvLanguage.translatedText.PatientRecord.PatientDisplayOptions
            font.pixelSize: Sizes.h2FontSize
            font.family: Sizes.fontBold.font.family
            font.weight: Font.Bold
            color: Colors.darkGray
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.WordWrap
        }
    }

    Column {
        id: contentColumn
        anchors.top: headerBox.bottom
        anchors.topMargin: root.__topMargin / 2
        width: root.width
        height: root.height - 2 * root.__headerHeight
        spacing: root.__topMargin

        Text {
            id: subtitleText
            objectName: "subtitleText"
            x: root.__leftMargin
            width: parent.width - 2 * root.__leftMargin
            text: HvLanguage.translatedText.PatientRecord.SelectDisplayOptions
            font.pixelSize: Sizes.b1FontSize
            color: Colors.darkGray
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.WordWrap
        }

        Item {
            id: listArea
            width: parent.width
            height: contentColumn.height - subtitleText.height - 2 * root.__topMargin

            ListView {
                id: optionsList
                objectName: "optionsList"
                x: root.__leftMargin
                width: parent.width - root.__leftMargin
                height: parent.height
                spacing: root.__spacingMargin
                clip: true
                interactive: contentHeight > height
                boundsBehavior: Flickable.StopAtBounds
                model: root.patientDisplayOptions
                ScrollBar.vertical: ScrollBarDefault {
                    anchors.right: parent.right
                    visible: optionsList.contentHeight > optionsList.height
                }

                delegate: Row {
                    id: optionRow
                    required property int index
                    required property string key
                    required property bool checked
                    objectName: "optionRow" + index
                    // A vertical list leaves its rows at its left edge; mirrored, they start at the right.
                    x: LayoutMirroring.enabled ? ListView.view.width - width : 0
                    height: 25

                    Item {
                        id: optionCheckBox
                        objectName: "optionCheckBox"
                        width: 25
                        height: 25

                        Rectangle {
                            anchors.left: parent.left
                            anchors.verticalCenter: parent.verticalCenter
                            width: 17
                            height: 17
                            radius: 3
                            border.width: 2
                            border.color: optionRow.checked ? "transparent" : Colors.slateGray
                            color: optionRow.checked ? Colors.hvOrange : Colors.hvWhite

                            Image {
                                anchors.centerIn: parent
                                width: 17
                                height: 17
                                sourceSize.width: 17
                                sourceSize.height: 17
                                fillMode: Image.PreserveAspectFit
                                visible: optionRow.checked
                                source: "qrc:/assets/images/TickWhite.svg"
                            }
                        }
                        MouseArea {
                            objectName: "optionCheckBoxArea"
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: {
                                root.patientDisplayOptions.setProperty(optionRow.index, "checked", !optionRow.checked)
                                root.__report()
                            }
                        }
                    }
                    Text {
                        id: optionText
                        objectName: "optionText"
                        anchors.verticalCenter: parent.verticalCenter
                        text: {
                            const t = HvLanguage.translatedText.PatientRecord[optionRow.key]
                            return t === undefined || t === null ? "" : t
                        }
                        font.pixelSize: Sizes.b1FontSize
                        color: Colors.slateGray
                    }
                }
            }
        }
    }
}
