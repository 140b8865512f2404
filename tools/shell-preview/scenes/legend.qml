import QtQuick
import "qrc:/global"
import "qrc:/components/MyDeviceSection/DetailedResults"

// The colour legend of the wavefront map at its card size (30 wide) and enlarged, for bounds
// of 1.3 and of 0.1.
Rectangle {
    color: Colors.backgroundGray

    Row {
        x: 20
        y: 20
        spacing: 40
        ColorMapLegend { width: 30; height: 420; maximumValue: 1.3; minimumValue: -1.3 }
        ColorMapLegend { width: 30; height: 420; maximumValue: 0.1; minimumValue: -0.1 }
        ColorMapLegend { width: 90; height: 600; maximumValue: 2.5; minimumValue: -2.5 }
    }
}
