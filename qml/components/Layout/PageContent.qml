import QtQuick
import "../../global/."

// Body frame of a page: full height, the common lateral margins.
Item {
    anchors.fill: parent
    anchors.topMargin: 0
    anchors.bottomMargin: 0
    anchors.leftMargin: Sizes.lateralPadding
    anchors.rightMargin: Sizes.lateralPadding
}
