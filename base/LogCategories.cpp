/*
 * Defines the logging categories under the common prefix "zv.", so that one rule such as
 * zv.*.debug=true switches on the debug lines of them all.
 */
#include "LogCategories.h"

Q_LOGGING_CATEGORY(lcApp, "zv.app", QtInfoMsg)
Q_LOGGING_CATEGORY(lcSync, "zv.sync", QtInfoMsg)
Q_LOGGING_CATEGORY(lcBt, "zv.bt", QtInfoMsg)
Q_LOGGING_CATEGORY(lcDb, "zv.db", QtInfoMsg)
Q_LOGGING_CATEGORY(lcScreening, "zv.screening", QtInfoMsg)
Q_LOGGING_CATEGORY(lcImaging, "zv.imaging", QtInfoMsg)
Q_LOGGING_CATEGORY(lcReports, "zv.reports", QtInfoMsg)
Q_LOGGING_CATEGORY(lcDicom, "zv.dicom", QtInfoMsg)
Q_LOGGING_CATEGORY(lcCloud, "zv.cloud", QtInfoMsg)
Q_LOGGING_CATEGORY(lcUi, "zv.ui", QtInfoMsg)
