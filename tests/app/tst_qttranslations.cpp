/*
 * Checks language switching by calling QtTranslations::install and then asking
 * QCoreApplication::translate and the default QLocale what they now return. No dialog is opened:
 * each text is looked up by the context and source string that Qt itself would use. Installed
 * translators and the default locale belong to the whole process, so every install here has to
 * replace what the previous one left behind. A lookup that finds no translation gives back its
 * source text, which is how the tests recognise English.
 */
#include "settings/QtTranslations.h"

#include <QCoreApplication>
#include <QDate>
#include <QLocale>
#include <QtTest>

// Qt's own texts follow the interface language and go back to English with it: the standard
// buttons and the widgets' dialogs (Qt's base catalogue), Qt Quick's dialogs (its own catalogue),
// the Quick file dialog's texts Qt has no translation of (the interface's) and the dates.
class TestQtTranslations : public QObject
{
    Q_OBJECT

private slots:
    // Interface codes are not always locale names: DK becomes da and ZHT becomes zh_TW. An unknown
    // code gives an empty string, which languages() relies on to tell that English is expected.
    void localeNames()
    {
        QCOMPARE(QtTranslations::localeName(QStringLiteral("DE")), QStringLiteral("de"));
        QCOMPARE(QtTranslations::localeName(QStringLiteral("ZHT")), QStringLiteral("zh_TW"));
        QCOMPARE(QtTranslations::localeName(QStringLiteral("DK")), QStringLiteral("da"));
        QCOMPARE(QtTranslations::localeName(QStringLiteral("XX")), QString());
    }

    void switchesAndRemoves()
    {
        const QString cancel = QStringLiteral("Cancel");
        QVERIFY(QtTranslations::install(QStringLiteral("DE")));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
        QVERIFY(QtTranslations::install(QStringLiteral("FR")));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Annuler"));
        // Qt searches the newest translator first, so a German one left installed would stay
        // hidden behind the French one. Only this step, with nothing newer on top, shows that both
        // are gone.
        QVERIFY(!QtTranslations::install(QStringLiteral("EN")));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancel);
        QVERIFY(!QtTranslations::install(QStringLiteral("XX")));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancel);
    }

    // An empty widgetsFileName means the source text is expected back; an empty quickDetails skips
    // that check for the row. The texts are compared exactly, including the & that marks the
    // shortcut key.
    void languages_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("widgetsFileName"); // QFileDialog's label, Qt's base catalogue
        QTest::addColumn<QString>("quickDetails");    // the Quick message dialog's, Qt Quick's catalogue
        QTest::addColumn<int>("localeLanguage");
        QTest::newRow("German") << "DE"
                                << "Datei&name:"
                                << "Details einblenden..." << int(QLocale::German);
        QTest::newRow("French") << "FR"
                                << "&Nom de fichier :"
                                << "" << int(QLocale::French);
        QTest::newRow("Japanese") << "JA"
                                  << "ファイル名(&N):"
                                  << "" << int(QLocale::Japanese);
        QTest::newRow("Danish") << "DK"
                                << "&Filnavn:"
                                << "" << int(QLocale::Danish);
        QTest::newRow("Greek: no Qt file, Greek dates") << "EL"
                                                        << ""
                                                        << "" << int(QLocale::Greek);
        QTest::newRow("English") << "EN"
                                 << ""
                                 << "" << int(QLocale::English);
        QTest::newRow("unknown code: English") << "QQ"
                                               << ""
                                               << "" << int(QLocale::English);
    }

    void languages()
    {
        QFETCH(QString, code);
        QFETCH(QString, widgetsFileName);
        QFETCH(QString, quickDetails);
        QFETCH(int, localeLanguage);
        int reads = 0;
        // The loader counts its calls and puts the code in its texts, so DK yields "name in DK"
        // and a text from another row's language would not match.
        QtTranslations::install(code, [&reads, code] {
            ++reads;
            return QHash<QString, QString>{{QStringLiteral("FileDialogFileName"), QStringLiteral("name in ") + code},
                                           {QStringLiteral("FileDialogFilter"), QStringLiteral("filter in ") + code}};
        });
        QCOMPARE(QCoreApplication::translate("QFileDialog", "File &name:"),
                 widgetsFileName.isEmpty() ? QStringLiteral("File &name:") : widgetsFileName);
        if (!quickDetails.isEmpty())
            QCOMPARE(QCoreApplication::translate("MessageDialog", "Show Details..."), quickDetails);
        // The dates Qt shows (the file dialog's list) in the language's form.
        QCOMPARE(int(QLocale().language()), localeLanguage);
        QCOMPARE(QLocale().toString(QDate(2025, 3, 14), QLocale::ShortFormat),
                 QLocale(QLocale::Language(localeLanguage)).toString(QDate(2025, 3, 14), QLocale::ShortFormat));
        // English needs none of the interface's texts; the others read them once, when first asked.
        const bool english = QtTranslations::localeName(code).isEmpty() || code == QLatin1String("EN");
        // The lookups above, in QFileDialog and MessageDialog, must not have run the loader.
        QCOMPARE(reads, 0);
        QCOMPARE(QCoreApplication::translate("FileDialog", "File name"),
                 english ? QStringLiteral("File name") : QStringLiteral("name in ") + code);
        QCOMPARE(QCoreApplication::translate("FileDialog", "Filter"),
                 english ? QStringLiteral("Filter") : QStringLiteral("filter in ") + code);
        // The loader supplies no entry for Folder, so the source text comes back. The next check
        // asks for a supplied text under a foreign context, which must stay untranslated too.
        QCOMPARE(QCoreApplication::translate("FileDialog", "Folder"), QStringLiteral("Folder"));
        QCOMPARE(QCoreApplication::translate("OtherContext", "Filter"), QStringLiteral("Filter"));
        // For DK, the File name lookup runs the loader and Filter reuses its result; the missing
        // Folder must not trigger a second read.
        QCOMPARE(reads, english ? 0 : 1);
    }

    void cleanupTestCase() { QtTranslations::install(QStringLiteral("EN")); }
};

// Translators and translate() need only a QCoreApplication, which this macro creates, so the test
// runs without a display.
QTEST_GUILESS_MAIN(TestQtTranslations)
#include "tst_qttranslations.moc"
