import QtQuick

// The soft shadow of a raised card in plain Qt Quick (the style's elevation effect needs the Qt
// Quick Controls, which the first screen shows without): one-pixel rings around the card, two
// pixels lower, each fainter than the one inside it. Rings, not fills, so software rendering
// does not blend the card's whole area ten times over. Put it under the card, filling it.
Item {
    id: root

    property real radius: 0

    Repeater {
        // The opacity at each distance from the shadow's edge; the first ring is two pixels
        // wide, for the strip that the lower shadow shows under the card.
        model: [0.15, 0.127, 0.098, 0.074, 0.053, 0.041, 0.029, 0.016, 0.012, 0.008, 0.004]
        Rectangle {
            required property int index
            required property real modelData
            x: -index
            y: 2 - index
            width: root.width + 2 * index
            height: root.height + 2 * index
            radius: root.radius + index
            color: "transparent"
            border.width: index === 0 ? 2 : 1
            border.color: Qt.rgba(0, 0, 0, modelData)
        }
    }
}
