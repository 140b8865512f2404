import QtQuick
import "login"
import "LoginScene.js" as Scene

// The first notice of the PIN set-up while its countdown runs: the button grey, 12 s to go.
LoginSetUpScene {
    steps: [shown => Scene.tickNotice(shown, 3)]
}
