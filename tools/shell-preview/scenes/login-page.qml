import QtQuick
import "login"

// The login page of a returning user.
LoginPageScene {}
