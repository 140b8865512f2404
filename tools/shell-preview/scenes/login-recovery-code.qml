import QtQuick
import "login"
import "LoginScene.js" as Scene

// The second notice: the recovery code of the PIN just stored, its countdown running.
LoginSetUpScene {
    steps: [
        shown => { Scene.tickNotice(shown, 16); Scene.find(shown, "understoodBtn").clicked() },
        shown => {
            Scene.type(shown, "passwordInput", "2468")
            Scene.type(shown, "retypePasswordInput", "2468")
            Scene.find(shown, "okBtn").clicked()
        },
        shown => Scene.tickNotice(shown, 1),
    ]
}
