#pragma once

#include "PdfReportSettings.h"

#include <QMetaType>

// The report customisation travels as a slot argument of the report classes.
Q_DECLARE_METATYPE(t_PdfReport)
