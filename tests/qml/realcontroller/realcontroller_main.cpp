#include "RealControllerSetup.h"

#include <QtQuickTest>

// Runs RealControllerCases.qml against the real controller on a fixture database.
QUICK_TEST_MAIN_WITH_SETUP(zv_realcontroller, RealControllerSetup)
