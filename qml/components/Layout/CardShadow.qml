import QtQuick

// The soft shadow of a raised card in plain Qt Quick (the style's elevation effect needs the Qt
// Quick Controls, which the first screen shows without): a strip of ten pixels on each side, two
// pixels lower than the card, fading outwards. Four gradient fills keep software rendering
// cheap. Put it under the card, filling it.
Item {
    id: root

    readonly property int __spread: 10
    readonly property int __drop: 2

    // A strip whose opacity falls from its inner edge to nothing at its outer one.
    component Strip: Rectangle {
        id: strip
        property bool horizontal: false
        // The inner edge is at the strip's start (its top or left).
        property bool innerFirst: false
        function at(position) {
            return innerFirst ? 1.0 - position : position
        }
        gradient: Gradient {
            orientation: strip.horizontal ? Gradient.Horizontal : Gradient.Vertical
            GradientStop { position: strip.at(0.0); color: Qt.rgba(0, 0, 0, 0) }
            GradientStop { position: strip.at(0.5); color: Qt.rgba(0, 0, 0, 0.03) }
            GradientStop { position: strip.at(0.8); color: Qt.rgba(0, 0, 0, 0.075) }
            GradientStop { position: strip.at(1.0); color: Qt.rgba(0, 0, 0, 0.14) }
        }
    }

    Strip {
        x: 0
        y: root.__drop - root.__spread
        width: root.width
        height: root.__spread
    }
    Strip {
        x: 0
        y: root.height
        width: root.width
        height: root.__drop + root.__spread
        innerFirst: true
    }
    Strip {
        x: -root.__spread
        y: root.__drop - root.__spread / 2
        width: root.__spread
        height: root.height + root.__spread
        horizontal: true
    }
    Strip {
        x: root.width
        y: root.__drop - root.__spread / 2
        width: root.__spread
        height: root.height + root.__spread
        horizontal: true
        innerFirst: true
    }
}
