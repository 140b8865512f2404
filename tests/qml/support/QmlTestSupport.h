#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// Test-only helpers published to the QML tests as the singleton TestSupport.
class QmlTestSupport : public QObject
{
    Q_OBJECT

public:
    explicit QmlTestSupport(const QString &storagePath, QObject *parent = nullptr);

    // Puts a fresh copy of the shipped translation database in the offline storage and
    // runs the given statements on it (to take a table or a row away). Closes the local
    // storage's connection first so the next openDatabaseSync reads the new file.
    Q_INVOKABLE bool installLanguageDatabase(const QStringList &statements = {});

    QString storagePath() const { return m_storagePath; }

private:
    QString m_storagePath;
};
