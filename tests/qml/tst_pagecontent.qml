import QtQuick
import QtTest
import "qrc:/components/Layout"

TestCase {
    name: "PageFrame"
    width: 600
    height: 400
    when: windowShown

    Item {
        id: page
        width: 400
        height: 300
        PageContent {
            id: pageContent
        }
    }
    Item {
        id: bar
        width: 500
        height: 110
        TopNavBarContent {
            id: barContent
        }
    }
    Item {
        id: customBar
        width: 500
        height: 110
        TopNavBarContent {
            id: customContent
            anchors.topMargin: 10
        }
    }

    function test_pageContent() {
        compare(pageContent.x, 20)
        compare(pageContent.width, 360)
        compare(pageContent.y, 0)
        compare(pageContent.height, 300)
    }

    function test_topNavBarContent() {
        compare(barContent.y, 15)
        compare(barContent.height, 80)
        compare(barContent.x, 20)
        compare(barContent.width, 460)
    }

    function test_overriddenMarginKeepsOthers() {
        compare(customContent.y, 10)
        compare(customContent.height, 85)
        compare(customContent.x, 20)
        compare(customContent.width, 460)
    }
}
