#include "StateReportGate.h"

void StateReportGate::arrive(const QJsonObject &report)
{
    if (m_waiting)
        ++m_replaced;
    m_waiting = report;
}

qint64 StateReportGate::dueInMs(qint64 nowMs) const
{
    if (!m_waiting || m_withController)
        return -1;
    if (m_lastTakenMs < 0)
        return 0;
    return qMax<qint64>(0, m_lastTakenMs + m_spacingMs - nowMs);
}

QJsonObject StateReportGate::take(qint64 nowMs)
{
    QJsonObject report = m_waiting ? std::move(*m_waiting) : QJsonObject();
    m_waiting.reset();
    m_withController = true;
    m_lastTakenMs = nowMs;
    return report;
}

void StateReportGate::reset()
{
    m_waiting.reset();
    m_withController = false;
    m_lastTakenMs = -1;
    m_replaced = 0;
    m_warned = false;
}

bool StateReportGate::takeWarning()
{
    if (m_warned || m_replaced < WarnAfterReplaced)
        return false;
    m_warned = true;
    return true;
}
