/*
 * Runs the writer program that DICOM_WRITE names as a child process on JSON fixtures copied into a
 * temporary directory, then judges the result with two independent programs: dcmdump for attribute
 * values and dciodvfy for conformity. initTestCase has to fill the shared directory first, since
 * the later tests read their input from it and write their output beside it. Child processes go
 * through run, which hands them the test UID root in their environment and returns their text. The
 * locale test converts a fixture twice and compares the numbers in the two files, and the last
 * test covers a refused request.
 */
#include "DicomTestSupport.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>
#include <string>

// The three request fixtures through tools/dicom-write, checked with dcmdump and dciodvfy.
class TstDicomTool : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // Blocks until the program ends and returns its stdout and stderr as one text. On the early
    // return exitCode is left untouched, so callers preset it to a value their own check rejects:
    // -1 where 0 is expected, 0 where 1 is expected.
    static QString run(const QString &program, const QStringList &args, int *exitCode = nullptr,
                       const QString &locale = QString())
    {
        QProcess p;
        // The child gets this environment in place of the inherited one, so it has to start as a
        // copy: otherwise PATH and the other settings would be lost.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZV_DICOM_UID_ROOT"), QString::fromLatin1(testUidRoot()));
        // LC_ALL outranks LC_NUMERIC and LANG, so it decides the child's locale whatever the
        // session has set. An empty argument leaves the session's locale in force.
        if (!locale.isEmpty())
            env.insert(QStringLiteral("LC_ALL"), locale);
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, args);
        // waitForFinished also returns false for a program that could not be started, so that case
        // yields the same marker text as a real timeout.
        if (!p.waitForFinished(60000))
            return QStringLiteral("<timeout>");
        // exitCode() has a meaning only after a normal exit. A crash is mapped to -1, which
        // matches neither of the codes the tests accept, 0 and 1.
        if (exitCode)
            *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        return QString::fromUtf8(p.readAll());
    }

private slots:
    void initTestCase()
    {
        // A failed check in initTestCase makes Qt Test skip the test functions, so a missing tool
        // is reported once, by name, rather than as a series of odd dump mismatches.
        QVERIFY(dir.isValid());
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("dcmdump")).isEmpty(), "dcmdump (dcmtk) missing");
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("dciodvfy")).isEmpty(),
                 "dciodvfy (dicom3tools) missing");
        // ZV_TEST_SOURCE_DIR has to name the source root. The fixtures are copied so that the
        // output written next to them never lands in the source tree.
        const QDir data(qEnvironmentVariable("ZV_TEST_SOURCE_DIR") + QStringLiteral("/tests/dicom/data"));
        for (const QString &name : data.entryList({QStringLiteral("*.json")}))
            QVERIFY(QFile::copy(data.filePath(name), dir.filePath(name)));
        QFile pdf(dir.filePath(QStringLiteral("report.pdf")));
        QVERIFY(pdf.open(QIODevice::WriteOnly));
        pdf.write(tinyPdf());
        pdf.close();
        // Unlike pdf, jpg has no explicit close: its destructor flushes and closes it on return,
        // before a child process can read it.
        QFile jpg(dir.filePath(QStringLiteral("page1.jpg")));
        QVERIFY(jpg.open(QIODevice::WriteOnly));
        jpg.write(tinyJpeg());
    }

    void fixtures_data()
    {
        // An empty mime means the fixture carries no document and the check is skipped. The
        // comment column is a prefix, because the search string built from it has no closing
        // bracket: what follows "Zernikes: " may vary.
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("sopClass");
        QTest::addColumn<QString>("modality");
        QTest::addColumn<QString>("mime");
        QTest::addColumn<QString>("comment");
        QTest::newRow("pdf report") << "pdf-report"
                                    << "EncapsulatedPDFStorage"
                                    << "AR"
                                    << "application/pdf"
                                    << "Mode: AR+K; Zernikes: ";
        QTest::newRow("autorefraction") << "ar-only"
                                        << "AutorefractionMeasurementsStorage"
                                        << "AR"
                                        << ""
                                        << "Mode: AR; Zernikes: ";
        QTest::newRow("keratometry") << "k-only"
                                     << "KeratometryMeasurementsStorage"
                                     << "KER"
                                     << ""
                                     << "PupilStats: ";
    }
    void fixtures()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, sopClass);
        QFETCH(QString, modality);
        QFETCH(QString, mime);
        QFETCH(QString, comment);
        const QString out = dir.filePath(fixture + QStringLiteral(".dcm"));
        // Preset to -1 so that a run that timed out cannot pass for exit code 0.
        int code = -1;
        const QString said =
            run(QStringLiteral(DICOM_WRITE), {dir.filePath(fixture + QStringLiteral(".json")), out}, &code);
        QCOMPARE(code, 0);
        QVERIFY2(said.contains(QStringLiteral("DICOM generated successfully: ") + out), qPrintable(said));

        // Each +P restricts the dump to one tag: SOP class, modality, MIME type of the document
        // and image comments, in that order.
        const QString dump = run(QStringLiteral("dcmdump"),
                                 {QStringLiteral("+P"), QStringLiteral("0008,0016"), QStringLiteral("+P"),
                                  QStringLiteral("0008,0060"), QStringLiteral("+P"), QStringLiteral("0042,0012"),
                                  QStringLiteral("+P"), QStringLiteral("0020,4000"), out});
        // dcmdump prints a well-known UID as "=Name". The equals sign in front and the blank
        // behind force a match of the whole name, so a longer class name with the same beginning
        // does not count.
        QVERIFY2(dump.contains(QStringLiteral("=") + sopClass + QLatin1Char(' ')), qPrintable(dump));
        QVERIFY2(dump.contains(QStringLiteral("CS [") + modality + QStringLiteral("]")), qPrintable(dump));
        if (!mime.isEmpty())
            QVERIFY2(dump.contains(QStringLiteral("LO [") + mime + QStringLiteral("]")), qPrintable(dump));
        QVERIFY2(dump.contains(QStringLiteral("LT [") + comment), qPrintable(dump));

        // Without +L dcmdump shortens long values, and the pattern below needs the closing
        // bracket.
        const QString all = run(QStringLiteral("dcmdump"), {QStringLiteral("+L"), out});
        // Matches UIDs printed as digits in brackets. Those dcmdump translates to "=Name", such as
        // the SOP class, are not counted.
        const QRegularExpression uid(QStringLiteral("UI \\[([0-9.]*)\\]"));
        int uids = 0;
        for (auto it = uid.globalMatch(all); it.hasNext(); ++uids) {
            const QString value = it.next().captured(1);
            QVERIFY2(value.size() <= 64, qPrintable(value));
        }
        // Keeps the loop above from passing on nothing: with no match at all, the length check
        // would never run.
        QVERIFY(uids >= 4);

        const QString verdict = run(QStringLiteral("dciodvfy"), {out});
        // Lines that begin with "Error" fail the test, while warnings from the validator are
        // accepted. Its exit code is not consulted.
        for (const QString &line : verdict.split(QLatin1Char('\n')))
            QVERIFY2(!line.startsWith(QLatin1String("Error")), qPrintable(line));
    }

    // Decimal strings are the same under a comma-decimal locale as under C, and valid.
    void sameValuesWhateverTheLocale_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("autorefraction") << "ar-only"
                                        << QStringList{"(0046,0146) FD 2.5", "(0046,0147) FD -1.75",
                                                       "(0018,9904) DS [12.000000]", "(0046,0147) FD -0.25",
                                                       "(0022,0009) FL 180"};
        // An empty list asks for no particular values: the row still checks that both locales give
        // the same numbers.
        QTest::newRow("keratometry") << "k-only" << QStringList{};
        QTest::newRow("pdf report") << "pdf-report" << QStringList{};
    }
    void sameValuesWhateverTheLocale()
    {
        QFETCH(QString, fixture);
        QFETCH(QStringList, values);
        {
            // The name is copied into a std::string because the next setlocale call may overwrite
            // the buffer it points to. The old locale is put back before the check, as a failing
            // QVERIFY2 returns at once and would leave this process with decimal commas.
            const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
            const bool german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
            std::setlocale(LC_NUMERIC, saved.c_str());
            QVERIFY2(german, "the de_DE.UTF-8 locale is missing: run scripts/setup");
        }
        QMap<QString, QStringList> numbers;
        for (const QString &locale : {QStringLiteral("C"), QStringLiteral("de_DE.UTF-8")}) {
            const QString out = dir.filePath(fixture + QLatin1Char('-') + locale + QStringLiteral(".dcm"));
            int code = -1;
            run(QStringLiteral(DICOM_WRITE), {dir.filePath(fixture + QStringLiteral(".json")), out}, &code, locale);
            QCOMPARE(code, 0);
            // No locale is passed here, so both files are dumped in the same environment and a
            // difference comes from the files, not from dcmdump's own formatting.
            const QString dump = run(QStringLiteral("dcmdump"), {QStringLiteral("+L"), out});
            // Every number (DS, IS, FD, FL) and the image comments, which carry numbers too.
            const QRegularExpression number(
                QStringLiteral(
                    "^\\s*(\\([0-9A-F]{4},[0-9A-F]{4}\\) (DS|IS|FD|FL) .*\\S)\\s+#|^\\s*(\\(0020,4000\\) .*\\S)\\s+#"),
                QRegularExpression::MultilineOption);
            // operator[] creates the empty list on first use, and the reference lets the loop
            // append straight into the map.
            QStringList &lines = numbers[locale];
            for (auto it = number.globalMatch(dump); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                // Group 1 is set for a numeric VR, group 3 for the image comments. Both run from
                // the tag to the last character before the "#" column, so a line such as
                // "(0046,0146) FD 2.5   # 8, 1" yields "(0046,0146) FD 2.5".
                lines << (m.captured(1).isEmpty() ? m.captured(3) : m.captured(1));
            }
            const QString verdict = run(QStringLiteral("dciodvfy"), {out}, nullptr, locale);
            for (const QString &line : verdict.split(QLatin1Char('\n')))
                QVERIFY2(!line.startsWith(QLatin1String("Error")), qPrintable(locale + QStringLiteral(": ") + line));
        }
        // Two empty lists would compare equal, so the C run must have found some numbers first.
        QVERIFY(!numbers.value(QStringLiteral("C")).isEmpty());
        QCOMPARE(numbers.value(QStringLiteral("de_DE.UTF-8")), numbers.value(QStringLiteral("C")));
        const QString all = numbers.value(QStringLiteral("C")).join(QLatin1Char('\n'));
        for (const QString &v : values)
            QVERIFY2(all.contains(v), qPrintable(v + QStringLiteral(" in:\n") + all));
        // The tag and the blank after it, "(gggg,eeee) ", take 12 characters and hold a comma of
        // their own. mid(12) drops them, leaving the VR and value to be searched.
        for (const QString &line : numbers.value(QStringLiteral("C")))
            QVERIFY2(!line.contains(QLatin1String(" DS [")) || !line.mid(12).contains(QLatin1Char(',')),
                     qPrintable(line));
    }

    void failureExitsNonZero()
    {
        QFile bad(dir.filePath(QStringLiteral("bad.json")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write(R"({"patient":{"name":"A"}})");
        bad.close();
        // Starts at 0, the code of a success, so a timeout that never sets it fails the comparison
        // with 1.
        int code = 0;
        const QString said =
            run(QStringLiteral(DICOM_WRITE), {bad.fileName(), dir.filePath(QStringLiteral("bad.dcm"))}, &code);
        QCOMPARE(code, 1);
        QVERIFY(said.contains(QStringLiteral("[ERROR] There was an error trying to generate DICOM")));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("bad.dcm"))));
    }
};

// The guiless main supplies a QCoreApplication and needs no display.
QTEST_GUILESS_MAIN(TstDicomTool)
#include "tst_dicomtool.moc"
