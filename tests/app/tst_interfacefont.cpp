// The interface font and its fallback: Chinese and Japanese texts get real glyphs of a CJK font
// in the forms of the interface language, Latin texts stay in the interface font.
#include "AppStartup.h"

#include <QFontDatabase>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QRawFont>
#include <QTextLayout>
#include <QtTest>

namespace {

struct Shaped
{
    QStringList families;  // of the glyph runs, in order
    bool allGlyphs = true; // no glyph is the missing-glyph box (index 0)
};

Shaped shape(const QString &text, int pixelSize)
{
    // A size of its own per case: the font cache keeps the fallback engines of a size.
    QFont font = QGuiApplication::font();
    font.setPixelSize(pixelSize);
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    Shaped out;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        out.families << run.rawFont().familyName();
        for (quint32 index : run.glyphIndexes())
            out.allGlyphs = out.allGlyphs && index != 0;
    }
    return out;
}

} // namespace

class TstInterfaceFont : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(QFontDatabase::families().contains("Noto Sans CJK JP"),
                 "fonts-noto-cjk is missing: run scripts/setup");
    }

    void scriptsTakeTheirFonts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("family");
        QTest::newRow("Latin") << "EN"
                               << "Patient log"
                               << "Liberation Sans";
        QTest::newRow("Japanese") << "JA"
                                  << "患者ログ さくら"
                                  << "Noto Sans CJK JP";
        QTest::newRow("Simplified Chinese") << "ZH"
                                            << "患者记录 张伟"
                                            << "Noto Sans CJK SC";
        QTest::newRow("Traditional Chinese") << "ZHT"
                                             << "患者記錄"
                                             << "Noto Sans CJK TC";
        QTest::newRow("Chinese name in English") << "EN"
                                                 << "张伟"
                                                 << "Noto Sans CJK SC";
    }
    void scriptsTakeTheirFonts()
    {
        QFETCH(QString, language);
        QFETCH(QString, text);
        QFETCH(QString, family);
        QCOMPARE(AppStartup::installInterfaceFont(language), QString("Liberation Sans"));
        QCOMPARE(QGuiApplication::font().families().value(0), QString("Liberation Sans"));
        static int pixelSize = 20;
        const Shaped s = shape(text, ++pixelSize);
        QVERIFY(!s.families.isEmpty());
        QVERIFY2(s.allGlyphs, qPrintable(s.families.join(", ")));
        for (const QString &f : s.families) {
            // Spaces between CJK words may come from either font.
            if (f != family)
                QVERIFY2(f == "Liberation Sans" && family != "Liberation Sans", qPrintable(s.families.join(", ")));
        }
        QVERIFY2(s.families.contains(family), qPrintable(s.families.join(", ")));
    }
};

QTEST_MAIN(TstInterfaceFont)
#include "tst_interfacefont.moc"
