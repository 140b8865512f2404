import QtQuick
import "../../../../global"
import "../../../../store"

// Stand-in of the comments form until it is built: its interface, height and header.
Item {
    id: root

    readonly property bool placeholder: true

    required property string comments
    required property bool folded

    property bool empty: comments === ""
    readonly property bool hasInputFocus: false

    signal commentsUpdated(string comments)

    readonly property int __devIconHeight: Sizes.devIconHeight

    visible: !folded
    implicitHeight: __devIconHeight + (ViewportStore.screenType === Sizes.ScreenSize.Large ? 85 : 185) + 5

    Text {
        x: root.__devIconHeight
        height: root.__devIconHeight
        text: HvLanguage.translatedText.PatientRecord.AdditionalComments
        textFormat: Text.PlainText
        font.pixelSize: Sizes.b1FontSize
        font.family: Sizes.fontBold.font.family
        font.weight: Font.Bold
        color: root.empty ? Colors.lightGray : Colors.darkGray
        verticalAlignment: Text.AlignVCenter
    }
}
