#pragma once

#include <QString>

// The report customisation printed on PDF reports (the application keeps it in its settings).
struct t_PdfReport
{
    QString storeName;
    QString storeAddress;
    QString storeLogoDir;
    double visualExamHandle1 = 1.0;
    double visualExamHandle2 = 100.0;
    QString customMessage;
    int customMessageCheck = 0;
};
