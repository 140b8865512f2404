/*
 * Checks what PatientReads returns from a database built by PatientFixture, and that reads sharing
 * one connection within a turn of the event loop do not serve old data. Tests that only read use
 * the common fixture m_fx, built once before the others; those that change rows or swap the file
 * build their own, so they do not affect each other. commitElsewhere() plays the outside writer,
 * and gender() reads one field back through PatientReads to see whether that write is noticed.
 */
#include "PatientEdits.h"
#include "PatientFixture.h"
#include "PatientReads.h"
#include "TurnReadConnection.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

namespace {

// A statement committed on a plain Qt connection of its own, which no generation counts.
bool commitElsewhere(const QString &file, const QString &sql)
{
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("elsewhere"));
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery q(db);
            // Waits up to two seconds for a lock held by another connection. No transaction is
            // opened, so the statement is committed as soon as it has run.
            ok = q.exec(QStringLiteral("PRAGMA busy_timeout = 2000")) && q.exec(sql);
        }
        db.close();
    }
    // The block above ends the lives of the query and the database handle first; Qt warns of a
    // connection still in use if either outlives its removal.
    QSqlDatabase::removeDatabase(QStringLiteral("elsewhere"));
    return ok;
}

// Reads through PatientReads on purpose, so the answer comes by way of the turn's shared
// connection and shows whether it is up to date.
QString gender(const QString &base)
{
    return PatientReads::getPatient(base, QStringLiteral("00003")).value(QStringLiteral("patient_gender")).toString();
}

} // namespace

class TstPatientReads : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_fx.build()); }

    void allPatientsNewestFirstDeciphered()
    {
        const QVariantList all = PatientReads::getAllPatients(m_fx.base());
        QCOMPARE(all.size(), 3);
        QCOMPARE(all.at(0).toMap().value("StudyId").toString(), QString("00003"));
        QCOMPARE(all.at(2).toMap().value("StudyId").toString(), QString("00001"));
        QCOMPARE(all.at(2).toMap().value("PatientName").toString(), QString("John Smith"));
    }

    void patientRowIsTextByColumn()
    {
        const QVariantMap p = PatientReads::getPatient(m_fx.base(), "00001");
        // One entry per column of the patients table: a change to its columns has to be followed
        // here.
        QCOMPARE(p.size(), 58);
        QCOMPARE(p.value("study_ID").toString(), QString("00001"));
        QCOMPARE(p.value("patient_name").toString(), QString("John Smith"));
        QCOMPARE(p.value("patient_gender").typeId(), QMetaType::QString);
        QCOMPARE(p.value("patient_gender").toString(), QString("1"));
        QCOMPARE(p.value("additional_comments").toString(), QString("line one\nline two"));
        // the last result of the series stored chronologically: 01/02/2024 beats 31/01/2024, and
        // 01/12/2025 of the other series beats both
        QCOMPARE(p.value("last_datetime").toString(), QString("10/06/2025 10:00"));
        const QVariantMap other = PatientReads::getPatient(m_fx.base(), "00002");
        // QString compares null and empty text as equal, so this check accepts either for a field
        // without a value.
        QCOMPARE(other.value("correction_given").toString(), QString());
        QVERIFY(PatientReads::getPatient(m_fx.base(), "99999").isEmpty());
    }

    // Rows come with the highest id first, so measurement 2 leads. The eye is matched by case
    // ("od" finds nothing), and eye and study_ID are left out of the maps.
    void resultsForEyeHighestIdFirst()
    {
        const QVariantList od = PatientReads::getResultsForEye(m_fx.base(), "OD", 1, "ZV100001", 1);
        QCOMPARE(od.size(), 2);
        const QVariantMap first = od.first().toMap();
        QCOMPARE(first.value("goodResultNumber").toInt(), 2);
        QCOMPARE(first.value("dateTime").toString(), QString("01/02/2024 09:00"));
        QCOMPARE(first.value("s").toDouble(), -1.125);
        QCOMPARE(first.value("zk6").toDouble(), 0.1); // column zk7
        QCOMPARE(first.value("display").toBool(), true);
        QCOMPARE(first.value("rmshoaAvailable").toBool(), false);
        QVERIFY(!first.contains("eye"));
        QVERIFY(!first.contains("study_ID"));
        QCOMPARE(od.last().toMap().value("goodResultNumber").toInt(), 1);
        QVERIFY(PatientReads::getResultsForEye(m_fx.base(), "od", 1, "ZV100001", 1).isEmpty());
    }

    // The compact answer holds what the maps hold, value for value and type for type: every
    // storage class (a text and a blob in number columns, NULLs, columns left to their defaults),
    // series in the order given, rows highest id first, a series without rows adding none.
    void resultsTableHoldsTheMapsValues()
    {
        PatientFixture fx;
        QVERIFY(fx.build());
        QVariantMap odd = PatientFixture::measurement("ZV100001", 1, 1, "OD", 3, "02/02/2024 08:00", 0, 0, 0);
        odd.insert("sphere", "-0.75");
        odd.insert("cylinder", QByteArray("\x01\x02", 2));
        odd.insert("axis", QVariant(QMetaType::fromType<int>()));
        odd.insert("datetime", QVariant(QMetaType::fromType<QString>()));
        odd.remove("k1_mm");
        QVERIFY(fx.result(odd));
        const QVariantList series{QVariantMap{{"patientId", 7}, {"serialNumber", "ZV100001"}, {"resetIndex", 2}},
                                  QVariantMap{{"patientId", 9}, {"serialNumber", "ZV100001"}, {"resetIndex", 1}},
                                  QVariantMap{{"patientId", 1}, {"serialNumber", "ZV100001"}, {"resetIndex", 1}},
                                  QVariantMap{{"patientId", 1}, {"serialNumber", "N0000002"}, {"resetIndex", 1}}};
        // The table holds the column keys once and, for each eye, one flat list of values: row r,
        // column k is found at r * keys.size() + k.
        const QVariantMap table = PatientReads::getResultsTable(fx.base(), series);
        const QStringList keys = table.value("keys").toStringList();
        QVERIFY(keys.contains("display") && keys.contains("zk20"));
        for (const char *eye : {"OD", "OS"}) {
            QVariantList maps;
            for (const QVariant &s : series) {
                const QVariantMap k = s.toMap();
                maps << PatientReads::getResultsForEye(fx.base(), eye, k.value("patientId").toInt(),
                                                       k.value("serialNumber").toString(),
                                                       k.value("resetIndex").toInt());
            }
            const QVariantList values = table.value(eye).toList();
            // Checked before the loop, as the index arithmetic below relies on full rows.
            QCOMPARE(values.size(), maps.size() * keys.size());
            for (qsizetype r = 0; r < maps.size(); ++r) {
                const QVariantMap map = maps.at(r).toMap();
                // A QVariantMap lists its keys sorted, so the table's keys must come in that order
                // too, not in the order of the columns.
                QCOMPARE(keys, map.keys());
                for (qsizetype k = 0; k < keys.size(); ++k) {
                    const QVariant expected = map.value(keys.at(k));
                    const QVariant value = values.at(r * keys.size() + k);
                    // Type and null state are compared on their own because QVariants of different
                    // number types can be equal: an int 1 equals a double 1.0.
                    QCOMPARE(value.metaType(), expected.metaType());
                    QCOMPARE(value.isNull(), expected.isNull());
                    QCOMPARE(value, expected);
                }
            }
        }
        // The odd row is the first of its series (highest id), the NULL date a null text.
        const QVariantList od = table.value("OD").toList();
        // Skips one row: the two series listed ahead of this one give a single right-eye row
        // between them, so the odd row is the second.
        const qsizetype first = 1 * keys.size();
        QCOMPARE(od.at(first + keys.indexOf("goodResultNumber")).toInt(), 3);
        QCOMPARE(od.at(first + keys.indexOf("s")), QVariant(QString("-0.75")));
        QVERIFY(od.at(first + keys.indexOf("dateTime")).isNull());
        QCOMPARE(PatientReads::getResultsTable(fx.base(), {}).value("OD").toList().size(), 0);
    }

    // Empty text and the dash are different answers here, and the dash is also what a database
    // that cannot be opened gives. The serial number comes first in this call, whereas
    // getResultsForEye takes it after the patient number.
    void studyIdOfSeries()
    {
        QCOMPARE(PatientReads::getStudyIdForPatient(m_fx.base(), "ZV100001", 1, 1), QString("00001"));
        QCOMPARE(PatientReads::getStudyIdForPatient(m_fx.base(), "ZV100001", 2, 1), QString());
        QCOMPARE(PatientReads::getStudyIdForPatient(m_fx.base(), "ZV100001", 99, 1), QString("-"));
        QVERIFY(PatientReads::isStudyResultAssignedToPatient(m_fx.base(), "00002"));
        QVERIFY(!PatientReads::isStudyResultAssignedToPatient(m_fx.base(), "00003"));
    }

    // With the table emptied, the first call answers 1 and leaves its mark, so the second answers
    // 0. A fixture of its own keeps that mark out of the shared database.
    void quickstartOncePerDatabase()
    {
        PatientFixture fx;
        QVERIFY(fx.initialise());
        QVERIFY(fx.exec("DELETE FROM quickstart"));
        QCOMPARE(PatientReads::getAndUpdateQuickstart(fx.base()), 1);
        QCOMPARE(PatientReads::getAndUpdateQuickstart(fx.base()), 0);
        QVERIFY(fx.exec("SELECT 1"));
    }

    // Each read has its own value for failure: an empty list or map, the dash for a study ID, and
    // 0 for the quickstart, the same as when it was already given.
    void unopenableDatabaseGivesEmptyResults()
    {
        const QString missing = m_fx.root() + "/nowhere/patients";
        QVERIFY(PatientReads::getAllPatients(missing).isEmpty());
        QVERIFY(PatientReads::getPatient(missing, "00001").isEmpty());
        QCOMPARE(PatientReads::getStudyIdForPatient(missing, "ZV100001", 1, 1), QString("-"));
        QCOMPARE(PatientReads::getAndUpdateQuickstart(missing), 0);
        QVERIFY(PatientReads::getResultsTable(missing, {QVariantMap{{"patientId", 1}}}).isEmpty());
    }

    void readsOfOneTurnShareAConnectionThatFollowsTheFile()
    {
        PatientFixture fx;
        QVERIFY(fx.build());
        QCOMPARE(PatientReads::getAllPatients(fx.base()).size(), 3);
        QCOMPARE(PatientReads::getResultsForEye(fx.base(), "OD", 1, "ZV100001", 1).size(), 2);
        QCOMPARE(QSqlDatabase::connectionNames().size(), 1);
        // Replaced under the open connection: the next read opens the new file.
        QVERIFY(QFile::rename(fx.file(), fx.file() + ".aside"));
        // An open handle can follow a renamed file, so a connection kept by path alone would go on
        // showing the three old patients. The file put in its place has none, which makes the two
        // cases easy to tell apart.
        PatientFixture empty;
        QVERIFY(empty.initialise());
        QVERIFY(QFile::copy(empty.file(), fx.file()));
        QVERIFY(PatientReads::getAllPatients(fx.base()).isEmpty());
        // Removed: the read gets its empty result, as with a connection of its own.
        QVERIFY(QFile::remove(fx.file()));
        QVERIFY(PatientReads::getResultsForEye(fx.base(), "OD", 1, "ZV100001", 1).isEmpty());
        // Back to the event loop: the connection is gone.
        QTRY_VERIFY(QSqlDatabase::connectionNames().isEmpty());
        // This succeeds only if a file exists, so the read on the missing path has left a new one
        // there. It has to go first, because QFile::rename does not overwrite.
        QVERIFY(QFile::remove(fx.file()));
        QVERIFY(QFile::rename(fx.file() + ".aside", fx.file()));
        QCOMPARE(PatientReads::getAllPatients(fx.base()).size(), 3);
    }

    // All in one turn, as a page's load after an edit: no read sees data older than a commit
    // made before it, whichever connection made it and whatever a read before left open.
    void readsOfOneTurnSeeWhatWasCommittedBefore()
    {
        PatientFixture fx;
        QVERIFY(fx.build());
        // As the synchronisation leaves the file: readers and a writer at the same time.
        QVERIFY(commitElsewhere(fx.file(), "PRAGMA journal_mode = WAL"));
        const QVariantList keys{QVariantMap{{"patientId", 1}, {"serialNumber", "ZV100001"}, {"resetIndex", 1}}};
        const QString before = PatientReads::getResultsFingerprint(fx.base(), keys);
        QVERIFY(!before.isEmpty());
        // Makes sure that the update below changes something; a gender already at 1 would let an
        // old read pass.
        QVERIFY(gender(fx.base()) != QString("1"));

        // Through the edits (a connection of their own, counted), then one nobody counts.
        QVERIFY(PatientEdits::updatePatientField(fx.base(), "patient_gender", "1", "00003"));
        QCOMPARE(gender(fx.base()), QString("1"));
        // Measurement 2 is the first row that getResultsForEye returns, so the new sphere is
        // checked on first(). No generation counts this commit, so the shared connection has to
        // notice it by other means.
        QVERIFY(commitElsewhere(fx.file(), "UPDATE results SET sphere = -3.5 WHERE patient_id = 1 AND eye = 'OD' "
                                           "AND device_serial_number = 'ZV100001' AND measurement_number = 2"));
        QCOMPARE(
            PatientReads::getResultsForEye(fx.base(), "OD", 1, "ZV100001", 1).first().toMap().value("s").toDouble(),
            -3.5);
        const QString after = PatientReads::getResultsFingerprint(fx.base(), keys);
        QVERIFY(!after.isEmpty());
        QVERIFY(after != before);
        QCOMPARE(PatientReads::getResultsFingerprint(fx.base(), keys), after);

        // A read left open on the connection (a query stepped once, still alive): a nested read
        // does not join its snapshot, and the connection is not shared after it.
        const QString file = DbConnection::patientDatabaseFile(fx.base());
        // Declared outside the block so that the query outlives the connection object and is still
        // open for the second check.
        std::unique_ptr<QSqlQuery> held;
        {
            TurnReadConnection outer(file, QStringLiteral("held"));
            QVERIFY(outer.open());
            held = std::make_unique<QSqlQuery>(outer.db());
            // Stepping once without finishing keeps a read transaction open, and with it a
            // snapshot of the data as it is now.
            QVERIFY(held->exec(QStringLiteral("SELECT id FROM results")) && held->next());
            // Possible only because the file is in WAL mode: with a rollback journal the open read
            // would block the commit until the busy timeout ran out.
            QVERIFY(commitElsewhere(fx.file(), "UPDATE patients SET patient_gender = '2'"));
            QCOMPARE(gender(fx.base()), QString("2"));
        }
        // The outer connection object is gone but its query is not; joining that old snapshot
        // would still show an earlier gender.
        QVERIFY(commitElsewhere(fx.file(), "UPDATE patients SET patient_gender = '0'"));
        QCOMPARE(gender(fx.base()), QString("0"));
        held.reset();
        QCOMPARE(PatientReads::getResultsForEye(fx.base(), "OD", 1, "ZV100001", 1).size(), 2);
        QTRY_VERIFY(QSqlDatabase::connectionNames().isEmpty());
    }

    // The flag blanks only some columns: zk4, zk21, measure_mode and k_pupil_std turn into the
    // dash, while sphere and zk22 keep their value. zk21 and zk22 mark the edge.
    void csvValueOrDash_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<bool>("blank");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zk4 blanked") << "zk4" << true << "-";
        QTest::newRow("zk21 blanked") << "zk21" << true << "-";
        QTest::newRow("measure_mode blanked") << "measure_mode" << true << "-";
        QTest::newRow("k_pupil_std blanked") << "k_pupil_std" << true << "-";
        QTest::newRow("sphere kept") << "sphere" << true << "0.12";
        QTest::newRow("zk22 kept") << "zk22" << true << "0.12";
        QTest::newRow("not blanked") << "zk4" << false << "0.12";
    }
    void csvValueOrDash()
    {
        QFETCH(QString, column);
        QFETCH(bool, blank);
        QFETCH(QString, expected);
        QCOMPARE(PatientReads::csvValueOrDash("0.12", column, blank), expected);
    }

private:
    // Shared by the tests that only read; a test that writes to it could change what later ones
    // expect.
    PatientFixture m_fx;
};

QTEST_GUILESS_MAIN(TstPatientReads)
#include "tst_patientreads.moc"
