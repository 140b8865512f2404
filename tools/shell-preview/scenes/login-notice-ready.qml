import QtQuick
import "login"
import "LoginScene.js" as Scene

// The first notice once its countdown has run out: the number gone, the button orange.
LoginSetUpScene {
    steps: [shown => Scene.tickNotice(shown, 16)]
}
