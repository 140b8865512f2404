pragma Singleton
import QtQuick

// The palette of the interface. hvWhite and background share a value but stay two
// names: one is a text/fill colour, the other the ground of pages and bars.
QtObject {
    readonly property color hvOrange: "#FF6C00"
    readonly property color hvWhite: "#FFFFFF"
    readonly property color hvWarning: "#ff6666"
    readonly property color hvError: "#C43800"
    readonly property color slateGray: "#272727"
    readonly property color darkGray: "#4C4C4C"
    readonly property color hvGray: "#76777A"
    readonly property color lightGray: "#A7A9AC"
    readonly property color cloudGray: "#D1D3D4"
    readonly property color activeBkgd: "#E1E2E1"
    readonly property color fadeGray: "#F5F5F6"
    readonly property color background: "#FFFFFF"
    readonly property color backgroundGray: "#F4F4F4"
    readonly property color darkBlue: "#5B9BD5"
    readonly property color lightBlue: "#A0C3E3"
}
