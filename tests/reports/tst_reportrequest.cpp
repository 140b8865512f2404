// The report request map read by name: every entry lands in its own field whatever else the map
// holds, a section turned on by key turns on its own flag, and a map that is no request is refused.
#include "ReportRequest.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

// The fields of a request in one line, to compare a table of cases against.
QString describe(const ReportRequest &r)
{
    // Collected in the order of sectionKeys(), not in that of the input map, so the line is the
    // same however a request was filled.
    QStringList sections;
    for (const QString &key : ReportRequest::sectionKeys()) {
        if (r.section(key))
            sections << key;
    }
    QStringList switches;
    // A fixed order again: the expected texts list the switches that are on in this sequence.
    const std::pair<const char *, bool> flags[] = {{"useSubjRefr", r.useSubjRefr},   {"needPDF", r.needPDF},
                                                   {"needJPG", r.needJPG},           {"needDicom", r.needDicom},
                                                   {"dicomWithPDF", r.dicomWithPDF}, {"dicomWithJPG", r.dicomWithJPG}};
    for (const auto &[name, on] : flags) {
        if (on)
            switches << QLatin1String(name);
    }
    // Twelve parts joined by bars, with empty parts kept, so a value in the wrong field moves
    // visibly. "Ann|S-1|||||1/0||0|||" reads: name and study, four empty texts, the two notations,
    // no PDF path, no JPG paths, then no DICOM path, sections or switches.
    return QStringList{r.patientText(QStringLiteral("patientName")),
                       r.patientText(QStringLiteral("studyID")),
                       r.patientText(QStringLiteral("patientEthnicity")),
                       r.patientText(QStringLiteral("patientOccupation")),
                       r.selectedOD.value(QStringLiteral("serialNumber")).toString(),
                       r.selectedOS.value(QStringLiteral("serialNumber")).toString(),
                       QString::number(r.vaNotation) + QLatin1Char('/') + QString::number(r.cylinderNotation),
                       r.pdfPath,
                       QString::number(r.jpgPaths.size()),
                       r.dicomPath,
                       sections.join(QLatin1Char(',')),
                       switches.join(QLatin1Char(','))}
        .join(QLatin1Char('|'));
}

// The least that fromMap() accepts. The sections map may be empty, but it has to be there and be a
// map.
QVariantMap base()
{
    return {{"patient", QVariantMap{{"patientName", "Ann"}, {"studyID", "S-1"}}}, {"sections", QVariantMap()}};
}

// Works on its own copy and replaces whole entries without merging them: a change to "patient"
// drops the name and the study ID of base() unless it brings them along.
QVariantMap with(QVariantMap map, const QVariantMap &changes)
{
    for (auto it = changes.begin(); it != changes.end(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

} // namespace

// Keeps no state between tests: each builds its ReportRequest anew, so a value left by one row
// can't help the next.
class TestReportRequest : public QObject
{
    Q_OBJECT

private slots:
    void readByName_data()
    {
        QTest::addColumn<QVariantMap>("map");
        QTest::addColumn<QString>("read");
        // Shows the defaults as well: the first notation is 1 and the second 0 when the map names
        // neither.
        QTest::newRow("least request") << base() << "Ann|S-1|||||1/0||0|||";
        QTest::newRow("every entry") << QVariantMap{{"patient", QVariantMap{{"patientName", "Ann"},
                                                                            {"studyID", "S-1"},
                                                                            {"patientEthnicity", "E"},
                                                                            {"patientOccupation", "O"}}},
                                                    {"selectedOD", QVariantMap{{"serialNumber", "K1"}}},
                                                    {"selectedOS", QVariantMap{{"serialNumber", "K2"}}},
                                                    {"vaNotation", 3},
                                                    {"cylinderNotation", 1},
                                                    {"pdfPath", "/r.pdf"},
                                                    {"jpgPaths", QVariantList{"/1.jpg", "/2.jpg"}},
                                                    {"dicomPath", "/r.dcm"},
                                                    {"sections", QVariantMap{{"PatientReportMenu.PatientInfo", true},
                                                                             {"Screening.Screening", true}}},
                                                    {"useSubjRefr", true},
                                                    {"needPDF", true},
                                                    {"needJPG", true},
                                                    {"needDicom", true},
                                                    {"dicomWithPDF", true},
                                                    {"dicomWithJPG", true}}
                                     << "Ann|S-1|E|O|K1|K2|3/1|/r.pdf|2|/r.dcm|PatientReportMenu.PatientInfo,"
                                        "Screening.Screening|useSubjRefr,needPDF,needJPG,needDicom,dicomWithPDF,"
                                        "dicomWithJPG";
        // Two texts given under each other's key land in each other's field, never by position.
        QTest::newRow("texts swapped by key") << with(base(), {{"patient", QVariantMap{{"patientName", "S-1"},
                                                                                       {"studyID", "Ann"},
                                                                                       {"patientEthnicity", "O"},
                                                                                       {"patientOccupation", "E"}}},
                                                               {"pdfPath", "/r.dcm"},
                                                               {"dicomPath", "/r.pdf"},
                                                               {"selectedOD", QVariantMap{{"serialNumber", "K2"}}},
                                                               {"selectedOS", QVariantMap{{"serialNumber", "K1"}}}})
                                              << "S-1|Ann|O|E|K2|K1|1/0|/r.dcm|0|/r.pdf||";
        // A key given as false reads like a key that isn't there, so just the one turned on is
        // listed.
        QTest::newRow("one section by key")
            << with(base(), {{"sections", QVariantMap{{"DetailedResults.ZernikeCoefs", true},
                                                      {"PatientReportMenu.VisualAc", false}}}})
            << "Ann|S-1|||||1/0||0||DetailedResults.ZernikeCoefs|";
        // Near misses must not be taken for the real names: "PatientInfo" lacks the prefix of
        // "PatientReportMenu.PatientInfo", and "cylynderNotation" leaves the notation at 0.
        QTest::newRow("unknown entries ignored")
            << with(base(), {{"patientID", "X-9"},
                             {"componentList", QVariantList{QVariantMap{{"checked", true}}}},
                             {"cylynderNotation", 1},
                             {"sections", QVariantMap{{"PatientInfo", true}, {"Refraction", true}}}})
            << "Ann|S-1|||||1/0||0|||";
        // A wrong type in an entry doesn't refuse the request. The number 7 still reads as text,
        // while a list or a map gives an empty one, and "three" leaves the notation at 1. Switches
        // and sections are strict: neither the text "true" nor the number 1 turns one on.
        QTest::newRow("wrong types read empty or off")
            << with(base(), {{"patient", QVariantMap{{"patientName", QVariantList{"Ann"}}, {"studyID", 7}}},
                             {"vaNotation", "three"},
                             {"pdfPath", QVariantMap{{"path", "/r.pdf"}}},
                             {"needPDF", "true"},
                             {"needJPG", 1},
                             {"sections", QVariantMap{{"Screening.Screening", "true"}}}})
            << "|7|||||1/0||0|||";
    }
    void readByName()
    {
        QFETCH(QVariantMap, map);
        QFETCH(QString, read);
        ReportRequest r;
        // Checked before the fields are compared, so a refused map isn't mistaken for one that was
        // read as empty.
        QVERIFY(ReportRequest::fromMap(map, &r));
        QCOMPARE(describe(r), read);
    }

    // The patient record and the sections are what every report is made of: a map without them
    // (or with the sections still as the old list) is no request and changes nothing.
    void refused_data()
    {
        QTest::addColumn<QVariantMap>("map");
        // Each of these two maps lacks one of the required entries and keeps the other, so each
        // requirement is tested by itself.
        QVariantMap noPatient = base();
        noPatient.remove("patient");
        QVariantMap noSections = base();
        noSections.remove("sections");
        QTest::newRow("empty") << QVariantMap();
        QTest::newRow("no patient") << noPatient;
        QTest::newRow("no sections") << noSections;
        // The key is there but holds text, so testing for its presence alone would let this map
        // through.
        QTest::newRow("patient as text") << with(base(), {{"patient", "Ann"}});
        QTest::newRow("sections as a list")
            << with(base(), {{"sections", QVariantList{QVariantMap{{"checked", true}}}}});
    }
    void refused()
    {
        QFETCH(QVariantMap, map);
        ReportRequest r;
        // A marker set beforehand. It survives only if fromMap() leaves the field alone when it
        // refuses, so a caller's earlier request isn't half overwritten.
        r.pdfPath = "/kept.pdf";
        QVERIFY(!ReportRequest::fromMap(map, &r));
        QCOMPARE(r.pdfPath, QString("/kept.pdf"));
    }

    // The prescriptions come as rows {OD, OS, Bino}; an eye's column has eight values, "-" for a
    // row the record lacks.
    void prescriptionColumns()
    {
        ReportRequest r;
        // The second row has no "OS" entry on purpose, to tell a gap within a row from a row that
        // is missing.
        r.patient["currentGlasses"] =
            QVariantList{QVariantMap{{"OD", "-1.00"}, {"OS", "+0.50"}}, QVariantMap{{"OD", "-0.25"}}};
        QCOMPARE(r.prescriptionColumn("currentGlasses", "OD"),
                 (QVariantList{"-1.00", "-0.25", "-", "-", "-", "-", "-", "-"}));
        // The second value is empty because its row exists without this eye. The other six are "-"
        // because their rows don't exist.
        QCOMPARE(r.prescriptionColumn("currentGlasses", "OS"),
                 (QVariantList{"+0.50", "", "-", "-", "-", "-", "-", "-"}));
        // A record that is absent altogether still gives the full eight values, so the length of a
        // column doesn't depend on the input.
        QCOMPARE(r.prescriptionColumn("subjectiveRefraction", "OD"), QVariantList(8, QString("-")));
    }

    // One list of keys: each names its own flag, and the flags of every key are all the sections.
    void sectionKeysAreFlags()
    {
        const QStringList keys = ReportRequest::sectionKeys();
        QCOMPARE(keys.size(), 7);
        // A set drops duplicates, so equal sizes prove that no key is listed twice.
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
        // Turns on one key at a time and reads all of them back. Two keys sharing a flag would
        // give a count of 2, and a key tied to another's flag would give the count 1 at the wrong
        // index.
        for (const QString &key : keys) {
            ReportRequest r;
            r.sections = ReportRequest::readSections({{key, true}});
            QList<bool> on;
            for (const QString &other : keys)
                on << r.section(other);
            QCOMPARE(on.count(true), 1);
            QVERIFY2(on.at(keys.indexOf(key)), qPrintable(key));
        }
        ReportRequest r;
        // The second half of "Screening.Screening" is no key by itself and reads as off.
        QVERIFY(!r.section("Screening"));
    }

    // The wizard lists the same keys in the same order: a section added on one side only would
    // be left out of every report.
    void wizardListsTheSameKeys()
    {
        // The environment variable has to name the source folder. Without it the path leads
        // nowhere and the test fails at open() instead of being skipped.
        QFile rules(qEnvironmentVariable("ZV_TEST_SOURCE_DIR") + "/qml/components/PDFReport/PDFReportRules.js");
        QVERIFY(rules.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(rules.readAll());
        // Takes everything up to the first closing bracket, over line ends too. The script
        // therefore has to keep this exact declaration, and no key may contain a bracket.
        const QRegularExpressionMatch list = QRegularExpression("var sectionKeys = \\[([^\\]]*)\\]").match(text);
        QVERIFY(list.hasMatch());
        QStringList keys;
        // Finds the keys by their double quotes; one written in single quotes would be passed over
        // and make the lists differ.
        auto it = QRegularExpression("\"([^\"]+)\"").globalMatch(list.captured(1));
        while (it.hasNext())
            keys << it.next().captured(1);
        // Compares length, spelling and order, so a key added, renamed or moved on one side is
        // noticed.
        QCOMPARE(keys, ReportRequest::sectionKeys());
    }
};

// A core application without a GUI is enough, since nothing is painted here.
QTEST_GUILESS_MAIN(TestReportRequest)
#include "tst_reportrequest.moc"
