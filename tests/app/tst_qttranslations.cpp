#include "QtTranslations.h"

#include <QCoreApplication>
#include <QtTest>

// Qt's own texts follow the interface language and go back to English with it.
class TestQtTranslations : public QObject
{
    Q_OBJECT

private slots:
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
        QVERIFY(!QtTranslations::install(QStringLiteral("EN")));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancel);
        QVERIFY(!QtTranslations::install(QStringLiteral("XX")));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancel);
    }
};

QTEST_GUILESS_MAIN(TestQtTranslations)
#include "tst_qttranslations.moc"
