import QtQuick
import "login"
import "LoginScene.js" as Scene

// A refused PIN: the error message over the login page.
LoginPageScene {
    act: page => {
        Scene.type(page, "passwordInput", "1111")
        Scene.find(page, "loginButton").clicked()
    }
}
