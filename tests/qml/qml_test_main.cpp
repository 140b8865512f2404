#include "QmlTestSetup.h"

#include <QtQuickTest>

// Runs every tst_*.qml of this folder against the application's own documents, which are
// compiled into this program at their resource paths (qrc:/global/..., qrc:/store/...).
QUICK_TEST_MAIN_WITH_SETUP(zv_qml, QmlTestSetup)
