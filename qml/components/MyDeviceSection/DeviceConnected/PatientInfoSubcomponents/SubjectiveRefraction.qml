import QtQuick
import "../../../../global"

// Stand-in of this prescription form until it is built: its interface, height and header.
Item {
    id: root

    readonly property bool placeholder: true

    required property ListModel subjectiveRefraction
    required property int eyeNotation
    required property int vaNotation

    readonly property bool hasInputFocus: false

    signal subRefractionUpdated(ListModel newPrescription)

    readonly property int __devIconHeight: Sizes.devIconHeight

    implicitHeight: 320

    Text {
        x: root.__devIconHeight
        height: root.__devIconHeight
        text: HvLanguage.translatedText.PatientRecord.SubjectiveRx
        textFormat: Text.PlainText
        font.pixelSize: Sizes.b1FontSize
        font.family: Sizes.fontBold.font.family
        font.weight: Font.Bold
        color: Colors.lightGray
        verticalAlignment: Text.AlignVCenter
    }
}
