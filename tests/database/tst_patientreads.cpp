#include "PatientFixture.h"
#include "PatientReads.h"

#include <QFile>
#include <QSqlDatabase>
#include <QtTest>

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
        QCOMPARE(other.value("correction_given").toString(), QString());
        QVERIFY(PatientReads::getPatient(m_fx.base(), "99999").isEmpty());
    }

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

    void studyIdOfSeries()
    {
        QCOMPARE(PatientReads::getStudyIdForPatient(m_fx.base(), "ZV100001", 1, 1), QString("00001"));
        QCOMPARE(PatientReads::getStudyIdForPatient(m_fx.base(), "ZV100001", 2, 1), QString());
        QCOMPARE(PatientReads::getStudyIdForPatient(m_fx.base(), "ZV100001", 99, 1), QString("-"));
        QVERIFY(PatientReads::isStudyResultAssignedToPatient(m_fx.base(), "00002"));
        QVERIFY(!PatientReads::isStudyResultAssignedToPatient(m_fx.base(), "00003"));
    }

    void quickstartOncePerDatabase()
    {
        PatientFixture fx;
        QVERIFY(fx.initialise());
        QVERIFY(fx.exec("DELETE FROM quickstart"));
        QCOMPARE(PatientReads::getAndUpdateQuickstart(fx.base()), 1);
        QCOMPARE(PatientReads::getAndUpdateQuickstart(fx.base()), 0);
        QVERIFY(fx.exec("SELECT 1"));
    }

    void unopenableDatabaseGivesEmptyResults()
    {
        const QString missing = m_fx.root() + "/nowhere/patients";
        QVERIFY(PatientReads::getAllPatients(missing).isEmpty());
        QVERIFY(PatientReads::getPatient(missing, "00001").isEmpty());
        QCOMPARE(PatientReads::getStudyIdForPatient(missing, "ZV100001", 1, 1), QString("-"));
        QCOMPARE(PatientReads::getAndUpdateQuickstart(missing), 0);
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
        PatientFixture empty;
        QVERIFY(empty.initialise());
        QVERIFY(QFile::copy(empty.file(), fx.file()));
        QVERIFY(PatientReads::getAllPatients(fx.base()).isEmpty());
        // Removed: the read gets its empty result, as with a connection of its own.
        QVERIFY(QFile::remove(fx.file()));
        QVERIFY(PatientReads::getResultsForEye(fx.base(), "OD", 1, "ZV100001", 1).isEmpty());
        // Back to the event loop: the connection is gone.
        QTRY_VERIFY(QSqlDatabase::connectionNames().isEmpty());
        QVERIFY(QFile::remove(fx.file()));
        QVERIFY(QFile::rename(fx.file() + ".aside", fx.file()));
        QCOMPARE(PatientReads::getAllPatients(fx.base()).size(), 3);
    }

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
    PatientFixture m_fx;
};

QTEST_GUILESS_MAIN(TstPatientReads)
#include "tst_patientreads.moc"
