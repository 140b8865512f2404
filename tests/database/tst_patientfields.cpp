/*
 * Checks that one table of patient fields agrees with the database file, the cipher flags, the
 * edits and the reads. Each test starts from a new fixture holding a single patient, "T-1". The
 * usual path is an edit through PatientEdits, a look at the raw stored cell through the fixture,
 * then a read back through PatientReads. Tests of odd stored values skip the database and hand a
 * map of columns straight to PatientFields::keyed. Two lists written out by hand, the enciphered
 * columns and the interface keys, serve as the outside reference, so the table is not just
 * compared with itself.
 */
#include "DbColumns.h"
#include "PatientEdits.h"
#include "PatientFields.h"
#include "PatientFixture.h"
#include "PatientReads.h"

#include <QtTest>

namespace {

// The stored form the table must keep: the 14 enciphered columns of every existing file.
const QStringList storedEnciphered{"study_ID",
                                   "patient_name",
                                   "patient_birthday",
                                   "patient_ethnicity",
                                   "patient_occupation",
                                   "patient_student_current_grade",
                                   "patient_academic_qualification",
                                   "patient_phone",
                                   "patient_email",
                                   "patient_address",
                                   "country",
                                   "organization_name",
                                   "organization_site",
                                   "additional_comments"};

// The names the pages, the report and the DICOM requests read.
const QStringList interfaceKeys{"studyID",
                                "patientName",
                                "patientBirthday",
                                "patientGender",
                                "patientEthnicity",
                                "patientOccupation",
                                "patientStudentCurrentGrade",
                                "patientAcademicQualification",
                                "patientPhone",
                                "patientEmail",
                                "patientAddress",
                                "organizationName",
                                "organizationSite",
                                "uncorrectedVa",
                                "eyeHealthConditions",
                                "otherEyeHealthConditions",
                                "correctionGiven",
                                "additionalComments",
                                "subjectiveRefraction",
                                "currentGlasses"};

// Asks SQLite itself for the column names, so the result does not depend on any list in the code.
// If the file cannot be opened the list stays empty, and the comparison in tableIsTheStoredForm
// then fails on it.
QStringList fileColumns(const PatientFixture &fx)
{
    DbConnection conn(fx.file(), QStringLiteral("probe"));
    QStringList out;
    if (!conn.open())
        return out;
    // Declared after the connection, so the query is destroyed before it.
    QSqlQuery q(conn.db());
    // table_info gives one row per column, in table order, with the name in result column 1
    // (column 0 is the index).
    q.exec(QStringLiteral("PRAGMA table_info(patients)"));
    while (q.next())
        out << q.value(1).toString();
    return out;
}

// Builds a map from literal pairs. Keys end up sorted and a repeated key keeps its last value, so
// the order in which the pairs are written has no effect on comparisons.
QVariantMap row(std::initializer_list<std::pair<const char *, QVariant>> values)
{
    QVariantMap m;
    for (const auto &v : values)
        m.insert(QLatin1String(v.first), v.second);
    return m;
}

// The index must lie within the list, as QList::at does not accept one outside it; check the
// list's size first where it is in doubt.
QVariantMap cells(const QVariantList &rows, int at)
{
    return rows.at(at).toMap();
}

// Keeps the order of the rows it is given. A value that is no list, such as a missing key,
// converts to an empty list and gives no keys.
QStringList checkedKeys(const QVariant &conditions)
{
    QStringList out;
    for (const QVariant &r : conditions.toList()) {
        if (r.toMap().value("checked").toBool())
            out << r.toMap().value("key").toString();
    }
    return out;
}

} // namespace

// Qt Test runs the private slots as tests and pairs a slot named x with x_data, so renaming one of
// the two breaks the pair.
class TstPatientFields : public QObject
{
    Q_OBJECT

    std::unique_ptr<PatientFixture> m_fx;

private slots:
    // Runs before each test function and also before each data row. That is why everyColumn can
    // rename "T-1" to "T-2" in one row without the next row noticing.
    void init()
    {
        // The new fixture is constructed before the assignment destroys the old one, so for a
        // moment two exist side by side.
        m_fx = std::make_unique<PatientFixture>();
        QVERIFY(m_fx->initialise());
        // The ID goes in enciphered because study_ID is an enciphered column. The edits and reads
        // below still name the patient by the plain "T-1", which also means that the same text
        // must encipher to the same stored value each time.
        QVERIFY(m_fx->exec("INSERT INTO patients (study_ID) VALUES (?)", {PatientFixture::enc("T-1")}));
    }

    // The table is the patients table of a fresh file, column for column, and its cipher flags
    // are the stored ones.
    void tableIsTheStoredForm()
    {
        // Order counts here: the lists must match position by position, not just hold the same
        // names.
        QCOMPARE(PatientFields::columns(), fileColumns(*m_fx));
        QCOMPARE(DbColumns::patientsColumns(), PatientFields::columns());
        QStringList enciphered = PatientFields::encipheredColumns();
        QStringList expected = storedEnciphered;
        // Both copies are sorted because the order of the hand-written list carries no meaning.
        // The check against FieldCipher further down is unsorted, so those two must agree in order
        // as well.
        enciphered.sort();
        expected.sort();
        QCOMPARE(enciphered, expected);
        QCOMPARE(FieldCipher::encryptedPatientFields(), PatientFields::encipheredColumns());

        QStringList keys;
        // Fields with an empty key are left out of the collected keys, but they must still own at
        // least one column.
        for (const PatientFields::Field &f : PatientFields::fields()) {
            if (!f.key.isEmpty())
                keys << f.key;
            QVERIFY2(!f.columns.isEmpty(), qPrintable(f.key));
            // Compares addresses, not contents: the lookup must return the very element that
            // fields() iterates over. A column claimed by two fields would fail for one of them,
            // so this also proves that each column has one owner.
            for (const QString &c : f.columns)
                QCOMPARE(PatientFields::fieldOfColumn(c), &f);
        }
        QStringList sortedKeys = interfaceKeys;
        sortedKeys.sort();
        // Map keys come out in ascending order already, so only the expected list needs sorting.
        QCOMPARE(PatientFields::keyed({}).keys(), sortedKeys);
        keys.sort();
        // A key used by two fields would make this list longer than the expected one and fail.
        QCOMPARE(keys, sortedKeys);
        // Columns and interface names are separate name spaces: "patientName" is a key and
        // "patient_name" its column. The empty key finds nothing either, although fields without a
        // key exist.
        QVERIFY(!PatientFields::fieldOfColumn("patientName"));
        QVERIFY(!PatientFields::field(""));
    }

    // Every column: the field edit takes it, stores it enciphered exactly where the stored form
    // does, and the read deciphers it back into the field's interface value.
    void everyColumn_data()
    {
        // One data row per column of the table, so a new column is tested without a change here,
        // provided its kind has a case in the switch below.
        QTest::addColumn<QString>("column");
        for (const QString &c : PatientFields::columns())
            QTest::newRow(qPrintable(c)) << c;
    }

    void everyColumn()
    {
        QFETCH(QString, column);
        const PatientFields::Field *field = PatientFields::fieldOfColumn(column);
        QVERIFY(field);
        // Editing the study ID changes the name the patient is found by. The edit is still
        // addressed to "T-1", but the reads after it must ask for "T-2".
        const bool isStudyId = column == QLatin1String("study_ID");
        // Text every kind keeps apart: a ";" for the lists, a non-ASCII letter for the cipher.
        const QString value = isStudyId ? QStringLiteral("T-2") : QStringLiteral("Zoë;Glaucoma");
        QVERIFY(PatientEdits::updatePatientField(m_fx->base(), column, value, "T-1"));
        const QString id = isStudyId ? QStringLiteral("T-2") : QStringLiteral("T-1");
        const QString stored = m_fx->patientValue(column, id).toString();
        // Taken from the hand-written list, not from the table's own flag, so a flag flipped in
        // the table shows up as a wrong stored value.
        const bool enciphered = storedEnciphered.contains(column);
        QCOMPARE(stored, enciphered ? PatientFixture::enc(value) : value);
        // getPatient is keyed by column name and gives the plain text back unchanged, whatever the
        // field's kind. The interpretation by kind appears only in getPatientFields below.
        QCOMPARE(PatientReads::getPatient(m_fx->base(), id).value(column).toString(), value);

        const QVariantMap keyed = PatientReads::getPatientFields(m_fx->base(), id);
        const QVariant v = keyed.value(field->key);
        // There is no default, so a new kind needs its own case here to have its interface value
        // checked.
        switch (field->kind) {
        // A stamp has no interface key, so there is no interface value to compare, only the
        // absence of the key.
        case PatientFields::Kind::Stamp:
            QVERIFY(field->key.isEmpty());
            break;
        case PatientFields::Kind::StudyId:
        case PatientFields::Kind::Name:
        case PatientFields::Kind::Text:
            QCOMPARE(v.toString(), value);
            break;
        // The address is cut at each ";", so "Zoë;Glaucoma" puts "Zoë" into the first line. When
        // the country column is edited, patient_address is untouched and the first line stays
        // empty.
        case PatientFields::Kind::Address:
            // The form reads the address text; the country column only repeats its last part.
            QCOMPARE(v.toMap().value("AddressLine1").toString(),
                     column == QLatin1String("country") ? QString() : QStringLiteral("Zoë"));
            break;
        // The position of the column within its field selects the eye: 0 is OD, 1 is OS, 2 is
        // Bino. Reordering the field's columns would swap the eyes.
        case PatientFields::Kind::VaTriple: {
            const int at = int(field->columns.indexOf(column));
            QCOMPARE(v.toMap().value(QStringList{"OD", "OS", "Bino"}.at(at)).toString(), value);
            break;
        }
        // "Zoë" matches no condition, so it checks no row, although the stored text still holds
        // it.
        case PatientFields::Kind::Conditions:
            QCOMPARE(checkedKeys(v), QStringList{"Glaucoma"});
            break;
        // prescriptionCell turns a column name into the row of the list and the eye within that
        // row, which are the two steps needed to reach the value.
        case PatientFields::Kind::Prescription: {
            int at = -1;
            QString eye;
            PatientFields::prescriptionCell(column, &at, &eye);
            QCOMPARE(cells(v.toList(), at).value(eye).toString(), value);
            break;
        }
        // The test text does not start with the number 1, so the flag reads as false. True values
        // are covered by interfaceNames and storedValues.
        case PatientFields::Kind::Flag:
            QCOMPARE(v.toBool(), false);
            break;
        }
    }

    // A text, name or flag field is also edited under its interface name.
    void interfaceNames_data()
    {
        // The remaining kinds are left out: stamps have no key, and the others do not map one
        // plain value to their key.
        QTest::addColumn<QString>("key");
        for (const PatientFields::Field &f : PatientFields::fields()) {
            if (f.kind == PatientFields::Kind::Text || f.kind == PatientFields::Kind::Name ||
                f.kind == PatientFields::Kind::Flag)
                QTest::newRow(qPrintable(f.key)) << f.key;
        }
    }

    void interfaceNames()
    {
        QFETCH(QString, key);
        const PatientFields::Field *field = PatientFields::field(key);
        QVERIFY(field);
        // "1" suits all three kinds: text and names return it as it is, and a flag reads it as
        // true.
        QVERIFY(PatientEdits::updatePatientField(m_fx->base(), key, "1", "T-1"));
        // The first column stands for the whole field, which fits these kinds because one value is
        // written.
        const QString column = field->columns.first();
        QCOMPARE(m_fx->patientValue(column, "T-1").toString(),
                 storedEnciphered.contains(column) ? PatientFixture::enc("1") : QStringLiteral("1"));
        const QVariant read = PatientReads::getPatientFields(m_fx->base(), "T-1").value(key);
        QCOMPARE(read, field->kind == PatientFields::Kind::Flag ? QVariant(true) : QVariant("1"));
    }

    // Names must match exactly. "Patient_name" fails on its capital, the one with SQL behind it
    // fails because the whole string is no column, and "" must not hit the fields whose key is
    // empty.
    void unknownFieldsRefused()
    {
        // The study ID and the grouped fields have edits of their own.
        for (const char *name : {"occupation", "", "patient_name; DROP TABLE patients", "Patient_name",
                                 "patientAddress", "uncorrectedVa", "currentGlasses", "eyeHealthConditions"}) {
            // Has to be set before the call and again for each name. It expects one warning, and
            // Qt Test fails the test if that warning does not come, so a silent refusal would not
            // pass.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Unknown column refused"));
            QVERIFY2(!PatientEdits::updatePatientField(m_fx->base(), name, "x", "T-1"), name);
        }
    }

    // The grouped edits write the columns the table gives each field, in their stored form.
    void groupedEdits()
    {
        const QString base = m_fx->base();
        QVERIFY(PatientEdits::updatePatientAddress(
            base, {{"AddressLine1", "Main 1"}, {"City", "Oslo"}, {"Country", "Norway"}}, "T-1"));
        QCOMPARE(m_fx->patientValue("patient_address", "T-1").toString(), PatientFixture::enc("Main 1;;;Oslo;Norway"));
        QCOMPARE(m_fx->patientValue("country", "T-1").toString(), PatientFixture::enc("Norway"));
        // The left eye is passed as "" and reads back as "-" below. A NULL or absent column reads
        // as "" instead, as the "one VA" row of storedValues shows.
        QVERIFY(PatientEdits::updatePatientVaUncorrected(base, "0.8", "", "1.0", "T-1"));
        QVERIFY(PatientEdits::updatePatientEyeConditions(
            base, {row({{"key", "DryEye"}, {"checked", true}}), row({{"key", "Glaucoma"}, {"checked", true}})}, "T-1"));
        // The conditions column is not among the enciphered ones, so the checked keys are compared
        // as plain text.
        QCOMPARE(m_fx->patientValue("eye_health_conditions", "T-1").toString(), QStringLiteral("DryEye;Glaucoma"));
        // Each cell text names its own place: "g7b" is row 7, both eyes. A value that lands in the
        // wrong row or eye is thus visible in the failure output.
        QVariantList glasses;
        for (int i = 0; i < 8; ++i)
            glasses << row({{"OD", QString("g%1r").arg(i)}, {"OS", QString()}, {"Bino", QString("g%1b").arg(i)}});
        QVERIFY(PatientEdits::updatePatientGlasses(base, glasses, "T-1"));

        const QVariantMap p = PatientReads::getPatientFields(base, "T-1");
        QCOMPARE(p.value("patientAddress").toMap(), row({{"AddressLine1", "Main 1"},
                                                         {"AddressLine2", ""},
                                                         {"PostalCode", ""},
                                                         {"City", "Oslo"},
                                                         {"Country", "Norway"}}));
        QCOMPARE(p.value("uncorrectedVa").toMap(), row({{"OD", "0.8"}, {"OS", "-"}, {"Bino", "1.0"}}));
        QCOMPARE(checkedKeys(p.value("eyeHealthConditions")), (QStringList{"DryEye", "Glaucoma"}));
        const QVariantList rows = p.value("currentGlasses").toList();
        // Bino was passed for all eight rows, but row 0 comes back without that key. Only rows 6
        // and 7 have a value for both eyes.
        QCOMPARE(cells(rows, 0), row({{"OD", "g0r"}, {"OS", "-"}}));
        QCOMPARE(cells(rows, 7), row({{"OD", "g7r"}, {"OS", "-"}, {"Bino", "g7b"}}));
        // The subjective rows were never edited and must stay at "-", which shows that the glasses
        // edit does not spill into them.
        QCOMPARE(cells(p.value("subjectiveRefraction").toList(), 6), row({{"OD", "-"}, {"OS", "-"}, {"Bino", "-"}}));
    }

    // "" and "-" name no patient, and an unknown ID reads as none.
    void noPatient()
    {
        for (const char *id : {"", "-", "NOBODY"}) {
            const QVariantMap p = PatientReads::getPatientFields(m_fx->base(), id);
            // The map for no patient is the same one keyed gives for an empty map, so the checks
            // below on that map hold for all three IDs.
            QCOMPARE(p, PatientFields::keyed({}));
        }
        const QVariantMap none = PatientFields::keyed({});
        // The blank value depends on the field: "-" for the study ID, address, VA and
        // prescriptions, an empty text for name and email, false for the flag and an empty list
        // for the conditions.
        QCOMPARE(none.value("studyID").toString(), QStringLiteral("-"));
        QCOMPARE(none.value("patientName").toString(), QString());
        QCOMPARE(none.value("patientEmail").toString(), QString());
        QCOMPARE(
            none.value("patientAddress").toMap(),
            row({{"AddressLine1", "-"}, {"AddressLine2", "-"}, {"PostalCode", "-"}, {"City", "-"}, {"Country", "-"}}));
        QCOMPARE(none.value("uncorrectedVa").toMap(), row({{"OD", "-"}, {"OS", "-"}, {"Bino", "-"}}));
        QCOMPARE(none.value("eyeHealthConditions").toList().size(), 0);
        QCOMPARE(none.value("correctionGiven"), QVariant(false));
        for (const char *key : {"subjectiveRefraction", "currentGlasses"}) {
            const QVariantList rows = none.value(key).toList();
            // Checked before the loop, because QCOMPARE leaves the function on failure and the
            // loop would otherwise index past a shorter list.
            QCOMPARE(rows.size(), 8);
            for (int i = 0; i < 8; ++i) {
                QCOMPARE(cells(rows, i),
                         i >= 6 ? row({{"OD", "-"}, {"OS", "-"}, {"Bino", "-"}}) : row({{"OD", "-"}, {"OS", "-"}}));
            }
        }
    }

    // A stored row with empty, NULL and malformed values.
    void storedValues_data()
    {
        // The maps hold plain text keyed by column name, the form keyed works on once the values
        // are deciphered.
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("expected");
        // A map with blank values still counts as a stored row because it is not empty. Its
        // address parts therefore read as "", where the map for no patient gives "-".
        const QVariantMap empty = row({{"study_ID", ""}, {"patient_name", QVariant()}});
        QTest::newRow("empty study ID") << empty << "studyID" << QVariant("-");
        QTest::newRow("NULL name") << empty << "patientName" << QVariant("");
        QTest::newRow("dash name") << row({{"study_ID", "x"}, {"patient_name", "-"}}) << "patientName" << QVariant("");
        QTest::newRow("empty address")
            << empty << "patientAddress"
            << QVariant(row(
                   {{"AddressLine1", ""}, {"AddressLine2", ""}, {"PostalCode", ""}, {"City", ""}, {"Country", ""}}));
        // Four parts for five places: the last one, Country, is left empty.
        QTest::newRow("short address") << row({{"patient_address", "A;;12345;Town"}}) << "patientAddress"
                                       << QVariant(row({{"AddressLine1", "A"},
                                                        {"AddressLine2", ""},
                                                        {"PostalCode", "12345"},
                                                        {"City", "Town"},
                                                        {"Country", ""}}));
        // The sixth part is dropped, and Country comes from the fifth part, "5", not from the
        // country column's "X".
        QTest::newRow("long address") << row({{"patient_address", "1;2;3;4;5;6"}, {"country", "X"}}) << "patientAddress"
                                      << QVariant(row({{"AddressLine1", "1"},
                                                       {"AddressLine2", "2"},
                                                       {"PostalCode", "3"},
                                                       {"City", "4"},
                                                       {"Country", "5"}}));
        QTest::newRow("one VA") << row({{"uncorrected_va_right", "0.8"}, {"uncorrected_va_left", QVariant()}})
                                << "uncorrectedVa" << QVariant(row({{"OD", "0.8"}, {"OS", ""}, {"Bino", ""}}));
        // For prescriptions the expected text is short for one row, "OD|OS" or "OD|OS|Bino". The
        // words "far" and "prism" in a data row's name choose which row is read, so renaming one
        // can change what is tested.
        QTest::newRow("glasses") << row({{"study_ID", "P-1"}, {"glasses_sphere_right", "-1.00"}}) << "currentGlasses"
                                 << QVariant("-1.00|-");
        // Here an empty left value and an absent right one both read as "-", giving "-|-|1.0".
        QTest::newRow("far VA both") << row({{"glasses_va_far_bino", "1.0"}, {"glasses_va_far_left", ""}})
                                     << "currentGlasses" << QVariant("-|-|1.0");
        QTest::newRow("subjective NULL") << row({{"subjective_sphere_right", QVariant()}}) << "subjectiveRefraction"
                                         << QVariant("-|-");
        QTest::newRow("subjective prism")
            << row({{"subjective_prism_left", "2"}}) << "subjectiveRefraction" << QVariant("-|2");
        // Only the leading whole number counts and it must be 1: "1.0" and "1x" give 1, while "10"
        // gives 10 and "0x1" stops after 0.
        for (const char *flag : {"1", " 1", "01", "+1", "1.0", "1x"})
            QTest::newRow(qPrintable(QString("given %1").arg(flag)))
                << row({{"correction_given", flag}}) << "correctionGiven" << QVariant(true);
        for (const char *flag : {"0", "", "2", "10", "-1", "true", "x1", "0x1"})
            QTest::newRow(qPrintable(QString("not given '%1'").arg(flag)))
                << row({{"correction_given", flag}}) << "correctionGiven" << QVariant(false);
    }

    void storedValues()
    {
        QFETCH(QVariantMap, stored);
        QFETCH(QString, key);
        QFETCH(QVariant, expected);
        const QVariant value = PatientFields::keyed(stored).value(key);
        if (key == QLatin1String("currentGlasses") || key == QLatin1String("subjectiveRefraction")) {
            // "OD|OS" of the row named by the data (sphere, prism or far VA).
            const QVariantList rows = value.toList();
            QCOMPARE(rows.size(), 8);
            const QString tag = QTest::currentDataTag();
            // "far VA both" reads row 7, "subjective prism" row 5, and other names fall back to
            // row 0, the sphere.
            const int at = tag.contains("far") ? 7 : tag.contains("prism") ? 5 : 0;
            const QVariantMap r = cells(rows, at);
            QStringList texts{r.value("OD").toString(), r.value("OS").toString()};
            // Rows before 6 have no Bino key, so adding it there would append an empty third part
            // and break the comparison.
            if (at >= 6)
                texts << r.value("Bino").toString();
            QCOMPARE(texts.join('|'), expected.toString());
        } else {
            QCOMPARE(value, expected);
        }
    }

    // The ten rows in their fixed order; a part counts only spelled exactly.
    void conditions()
    {
        // "dryeye" fails on case and " Cataracts" on its leading space; parts are neither trimmed
        // nor folded.
        const QVariantList rows =
            PatientFields::keyed(row({{"eye_health_conditions", "Glaucoma;DryEye;dryeye;Other; Cataracts"}}))
                .value("eyeHealthConditions")
                .toList();
        QStringList keys;
        for (const QVariant &r : rows)
            keys << r.toMap().value("key").toString();
        QCOMPARE(keys, PatientFields::conditionKeys());
        QCOMPARE(keys.size(), 10);
        // The result follows the table's order, not the stored one: "Glaucoma;DryEye" comes back
        // with DryEye first.
        QCOMPARE(checkedKeys(rows), (QStringList{"DryEye", "Glaucoma"}));
        QCOMPARE(checkedKeys(PatientFields::keyed(row({{"eye_health_conditions", ""}})).value("eyeHealthConditions")),
                 QStringList());
        // A stored row without the conditions column still lists all ten, unchecked. Only the
        // empty map gives no rows.
        QCOMPARE(PatientFields::keyed(row({{"study_ID", "x"}})).value("eyeHealthConditions").toList().size(), 10);
    }
};

// Runs without a window system. The moc file is included because the Q_OBJECT class is declared in
// a .cpp file.
QTEST_GUILESS_MAIN(TstPatientFields)
#include "tst_patientfields.moc"
