import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import ZenvaraOne.Test 1.0
import "qrc:/global"
import "qrc:/store"
import "ShellTestUtils.js" as Utils

// Windows destroyed while their login page's menu is still being made asynchronously, in a
// fresh engine (a main page made earlier hides the fault): with the menu's texts missing, the
// menu's load finishes while the windows wait for deletion. This crashed.
TestCase {
    name: "WindowTeardown"
    when: windowShown

    function createWindow(width) {
        const component = Qt.createComponent("qrc:/main.qml")
        compare(component.status, Component.Ready, component.errorString())
        const w = component.createObject(null, { "width": width })
        verify(w !== null)
        return w
    }

    function test_windowsDestroyedWhileTheirMenusLoad() {
        MainController.loginFileExists = true
        ViewportStore.firstFrameShown = true
        let window = createWindow(1080)
        for (let k = 0; k < 12; ++k) {
            window.destroy()
            verify(TestSupport.installLanguageDatabase(["DROP TABLE Settings"]))
            ignoreWarning(/Interface texts not loaded/)
            window = createWindow(1200)
            // Let the load's time slice come due before the deletion.
            const start = Date.now()
            while (Date.now() - start < k) {}
            window.destroy()
            TestSupport.installLanguageDatabase()
            wait(0)
            window = createWindow(1080)
        }
        const stack = Utils.deepFind(window, "stack")
        compare(Utils.typeName(stack.currentItem), "LoginSection")
        tryVerify(() => stack.currentItem.currentItem.header.menu !== null)
        window.destroy()
    }
}
