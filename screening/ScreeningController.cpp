#include "ScreeningController.h"

ScreeningController::ScreeningController(ZvScreening *screening, QObject *parent)
    : QObject(parent)
    , m_screening(screening)
{}

void ScreeningController::setDbPath(QString path)
{
    m_dbPath = path;
}
