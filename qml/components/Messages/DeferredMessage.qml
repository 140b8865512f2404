import QtQuick

// A Message made when it first opens, for the pages of the first screen: those show before the
// Qt Quick Controls that draw a Message are loaded. It takes the Message's settings and reports
// its buttons; the Message once made is in `message` (and among this item's data).
Item {
    id: root

    // The values of Message.Type and Message.Buttons (naming those would load the Message).
    enum Type {
        Standard = 1,
        Error = 2,
        Warning = 4,
        BluetoothSecurity = 5
    }
    enum Buttons {
        Ok = 1,
        Cancel = 2,
        None = 3
    }

    property int msgType: DeferredMessage.Type.Standard
    property string primaryInfo: ""
    property string secondaryInfo: ""
    property int standardButtons: DeferredMessage.Buttons.Ok
    property QtObject message: null
    readonly property bool opened: message !== null && message.opened

    signal okButtonClicked
    signal cancelButtonClicked

    visible: message !== null && message.visible

    function open() {
        const made = __made()
        if (made)
            made.open()
    }

    function close() {
        if (message)
            message.close()
    }

    function __made() {
        if (message)
            return message
        const component = Qt.createComponent("Message.qml")
        if (component.status !== Component.Ready) {
            console.warn("[DeferredMessage]", component.errorString())
            return null
        }
        message = component.createObject(root, {
                                             "msgType": Qt.binding(() => root.msgType),
                                             "primaryInfo": Qt.binding(() => root.primaryInfo),
                                             "secondaryInfo": Qt.binding(() => root.secondaryInfo),
                                             "standardButtons": Qt.binding(() => root.standardButtons)
                                         })
        message.okButtonClicked.connect(root.okButtonClicked)
        message.cancelButtonClicked.connect(root.cancelButtonClicked)
        root.data.push(message)
        return message
    }
}
