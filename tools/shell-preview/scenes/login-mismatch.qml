import QtQuick
import "login"
import "LoginScene.js" as Scene

// Two entries that differ: the mismatch message over the PIN step.
LoginSetUpScene {
    steps: [
        shown => { Scene.tickNotice(shown, 16); Scene.find(shown, "understoodBtn").clicked() },
        shown => {
            Scene.type(shown, "passwordInput", "2468")
            Scene.type(shown, "retypePasswordInput", "2469")
            Scene.find(shown, "okBtn").clicked()
        },
    ]
}
