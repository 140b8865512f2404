import QtQuick
import "../../../../global"
import "PatientFormRules.js" as Rules

// Stand-in of the address and organisation form until it is built: its interface and height.
Item {
    id: root

    readonly property bool placeholder: true

    required property var address
    required property string organizationName
    required property string organizationSite
    required property bool folded

    property bool empty: true
    readonly property bool hasInputFocus: false

    signal addressUpdated(var address)
    signal organizationNameUpdated(string organizationName)
    signal organizationSiteUpdated(string organizationSite)

    readonly property int __devIconHeight: Sizes.devIconHeight

    visible: !folded
    implicitHeight: __devIconHeight + 240 + 20

    Component.onCompleted: empty = Rules.isEmptyVar(address) && Rules.isEmptyMarker(organizationName)
                           && Rules.isEmptyMarker(organizationSite)
}
