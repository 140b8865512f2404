#pragma once

#include <QObject>
#include <QString>

// The patient database. Its operations open their own named connections; an instance is the
// persistent worker that stores the device's records and frames during synchronisation.
class DbController : public QObject
{
    Q_OBJECT

public:
    explicit DbController(const QString &patientsDir, QObject *parent = nullptr);

    QString patientsDir() const { return m_patientsDir; }

signals:
    void finished(QString error);

private:
    QString m_patientsDir;
};
