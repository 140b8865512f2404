#include "FakeMainController.h"

void FakeMainController::clearCalls()
{
    m_calls.clear();
    emit callsChanged();
}

QString FakeMainController::getCurrentLanguage()
{
    log(QStringLiteral("getCurrentLanguage()"));
    return m_currentLanguage;
}

void FakeMainController::setCurrentLanguage(QString newLanguage)
{
    log(QStringLiteral("setCurrentLanguage(%1)").arg(newLanguage));
    m_currentLanguage = newLanguage;
    emit currentLanguageChanged();
    emit languageValuesSet();
}

void FakeMainController::log(const QString &call)
{
    m_calls << call;
    emit callsChanged();
}
