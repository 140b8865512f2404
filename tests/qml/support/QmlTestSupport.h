#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class FixtureScreening;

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

    // The system clipboard's text, as a paste would read it.
    Q_INVOKABLE QString clipboardText() const;
    Q_INVOKABLE void setClipboardText(const QString &text);

    // Puts the fixture guideline file back into the published ZvScreening and loads it.
    Q_INVOKABLE bool restoreScreening();
    void setFixtureScreening(FixtureScreening *screening) { m_screening = screening; }

    QString storagePath() const { return m_storagePath; }

private:
    QString m_storagePath;
    FixtureScreening *m_screening = nullptr;
};
