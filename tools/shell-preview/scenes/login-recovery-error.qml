import QtQuick
import "login"
import "LoginScene.js" as Scene

// A refused recovery code: the error message over the recovery page.
LoginPageScene {
    recovery: true
    act: page => {
        Scene.type(page, "recoveryCodeInput", "0123456789AC")
        Scene.find(page, "okBtn").clicked()
    }
}
