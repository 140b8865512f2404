#include "QmlTestSetup.h"

#include <QApplication>
#include <QtQuickTest>

// Runs every tst_*.qml of this folder against the application's own documents, which are
// compiled into this program at their resource paths (qrc:/global/..., qrc:/store/...).
// A QApplication, as in the application: the Zernike chart's ChartView draws through the
// widgets' graphics scene.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    QmlTestSetup setup;
    return quick_test_main_with_setup(argc, argv, "zv_qml", QUICK_TEST_SOURCE_DIR, &setup);
}
