import QtQuick

// A soft shadow under a raised surface, drawn with plain rectangles so that it shows wherever
// the scene graph draws (the style's effect needs a layer that offscreen drawing may drop).
// Put it first among the surface's siblings, or as a child of the surface with z -1, with the
// surface's geometry: it spreads around that box, stronger below it, as light from above casts.
Item {
    id: root

    // The Material elevation the shadow stands for: 2 for buttons and bars, 24 for dialogs.
    property int elevation: 2
    property real radius: 0

    readonly property int __spread: Math.max(2, Math.round(elevation * 0.5))
    readonly property real __offset: Math.max(1, elevation / 3)
    // Summed over the rings the edge reaches about a quarter black, as the style's key shadow.
    readonly property real __ringAlpha: 0.26 / __spread

    objectName: "elevationShadow"
    enabled: false

    Repeater {
        model: root.__spread
        Rectangle {
            required property int index
            readonly property int __grow: index + 1
            x: -__grow
            y: -__grow + root.__offset
            width: root.width + 2 * __grow
            height: root.height + 2 * __grow
            radius: root.radius + __grow
            color: Qt.rgba(0, 0, 0, root.__ringAlpha)
        }
    }
}
