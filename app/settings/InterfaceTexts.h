#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// The interface's texts in the translation database: each table's rows with every language
// column, in the table's row order. Read with one statement a table on a connection of the
// reading thread's own, so the start can read them beside the window's set-up.
class InterfaceTexts
{
public:
    struct Table
    {
        QString name;
        QStringList columns;
        QList<QVariantList> rows;
    };
    struct Read
    {
        QList<Table> tables;
        QString error; // the first failing table's, which ends the read
    };

    // With a `column`, only TextID and that column are read (a table lacking one fails the read):
    // the start reads the stored language's texts alone, a seventeenth of the file.
    static Read read(const QString &databaseFile, const QStringList &tables, const QString &column = QString());

    // One language column of a read, for the interface: {"tables": {name: [[TextID, text], ...]}}
    // in the tables' row order, or {"error": message} for a failed read, a table the read lacks
    // or a column a table lacks.
    // Texts are handed out as shown: without carriage returns.
    static QVariantMap forColumn(const Read &read, const QStringList &tables, const QString &column);

    // A text cell as the interface shows it (other values as they are): without carriage returns
    // and without markup.
    static QVariant shownText(const QVariant &value);
    // The text without its tags: a "<" before a letter, "/", "!", "?" or the text's end opens one,
    // which ends at the next ">" (or the text's end); other "<" stay ("Pupil < 3 mm").
    static QString withoutMarkup(const QString &text);

    // Every read of a file ends after this long (a read of the shipped file takes milliseconds).
    static constexpr int ReadMs = 5000;
};
