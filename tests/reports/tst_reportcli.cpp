// The sample request of tools/report-cli end to end: MainController, both eyes' imaging jobs,
// the PDF and its JPG pages, checked through the PDF tools as a reviewer would.
#include "PdfPageProbe.h"

#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using pdfprobe::near;
using pdfprobe::pixelAtMm;
using pdfprobe::run;

namespace {

// The folder is read from the environment when the test runs, so ZV_TEST_SOURCE_DIR has to be set.
// Unset, the path starts at /tools, and unless a file happens to lie there, initTestCase() stops
// at its exists check and QtTest runs none of the tests.
QString sampleRequestPath()
{
    return qEnvironmentVariable("ZV_TEST_SOURCE_DIR") + "/tools/report-cli/sample-request.json";
}

// The sample request with `changes` applied (those of the patient record to it), reduced to the
// patient page without JPG pages.
QByteArray patientPageRequest(const QJsonObject &changes, const QJsonObject &patientChanges = {})
{
    QFile file(sampleRequestPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QJsonObject r = QJsonDocument::fromJson(file.readAll()).object();
    // The whole sections object is replaced, not merged, so no page chosen in the sample file
    // survives beside the patient page.
    r["sections"] = QJsonObject{{"PatientReportMenu.PatientInfo", true}};
    r["needJPG"] = false;
    r["jpgPaths"] = QJsonArray();
    // The changes are laid over the reductions above, so a caller can bring back JPG pages or
    // other sections by naming those keys.
    for (auto it = changes.begin(); it != changes.end(); ++it)
        r[it.key()] = it.value();
    // toObject() gives a copy. Editing it leaves the request untouched until it is stored back
    // under "patient" below.
    QJsonObject patient = r["patient"].toObject();
    for (auto it = patientChanges.begin(); it != patientChanges.end(); ++it)
        patient[it.key()] = it.value();
    r["patient"] = patient;
    return QJsonDocument(r).toJson();
}

// report-cli on one request in a folder of its own; the first page's text, NFKC-normalised
// (CJK fonts may map characters to their compatibility forms, Kangxi radicals for example).
struct CliRun
{
    // The folder is deleted with the CliRun object, so the PDF and the installed database can only
    // be read while that object lives.
    QTemporaryDir dir;
    // Stays -1 until the tool has ended normally, so a check against 0 also fails for a run that
    // crashed or never started.
    int exitCode = -1;
    QString output;
    QString pdf;

    // The result only says that the tool ran to its end. Whether it succeeded is in exitCode,
    // which is why the tests check both. A locale is passed on as LC_ALL, which overrides the
    // other locale variables inherited from the system.
    bool start(const QByteArray &request, const QStringList &options = {}, const QString &locale = {})
    {
        QFile file(dir.filePath("request.json"));
        // The size comparison catches a short write, which would otherwise hand the tool a
        // truncated request.
        if (!dir.isValid() || !file.open(QIODevice::WriteOnly) || file.write(request) != request.size())
            return false;
        // Closing flushes the buffered bytes to disk. The tool is another process and would not
        // see what is still in this buffer.
        file.close();
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!locale.isEmpty())
            env.insert("LC_ALL", locale);
        p.setProcessEnvironment(env);
        // Error output is merged into the same stream, so the text printed with a failed check
        // holds the tool's own messages too.
        p.setProcessChannelMode(QProcess::MergedChannels);
        // Options go in front of the two positional arguments, the request file and the output
        // folder. A call may look like: report-cli --fixture-texts request.json out.
        p.start(REPORT_CLI, options + QStringList{file.fileName(), dir.path() + "/out"});
        // Also false when the program could not be started at all. The limit is 180000 ms, three
        // minutes for one report.
        if (!p.waitForFinished(180000))
            return false;
        // QProcess gives a meaningful exit code only after a normal exit, so a crash is mapped to
        // -1 instead of being read as a code.
        exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        output = QString::fromUtf8(p.readAll());
        pdf = dir.path() + "/out/report.pdf";
        return true;
    }
    // Pages 1 to 1 are written to standard output as UTF-8. As the result is normalised, an
    // expected text with CJK characters has to go through the same form before it is compared: a
    // page that yields U+2F47 for 日 reads U+65E5 here.
    QString firstPage() const
    {
        return run("pdftotext", {"-enc", "UTF-8", "-f", "1", "-l", "1", "-layout", pdf, "-"})
            .normalized(QString::NormalizationForm_KC);
    }
    // The translation database the controller installed in the run's data folder.
    QByteArray installedTexts() const
    {
        // The search descends through the data folder, so it doesn't depend on the subfolder the
        // controller chose. It takes the first match and yields an empty array when there is none.
        QDirIterator it(dir.path() + "/out/data", {"4994a8ffeba4ac3140beb89e8d41f174.sqlite"}, QDir::Files,
                        QDirIterator::Subdirectories);
        if (!it.hasNext())
            return {};
        QFile f(it.next());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// Empty when the file named by the build's ZV_LANGUAGE_DB cannot be opened, so a caller that
// compares against it should first know that it has content.
QByteArray shippedTranslationDatabase()
{
    QFile f(ZV_LANGUAGE_DB);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// One run of the tool in initTestCase() serves the tests that look at the complete seven-page
// report. The tests that vary the language, patient or options start a run of their own through
// CliRun, so they can't disturb the shared output.
class TestReportCli : public QObject
{
    Q_OBJECT

    QTemporaryDir out;
    // Set whether or not the tool wrote the file. The tests that open it find out.
    QString pdf;
    QString cliOutput;
    int cliExit = -1;

private slots:
    // The exit code is stored but not checked here. A failing tool therefore shows up in
    // runsAndWouldOpenThePdf(), with its output at hand, and doesn't stop the tests that make
    // their own runs.
    void initTestCase()
    {
        QVERIFY(out.isValid());
        const QString request = sampleRequestPath();
        QVERIFY(QFile::exists(request));
        cliOutput = run(REPORT_CLI, {request, out.path()}, &cliExit);
        pdf = out.path() + "/report.pdf";
    }

    void runsAndWouldOpenThePdf()
    {
        QCOMPARE(cliExit, 0);
        QVERIFY2(cliOutput.contains("job 1 finished"), qPrintable(cliOutput));
        // The tool prints the file URL it would have opened, so the expected text is built with
        // QUrl::fromLocalFile() and not from the bare path.
        QVERIFY(cliOutput.contains("would open: " + QUrl::fromLocalFile(pdf).toString()));
        // qpdf ends with 0 only if it found neither errors nor warnings, so a PDF it merely warns
        // about fails too.
        int rc = -1;
        run("qpdf", {"--check", pdf}, &rc);
        QCOMPARE(rc, 0);
        const QString info = run("pdfinfo", {pdf});
        // pdfinfo pads its values with blanks, hence \s+. The line end behind the 7 keeps a count
        // such as 70 from matching.
        QVERIFY(info.contains(QRegularExpression("Pages:\\s+7\\n")));
        QVERIFY(info.contains("(A4)"));
    }

    // The texts are regular expressions, not plain strings, so brackets and dots are escaped: an
    // open "0.88" would accept "0x88" as well.
    void pagesInOrder_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("patient") << 1 << QStringList{"Visual exam report", "Ann Example", "STUDY-0042"};
        QTest::newRow("results") << 2
                                 << QStringList{"Screening not pass", "Agrees closely with your current Rx",
                                                "Does not agree closely with your current Rx", "Pupil size"};
        QTest::newRow("simulation") << 3 << QStringList{"Visual acuity simulation", "Snellen \\(feet\\)"};
        QTest::newRow("left wavefront") << 4 << QStringList{"Wavefront maps", "Left eye"};
        QTest::newRow("right wavefront") << 5 << QStringList{"Right eye", "High-order aberrations"};
        QTest::newRow("zernike") << 6 << QStringList{"Zernike coefficients", "RMS: 0\\.88"};
        QTest::newRow("screening") << 7 << QStringList{"Modified Orinda \\(Zenvara One\\)", "Myopia", "-1\\.75 D"};
    }
    void pagesInOrder()
    {
        QFETCH(int, page);
        QFETCH(QStringList, texts);
        // First and last page are the same number, so a text that slipped onto a neighbouring page
        // is not found.
        const QString text =
            run("pdftotext", {"-f", QString::number(page), "-l", QString::number(page), "-layout", pdf, "-"});
        // The footer count ties the physical page to its printed number: the third page has to
        // read "3/7".
        QVERIFY2(text.contains(QString("%1/7").arg(page)), qPrintable(text));
        QVERIFY(text.contains("THIS IS NOT A PRESCRIPTION"));
        for (const QString &part : texts)
            QVERIFY2(text.contains(QRegularExpression(part)), qPrintable(part + " in:\n" + text));
    }

    void jpgPages()
    {
        for (int i = 1; i <= 7; ++i) {
            QImageReader reader(QString("%1/page%2.jpg").arg(out.path()).arg(i));
            // Asked before read(), while the reader still stands at the start of the image.
            QCOMPARE(reader.format(), QByteArray("jpeg"));
            const QImage image = reader.read();
            QCOMPARE(image.size(), QSize(2479, 3508));
            // The density stored in the file is 300 dpi: 300 / 0.0254 m = 11811.02. At that
            // density the A4 height of 297 mm comes to 3507.9 pixels, which is the 3508 checked
            // above.
            QCOMPARE(image.dotsPerMeterX(), 11811);
        }
    }

    // The shipped texts by default, in English and in a language of another script; the
    // installed translation database stays the shipped one.
    void shippedTexts_data()
    {
        // The absent texts show which source was used. "Visual Exam Report" with capitals is the
        // fixture's wording, which fixtureTextsOnRequest() expects, and the Japanese row rules out
        // a fallback to English. The comparison is case-sensitive, so the two English titles stay
        // apart.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("English") << "EN"
                                 << QStringList{"Visual exam report", "THIS IS NOT A PRESCRIPTION", "POWERED BY",
                                                "Patient information"}
                                 << QStringList{"Visual Exam Report"};
        QTest::newRow("Japanese") << "JA"
                                  << QStringList{"視力検査レポート", "これは処方箋ではありません", "技術提供",
                                                 "患者情報"}
                                  << QStringList{"Visual exam report", "THIS IS NOT A PRESCRIPTION"};
    }
    void shippedTexts()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        CliRun cli;
        QVERIFY(cli.start(patientPageRequest({{"language", language}})));
        QVERIFY2(cli.exitCode == 0, qPrintable(cli.output));
        const QString text = cli.firstPage();
        // firstPage() returns normalised text, so the expected text is normalised alike. The
        // absent texts are plain ASCII, which the normalisation leaves as it is.
        for (const QString &t : present)
            QVERIFY2(text.contains(t.normalized(QString::NormalizationForm_KC)), qPrintable(t + " in:\n" + text));
        for (const QString &t : absent)
            QVERIFY2(!text.contains(t), qPrintable(t + " in:\n" + text));
        // Without this check, two databases that could not be read would compare as equal empty
        // arrays.
        QVERIFY(!shippedTranslationDatabase().isEmpty());
        QVERIFY(cli.installedTexts() == shippedTranslationDatabase());
    }

    // The fixture only on request, read from a file of its own.
    void fixtureTextsOnRequest()
    {
        CliRun cli;
        QVERIFY(cli.start(patientPageRequest({{"language", "EN"}}), {"--fixture-texts"}));
        QVERIFY2(cli.exitCode == 0, qPrintable(cli.output));
        // Only the capitals tell the fixture's title from the shipped "Visual exam report".
        QVERIFY2(cli.firstPage().contains("Visual Exam Report"), qPrintable(cli.firstPage()));
        QVERIFY(cli.installedTexts() == shippedTranslationDatabase());
    }

    // The header date reads like the birthday beside it (dd/MM/yyyy) in every language, under
    // any locale; the age reads as an age.
    void headerDateAndAge_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("age");
        QTest::newRow("English") << "EN"
                                 << "(age 10)";
        QTest::newRow("German") << "DE"
                                << "(Alter 10)";
        QTest::newRow("Japanese") << "JA"
                                  << "(10歳)";
        QTest::newRow("Greek") << "EL"
                               << "(ηλικία 10)";
    }
    void headerDateAndAge()
    {
        QFETCH(QString, language);
        QFETCH(QString, age);
        CliRun cli;
        // The German locale would write a date with dots, so a date formatted by the system locale
        // shows up here whatever the report language is.
        QVERIFY(cli.start(patientPageRequest({{"language", language}}), {}, "de_DE.UTF-8"));
        QVERIFY2(cli.exitCode == 0, qPrintable(cli.output));
        const QString text = cli.firstPage();
        const QRegularExpression dmy("\\b\\d\\d/\\d\\d/\\d{4}\\b");
        // The header date and the birthday, nothing in another form.
        QCOMPARE(text.count(dmy), 2);
        // Three other forms are ruled out: dotted (14.03.26), year first (2026/03/14) and a
        // two-digit year (3/14/26). The last \b matters: in 15/03/2016 the third form could match
        // only 15/03/20, and the digit that follows prevents it.
        QVERIFY2(!text.contains(QRegularExpression(
                     "\\d\\d\\.\\d\\d\\.\\d\\d|\\d{4}/\\d\\d/\\d\\d|\\b\\d{1,2}/\\d{1,2}/\\d\\d\\b")),
                 qPrintable(text));
        QVERIFY2(text.contains(age), qPrintable(text));
    }

    // The gender is stored by key; the report prints it in its language, as the form shows it,
    // and a text that is no stored choice as it stands.
    void storedGenderInReportLanguage_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("printed");
        QTest::newRow("Spanish male") << "Male"
                                      << "ES"
                                      << "Hombre";
        QTest::newRow("German female") << "Female"
                                       << "DE"
                                       << "Weiblich";
        QTest::newRow("French other") << "Other"
                                      << "FR"
                                      << "Autre";
        QTest::newRow("English male") << "Male"
                                      << "EN"
                                      << "Male";
        // "Maleish" begins with a stored key, so a lookup that matched only the start of the text
        // would print "Hombreish" or "Hombre" here.
        QTest::newRow("no stored choice") << "Maleish"
                                          << "ES"
                                          << "Maleish";
    }
    void storedGenderInReportLanguage()
    {
        QFETCH(QString, stored);
        QFETCH(QString, language);
        QFETCH(QString, printed);
        CliRun cli;
        QVERIFY(cli.start(patientPageRequest({{"language", language}}, {{"patientGender", stored}})));
        QVERIFY2(cli.exitCode == 0, qPrintable(cli.output));
        const QString text = cli.firstPage();
        // The printed word has to end a line, with whitespace and some earlier text in front of
        // it. "Maleish" is thus not taken for "Male", and neither is a word that merely contains
        // it. Escaping keeps the word literal inside the pattern.
        const QRegularExpression row(QStringLiteral("\\S\\s+%1\\s*$").arg(QRegularExpression::escape(printed)),
                                     QRegularExpression::MultilineOption);
        QVERIFY2(text.contains(row), qPrintable(text));
        // Where the printed and the stored word are the same, its absence can't be asked for.
        // Elsewhere the key must not stand on the page beside its translation.
        if (printed != stored)
            QVERIFY2(!text.contains(QRegularExpression("\\b" + stored + "\\b")), qPrintable(text));
    }

    // Chinese and Japanese patient names: a CJK font is embedded and the text gives them back.
    void cjkPatientNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("font"); // the Han forms of the report language, else Simplified Chinese
        QTest::newRow("Chinese, English report") << "张伟"
                                                 << "EN"
                                                 << "NotoSansCJKsc";
        QTest::newRow("Japanese, Japanese report") << "山田 さくら"
                                                   << "JA"
                                                   << "NotoSansCJKjp";
    }
    void cjkPatientNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, language);
        QFETCH(QString, font);
        CliRun cli;
        QVERIFY(cli.start(patientPageRequest({{"language", language}}, {{"patientName", name}})));
        QVERIFY2(cli.exitCode == 0, qPrintable(cli.output));
        const QString fonts = run("pdffonts", {cli.pdf});
        // Embedded ("emb" yes) with a Unicode map ("uni" yes).
        const QRegularExpression cjk("^\\S*" + font + "-\\S*\\s.*\\s(yes)\\s+(yes|no)\\s+yes\\s",
                                     QRegularExpression::MultilineOption);
        QVERIFY2(fonts.contains(cjk), qPrintable(fonts));
        // The CJK font comes in addition to the report's Latin font and doesn't replace it.
        QVERIFY2(fonts.contains("LibreFranklin"), qPrintable(fonts));
        const QString text = cli.firstPage();
        QVERIFY2(text.contains(name.normalized(QString::NormalizationForm_KC)), qPrintable(name + " in:\n" + text));
    }

    // The text of every page extracts as the characters that were written, in every script:
    // no Kangxi radicals for the ideographs, no presentation forms for joined Arabic letters.
    // Read without any normalisation.
    void textLayerGivesBackTheWrittenCharacters_data()
    {
        // "language" is the code sent in the request, "column" the key of the same language in
        // texts.jsonl. The Han names contain 日, which has a twin among the Kangxi radicals, and
        // the Arabic name has letters that join, so a wrong character map would show in them.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("name");
        QTest::newRow("Japanese") << "JA"
                                  << "Japanese"
                                  << "日野 明日香";
        QTest::newRow("Chinese") << "ZH"
                                 << "Chinese"
                                 << "王日新";
        QTest::newRow("Traditional Chinese") << "ZHT"
                                             << "TraditionalChinese"
                                             << "陳日華";
        QTest::newRow("Arabic") << "AR"
                                << "Arabic"
                                << "علي";
        QTest::newRow("Greek") << "EL"
                               << "Greek"
                               << "Μαρία";
        QTest::newRow("German") << "DE"
                                << "German"
                                << "Jürgen Weiß";
    }
    void textLayerGivesBackTheWrittenCharacters()
    {
        QFETCH(QString, language);
        QFETCH(QString, column);
        QFETCH(QString, name);
        QFile file(sampleRequestPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Built from the full sample and not by patientPageRequest(), because all pages of the
        // report are wanted here.
        QJsonObject r = QJsonDocument::fromJson(file.readAll()).object();
        r["needJPG"] = false;
        r["jpgPaths"] = QJsonArray();
        r["language"] = language;
        QJsonObject patient = r["patient"].toObject();
        patient["patientName"] = name;
        r["patient"] = patient;
        CliRun cli;
        QVERIFY(cli.start(QJsonDocument(r).toJson()));
        QVERIFY2(cli.exitCode == 0, qPrintable(cli.output));
        const QString raw = run("pdftotext", {"-enc", "UTF-8", cli.pdf, "-"});
        QVERIFY(!raw.isEmpty());
        for (const QChar c : raw) {
            const char16_t u = c.unicode();
            // The ranges are the CJK and Kangxi radicals, the compatibility ideographs, the
            // presentation forms with ligatures such as U+FB01, and the second block of Arabic
            // forms. The last one stops at U+FEFE, before the byte order mark U+FEFF.
            const bool standIn = (u >= 0x2E80 && u <= 0x2FDF) || (u >= 0xF900 && u <= 0xFAFF) ||
                                 (u >= 0xFB00 && u <= 0xFDFF) || (u >= 0xFE70 && u <= 0xFEFE);
            QVERIFY2(!standIn, qPrintable(QString("U+%1 in the text").arg(u, 4, 16, QChar('0'))));
        }
        // The report's own texts in that language, as the translation source writes them.
        QFile texts(qEnvironmentVariable("ZV_TEST_SOURCE_DIR") + "/assets/languages/texts.jsonl");
        QVERIFY(texts.open(QIODevice::ReadOnly));
        QStringList written{name};
        while (!texts.atEnd()) {
            // The source holds one JSON object per line, so each line is parsed by itself.
            const QJsonObject row = QJsonDocument::fromJson(texts.readLine()).object();
            if (row["table"].toString() == "DetailedResults" &&
                QStringList{"VisualExamReport", "PatientInfo", "NotPrescription", "Refraction"}.contains(
                    row["id"].toString()))
                written << row["texts"].toObject()[column].toString();
        }
        // The name and the four report texts. A renamed id in the source fails here instead of
        // quietly reducing what is compared.
        QCOMPARE(written.size(), 5);
        // Whitespace is dropped on both sides, since a text wrapped on the page comes out with a
        // line break in its middle.
        const auto squeezed = [](QString t) {
            return t.remove(QRegularExpression("\\s"));
        };
        const QString extracted = squeezed(raw);
        for (const QString &t : written) {
            // The spaces are removed before the turn, so "ab c" is searched as "abc" and as "cba".
            QString reversed = squeezed(t);
            std::reverse(reversed.begin(), reversed.end()); // right-to-left text may come out in drawing order
            QVERIFY2(extracted.contains(squeezed(t)) || extracted.contains(reversed), qPrintable(t + " in:\n" + raw));
        }
    }

    // Points of the rendered pages away from text: the state colours, and maps and letters that
    // the imaging jobs drew.
    void renderedColours()
    {
        // At 50 dpi a millimetre is about two pixels. pdftoppm adds "-1" to "-7" to the given
        // name; from ten pages on it would pad the numbers, and the names read below would change.
        run("pdftoppm", {"-r", "50", "-png", pdf, out.path() + "/page"});
        const QImage results(out.path() + "/page-2.png");
        QVERIFY(!results.isNull());
        QVERIFY(near(pixelAtMm(results, 185, 40), QColor(244, 108, 108)));   // screening band, myopia
        QVERIFY(near(pixelAtMm(results, 33.5, 57), QColor(244, 108, 108)));  // left eye disagrees
        QVERIFY(near(pixelAtMm(results, 121.5, 57), QColor(197, 224, 179))); // right eye agrees
        const QImage maps(out.path() + "/page-4.png");
        QVERIFY(!maps.isNull());
        const QColor centre = pixelAtMm(maps, 115, 110);
        // The colour of a map depends on the measurement, so the test asks only that something was
        // drawn there and the paper doesn't show through.
        QVERIFY2(!near(centre, Qt::white), qPrintable(centre.name()));
    }
};

// No GUI application is needed: the report is drawn in the tool's own process, and this one only
// reads image files.
QTEST_GUILESS_MAIN(TestReportCli)
#include "tst_reportcli.moc"
