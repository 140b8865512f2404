/*
 * Exercises how settings are defaulted, saved, loaded, checked and set, using one settings.ini
 * path in a temporary directory that all the tests share. init() deletes that file and its .broken
 * copy before each test and each data row, so no case sees what an earlier one stored there. Tests
 * fill the file either through AppSettings::save or with raw text, then load it into a fresh
 * AppSettings and compare fields or the JSON from the getters. Loads that should or should not
 * complain run inside captureWarnings, which returns the logged warnings for comparison.
 */
#include "FileSizeLimit.h"
#include "settings/AppSettings.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// Qt Test runs the private slots as tests; the members above them are helpers. The directory lives
// as long as the test object, so a file or folder under a name that init() does not remove is
// still there for the tests that follow.
class TstAppSettings : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // Only joins the names; there is no file until a test writes one.
    QString path() const { return dir.filePath(QStringLiteral("settings.ini")); }

    // Every setting, as the getters publish them.
    static QJsonObject everything(const AppSettings &s)
    {
        // The unit display object is the base, and the other parts are copied into it with an
        // underscore before each key, so FR becomes _FR. Without the prefix a key shared with the
        // base or with the plain names added below would replace a value, and a difference could
        // go unseen.
        QJsonObject all = s.unitDisplayJson();
        for (const QJsonObject &part : {s.pdfConfigJson(), s.screeningJson(), s.languageValidationJson()})
            for (auto it = part.begin(); it != part.end(); ++it)
                all.insert(QStringLiteral("_") + it.key(), it.value());
        all.insert(QStringLiteral("language"), s.language);
        all.insert(QStringLiteral("dataUsagePolicy"), s.dataUsagePolicy);
        all.insert(QStringLiteral("languageVersion"), s.languageVersion);
        all.insert(QStringLiteral("lastSync"), s.lastSync);
        return all;
    }

    // The warnings `run` logs.
    template <typename F> static QStringList captureWarnings(F run)
    {
        // QtMessageHandler is a plain function pointer, so the handler below cannot capture the
        // local list and reaches it through this static pointer. Each type of `run` has its own
        // pointer, and a nested call with the same type would redirect the outer one's warnings.
        static QStringList *sink = nullptr;
        QStringList warnings;
        sink = &warnings;
        // While this handler is installed it receives the whole process's messages. Warnings are
        // kept; messages of other types are dropped and not passed on to the previous handler.
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &msg) {
                if (type == QtWarningMsg && sink)
                    sink->append(msg);
            });
        // A failed QVERIFY inside `run` returns from that lambda, not from this function, so the
        // previous handler is put back in that case too.
        run();
        qInstallMessageHandler(previous);
        // The pointer must not outlive the local list. It is cleared after the handler is
        // replaced, so no message can arrive between the two steps and find it null.
        sink = nullptr;
        return warnings;
    }

    // Goes through QSettings instead of AppSettings::save, so the file can hold a single key, or
    // one the application does not know. Keys already in the file stay.
    void writeRaw(const QString &group, const QString &key, const QVariant &value)
    {
        QSettings ini(path(), QSettings::IniFormat);
        ini.beginGroup(group);
        ini.setValue(key, value);
        ini.endGroup();
        ini.sync();
    }

private slots:
    void init()
    {
        QFile::remove(path());
        // A copy left by an earlier row would make settingsKeysInRange fail and could pass for the
        // copy that a later test expects.
        QFile::remove(path() + QStringLiteral(".broken"));
    }

    // The language comes from the first half of the locale: da_DK gives DA, although the Danish
    // flag in LANGUAGE_VALIDATION is stored under DK.
    void firstRunDefaults_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("language");
        QTest::newRow("en_US") << "en_US"
                               << "EN";
        QTest::newRow("da_DK kept as DA") << "da_DK"
                                          << "DA";
        QTest::newRow("nb_NO kept as NB") << "nb_NO"
                                          << "NB";
    }

    void firstRunDefaults()
    {
        QFETCH(QString, locale);
        QFETCH(QString, language);
        AppSettings s;
        s.applyDefaults(locale);
        QVERIFY(s.save(path()));

        // A second object is loaded, so the values compared below come from the file and not from
        // the memory of the one that saved it.
        AppSettings r;
        QVERIFY(r.load(path()));
        QCOMPARE(r.language, language);
        QCOMPARE(r.display.diopterPrecision, 0);
        QCOMPARE(r.display.axisPrecision, 1);
        // 3 is the first-run default, while a file without this key reads as 0. The check
        // therefore also fails if save leaves the key out.
        QCOMPARE(r.display.keratometryIndex, 3);
        QCOMPARE(r.display.matchCurrentDevice, 0);
        QCOMPARE(r.pdf.visualExamHandle1, 1.0);
        QCOMPARE(r.pdf.visualExamHandle2, 1.0);
        QCOMPARE(r.languageVersion, QStringLiteral("0.0"));
        for (int f : r.languageValidation)
            QCOMPARE(f, 0);
        QCOMPARE(r.screeningMode, false);

        // A key whose default equals its read default would load the same whether or not it was
        // written, so its presence is checked in the file itself.
        QSettings ini(path(), QSettings::IniFormat);
        for (const char *key : {"DISPLAY_CONFIGURATION/KERATOMETRIC_INDEX", "PDF_REPORT/CUSTOM_MESSAGE_CHECK",
                                "GENERAL_CONFIGURATION/DATA_PROTECTION_POLICY", "LANGUAGE_VALIDATION/DK",
                                "LANGUAGE_VALIDATION/languageVersion", "SCREENING/SCREENING_POP_UP"})
            QVERIFY2(ini.contains(QLatin1String(key)), key);
    }

    void roundTrip()
    {
        AppSettings s;
        s.applyDefaults(QStringLiteral("en_US"));
        // The braces fill the fields in declaration order: axis precision is the second,
        // keratometric index the sixth, match current device the seventh. Reordering the struct
        // would change what these numbers mean without a compile error. Each value has to be one
        // that load accepts, or the comparison below would meet a default.
        s.display = {2, 0, 1, 1, 1, 4, 1, 3};
        // The comma and the accented letter must survive the ini format, in which an unquoted
        // comma splits a value into a list.
        s.pdf = {QStringLiteral("Optica Sur"),
                 QStringLiteral("Calle 1, Málaga"),
                 QStringLiteral("/tmp/logo.png"),
                 2.5,
                 7.25,
                 QStringLiteral("Gracias"),
                 1};
        s.language = QStringLiteral("ES");
        s.dataUsagePolicy = 1;
        s.languageValidation[16] = 1;
        s.languageVersion = QStringLiteral("1.7");
        s.screeningMode = true;
        // Has to be a real time in the form load accepts; other text, such as "yesterday", would
        // read back as if the key were missing.
        s.lastSync = QStringLiteral("2026-12-30 10:52");
        QVERIFY(s.save(path()));

        AppSettings r;
        QVERIFY(r.load(path()));
        QCOMPARE(r.lastSync, s.lastSync);
        // Comparing the JSON objects covers the whole group at once, including fields not named in
        // this test.
        QCOMPARE(r.unitDisplayJson(), s.unitDisplayJson());
        QCOMPARE(r.pdfConfigJson(), s.pdfConfigJson());
        QCOMPARE(r.language, s.language);
        QCOMPARE(r.dataUsagePolicy, 1);
        QCOMPARE(r.languageValidationJson(), s.languageValidationJson());
        QCOMPARE(r.languageVersion, s.languageVersion);
        QCOMPARE(r.screeningJson(), s.screeningJson());
    }

    // Values each key takes as the file may hold them: read without a message and without a
    // copy of the file kept aside.
    void settingsKeysInRange()
    {
        // Raw text lets the values take forms a person might type, such as 3.9, true or FALSE. The
        // quotes round the store name keep its comma from making a list of it.
        QFile f(path());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[DISPLAY_CONFIGURATION]\nKERATOMETRIC_INDEX=3.9\nMATCH_CURRENT_DEVICE=true\nAXIS_PRECISION=2\n"
                "VA_NOTATION=3\n[PDF_REPORT]\nVISUAL_EXAM_HANDLE_1=99.99\nVISUAL_EXAM_HANDLE_2=-4.5\n"
                "STORE_NAME=\"Optica, Sur\"\n[GENERAL_CONFIGURATION]\nLANGUAGE=DA\n[LANGUAGE_VALIDATION]\nFR=2\n"
                "languageVersion=2.3.9\n[SCREENING]\nSCREENING_MODE=FALSE\nSCREENING_POP_UP=1\n");
        // Closing flushes the buffered text; a load before that could find the file empty or
        // incomplete.
        f.close();
        const QStringList warnings = captureWarnings([this] {
            AppSettings r;
            QVERIFY(r.load(path()));
            QVERIFY(!r.damaged());
            // The fraction is cut off, not rounded: 3.9 gives 3. Eye notation, by contrast,
            // refuses 0.5.
            QCOMPARE(r.display.keratometryIndex, 3);
            QCOMPARE(r.display.matchCurrentDevice, 1);
            QCOMPARE(r.display.axisPrecision, 2);
            QCOMPARE(r.display.vaNotation, 3);
            QCOMPARE(r.display.diopterPrecision, 0); // missing: read default
            QCOMPARE(r.pdf.visualExamHandle1, 99.99);
            // The second handle may be negative; the first may not, as the -0.25 row of
            // settingsKeysOutOfRange_data shows.
            QCOMPARE(r.pdf.visualExamHandle2, -4.5);
            QCOMPARE(r.pdf.storeName, QStringLiteral("Optica, Sur"));
            QCOMPARE(r.language, QStringLiteral("DA"));
            // A validation flag of 2 counts as set and is published as a boolean.
            QCOMPARE(r.languageValidationJson().value(QStringLiteral("FR")).toBool(), true);
            QCOMPARE(r.languageVersion, QStringLiteral("2.3.9"));
            QCOMPARE(r.screeningMode, false);
            QCOMPARE(r.screeningPopUp, true);
            QVERIFY(r.save(path()));
            QSettings ini(path(), QSettings::IniFormat);
            // Saving normalises the spelling: the "true" read above is written back as 1.
            QCOMPARE(ini.value(QStringLiteral("DISPLAY_CONFIGURATION/MATCH_CURRENT_DEVICE")).toString(),
                     QStringLiteral("1"));
        });
        // The save ran inside the lambda too, so it must be as silent as the load.
        QCOMPARE(warnings, QStringList());
        QVERIFY(!QFile::exists(path() + QStringLiteral(".broken")));
    }

    void missingKeratometricIndexReadsZero()
    {
        // Some other key has to be present, because an empty file counts as missing and load would
        // return false.
        writeRaw(QStringLiteral("GENERAL_CONFIGURATION"), QStringLiteral("LANGUAGE"), QStringLiteral("EN"));
        AppSettings r;
        QVERIFY(r.load(path()));
        // The read default is 0, unlike the 3 that applyDefaults sets for a first run.
        QCOMPARE(r.display.keratometryIndex, 0);
    }

    // A present value that is none of its key's reads as if the key were missing (its read
    // default), is logged once with the key, and the file is kept aside as settings.ini.broken;
    // the next save writes the default in its place. Replaces the conversions of earlier builds
    // (AXIS_PRECISION=-99999999999 read as -1215752191, SCREENING_MODE=maybe as true, a
    // MATCH_CURRENT_DEVICE of 5 as 1, a KERATOMETRIC_INDEX of 2147483647.5 as 2147483647).
    void settingsKeysOutOfRange_data()
    {
        // A row is a group and one ini line; the test takes the key's name from the text before
        // the equals sign.
        QTest::addColumn<QByteArray>("group");
        QTest::addColumn<QByteArray>("line");
        const auto row = [](const char *name, const char *group, const char *line) {
            QTest::newRow(name) << QByteArray(group) << QByteArray(line);
        };
        row("axis precision beyond int", "DISPLAY_CONFIGURATION", "AXIS_PRECISION=-99999999999");
        // The first value past the range, since settingsKeysInRange accepts 2.
        row("axis precision 3", "DISPLAY_CONFIGURATION", "AXIS_PRECISION=3");
        row("diopter precision text", "DISPLAY_CONFIGURATION", "DIOPTER_PRECISION=abc");
        row("diopter precision -1", "DISPLAY_CONFIGURATION", "DIOPTER_PRECISION=-1");
        row("cylinder notation 2", "DISPLAY_CONFIGURATION", "CYL_NOTATION=2");
        row("eye notation fraction", "DISPLAY_CONFIGURATION", "EYE_NOTATION=0.5");
        // The unquoted comma makes QSettings return a list instead of a single string.
        row("keratometry unit list", "DISPLAY_CONFIGURATION", "KERATOMETRY_UNIT=0, 1");
        // Just past the top: roundTrip stores 4, and 5 is refused.
        row("keratometric index 5", "DISPLAY_CONFIGURATION", "KERATOMETRIC_INDEX=5");
        row("keratometric index -2.5", "DISPLAY_CONFIGURATION", "KERATOMETRIC_INDEX=-2.5");
        row("keratometric index 1e99", "DISPLAY_CONFIGURATION", "KERATOMETRIC_INDEX=1e99");
        // Comparisons with nan are false, so a test for "below the minimum or above the maximum"
        // would let it through.
        row("keratometric index nan", "DISPLAY_CONFIGURATION", "KERATOMETRIC_INDEX=nan");
        row("keratometric index int's largest", "DISPLAY_CONFIGURATION", "KERATOMETRIC_INDEX=2147483647.5");
        row("match current device 5", "DISPLAY_CONFIGURATION", "MATCH_CURRENT_DEVICE=5");
        row("va notation 4", "DISPLAY_CONFIGURATION", "VA_NOTATION=4");
        // The upper bound lies between 99.99, which settingsKeysInRange reads as it stands, and
        // 100.
        row("visual exam 100", "PDF_REPORT", "VISUAL_EXAM_HANDLE_1=100");
        row("visual exam negative", "PDF_REPORT", "VISUAL_EXAM_HANDLE_1=-0.25");
        row("visual exam inf", "PDF_REPORT", "VISUAL_EXAM_HANDLE_1=inf");
        row("second visual exam nan", "PDF_REPORT", "VISUAL_EXAM_HANDLE_2=nan");
        row("custom message check 2", "PDF_REPORT", "CUSTOM_MESSAGE_CHECK=2");
        // The @ByteArray prefix makes QSettings return a byte array where the key holds a string.
        row("store name of another type", "PDF_REPORT", "STORE_NAME=@ByteArray(Optica)");
        // The doubled backslashes leave the escapes in the file for QSettings to decode. Single
        // ones would put a zero byte in the C string, and QByteArray would end the line there.
        row("store name of no known type", "PDF_REPORT", "STORE_NAME=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x1)");
        // A language has to be a known code, so text with path parts in it is refused, as it is by
        // setLanguage.
        row("language path", "GENERAL_CONFIGURATION", "LANGUAGE=../EN");
        row("data protection 7", "GENERAL_CONFIGURATION", "DATA_PROTECTION_POLICY=7");
        row("last copy not a time", "GENERAL_CONFIGURATION", "LAST_SYNC=yesterday");
        // The form is right but the day does not exist, so matching the pattern alone is not
        // enough.
        row("last copy of no such day", "GENERAL_CONFIGURATION", "LAST_SYNC=2026-02-31 10:00");
        row("validation flag text", "LANGUAGE_VALIDATION", "FR=yes");
        row("validation flag beyond int", "LANGUAGE_VALIDATION", "DK=99999999999");
        row("screening mode maybe", "SCREENING", "SCREENING_MODE=maybe");
        // A key that is present with an empty value is not the same as a missing one: it is
        // reported, whereas a missing key reads its default in silence.
        row("screening mode empty", "SCREENING", "SCREENING_MODE=");
        row("screening pop-up 2", "SCREENING", "SCREENING_POP_UP=2");
    }
    // Loads the file first without the bad line and then with it. Equal results show that the bad
    // value read exactly like a missing key, without listing every key's default here.
    void settingsKeysOutOfRange()
    {
        QFETCH(QByteArray, group);
        QFETCH(QByteArray, line);
        // Another key of the same file that reads as it stands, and one in another group.
        const QByteArray others = "[PDF_REPORT]\nCUSTOM_MESSAGE=Kept\n[SCREENING_NOTES]\nNOTE=of another tool\n";
        // For the PDF_REPORT rows this group header appears twice in the file. QSettings merges
        // the two sections, so CUSTOM_MESSAGE must still be read.
        const QByteArray bad = others + "[" + group + "]\n" + line + "\n";
        // Group PDF_REPORT with line VISUAL_EXAM_HANDLE_1=100 gives
        // PDF_REPORT/VISUAL_EXAM_HANDLE_1, the name the warning has to contain.
        const QString key = QString::fromLatin1(group + "/" + line.left(line.indexOf('=')));

        QFile f(path());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(others);
        f.close();
        AppSettings withoutKey;
        QVERIFY(withoutKey.load(path()));

        // Truncating matters here, as the file still holds the text of the first load.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bad);
        f.close();
        AppSettings r;
        const QStringList warnings = captureWarnings([&r, this] { QVERIFY(r.load(path())); });
        QCOMPARE(everything(r), everything(withoutKey));
        QCOMPARE(r.pdf.customMessage, QStringLiteral("Kept"));
        // Filtering by key allows for warnings about the file as a whole, while the key itself
        // must be named exactly once.
        QCOMPARE(warnings.filter(key).size(), 1);
        QVERIFY(r.damaged());
        QFile broken(path() + QStringLiteral(".broken"));
        QVERIFY(broken.open(QIODevice::ReadOnly));
        // The copy must match byte for byte, so it has to be of the file as it was before anything
        // was rewritten.
        QCOMPARE(broken.readAll(), bad);

        // The saved file reads back without a word, the key holding its default; the readable
        // key of another tool stays.
        QVERIFY(r.save(path()));
        QCOMPARE(QSettings(path(), QSettings::IniFormat).value(QStringLiteral("SCREENING_NOTES/NOTE")).toString(),
                 QStringLiteral("of another tool"));
        // A third object shows that the saved file is sound by itself: no warnings, no damage, and
        // the same values as a file without the key.
        AppSettings back;
        QCOMPARE(captureWarnings([&back, this] { QVERIFY(back.load(path())); }), QStringList());
        QCOMPARE(everything(back), everything(withoutKey));
        QVERIFY(!back.damaged());
    }

    // A file that does not parse as settings is kept aside whole, and nothing of it but the
    // application's own keys, each checked, reaches the new file.
    void damagedFileKeptAside()
    {
        // One good key, then a line with no equals sign, a group header that is never closed, and
        // a well-formed group of another tool.
        const QByteArray damaged = "[DISPLAY_CONFIGURATION]\nAXIS_PRECISION=2\n\x01\x02 junk\n[OTHER\nKEY=1\n"
                                   "[SETTINGS_OF_ANOTHER_TOOL]\nWIDTH=3\n";
        QFile f(path());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(damaged);
        f.close();
        AppSettings r;
        // Sets axis precision to 1, so the 2 expected below can only have come from the damaged
        // file.
        r.applyDefaults(QStringLiteral("en_US"));
        // Load still returns true for a damaged file. At least one warning must name it; the exact
        // number is left open.
        QVERIFY(
            captureWarnings([&r, this] { QVERIFY(r.load(path())); }).filter(QStringLiteral("settings.ini")).size() >=
            1);
        QVERIFY(r.damaged());
        QCOMPARE(r.display.axisPrecision, 2);
        QVERIFY(r.save(path()));
        QFile broken(path() + QStringLiteral(".broken"));
        QVERIFY(broken.open(QIODevice::ReadOnly));
        QCOMPARE(broken.readAll(), damaged);
        QFile written(path());
        QVERIFY(written.open(QIODevice::ReadOnly));
        // The raw bytes are searched, because reading through QSettings could hide leftovers it
        // does not parse. WIDTH must go although its group is well formed: keys of other tools
        // stay only when the whole file parses.
        const QByteArray bytes = written.readAll();
        QVERIFY2(!bytes.contains("junk") && !bytes.contains("OTHER") && !bytes.contains("WIDTH"), bytes.constData());
        QSettings ini(path(), QSettings::IniFormat);
        QCOMPARE(ini.status(), QSettings::NoError);
        QCOMPARE(ini.value(QStringLiteral("DISPLAY_CONFIGURATION/AXIS_PRECISION")).toInt(), 2);
    }

    // The setters take the same values the file may hold: one outside them keeps the stored value.
    void settersRefuseWhatTheFileMayNotHold()
    {
        AppSettings s;
        s.applyDefaults(QStringLiteral("en_US"));
        // The returned list is ignored; the wrapper just keeps the expected warnings out of the
        // test log.
        captureWarnings([&s] {
            s.setDisplay(t_UnitDisplayOptions{2, 7, 1, 1, 1, 4, 5, -1});
            s.setPdf(t_PdfReport{QStringLiteral("Store"), QString(), QString(), 150.0, 2.0, QString(), 3});
            QVERIFY(!s.setLanguage(QStringLiteral("../FR")));
            QVERIFY(!s.setDataUsagePolicy(9));
        });
        AppSettings expected;
        // Each field is judged by itself. The 7 for axis precision, 5 for match current device and
        // -1 for VA notation are refused and keep the defaults 1, 0 and 0, while the other five
        // values are stored.
        expected.display = t_UnitDisplayOptions{2, 1, 1, 1, 1, 4, 0, 0};
        QCOMPARE(s.unitDisplayJson(), expected.unitDisplayJson());
        QCOMPARE(s.pdf.storeName, QStringLiteral("Store"));
        // 150.0 is out of range and leaves the default 1.0, while 2.0 from the same call is taken.
        QCOMPARE(s.pdf.visualExamHandle1, 1.0);
        QCOMPARE(s.pdf.visualExamHandle2, 2.0);
        QCOMPARE(s.pdf.customMessageCheck, 0);
        QCOMPARE(s.language, QStringLiteral("EN"));
        QCOMPARE(s.dataUsagePolicy, 0);
    }

    void missingFileIsReported()
    {
        AppSettings r;
        QVERIFY(!r.load(path()));
        // Save does not create missing folders; it returns false.
        QVERIFY(!r.save(dir.filePath(QStringLiteral("no/such/folder/settings.ini"))));
    }

    // An empty file (left by an earlier version stopped while creating it) holds no settings:
    // it reads as missing, so the defaults are written again, and a save fills it.
    void emptyFileReadsAsMissing()
    {
        // Opening for writing and closing again leaves a file of zero bytes.
        QFile empty(path());
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        AppSettings r;
        QVERIFY(!r.load(path()));
        AppSettings s;
        s.applyDefaults(QStringLiteral("en_US"));
        s.pdf.storeName = QStringLiteral("Optica");
        QVERIFY(s.save(path()));
        // The object whose first load failed is used again, so a failed load must not keep a later
        // one from succeeding.
        QVERIFY(r.load(path()));
        QCOMPARE(r.pdf.storeName, QStringLiteral("Optica"));
    }

    // A file that exists but takes no write (here a folder in its place) is a failed save.
    void unwritableFileIsReported()
    {
        // A name of its own, because QFile::remove in init() cannot delete a folder and one at
        // path() would block the tests that follow.
        const QString blocked = dir.filePath(QStringLiteral("blocked.ini"));
        QVERIFY(QDir().mkpath(blocked));
        AppSettings s;
        s.applyDefaults(QStringLiteral("en_US"));
        QVERIFY(!s.save(blocked));
    }

    // A disk that fills part way through a save leaves the earlier file as it was and reports
    // the failure; QSettings alone would put the cut-short file in its place.
    void cutShortSaveKeepsEarlierFile_data()
    {
        QTest::addColumn<int>("limit");
        QTest::newRow("nothing fits") << 0;
        QTest::newRow("first lines") << 100;
        QTest::newRow("inside the last line") << -1; // the new file's size less 8 bytes
    }
    void cutShortSaveKeepsEarlierFile()
    {
        // QFETCH declares an ordinary local variable, which is why the marker -1 can be replaced
        // further down.
        QFETCH(int, limit);
        AppSettings s;
        s.applyDefaults(QStringLiteral("en_US"));
        QVERIFY(s.save(path()));
        QFile file(path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();

        // The longer texts make the new file larger than the earlier one, so a limit can lie
        // between the two sizes.
        s.pdf.storeName = QStringLiteral("Optica Central");
        s.pdf.customMessage = QStringLiteral("Thank you");
        if (limit < 0) {
            // The full size is measured by saving to a second directory, which leaves the first
            // with nothing but its settings.ini for the listing below.
            QTemporaryDir other;
            const QString probe = other.filePath(QStringLiteral("settings.ini"));
            QVERIFY(s.save(probe));
            // If the complete file has 600 bytes, for example, the limit becomes 592 and the write
            // stops within the last line.
            limit = int(QFileInfo(probe).size()) - 8;
            QVERIFY(limit > before.size()); // cut after the earlier file's length
        }
        {
            // The limit is bound to this block, since the save near the end of the test has to
            // succeed again.
            FileSizeLimit lowered{rlim_t(limit)};
            QVERIFY(lowered.isValid());
            QVERIFY(!s.save(path()));
        }
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        file.close();
        // Hidden files are listed too, so a leftover staging file shows under whatever name it
        // has. The folder blocked.ini does not count, as only files are asked for.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("settings.ini")});
        // The failed save must leave the object usable: the same values now go through.
        QVERIFY(s.save(path()));
        AppSettings r;
        QVERIFY(r.load(path()));
        QCOMPARE(r.pdf.storeName, QStringLiteral("Optica Central"));
    }

    // Keys of the file that are none of the application's stay; a staging file left by an end
    // during an earlier save is not read into the new one.
    void saveKeepsOtherKeysAndIgnoresStaging()
    {
        writeRaw(QStringLiteral("OTHER"), QStringLiteral("KEPT"), QStringLiteral("yes"));
        {
            // The block ends before the save so that the QSettings destructor has written the
            // leftover to disk by then.
            QSettings leftover(path() + QStringLiteral(".saving"), QSettings::IniFormat);
            leftover.setValue(QStringLiteral("PDF_REPORT/STORE_NAME"), QStringLiteral("stale"));
            leftover.setValue(QStringLiteral("STALE/KEY"), 1);
        }
        // This object never loads the file, so OTHER/KEPT survives only if save itself carries
        // over what is on disk.
        AppSettings s;
        s.applyDefaults(QStringLiteral("en_US"));
        s.pdf.storeAddress = QStringLiteral("Main St, 5");
        QVERIFY(s.save(path()));
        QSettings ini(path(), QSettings::IniFormat);
        QCOMPARE(ini.value(QStringLiteral("OTHER/KEPT")).toString(), QStringLiteral("yes"));
        QVERIFY(!ini.contains(QStringLiteral("STALE/KEY")));
        // An empty name shows that the value came from this object and not from the staging file's
        // "stale".
        QCOMPARE(ini.value(QStringLiteral("PDF_REPORT/STORE_NAME")).toString(), QString());
        QCOMPARE(ini.value(QStringLiteral("PDF_REPORT/STORE_ADDRESS")).toString(), QStringLiteral("Main St, 5"));
        QVERIFY(!QFile::exists(path() + QStringLiteral(".saving")));
    }

    void languageOptions()
    {
        // Without validation flags only English, the texts' own language, counts as validated.
        QVariantList empty = AppSettings::buildLanguageOptions({});
        QCOMPARE(empty.size(), 17);
        // The position decides: index 0 is English, and the other 16 must be marked as not
        // validated.
        for (int i = 0; i < empty.size(); ++i)
            QCOMPARE(empty[i].toMap().value(QStringLiteral("valid")).toBool(), i == 0);
        // Each language by its own name.
        QCOMPARE(empty[0].toMap().value(QStringLiteral("value")).toString(), QStringLiteral("English"));
        QCOMPARE(empty[9].toMap().value(QStringLiteral("value")).toString(), QStringLiteral("中文 (简体)"));
        QCOMPARE(empty[16].toMap().value(QStringLiteral("value")).toString(), QStringLiteral("Dansk"));

        // Flags go in by code and come out by position: EN at 0, ES at 1, FR at 3 and DK at 16.
        const QVariantList some = AppSettings::buildLanguageOptions(QJsonObject{{QStringLiteral("EN"), false},
                                                                                {QStringLiteral("ES"), true},
                                                                                {QStringLiteral("FR"), 1},
                                                                                {QStringLiteral("DK"), false}});
        QCOMPARE(some[0].toMap().value(QStringLiteral("valid")).toBool(),
                 true); // a flag cannot make English machine-made
        QCOMPARE(some[1].toMap().value(QStringLiteral("valid")).toBool(), true);
        QCOMPARE(some[3].toMap().value(QStringLiteral("valid")).toBool(), false); // a number is not a boolean
        QCOMPARE(some[16].toMap().value(QStringLiteral("valid")).toBool(), false);
    }
};

// Needs no display, since it creates a QCoreApplication only. The .moc include after it is
// required because the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TstAppSettings)
#include "tst_appsettings.moc"
