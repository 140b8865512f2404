import QtQuick
import "login"
import "LoginScene.js" as Scene

// The first notice in the lowest window the application allows: the card shrinks and its
// "Read and understood" button stays in view.
LoginSetUpScene {
    readonly property int sceneHeight: 640
    steps: [shown => Scene.tickNotice(shown, 16)]
}
