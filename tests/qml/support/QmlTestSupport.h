#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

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

    // Writes the four letter images of a detailed-results answer into a new folder of the
    // private storage, each 500 x 500 and grey, of the shade shade + 40 x its place in the order
    // Uncorrected, Autorefraction, Subjective, Current glasses (a missing file where `skip` names
    // it), and returns the folder's file URL with its trailing "/".
    Q_INVOKABLE QString writeLetterImages(int shade, const QString &skip = QString());
    // A JSON file of tests/qml/fixtures/ (under ZV_TEST_SOURCE_DIR), parsed; undefined when it
    // does not read.
    Q_INVOKABLE QVariant readFixture(const QString &name) const;
    // A text file of tests/qml/data/, decoded as UTF-8; undefined when it does not read.
    Q_INVOKABLE QVariant readDataText(const QString &name) const;
    // Grey level of the centre pixel of a picture file (a file URL), -1 when it does not read.
    Q_INVOKABLE int centreGrey(const QString &fileUrl) const;

    // Puts the fixture guideline file back into the published ZvScreening and loads it.
    Q_INVOKABLE bool restoreScreening();
    // Puts `content` in place of the published ZvScreening's file and loads it, as a start would.
    Q_INVOKABLE bool loadScreeningFile(const QString &content);
    void setFixtureScreening(FixtureScreening *screening) { m_screening = screening; }

    QString storagePath() const { return m_storagePath; }

private:
    QString m_storagePath;
    FixtureScreening *m_screening = nullptr;
};
