/*
 * Exercises ZvScreening together with its JSON file: the first start, damaged files, edits, copies
 * from a device, import, export and writing while another thread reads. A test usually puts a file
 * in place or loads the default, attaches a SignalLog, acts, and then compares the signals, the
 * configuration in memory and the bytes on disk. init() gives each test, and each data row, a new
 * data home, so none depends on what another one wrote. Timings run at a tenth of their length,
 * which keeps the waits for the deferred write short.
 */
#include "FileMode.h"
#include "ScreeningConfigFile.h"
#include "ScreeningDefaults.h"
#include "TestDataHome.h"
#include "Timing.h"
#include "ZvScreening.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>

// Records the names of the signals of one ZvScreening in emission order.
class SignalLog : public QObject
{
public:
    // The connections are direct, as both objects live in the test's thread, so names holds the
    // order of emission. Tests that care about one action attach the log after load(), which emits
    // signals of its own. loadProblemChanged is not recorded, so the expected lists leave it out
    // even where load() emits it.
    explicit SignalLog(ZvScreening *s)
    {
        // The argument becomes part of the recorded name, so an expected list tells a shadow
        // change, configChanged(true), from an ordinary one, configChanged(false).
        connect(s, &ZvScreening::configChanged, this,
                [this](bool shadow) { names << QStringLiteral("configChanged(%1)").arg(shadow ? "true" : "false"); });
        connect(s, &ZvScreening::configChangedShadow, this, [this] { names << QStringLiteral("configChangedShadow"); });
        connect(s, &ZvScreening::categoryListChanged, this, [this] { names << QStringLiteral("categoryListChanged"); });
        connect(s, &ZvScreening::categoryActiveChanged, this,
                [this] { names << QStringLiteral("categoryActiveChanged"); });
        connect(s, &ZvScreening::guidelineSelected, this, [this] { names << QStringLiteral("guidelineSelected"); });
        connect(s, &ZvScreening::guidelineNameChanged, this,
                [this] { names << QStringLiteral("guidelineNameChanged"); });
        connect(s, &ZvScreening::guidelineAdded, this, [this] { names << QStringLiteral("guidelineAdded"); });
        connect(s, &ZvScreening::guidelineRemoved, this, [this] { names << QStringLiteral("guidelineRemoved"); });
        connect(s, &ZvScreening::riskFactorChanged, this, [this] { names << QStringLiteral("riskFactorChanged"); });
        connect(s, &ZvScreening::fileLoaded, this, [this](const QString &p) {
            names << QStringLiteral("fileLoaded");
            paths << p;
        });
        connect(s, &ZvScreening::fileSaved, this, [this](const QString &p) {
            names << QStringLiteral("fileSaved");
            paths << p;
        });
        connect(s, &ZvScreening::errorOccurred, this, [this](const QString &m) {
            names << QStringLiteral("errorOccurred");
            errors << m;
        });
    }
    void clear()
    {
        names.clear();
        paths.clear();
        errors.clear();
    }
    QStringList names;
    // Paths of loaded and saved files share this list in emission order; an import, for example,
    // gives the source URL first and then the configuration file.
    QStringList paths;
    QStringList errors;
};

class TstScreeningConfig : public QObject
{
    Q_OBJECT

private:
    // Depends on m_home, so it can be used only between init() and cleanup(), not in a _data
    // function.
    QString configPath() const { return m_home->appDataDir() + QStringLiteral("/screening/screening.json"); }
    // Makes the folder first, because neither the test home nor the ZvScreening constructor does
    // so. The bytes are flushed when f is closed at the end, before a test goes on to load them.
    void writeFile(const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(configPath()).absolutePath());
        QFile f(configPath());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // A file that cannot be opened reads as empty, so a test that looks for some text in it fails
    // instead of stopping here.
    QByteArray fileBytes() const
    {
        QFile f(configPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Brings both sides of a comparison to JSON's one number type where one side was read from
    // disk; as variants, a whole number and a double could differ in type.
    static QJsonObject toJson(const QVariantMap &m) { return QJsonObject::fromVariantMap(m); }

    // Held by pointer so that init() can replace it; a new object means a new, empty data home.
    std::unique_ptr<TestDataHome> m_home;

private slots:
    // Qt Test calls this before each test function and again for each of its data rows.
    void init()
    {
        m_home = std::make_unique<TestDataHome>();
        Timing::setScale(0.1); // the 300 ms deferred write becomes 30 ms
    }
    void cleanup()
    {
        // The scale is global to the process, so it is put back instead of being left to whatever
        // runs next.
        Timing::setScale(1.0);
        m_home.reset();
    }

    // The folder the save and open dialogs start in exists on a new account: the documents folder
    // is made, or the home folder stands in where it cannot be.
    void documentsFolderOfANewAccount_data()
    {
        QTest::addColumn<bool>("documentsCanBeMade");
        QTest::newRow("made") << true;
        QTest::newRow("home instead") << false;
    }
    void documentsFolderOfANewAccount()
    {
        QFETCH(bool, documentsCanBeMade);
        QTemporaryDir home;
        // These are read before they are replaced, so that the rest of the tests run with the
        // account's own environment.
        const QByteArray oldHome = qgetenv("HOME");
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
        if (!documentsCanBeMade) {
            // A plain file where the folder would go.
            QFile blocker(home.path() + "/Documents");
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        // Created after the variables are set, so that whatever it works out from the home folder,
        // at construction or in the call, uses the temporary one.
        ZvScreening screening;
        const QString path = screening.documentsPath();
        // The environment is restored before the checks, because a failing check returns from the
        // function at once and would leave later tests with a home folder that has been deleted.
        qputenv("HOME", oldHome);
        // qgetenv() gives an empty array for an unset variable, so an empty value is taken as
        // unset; putting back an empty string would define the variable.
        if (oldConfig.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", oldConfig);
        QVERIFY2(QFileInfo(path).isDir(), qPrintable(path));
        QCOMPARE(path, documentsCanBeMade ? home.path() + "/Documents" : home.path());
    }

    // Pins the names that QML and other users of the meta-object can reach. Adding, removing,
    // renaming or reordering a signal or an invokable method fails here, so such a change has to
    // be made in these lists as well.
    void publishedInterface()
    {
        const QMetaObject &mo = ZvScreening::staticMetaObject;
        QStringList signalNames, invokables;
        // Starting at methodOffset() leaves out what is inherited from QObject.
        for (int i = mo.methodOffset(); i < mo.methodCount(); ++i) {
            const QMetaMethod m = mo.method(i);
            // Slots have a method type of their own and would appear in neither list.
            if (m.methodType() == QMetaMethod::Signal)
                signalNames << QString::fromLatin1(m.name());
            else if (m.methodType() == QMetaMethod::Method)
                invokables << QString::fromLatin1(m.name());
        }
        QCOMPARE(signalNames,
                 (QStringList{"configChanged", "configChangedShadow", "categoryListChanged", "categoryActiveChanged",
                              "guidelineSelected", "guidelineNameChanged", "guidelineAdded", "guidelineRemoved",
                              "riskFactorChanged", "fileLoaded", "fileSaved", "errorOccurred", "loadProblemChanged"}));
        // moc registers one entry for each overload and for each shortened form that a default
        // argument allows, which is how save and hasActiveRiskFactors come to stand here twice.
        QCOMPARE(invokables, (QStringList{"load",
                                          "save",
                                          "save",
                                          "noteSentToDevice",
                                          "takeDeviceConfig",
                                          "importFrom",
                                          "exportTo",
                                          "documentsPath",
                                          "categoryActive",
                                          "setCategoryActive",
                                          "guidelinesForCategory",
                                          "selectedGuidelineName",
                                          "selectedGuidelineId",
                                          "selectGuideline",
                                          "updateGuidelineName",
                                          "deleteGuideline",
                                          "createGuideline",
                                          "riskFactors",
                                          "updateRiskFactor",
                                          "defaultRiskFactors",
                                          "evaluate",
                                          "evaluateAll",
                                          "reevaluateAll",
                                          "hasActiveCategories",
                                          "hasActiveRiskFactors",
                                          "hasActiveRiskFactors",
                                          "selectedRiskFactors",
                                          "getMeasurements",
                                          "setMeasurements",
                                          "getPatientAge",
                                          "setPatientAge",
                                          "validateConfig"}));
        // A constant property has no change signal, so its value must stay the same for the life
        // of the object. loadProblem can change and therefore needs its notify signal.
        QVERIFY(mo.property(mo.indexOfProperty("configFilePath")).isConstant());
        QCOMPARE(mo.property(mo.indexOfProperty("loadProblem")).notifySignal().name(),
                 QByteArray("loadProblemChanged"));
    }

    void firstStartWritesTheDefault()
    {
        ZvScreening s;
        QCOMPARE(s.configFilePath(), configPath());
        // Constructing the object touches nothing on disk; the folder appears with load().
        QVERIFY(!QDir(QFileInfo(configPath()).absolutePath()).exists());
        SignalLog log(&s);
        QVERIFY(s.load());
        // There was no file to read, so the default is saved without a fileLoaded signal, and the
        // file is written before the views are told of the configuration.
        QCOMPARE(log.names, (QStringList{"fileSaved", "categoryListChanged", "configChanged(false)"}));
        QCOMPARE(log.paths, QStringList{configPath()});
        QCOMPARE(s.config(), ScreeningDefaults::builtInConfig());
        // Read back: equal as JSON (1.0, 2.0 ... come back as the numbers 1, 2).
        QVariantMap back;
        QCOMPARE(ScreeningConfigFile::read(configPath(), &back, nullptr), ScreeningConfigFile::ReadStatus::Read);
        QCOMPARE(toJson(back), toJson(ScreeningDefaults::builtInConfig()));
        const QVariantList list = s.categoryList();
        QCOMPARE(list.size(), 3);
        QCOMPARE(list.at(0).toMap(), (QVariantMap{{"screeningCategory", "refraction"},
                                                  {"selectedGuideline", "Modified Orinda (Zenvara One)"},
                                                  {"categoryActive", true},
                                                  {"pageIndex", 1}}));
        // None is what the list shows for a category in which no guideline is selected.
        QCOMPARE(list.at(2).toMap().value("selectedGuideline").toString(), QStringLiteral("None"));
        // Sorted keys, four-space indent.
        const QByteArray bytes = fileBytes();
        QVERIFY(bytes.startsWith("{\n    \"aberrometry\": {"));
    }

    // Files that are not used keep the default in their place; those that are damaged, of the
    // wrong shape or too large to read are also kept beside it and said.
    void loadingFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("keepsFile");
        QTest::addColumn<QString>("error"); // the message's start, "" for none
        // The _data functions run before init(), when m_home is empty, so the path stays a
        // placeholder that the test fills in with configPath().
        const QString parse = QStringLiteral("JSON parse error in %1: ");
        const QString invalid = QStringLiteral("Invalid screening configuration in %1: ");
        // An empty object and an array are valid JSON that holds no configuration: the default
        // replaces them without a message. A file of zero bytes is not valid JSON and is reported
        // as a parse error.
        QTest::newRow("empty object") << QByteArray("{}") << false << QString();
        QTest::newRow("array") << QByteArray("[]") << false << QString();
        QTest::newRow("zero bytes") << QByteArray() << false << parse;
        QTest::newRow("syntax error") << QByteArray("{\"refraction\": ") << false << parse;
        QTest::newRow("unknown key kept") << QByteArray("{\"extra\": {\"x\": 1}}") << true << QString();
        // Read as they stood by earlier builds: evaluated, shown and sent to the device.
        QTest::newRow("category an array") << QByteArray("{\"refraction\": [1, 2]}") << false << invalid;
        QTest::newRow("active a text") << QByteArray("{\"keratometry\": {\"active\": \"yes\"}}") << false << invalid;
        QTest::newRow("guidelines numbers")
            << QByteArray("{\"refraction\": {\"guidelines\": [1, 2, 3]}}") << false << invalid;
        QTest::newRow("cut-off a text") << QByteArray(
                                               "{\"refraction\": {\"guidelines\": [{\"id\": \"g\", \"riskFactors\": "
                                               "[{\"id\": \"myopia\", \"cutoffLower\": \"-1.5\"}]}]}}")
                                        << false << invalid;
        // The document itself is valid and only followed by spaces, so nothing but its size can be
        // the reason for refusing it. With 12 bytes of JSON before MaxFileBytes spaces it is 12
        // bytes over the limit.
        QTest::newRow("larger than 4 MB") << "{\"extra\": 1}" + QByteArray(int(ScreeningConfigFile::MaxFileBytes), ' ')
                                          << false << parse + QStringLiteral("the file is larger than");
    }
    void loadingFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, keepsFile);
        QFETCH(QString, error);
        writeFile(content);
        ZvScreening s;
        SignalLog log(&s);
        // load() succeeds even for a damaged file, because the default is then in use; the trouble
        // shows in the signals and in the backup.
        QVERIFY(s.load());
        QCOMPARE(log.names.contains("errorOccurred"), !error.isEmpty());
        if (!error.isEmpty()) {
            QCOMPARE(log.errors.size(), 1);
            QVERIFY2(log.errors.first().startsWith(error.arg(configPath())), qPrintable(log.errors.first()));
            // The damaged file is kept beside the new default, as private as the file.
            QFile bak(configPath() + ".bak");
            QVERIFY(bak.open(QIODevice::ReadOnly));
            QCOMPARE(bak.readAll(), content);
            // Read and write for the owner, nothing for anybody else.
            QCOMPARE(fileMode(configPath() + ".bak"), 0600);
        }
        // A usable file is announced as loaded and is not written back. The categories it does not
        // mention are still listed, three in all, and the last of them shows as inactive.
        if (keepsFile) {
            QCOMPARE(log.names, (QStringList{"fileLoaded", "categoryListChanged", "configChanged(false)"}));
            QVERIFY(s.config().contains("extra"));
            QCOMPARE(s.categoryList().size(), 3);
            QCOMPARE(s.categoryList().at(2).toMap().value("categoryActive").toBool(), false);
            // Keys the program does not know must survive being read and written, or saving would
            // drop them from the user's file.
            s.save();
            QVERIFY(fileBytes().contains("\"extra\""));
        } else {
            QCOMPARE(s.config(), ScreeningDefaults::builtInConfig());
            // Only the last three names are compared, since a damaged file puts errorOccurred
            // ahead of them while an empty object does not.
            QCOMPARE(log.names.mid(log.names.size() - 3),
                     (QStringList{"fileSaved", "categoryListChanged", "configChanged(false)"}));
            QVariantMap back;
            QCOMPARE(ScreeningConfigFile::read(configPath(), &back, nullptr), ScreeningConfigFile::ReadStatus::Read);
            QCOMPARE(toJson(back), toJson(ScreeningDefaults::builtInConfig()));
        }
    }

    // A file the start cannot use whole is said once, on screen (loadProblem) and in the log, and
    // kept as screening.json.bak; of one that parses, the guidelines that validate stay in use.
    void unusableFilesAreSaidAndWhatValidatesKept_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("problem");
        QTest::addColumn<QStringList>("refractionIds"); // in use afterwards; empty: the built-in ones
        // One guideline that validates. The rows below place it beside something broken to see
        // that it alone is kept, or cut it in half so that nothing can be read.
        const QByteArray mine = "{\"id\": \"Mine\", \"name\": \"Mine\", \"selected\": true, \"riskFactors\": "
                                "[{\"id\": \"myopia\", \"cutoffLower\": -1.5, \"active\": true}]}";
        const QByteArray whole = "{\"refraction\": {\"active\": true, \"guidelines\": [" + mine + "]}}";
        // Half of the bytes end in the middle of the document, so it does not parse and not even
        // the intact beginning is used.
        QTest::newRow("cut") << whole.left(whole.size() / 2) << "unread" << QStringList();
        QTest::newRow("50 MB") << whole + QByteArray(50 * 1024 * 1024, ' ') << "unread" << QStringList();
        // This one parses, but its only content fails validation. With nothing of the user's left
        // to use it counts as unread, not as partly read.
        QTest::newRow("no guideline left")
            << QByteArray("{\"keratometry\": {\"active\": \"yes\"}}") << "unread" << QStringList();
        QTest::newRow("a guideline's flag a text") << "{\"refraction\": {\"active\": true, \"guidelines\": [" + mine +
                                                          ", {\"id\": \"Bad\", \"selected\": \"yes\"}]}}"
                                                   << "partlyRead" << QStringList{"Mine"};
        // One bad cut-off costs the whole guideline that holds it, not just the risk factor; its
        // neighbour stays.
        QTest::newRow("a risk factor's cut-off a text")
            << "{\"refraction\": {\"active\": true, \"guidelines\": [{\"id\": \"Bad\", \"riskFactors\": "
               "[{\"cutoffLower\": "
               "\"-1\"}]}, " +
                   mine + "]}}"
            << "partlyRead" << QStringList{"Mine"};
        // The category's unusable flag does not cost it its guidelines, and the category is active
        // afterwards.
        QTest::newRow("a category's flag a text")
            << "{\"refraction\": {\"active\": \"yes\", \"guidelines\": [" + mine + "]}}"
            << "partlyRead" << QStringList{"Mine"};
        QTest::newRow("another category no object")
            << "{\"keratometry\": 5, \"refraction\": {\"active\": true, \"guidelines\": [" + mine + "]}}"
            << "partlyRead" << QStringList{"Mine"};
    }
    void unusableFilesAreSaidAndWhatValidatesKept()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, problem);
        QFETCH(QStringList, refractionIds);
        writeFile(content);
        ZvScreening s;
        QSignalSpy said(&s, &ZvScreening::loadProblemChanged);
        // Has to be announced before load(). It also works as a check: Qt Test fails the test if
        // the expected warning does not come.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(problem == "unread"
                                                    ? "^Your screening guidelines could not be read .*; the built-in "
                                                      "ones are in use; your file is kept as screening.json.bak$"
                                                    : "^Some of your screening guidelines could not be read and were "
                                                      "left out .*; the others are in use; your file is kept as "
                                                      "screening.json.bak$"));
        QVERIFY(s.load());
        QCOMPARE(s.loadProblem(), problem);
        // One emission for one load, however many parts of the file were left out.
        QCOMPARE(said.size(), 1);
        QFile bak(configPath() + ".bak");
        QVERIFY(bak.open(QIODevice::ReadOnly));
        QVERIFY(bak.readAll() == content);
        const QVariantMap builtIn = ScreeningDefaults::builtInConfig();
        if (refractionIds.isEmpty()) {
            QCOMPARE(s.config(), builtIn);
        } else {
            QStringList ids;
            for (const QVariant &g : s.guidelinesForCategory("refraction"))
                ids << g.toMap().value("id").toString();
            QCOMPARE(ids, refractionIds);
            QCOMPARE(s.selectedGuidelineId("refraction"), QStringLiteral("Mine"));
            QCOMPARE(s.categoryActive("refraction"), true);
            // This text occurs in one data row. The category that was no object gets its built-in
            // content, while refraction keeps the user's guideline.
            if (content.contains("\"keratometry\": 5"))
                QCOMPARE(s.config().value("keratometry"), builtIn.value("keratometry"));
        }
        // What is in use is what the file now holds: the next start reads it whole, without a word.
        QVariantMap back;
        QCOMPARE(ScreeningConfigFile::read(configPath(), &back, nullptr), ScreeningConfigFile::ReadStatus::Read);
        QCOMPARE(toJson(back), toJson(s.config()));
        ZvScreening next;
        QVERIFY(next.load());
        QCOMPARE(next.loadProblem(), QString());
        QCOMPARE(next.config(), s.config());
    }

    // An ordinary instance would move in the default and keep a backup for such a file, as
    // loadingFiles() shows. A read-only one uses the default in memory and leaves the folder as it
    // is, which is why the flag has to be set before load().
    void readOnlyInstanceNeverWrites()
    {
        writeFile("{broken");
        ZvScreening reader;
        reader.setReadOnly(true);
        reader.load();
        QCOMPARE(reader.config(), ScreeningDefaults::builtInConfig());
        QCOMPARE(fileBytes(), QByteArray("{broken"));
        QVERIFY(!QFile::exists(configPath() + ".bak"));
    }

    void editsSignalInOrder_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QStringList>("signalNames");
        const QStringList withList{"categoryListChanged", "", "configChanged(false)"};
        // Builds the usual order: the category list, the edit's own signal, then
        // configChanged(false). For example, expect("guidelineSelected") gives
        // categoryListChanged, guidelineSelected, configChanged(false).
        auto expect = [](const QString &own, bool list = true) {
            QStringList l;
            if (list)
                l << "categoryListChanged";
            l << own << "configChanged(false)";
            return l;
        };
        QTest::newRow("setCategoryActive") << "setCategoryActive" << expect("categoryActiveChanged");
        QTest::newRow("selectGuideline") << "selectGuideline" << expect("guidelineSelected");
        // A shadow selection emits the same signals in the same order; only the argument of
        // configChanged differs.
        QTest::newRow("selectGuideline shadow")
            << "selectGuidelineShadow"
            << QStringList{"categoryListChanged", "guidelineSelected", "configChanged(true)"};
        QTest::newRow("updateGuidelineName") << "updateGuidelineName" << expect("guidelineNameChanged");
        QTest::newRow("createGuideline") << "createGuideline" << expect("guidelineAdded");
        QTest::newRow("deleteGuideline") << "deleteGuideline" << expect("guidelineRemoved");
        // A risk factor's values do not appear in the category list, which holds names, flags and
        // page numbers, so that list is not announced again.
        QTest::newRow("updateRiskFactor") << "updateRiskFactor" << expect("riskFactorChanged", false);
        // From here on the edits are refused, and a refused edit must emit nothing at all, not
        // even errorOccurred.
        QTest::newRow("delete built-in") << "deleteBuiltIn" << QStringList{};
        QTest::newRow("rename unknown id") << "renameUnknown" << QStringList{};
        QTest::newRow("risk factor index -1") << "riskFactorMinus" << QStringList{};
        // The guideline has four risk factors, so index 4 is the first one past the end and 3 the
        // last that is valid.
        QTest::newRow("risk factor index = count") << "riskFactorEnd" << QStringList{};
        QTest::newRow("unknown category") << "unknownCategory" << QStringList{};
    }
    void editsSignalInOrder()
    {
        QFETCH(QString, edit);
        QFETCH(QStringList, signalNames);
        ZvScreening s;
        s.load();
        const QVariantMap custom{{"id", "refraction_custom_1"},
                                 {"name", "Custom 1"},
                                 {"selected", true},
                                 {"editable", true},
                                 {"riskFactors", QVariantList{}}};
        // The guideline to be deleted is created before the log is attached, so that the signals
        // of its creation are not counted with those of the deletion.
        if (edit == "deleteGuideline")
            s.createGuideline("refraction", custom);
        SignalLog log(&s);
        if (edit == "setCategoryActive")
            s.setCategoryActive("keratometry", true);
        else if (edit == "selectGuideline")
            s.selectGuideline("refraction", "AAPOS_ZVO", false);
        else if (edit == "selectGuidelineShadow")
            s.selectGuideline("refraction", "AAPOS_ZVO", true);
        else if (edit == "updateGuidelineName")
            s.updateGuidelineName("refraction", "AAPOS_ZVO", "Renamed");
        else if (edit == "createGuideline")
            s.createGuideline("refraction", custom);
        else if (edit == "deleteGuideline")
            s.deleteGuideline("refraction", "refraction_custom_1");
        else if (edit == "updateRiskFactor")
            s.updateRiskFactor("refraction", "AAPOS_ZVO", 0, "cutoffLower", 3.0);
        else if (edit == "deleteBuiltIn")
            s.deleteGuideline("refraction", "AAPOS_ZVO");
        else if (edit == "renameUnknown")
            s.updateGuidelineName("refraction", "nope", "x");
        else if (edit == "riskFactorMinus")
            s.updateRiskFactor("refraction", "AAPOS_ZVO", -1, "cutoffLower", 3.0);
        else if (edit == "riskFactorEnd")
            s.updateRiskFactor("refraction", "AAPOS_ZVO", 4, "cutoffLower", 3.0);
        else if (edit == "unknownCategory")
            s.setCategoryActive("cornea", true);
        QCOMPARE(log.names, signalNames);
    }

    void editEffects()
    {
        ZvScreening s;
        s.load();
        s.selectGuideline("refraction", "AAPOS_ZVO", false);
        QCOMPARE(s.categoryList().at(0).toMap().value("selectedGuideline").toString(),
                 QStringLiteral("AAPOS (Zenvara One)"));
        // The edited guideline stands first in the list and this is its neighbour: selecting one
        // takes the mark off the others, which keeps at most one selected.
        QCOMPARE(s.guidelinesForCategory("refraction").at(1).toMap().value("selected").toBool(), false);

        // An unknown ID is not refused here: it matches no guideline, so the category ends up with
        // none selected, an empty ID and no risk factors.
        s.selectGuideline("refraction", "missing", false);
        QCOMPARE(s.selectedGuidelineName("refraction"), QStringLiteral("None"));
        QCOMPARE(s.selectedGuidelineId("refraction"), QString());
        QVERIFY(s.selectedRiskFactors("refraction").isEmpty());

        // A created guideline marked selected does not displace the earlier one in use.
        s.selectGuideline("refraction", "AAPOS_ZVO", false);
        QVariantMap custom{{"id", "refraction_custom_9"},
                           {"name", "Custom 1"},
                           {"selected", true},
                           {"editable", true},
                           {"riskFactors", s.defaultRiskFactors("refraction")}};
        s.createGuideline("refraction", custom);
        QCOMPARE(s.selectedGuidelineId("refraction"), QStringLiteral("AAPOS_ZVO"));
        // Deleting the guideline in use does not pass the selection on to another one; the
        // category is left with none.
        s.selectGuideline("refraction", "refraction_custom_9", false);
        s.deleteGuideline("refraction", "refraction_custom_9");
        QCOMPARE(s.selectedGuidelineName("refraction"), QStringLiteral("None"));

        // A field the risk factor does not hold is added.
        s.updateRiskFactor("keratometry", "Rabinowitz_ZVO", 0, "note", "x");
        QCOMPARE(s.riskFactors("keratometry", "Rabinowitz_ZVO").at(0).toMap().value("note").toString(),
                 QStringLiteral("x"));

        // The deletion above left refraction without a selection, so one is made again. The form
        // with a category looks at that category's risk factors even if it is inactive; the form
        // without one counts active categories only, as the check after switching refraction off
        // shows.
        s.selectGuideline("refraction", "AAPOS_ZVO", false);
        QVERIFY(s.hasActiveRiskFactors("keratometry")); // inactive category, active risk factors
        QVERIFY(s.hasActiveRiskFactors());
        s.setCategoryActive("refraction", false);
        QVERIFY(!s.hasActiveRiskFactors());
        // Refraction was the last active category: the built-in configuration has the other two
        // switched off.
        QVERIFY(!s.hasActiveCategories());

        // Measurements and the patient's age are input to an evaluation, not configuration, so
        // they must not announce a change of it.
        QSignalSpy any(&s, &ZvScreening::configChanged);
        s.setMeasurements({{"s", 1.0}});
        s.setPatientAge(30);
        QCOMPARE(any.count(), 0);
        QCOMPARE(s.getPatientAge(), 30);
    }

    void tenEditsOneWrite()
    {
        ZvScreening s;
        s.load();
        QSignalSpy saved(&s, &ZvScreening::fileSaved);
        for (int i = 0; i < 10; ++i)
            s.updateRiskFactor("refraction", "AAPOS_ZVO", 0, "cutoffLower", 1.0 + i);
        // The write is deferred and no event loop has run since the edits, so nothing can have
        // been saved yet.
        QCOMPARE(saved.count(), 0);
        QTRY_COMPARE(saved.count(), 1);
        // Twice the 300 ms delay, on the same scale, so a second write would have had time to
        // arrive.
        QTest::qWait(Timing::scaled(600));
        QCOMPARE(saved.count(), 1);
        QVariantMap back;
        ScreeningConfigFile::read(configPath(), &back, nullptr);
        // The edits set 1.0 to 10.0 in turn (1.0 + 9 is the last), so the single write must hold
        // the final state and not that of the edit which armed it.
        QCOMPARE(ScreeningConfigModel_cutoff(back), 10.0);
    }

    // No event loop runs between the edit and the closing brace, so the timer cannot fire. The
    // destructor has to write what is pending, and the inner scopes make it run before the file is
    // read.
    void editJustBeforeDestructionReachesTheDisk()
    {
        {
            ZvScreening s;
            s.load();
            s.updateGuidelineName("refraction", "AAPOS_ZVO", "Last words");
        }
        QVERIFY(fileBytes().contains("Last words"));
        {
            // A device copy refused in between leaves the armed write armed.
            ZvScreening s;
            s.load();
            s.updateGuidelineName("refraction", "AAPOS_ZVO", "Kept through a refusal");
            QVERIFY(!s.save(QJsonObject{}));
        }
        QVERIFY(fileBytes().contains("Kept through a refusal"));
    }

    // Each refused row expects a message that gives the path to the offending value, with list
    // indexes, such as refraction.guidelines[0].riskFactors[0].cutoffLower. A row without a
    // message is one that must be accepted.
    void deviceCopy_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("problemStart");
        QTest::newRow("empty") << QByteArray("{}") << "Invalid screening configuration: ";
        QTest::newRow("text cut-off")
            << QByteArray(R"({"refraction":{"active":true,"guidelines":[{"id":"g","selected":true,)"
                          R"("riskFactors":[{"id":"hyperopia","cutoffLower":"2"}]}]}})")
            << "Invalid screening configuration: 'refraction.guidelines[0].riskFactors[0].cutoffLower'";
        QTest::newRow("category not object")
            << QByteArray(R"({"keratometry": 3})") << "Invalid screening configuration: 'keratometry'";
        QTest::newRow("flag not bool") << QByteArray(R"({"refraction":{"active":"yes"}})")
                                       << "Invalid screening configuration: 'refraction.active'";
        QTest::newRow("guidelines not array") << QByteArray(R"({"refraction":{"guidelines":{}}})")
                                              << "Invalid screening configuration: 'refraction.guidelines'";
        // Validation covers the types of known fields, not their meaning: an unfamiliar comparison
        // and unfamiliar keys pass and are kept as they are.
        QTest::newRow("accepted: unknown keys and comparison")
            << QByteArray(R"({"refraction":{"active":true,"mystery":1,"guidelines":[{"id":"g","selected":true,)"
                          R"("riskFactors":[{"id":"x","comparison":"~","ageCutoffMonths":60}]}]},"other":"z"})")
            << QString();
    }
    void deviceCopy()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, problemStart);
        ZvScreening s;
        s.load();
        const QByteArray before = fileBytes();
        const QVariantMap configBefore = s.config();
        SignalLog log(&s);
        const QJsonObject obj = QJsonDocument::fromJson(json).object();
        const bool ok = s.save(obj);
        // validateConfig() must agree with save(), so that a caller can ask beforehand and get the
        // same verdict.
        QCOMPARE(s.validateConfig(obj.toVariantMap()).isEmpty(), problemStart.isEmpty());
        if (problemStart.isEmpty()) {
            QVERIFY(ok);
            // fileSaved arrives without an event loop having run, so a device copy is written at
            // once and not through the deferred write. It comes last, after the views have been
            // told.
            QCOMPARE(log.names,
                     (QStringList{"categoryListChanged", "configChangedShadow", "configChanged(true)", "fileSaved"}));
            // The copy replaces the configuration as a whole. It is not merged, so categories it
            // does not mention are gone from it.
            QCOMPARE(s.config(), obj.toVariantMap());
        } else {
            QVERIFY(!ok);
            QCOMPARE(log.names, QStringList{"errorOccurred"});
            QVERIFY2(log.errors.first().startsWith(problemStart), qPrintable(log.errors.first()));
            // A refused copy changes neither the configuration in memory nor the file.
            QCOMPARE(s.config(), configBefore);
            QCOMPARE(fileBytes(), before);
        }
    }

    void importMessages_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("messageFormat");
        QTest::newRow("{}") << QByteArray("{}") << "Import failed: invalid file '%1'";
        QTest::newRow("[]") << QByteArray("[]") << "Import failed: invalid file '%1'";
        QTest::newRow("zero bytes") << QByteArray() << "Import failed: JSON parse error in '%1': ";
        QTest::newRow("wrong types") << QByteArray(R"({"refraction":[]})") << "Import failed: invalid file '%1'";
        // The dash is a mark for the test, not content: no file is written, so that opening it
        // fails.
        QTest::newRow("missing file") << QByteArray("-") << "Import failed: cannot open '%1'";
    }
    void importMessages()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, messageFormat);
        ZvScreening s;
        s.load();
        const QString path = m_home->path() + "/in.json";
        if (content != "-") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        const QUrl url = QUrl::fromLocalFile(path);
        const QByteArray before = fileBytes();
        SignalLog log(&s);
        // An import is stricter than a start: an empty object, which load() replaces with the
        // default without a message, is an error here, and a file with faulty parts is refused as
        // a whole.
        QVERIFY(!s.importFrom(url));
        QCOMPARE(log.names, QStringList{"errorOccurred"});
        // The message quotes the URL as it was passed in, not the local path.
        QVERIFY2(log.errors.first().startsWith(messageFormat.arg(url.toString())), qPrintable(log.errors.first()));
        QCOMPARE(s.config(), ScreeningDefaults::builtInConfig());
        QCOMPARE(fileBytes(), before);
    }

    void exportThenImport()
    {
        ZvScreening s;
        s.load();
        s.updateGuidelineName("refraction", "AAPOS_ZVO", "Pending edit"); // deferred write armed
        // Neither of the two folders exists yet, so exportTo() has to make them.
        const QUrl url = QUrl::fromLocalFile(m_home->path() + "/new/folder/out.json");
        SignalLog log(&s);
        QVERIFY(s.exportTo(url));
        QCOMPARE(log.names, QStringList{"fileSaved"});
        QCOMPARE(log.paths, QStringList{url.toString()});
        QFile out(url.toLocalFile());
        QVERIFY(out.open(QIODevice::ReadOnly));
        const QByteArray bytes = out.readAll();
        // The export takes the configuration in memory, including an edit whose own write is still
        // waiting. It does not trigger that write: the application's file lacks the edit at first
        // and gets it when the delay has passed.
        QVERIFY(bytes.contains("Pending edit"));
        QVERIFY(!bytes.contains('\r'));
        QVERIFY(!fileBytes().contains("Pending edit"));
        QTRY_VERIFY(fileBytes().contains("Pending edit"));

        const QVariantMap before = s.config();
        log.clear();
        QVERIFY(s.importFrom(url));
        // An import is saved to the application's own file straight away, so fileLoaded names the
        // source and fileSaved the configuration file.
        QCOMPARE(log.names, (QStringList{"categoryListChanged", "configChanged(false)", "fileLoaded", "fileSaved"}));
        QCOMPARE(log.paths, (QStringList{url.toString(), configPath()}));
        QCOMPARE(toJson(s.config()), toJson(before));
    }

    void exportFailure()
    {
        ZvScreening s;
        s.load();
        // A plain file stands where the export needs a folder. This fails for any account, whereas
        // missing permissions would not stop an administrator.
        const QString blocker = m_home->path() + "/file";
        QFile f(blocker);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        const QUrl url = QUrl::fromLocalFile(blocker + "/sub/out.json");
        QSignalSpy errors(&s, &ZvScreening::errorOccurred);
        QVERIFY(!s.exportTo(url));
        QCOMPARE(errors.count(), 1);
        QVERIFY(
            errors.first().first().toString().startsWith(QStringLiteral("Cannot write '%1': ").arg(url.toString())));
    }

    void writeFailureMessage()
    {
        // A folder where the file should be makes every write fail.
        QDir().mkpath(configPath());
        ZvScreening s;
        QSignalSpy errors(&s, &ZvScreening::errorOccurred);
        // The default cannot be written here, yet load() still succeeds and the default is in use;
        // a disk that refuses writes does not keep screening from working.
        QVERIFY(s.load());
        QCOMPARE(s.config(), ScreeningDefaults::builtInConfig());
        QVERIFY(!s.save());
        // The attempt within load() may have reported an error too, so the number is left open and
        // the last message is the one read.
        QVERIFY(errors.count() >= 1);
        QVERIFY(
            errors.last().first().toString().startsWith(QStringLiteral("Cannot write: %1 \u2014 ").arg(configPath())));
    }

    // One thread reads the file without pause while this one saves it 200 times. A reader must get
    // a complete document, the previous or the new one, at any moment, which holds as long as a
    // save puts a finished file in place in one step.
    void readerRacingAWriterNeverSeesAPartialFile()
    {
        // The first load puts a complete default on disk before the reader starts, so a missing
        // file is not mistaken for a torn one.
        ZvScreening writer;
        writer.load();
        // A larger document makes a torn read likely if writes were not atomic.
        for (int i = 0; i < 40; ++i)
            writer.createGuideline("refraction", {{"id", QStringLiteral("g%1").arg(i)},
                                                  {"name", QString(200, QLatin1Char('x'))},
                                                  {"riskFactors", writer.defaultRiskFactors("refraction")}});
        std::atomic<bool> stop{false};
        // The counters are atomic and compared after the join, because Qt Test's checks belong in
        // the test's own thread.
        std::atomic<int> torn{0};
        std::atomic<int> reads{0};
        // Taken before the thread starts, so the reader works on a copy of the path and does not
        // touch m_home.
        const QString path = configPath();
        std::thread reader([&] {
            while (!stop.load()) {
                QVariantMap m;
                QString err;
                const auto status = ScreeningConfigFile::read(path, &m, &err);
                // An empty result counts as torn as well, since a file caught just after being
                // truncated would have no content.
                if (status != ScreeningConfigFile::ReadStatus::Read || m.isEmpty())
                    ++torn;
                ++reads;
            }
        });
        for (int i = 0; i < 200; ++i)
            QVERIFY(writer.save());
        // Set before the join, as the reader's loop has no other end.
        stop = true;
        reader.join();
        // Without at least one read, a count of no torn files would prove nothing.
        QVERIFY(reads.load() > 0);
        QCOMPARE(torn.load(), 0);
    }

    // The templates for new guidelines come without load(), so they do not depend on a file. They
    // start with the risk factors active and the cut-offs at zero, for the user to fill in.
    void templates()
    {
        ZvScreening s;
        const QVariantList r = s.defaultRiskFactors("refraction");
        QCOMPARE(r.size(), 5);
        QCOMPARE(r.last().toMap().value("id").toString(), QStringLiteral("strabismus"));
        QCOMPARE(r.last().toMap().value("unit").toString(), QStringLiteral("PD"));
        for (const QVariant &v : r) {
            const QVariantMap m = v.toMap();
            // The number of fields is fixed too, so a field added to the template has to be added
            // here on purpose.
            QCOMPARE(m.size(), 9);
            QCOMPARE(m.value("active").toBool(), true);
            QCOMPARE(m.value("cutoffLower").toDouble(), 0.0);
            QCOMPARE(m.value("cutoffUpper").toDouble(), 0.0);
            QCOMPARE(m.value("ageCutoffMonths").toInt(), 60);
        }
        const QVariantList k = s.defaultRiskFactors("keratometry");
        QCOMPARE(k.size(), 6);
        QCOMPARE(k.at(2).toMap().value("id").toString(), QStringLiteral("corneal_astigmatism"));
        QCOMPARE(k.at(2).toMap().value("comparison").toString(), QStringLiteral(">"));
        QCOMPARE(k.at(3).toMap().value("unit").toString(), QStringLiteral("\u00BA"));
        const QVariantList a = s.defaultRiskFactors("aberrometry");
        QCOMPARE(a.size(), 1);
        QCOMPARE(a.first().toMap().value("unit").toString(), QStringLiteral("\u00B5m"));
        // A category that is not known gives an empty list rather than the template of another
        // one.
        QVERIFY(s.defaultRiskFactors("").isEmpty());
        QVERIFY(s.defaultRiskFactors("cornea").isEmpty());
    }

private:
    // Reads the first risk factor of the first refraction guideline. tenEditsOneWrite() relies on
    // AAPOS_ZVO being that guideline. first() needs a list that is not empty, so the configuration
    // passed in must hold at least one of each.
    static double ScreeningConfigModel_cutoff(const QVariantMap &config)
    {
        const QVariantList g = config.value("refraction").toMap().value("guidelines").toList();
        return g.first().toMap().value("riskFactors").toList().first().toMap().value("cutoffLower").toDouble();
    }
};

// Starts a QCoreApplication, which gives the deferred write its event loop without needing a
// display.
QTEST_GUILESS_MAIN(TstScreeningConfig)
#include "tst_screeningconfig.moc"
