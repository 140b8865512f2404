#pragma once

#include <QJsonObject>
#include <QtGlobal>

#include <optional>

// The device's state reports ("shadowAvailable") on their way to the controller. Each report holds
// the device's whole state, so only the newest one matters: one report at a time is with the
// controller, at most one waits, and a report that comes while one waits replaces it. A device that
// floods the link then costs the memory of two reports and the controller's time for as many as it
// takes, at least the spacing apart, never a queue of all of them. Pure: the caller passes the time
// and the spacing, both in the same milliseconds (the link's scaled like every other pause).
class StateReportGate
{
public:
    // Replaced reports of one link beyond which the flood is said (once per link).
    static constexpr qint64 WarnAfterReplaced = 50;
    // The nominal spacing of the reports the controller is handed.
    static constexpr int SpacingMs = 100;

    explicit StateReportGate(int spacingMs = SpacingMs)
        : m_spacingMs(spacingMs)
    {}

    // Takes effect from the next dueInMs().
    void setSpacingMs(int spacingMs) { m_spacingMs = spacingMs; }
    // A report came: it waits for its turn, replacing the one that waited.
    void arrive(const QJsonObject &report);
    // -1 when nothing is due (none waits, or the controller still has one); otherwise in how many
    // milliseconds the waiting report may go, 0 for now.
    qint64 dueInMs(qint64 nowMs) const;
    // The waiting report, now with the controller.
    QJsonObject take(qint64 nowMs);
    // The controller is done with the report it had.
    void done() { m_withController = false; }
    // A new link: nothing waits, nothing is with the controller, nothing was replaced.
    void reset();

    bool waiting() const { return m_waiting.has_value(); }
    bool withController() const { return m_withController; }
    // Reports replaced unread on this link.
    qint64 replaced() const { return m_replaced; }
    // True once per link, when the replaced reports reach WarnAfterReplaced.
    bool takeWarning();

private:
    int m_spacingMs;
    std::optional<QJsonObject> m_waiting;
    bool m_withController = false;
    qint64 m_lastTakenMs = -1;
    qint64 m_replaced = 0;
    bool m_warned = false;
};
