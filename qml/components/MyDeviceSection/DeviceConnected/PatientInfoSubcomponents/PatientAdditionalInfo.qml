import QtQuick
import "../../../../global"
import "PatientFormRules.js" as Rules

// Stand-in of the additional-information form until it is built: its interface, its height
// and header.
Item {
    id: root

    readonly property bool placeholder: true

    required property string ethnicity
    required property string occupation
    required property string studentCurrentGrade
    required property string academicQualification
    required property string phone
    required property string email
    required property bool addressEmpty
    required property bool folded

    property bool empty: true
    readonly property bool hasInputFocus: false

    signal ethnicityUpdated(string ethnicity)
    signal occupationUpdated(string occupation)
    signal studentCurrentGradeUpdated(string studentCurrentGrade)
    signal academicQualificationUpdated(string academicQualification)
    signal phoneUpdated(string phone)
    signal emailUpdated(string email)

    readonly property int __devIconHeight: Sizes.devIconHeight

    visible: !folded
    implicitHeight: __devIconHeight + 240 + 20 - 75

    Component.onCompleted: empty = [ethnicity, occupation, studentCurrentGrade, academicQualification, phone, email]
                           .every(v => Rules.isEmptyMarker(v)) && addressEmpty

    Text {
        x: root.__devIconHeight
        height: root.__devIconHeight
        text: HvLanguage.translatedText.PatientRecord.AdditionalInfo
        textFormat: Text.PlainText
        font.pixelSize: Sizes.b1FontSize
        font.family: Sizes.fontBold.font.family
        font.weight: Font.Bold
        color: root.empty ? Colors.lightGray : Colors.darkGray
        verticalAlignment: Text.AlignVCenter
    }
}
