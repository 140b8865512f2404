import QtQuick
import "login"

// The login page during the controller's lock-out: no message, the button grey and shut, the
// seconds left under it.
LoginPageScene {
    lockSeconds: 30
}
