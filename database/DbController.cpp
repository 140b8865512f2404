#include "DbController.h"

DbController::DbController(const QString &patientsDir, QObject *parent)
    : QObject(parent)
    , m_patientsDir(patientsDir)
{}
