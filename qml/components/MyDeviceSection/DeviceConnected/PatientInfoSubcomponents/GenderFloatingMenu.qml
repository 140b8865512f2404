import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import "../../../../global"
import "../../../UI"

// The gender menu: one button per gender in the current language; the patient's current
// gender is highlighted and picking it again clears it. Closing without a pick reports
// nothing.
Popup {
    id: root

    property string patientGender: parent && parent.patientGender !== undefined ? parent.patientGender : ""

    signal optionClicked(string opt)

    readonly property ListModel __optionsList: ListModel {}
    readonly property int __windowWidth: 300
    readonly property int __titleHeight: 90
    readonly property int __optionButtonWidth: 180
    readonly property int __optionButtonHeight: 35
    readonly property int __optionButtonRadius: 20
    readonly property int __optionButtonSpacing: 10
    readonly property string __title: HvLanguage.translatedText.PatientRecord.SelectGender

    function __fillOptions() {
        const texts = HvLanguage.translatedText.PatientRecord
        __optionsList.clear()
        for (const value of ["Male", "Female", "Other"])
            __optionsList.append({ "value": value, "translatedText": texts[value] })
    }

    anchors.centerIn: Overlay.overlay
    width: __windowWidth
    height: implicitHeight
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    Material.elevation: 24

    Component.onCompleted: __fillOptions()
    onAboutToShow: {
        const n = __optionsList.count
        implicitHeight = __titleHeight + __optionButtonHeight * n + __optionButtonSpacing * (n + 1) + 20
    }

    Connections {
        target: HvLanguage
        function onTranslatedTextChanged() {
            root.__fillOptions()
        }
    }

    background: Rectangle {
        color: Colors.hvWhite
        radius: 10

        ElevationShadow {
            z: -1
            width: parent.width
            height: parent.height
            radius: parent.radius
            elevation: root.Material.elevation
        }
    }

    contentItem: Item {
        Rectangle {
            id: titleTextContainer
            color: "transparent"
            width: parent.width
            height: root.__titleHeight
            anchors.top: parent.top

            Text {
                anchors.fill: parent
                text: root.__title
                textFormat: Text.PlainText
                font.pixelSize: Sizes.h2FontSize
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                wrapMode: Text.WordWrap
            }
        }

        Rectangle {
            id: listViewContainer
            color: "transparent"
            width: parent.width
            anchors.top: titleTextContainer.bottom
            anchors.bottom: parent.bottom

            ListView {
                id: optionsView
                objectName: "genderOptions"
                anchors.fill: parent
                anchors.bottomMargin: 2 * root.__optionButtonSpacing
                spacing: root.__optionButtonSpacing
                interactive: false
                // The buttons are made when the menu shows: the panel is made anew for each patient.
                model: root.visible ? root.__optionsList : null
                ScrollBar.vertical: ScrollBarDefault {
                    active: false
                    visible: false
                }

                delegate: GenderButton {
                    id: optionBtn
                    required property string value
                    required property string translatedText
                    objectName: "genderOption_" + value
                    anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
                    width: root.__optionButtonWidth
                    height: root.__optionButtonHeight
                    btnWidth: root.__optionButtonWidth
                    btnHeight: root.__optionButtonHeight
                    btnRadius: root.__optionButtonRadius
                    label: translatedText
                    highlighted: value === root.patientGender
                    onClicked: {
                        root.optionClicked(highlighted ? "" : value)
                        root.close()
                    }
                }
            }
        }
    }
}
