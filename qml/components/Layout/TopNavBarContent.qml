import QtQuick
import "../../global/."

// Content frame of a top bar: the bar's vertical padding and the common lateral margins.
Item {
    anchors.fill: parent
    anchors.topMargin: Sizes.topNavBarPadding
    anchors.bottomMargin: Sizes.topNavBarPadding
    anchors.leftMargin: Sizes.lateralPadding
    anchors.rightMargin: Sizes.lateralPadding
}
