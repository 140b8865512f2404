/*
 * Runs the patient edits against a database built anew for every test and reads the stored columns
 * back. Most checks come in pairs: the edit's return value, then what the tables hold, so that a
 * refused edit is also shown to have changed nothing. Patient columns are read through the
 * fixture, result rows through a separate connection. Enciphered columns are compared with the
 * fixture's own enciphering of the expected text.
 */
#include "PatientEdits.h"
#include "PatientFixture.h"

#include <QtTest>

namespace {
// Runs one query on a connection of its own and returns the first column of the first row. A
// failed open, a failed query and an empty result all give an invalid variant. The query is
// declared after the connection and so goes before it.
QVariant scalar(const PatientFixture &fx, const QString &sql, const QVariantList &binds = {})
{
    DbConnection conn(fx.file(), QStringLiteral("probe"));
    if (!conn.open())
        return {};
    QSqlQuery q(conn.db());
    q.prepare(sql);
    for (const QVariant &b : binds)
        q.addBindValue(b);
    return q.exec() && q.next() ? q.value(0) : QVariant();
}

// Each cell names its place, such as "r3os" for row 3, OS, so a value that lands in the wrong
// column can be recognized by its text.
QVariantList prescriptionRows(int count)
{
    QVariantList rows;
    for (int i = 0; i < count; ++i)
        rows << QVariantMap{
            {"OD", QString("r%1od").arg(i)}, {"OS", QString("r%1os").arg(i)}, {"Bino", QString("r%1bi").arg(i)}};
    return rows;
}
} // namespace

class TstPatientEdits : public QObject
{
    Q_OBJECT

private slots:
    // Called before every test function and every data row, so no edit carries over into the next
    // case.
    void init()
    {
        m_fx = std::make_unique<PatientFixture>();
        QVERIFY(m_fx->build());
    }

    void fieldEdits_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("column");
        // What the named column must hold afterwards; for a refused edit that is the value it had
        // before.
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("name enciphered") << "patient_name"
                                         << "Jane" << true << "patient_name" << QVariant(PatientFixture::enc("Jane"));
        QTest::newRow("correction plain") << "correction_given"
                                          << "1" << true << "correction_given" << QVariant("1");
        QTest::newRow("unknown column") << "no_such_column"
                                        << "x" << false << "patient_name"
                                        << QVariant(PatientFixture::enc("John Smith"));
        // A column name cannot be bound as a parameter and has to be part of the SQL text, so only
        // known names may pass. This one would otherwise set two columns.
        QTest::newRow("injection as name")
            << "patient_name = 'x', patient_email"
            << "x" << false << "patient_name" << QVariant(PatientFixture::enc("John Smith"));
        // SQLite matches column names regardless of case, so this spelling would reach the
        // enciphered column, while a case-sensitive choice of what to encipher would miss it and
        // store plain text.
        QTest::newRow("other spelling refused")
            << "PATIENT_NAME"
            << "plain" << false << "patient_name" << QVariant(PatientFixture::enc("John Smith"));
    }
    void fieldEdits()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(bool, stored);
        QFETCH(QString, column);
        QFETCH(QVariant, expected);
        QCOMPARE(PatientEdits::updatePatientField(m_fx->base(), field, value, "00001"), stored);
        QCOMPARE(m_fx->patientValue(column, "00001").toString(), expected.toString());
    }

    void addressConditionsAndVa()
    {
        QVERIFY(PatientEdits::updatePatientAddress(m_fx->base(), {{"City", "Ghent"}}, "00002"));
        // The address is one text of five parts parted by semicolons, the city fourth; parts that
        // were not given stay empty but keep their place.
        QCOMPARE(m_fx->patientValue("patient_address", "00002").toString(), PatientFixture::enc(";;;Ghent;"));
        QCOMPARE(m_fx->patientValue("country", "00002").toString(), QString());
        const QVariantList conditions{QVariantMap{{"key", "a"}, {"checked", true}},
                                      QVariantMap{{"key", "b"}, {"checked", false}},
                                      QVariantMap{{"key", "c"}, {"checked", true}}};
        QVERIFY(PatientEdits::updatePatientEyeConditions(m_fx->base(), conditions, "00002"));
        // Only the checked keys are kept, in the order given.
        QCOMPARE(m_fx->patientValue("eye_health_conditions", "00002").toString(), QString("a;c"));
        // The values go in as right, left, both eyes; an empty one is stored as "-".
        QVERIFY(PatientEdits::updatePatientVaUncorrected(m_fx->base(), "", "0.8", "", "00002"));
        QCOMPARE(m_fx->patientValue("uncorrected_va_right", "00002").toString(), QString("-"));
        QCOMPARE(m_fx->patientValue("uncorrected_va_left", "00002").toString(), QString("0.8"));
        QCOMPARE(m_fx->patientValue("uncorrected_va_bino", "00002").toString(), QString("-"));
    }

    void prescriptions()
    {
        QVariantList rows = prescriptionRows(9);
        // toMap gives a copy, so the changed row has to be put back into the list.
        QVariantMap first = rows[0].toMap();
        first["OD"] = "";
        rows[0] = first;
        QVERIFY(PatientEdits::updatePatientGlasses(m_fx->base(), rows, "00002"));
        // The row's position decides the column: 0 is sphere, 3 se, 5 prism, 6 near and 7 far
        // acuity. The empty OD cell of row 0 becomes "-", while OS of the same row keeps its text.
        QCOMPARE(m_fx->patientValue("glasses_sphere_right", "00002").toString(), QString("-"));
        QCOMPARE(m_fx->patientValue("glasses_sphere_left", "00002").toString(), QString("r0os"));
        QCOMPARE(m_fx->patientValue("glasses_se_left", "00002").toString(), QString("r3os"));
        QCOMPARE(m_fx->patientValue("glasses_prism_right", "00002").toString(), QString("r5od"));
        QCOMPARE(m_fx->patientValue("glasses_va_near_bino", "00002").toString(), QString("r6bi"));
        QCOMPARE(m_fx->patientValue("glasses_va_far_left", "00002").toString(), QString("r7os"));
        // This prescription has eight rows, with axis at 2 and add at 4.
        QVERIFY(PatientEdits::updatePatientPrescription(m_fx->base(), prescriptionRows(8), "00002"));
        QCOMPARE(m_fx->patientValue("subjective_axis_right", "00002").toString(), QString("r2od"));
        QCOMPARE(m_fx->patientValue("subjective_add_left", "00002").toString(), QString("r4os"));
        // A list one row short is refused as a whole; the axis, which its row 2 would have filled,
        // stays empty.
        QVERIFY(!PatientEdits::updatePatientPrescription(m_fx->base(), prescriptionRows(7), "00001"));
        QCOMPARE(m_fx->patientValue("subjective_axis_right", "00001").toString(), QString());
    }

    void studyIdMovesPatientAndResultsTogether()
    {
        // The new ID comes first, the one being replaced second.
        QVERIFY(PatientEdits::updatePatientStudyId(m_fx->base(), "A-100", "00001"));
        QVERIFY(!PatientEdits::studyIdExistsInPatients(m_fx->base(), "00001"));
        QVERIFY(PatientEdits::studyIdExistsInPatients(m_fx->base(), "A-100"));
        QCOMPARE(scalar(*m_fx, "SELECT COUNT(*) FROM results WHERE study_ID=?", {PatientFixture::enc("A-100")}).toInt(),
                 4);
        // A taken ID changes nothing at all, neither patients nor results.
        QVERIFY(!PatientEdits::updatePatientStudyId(m_fx->base(), "00002", "A-100"));
        QCOMPARE(scalar(*m_fx, "SELECT COUNT(*) FROM results WHERE study_ID=?", {PatientFixture::enc("A-100")}).toInt(),
                 4);
        // Still 4 and 2: had the results moved before the clash was noticed, one ID would hold all
        // 6.
        QCOMPARE(scalar(*m_fx, "SELECT COUNT(*) FROM results WHERE study_ID=?", {PatientFixture::enc("00002")}).toInt(),
                 2);
        // Neither an ID that no patient has nor an empty new one is accepted.
        QVERIFY(!PatientEdits::updatePatientStudyId(m_fx->base(), "B", "unknown"));
        QVERIFY(!PatientEdits::updatePatientStudyId(m_fx->base(), "", "00002"));
    }

    void unassignByDate()
    {
        // One OD date-time detaches the whole series, both eyes; the patient keeps its row.
        QVERIFY(PatientEdits::unassignResult(m_fx->base(), "01/02/2024 09:00"));
        QCOMPARE(scalar(*m_fx, "SELECT COUNT(*) FROM results WHERE patient_id=1 AND device_serial_number='ZV100001' "
                               "AND study_ID IS NOT NULL")
                     .toInt(),
                 0);
        // The last date moves to a series that is still assigned; once that one is detached too,
        // below, it becomes "-".
        QCOMPARE(m_fx->patientValue("last_datetime", "00001").toString(), QString("10/06/2025 10:00"));
        QVERIFY(PatientEdits::unassignResult(m_fx->base(), "10/06/2025 10:00"));
        QCOMPARE(m_fx->patientValue("last_datetime", "00001").toString(), QString("-"));
        // A date that matches no result is reported as failure.
        QVERIFY(!PatientEdits::unassignResult(m_fx->base(), "02/02/2002 02:02"));
    }

    void unassignAmbiguousMinute()
    {
        // A second device's series in the same minute: the date alone detaches nothing.
        QVERIFY(m_fx->result(PatientFixture::measurement("N0000002", 3, 1, "OS", 1, "15/03/2025 12:00", 0, 0, 0)));
        QVERIFY(!PatientEdits::unassignResult(m_fx->base(), "15/03/2025 12:00"));
        QCOMPARE(scalar(*m_fx, "SELECT COUNT(*) FROM results WHERE study_ID=?", {PatientFixture::enc("00002")}).toInt(),
                 2);
        // The further arguments single out one series within the minute. With 1 at the end nothing
        // matches and the call fails; with 2 the patient's series is found and both its rows are
        // detached.
        QVERIFY(!PatientEdits::unassignResult(m_fx->base(), "15/03/2025 12:00", 7, "ZV100001", 1));
        QVERIFY(PatientEdits::unassignResult(m_fx->base(), "15/03/2025 12:00", 7, "ZV100001", 2));
        QCOMPARE(scalar(*m_fx, "SELECT COUNT(*) FROM results WHERE study_ID=?", {PatientFixture::enc("00002")}).toInt(),
                 0);
        QCOMPARE(m_fx->patientValue("last_datetime", "00002").toString(), QString("-"));
    }

    void pdfCounterMatchesAllSeven()
    {
        QVERIFY(PatientEdits::updatePdfCounter(m_fx->base(), 1, "ZV100001", 1, "31/01/2024 10:00", "OD", "0", "1.2.3"));
        // The sum over the whole table shows that one row was counted and no other; the next check
        // shows which.
        QCOMPARE(scalar(*m_fx, "SELECT SUM(pdf_counter) FROM results").toInt(), 1);
        QCOMPARE(
            scalar(*m_fx, "SELECT pdf_counter FROM results WHERE datetime='31/01/2024 10:00' AND eye='OD'").toInt(), 1);
        // Only the sixth of the seven values differs, so no row matches and the sum stays 1. An
        // update that matches nothing still returns true.
        QVERIFY(PatientEdits::updatePdfCounter(m_fx->base(), 1, "ZV100001", 1, "31/01/2024 10:00", "OD", "1", "1.2.3"));
        QCOMPARE(scalar(*m_fx, "SELECT SUM(pdf_counter) FROM results").toInt(), 1);
    }

    void unopenableDatabase()
    {
        // SQLite creates a missing file but not a missing directory, so opening fails here, and
        // each call must answer false.
        const QString missing = m_fx->root() + "/nowhere/patients";
        QVERIFY(!PatientEdits::studyIdExistsInPatients(missing, "00001"));
        QVERIFY(!PatientEdits::updatePatientField(missing, "patient_name", "x", "00001"));
        QVERIFY(!PatientEdits::unassignResult(missing, "31/01/2024 10:00"));
    }

private:
    // Replaced by init before each test; the edits get only its base path and open the database
    // themselves.
    std::unique_ptr<PatientFixture> m_fx;
};

QTEST_GUILESS_MAIN(TstPatientEdits)
#include "tst_patientedits.moc"
