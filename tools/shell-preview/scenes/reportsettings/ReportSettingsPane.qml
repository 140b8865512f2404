import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "qrc:/global"
import "qrc:/components/Messages"
import "qrc:/components/PDFReport"
import "qrc:/components/PDFReport/ReportSettingsHost.js" as Host

// The report settings screen as the report wizard shows it in the top-bar menu's pane: the stored
// values read from the fake controller's pdfConfig, OK answered as the pages answer it.
Rectangle {
    id: pane

    property var stored: ({})
    property bool logoCopied: true
    // The fill has run (the screen fills its inputs 100 ms after it is made).
    property bool filled: false
    readonly property alias screen: screen
    readonly property alias logoMessage: logoNotCopiedMsg

    property string storeName: ""
    property string storeAddress: ""
    property string storeLogoDir: ""
    property double handle1: 1
    property double handle2: 3
    property string message: ""
    property int messageCheck: 0
    property var state: ({})

    width: parent ? Math.min(parent.width - 20, 460) : 460
    height: 590
    anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
    y: 20
    radius: 20
    color: Colors.hvWhite
    border.color: Colors.cloudGray

    Component.onCompleted: MainController.logoCopied = pane.logoCopied

    // Scrolls the settings to their last row, the custom message.
    function showMessageRow() {
        for (let i = 0; i < screen.children.length; ++i) {
            const column = screen.children[i]
            if (column.objectName !== "pageContentColumn")
                continue
            const scroll = column.children[0]
            scroll.contentItem.contentY = Math.max(0, scroll.contentHeight - scroll.height)
        }
    }

    SettingsScreen {
        id: screen
        anchors.fill: parent
        anchors.leftMargin: 15
        anchors.rightMargin: 15
        anchors.topMargin: 20
        configStoreName: pane.storeName
        configStoreAddress: pane.storeAddress
        configStoreLogoDir: pane.storeLogoDir
        configVisualExamHandle1: pane.handle1
        configVisualExamHandle2: pane.handle2
        configCustomMessage: pane.message
        configCustomMessageCheck: pane.messageCheck

        onReadSettings: {
            const data = pane.stored
            pane.storeName = data.storeName || ""
            pane.storeAddress = data.storeAddress || ""
            pane.storeLogoDir = data.storeLogoDir || ""
            pane.handle1 = data.visualExamHandle1 === undefined ? 1 : data.visualExamHandle1
            pane.message = data.customMessage || ""
            pane.messageCheck = data.customMessageCheck || 0
        }
        onSendStoreLogoDir: dir => {
            if (!Host.answer(MainController, pane.state, pane.storeLogoDir, [dir]))
                logoNotCopiedMsg.open()
        }
        onSendSettings: (name, address, logo, h1, h2, msg, check) => Host.answer(
                            MainController, pane.state, pane.storeLogoDir, [name, address, logo, h1, h2, msg, check])
    }

    Timer {
        interval: 250
        running: true
        onTriggered: pane.filled = true
    }

    Message {
        id: logoNotCopiedMsg
        msgType: Message.Type.Error
        secondaryInfo: HvLanguage.translatedText.Messages.LogoNotCopiedMsg
        onOkButtonClicked: close()
    }
}
