import QtQuick
import "login"
import "LoginScene.js" as Scene

// The PIN step with both entries typed (masked): OK orange.
LoginSetUpScene {
    steps: [
        shown => { Scene.tickNotice(shown, 16); Scene.find(shown, "understoodBtn").clicked() },
        shown => { Scene.type(shown, "passwordInput", "2468"); Scene.type(shown, "retypePasswordInput", "2468") },
    ]
}
