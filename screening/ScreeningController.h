#pragma once

#include <QObject>
#include <QString>

class ZvScreening;

// Batch screening of stored records (context property "screeningController").
class ScreeningController : public QObject
{
    Q_OBJECT

public:
    ScreeningController(ZvScreening *screening, QObject *parent = nullptr);

    Q_INVOKABLE void setDbPath(QString path);
    QString dbPath() const { return m_dbPath; }

private:
    ZvScreening *m_screening = nullptr;
    QString m_dbPath;
};
