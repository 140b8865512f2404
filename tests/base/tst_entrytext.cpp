/*
 * Checks what EntryText::cleaned removes from a text and what it must leave, as one table of
 * input, line-feed flag and expected output. The cleaned_data slot fills the table and cleaned
 * runs once per row. Rows that lose characters sit beside rows that must come back unchanged, so a
 * filter that is too broad fails just like one that is too narrow.
 */
#include "EntryText.h"

#include <QtTest>

class TstEntryText : public QObject
{
    Q_OBJECT

private slots:
    // The same table as the forms' own rule (tests/qml/tst_entryrules.qml).
    void cleaned_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("keepLineFeeds");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << QStringLiteral("Rita Ölmez 李") << false << QStringLiteral("Rita Ölmez 李");
        QTest::newRow("right-to-left override")
            << QString::fromUtf16(u"Rita\u202Efdp.exe") << false << QStringLiteral("Ritafdp.exe");
        QTest::newRow("embeddings and pop")
            << QString::fromUtf16(u"\u202A\u202B\u202C\u202DA") << false << QStringLiteral("A");
        QTest::newRow("marks") << QString::fromUtf16(u"\u200EA\u200F") << false << QStringLiteral("A");
        QTest::newRow("isolates") << QString::fromUtf16(u"\u2066A\u2067\u2068\u2069") << false << QStringLiteral("A");
        // The NUL is joined on as a QChar because fromUtf16 without a length stops at the first
        // zero unit, which would cut off the rest of the input.
        QTest::newRow("NUL and C0") << QStringLiteral("A") + QChar(0) + QString::fromUtf16(u"B\u0001\u001F") << false
                                    << QStringLiteral("AB");
        QTest::newRow("DEL and C1") << QString::fromUtf16(u"A\u007F\u0085\u009FB") << false << QStringLiteral("AB");
        QTest::newRow("tab and carriage return") << QStringLiteral("A\tB\r") << false << QStringLiteral("AB");
        QTest::newRow("line feed out") << QStringLiteral("A\nB") << false << QStringLiteral("AB");
        // The flag spares the line feed only; the carriage return still goes.
        QTest::newRow("line feed kept") << QStringLiteral("A\nB\r") << true << QStringLiteral("A\nB");
        // Arabic and Hebrew letters carry their own direction; joiners shape scripts.
        QTest::newRow("right-to-left letters")
            << QString::fromUtf16(u"سارة \u05E9\u200D") << false << QString::fromUtf16(u"سارة \u05E9\u200D");
        // Every format character goes: none shows, and a name holding one matches no search.
        QTest::newRow("zero-width space and byte order mark")
            << QString::fromUtf16(u"Zero\u200BWidth\uFEFF") << false << QStringLiteral("ZeroWidth");
        QTest::newRow("soft hyphen, word joiner, Arabic letter mark")
            << QString::fromUtf16(u"A\u00ADB\u2060C\u061CD") << false << QStringLiteral("ABCD");
        // Each tag character takes two UTF-16 units, so a filter looking at single units would see
        // only surrogates and miss it.
        QTest::newRow("tag characters beyond U+FFFF")
            << QString::fromUtf16(u"A\U000E0001\U000E0041B") << false << QStringLiteral("AB");
        // U+200C is a format character too, but it stays, like the U+200D in the right-to-left
        // letters row.
        QTest::newRow("non-joiner stays") << QString::fromUtf16(u"\u0645\u06CC\u200C\u062E") << false
                                          << QString::fromUtf16(u"\u0645\u06CC\u200C\u062E");
        // The counterpart to the tag characters: U+1F600 is the pair D83D DE00, and both halves
        // must survive.
        QTest::newRow("emoji beyond U+FFFF stays")
            << QString::fromUtf16(u"A\U0001F600") << false << QString::fromUtf16(u"A\U0001F600");
        // A null QString compares equal to an empty one, so either result passes.
        QTest::newRow("empty") << QString() << false << QString();
    }

    void cleaned()
    {
        QFETCH(QString, text);
        QFETCH(bool, keepLineFeeds);
        QFETCH(QString, expected);
        QCOMPARE(EntryText::cleaned(text, keepLineFeeds), expected);
    }
};

QTEST_APPLESS_MAIN(TstEntryText)
#include "tst_entrytext.moc"
