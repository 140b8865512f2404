import QtQuick
import QtQuick.Controls
import ZenvaraOne.Cpp.Extensions 1.0

// Placeholder of the login flow until the login screens are built: one PIN field that sets
// the PIN the first time and checks it afterwards.
Item {
    id: loginSection

    readonly property bool placeholder: true
    property string __title: "LoginPage"

    required property string language
    required property ListModel languageOptions

    signal login
    signal languageSelectedChanged(string newLanguageID)

    readonly property bool __loginFileExists: MainController.checkifLoginFileExists()

    function submitPin(pin) {
        if (pin.length === 0)
            return false
        let ok = false
        if (!__loginFileExists)
            ok = MainController.generatePUK(pin).length > 0 && MainController.checkPIN(pin)
        else
            ok = MainController.checkPIN(pin)
        if (ok)
            login()
        else
            pinField.text = ""
        return ok
    }

    Column {
        anchors.centerIn: parent
        spacing: 12
        Label {
            text: "Placeholder: LoginSection"
        }
        TextField {
            id: pinField
            objectName: "pinField"
            width: 220
            echoMode: TextInput.Password
            placeholderText: loginSection.__loginFileExists ? "PIN" : "New PIN"
            onAccepted: loginSection.submitPin(text)
        }
        Button {
            id: pinButton
            objectName: "pinButton"
            text: loginSection.__loginFileExists ? "Log in" : "Set PIN"
            onClicked: loginSection.submitPin(pinField.text)
        }
    }
}
