/*
 * Exercises the way a ReportJob becomes the input map of a DICOM file, and the way MainController
 * writes that file and then removes documents made only to be embedded. Map tests call
 * DicomRequestMap directly; controller tests start a job, wait for dicomReportFinished through a
 * spy and look at the files left on disk. Many tests share one temporary folder and the same file
 * names in it, so they rewrite or remove what they depend on first. Tests about stale files use a
 * folder of their own.
 */
#include "DicomInput.h"
#include "DicomTestSupport.h"
#include "DicomWriter.h"
#include "FileSizeLimit.h"
#include "MainController.h"
#include "ReportRequestMaps.h"
#include "TestDataHome.h"
#include "reports/DicomRequestMap.h"

#include <QApplication>
#include <QDate>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <dcmtk/dcmdata/dcvrpn.h>

namespace {

// One eye's reading as the device stores it. The "s" key is what makes the map count as a
// measurement. The serial number selects the model: K100 gives "Zenvara One Pro" and N200 gives
// "Zenvara One". The axis 175.6 has a fraction so that rounding can be told from cutting.
QVariantMap measurement(const QString &serial, const QString &version)
{
    return {{QStringLiteral("s"), -1.25},
            {QStringLiteral("c"), -0.5},
            {QStringLiteral("a"), 90},
            {QStringLiteral("se"), -1.5},
            {QStringLiteral("spotSize"), 4.0},
            {QStringLiteral("kAvgDiopter"), 43.5},
            {QStringLiteral("k1Diopter"), 43.0},
            {QStringLiteral("k2Diopter"), 44.0},
            {QStringLiteral("kCylAxis"), 175.6},
            {QStringLiteral("dateTime"), QStringLiteral("12/03/2026 10:15")},
            {QStringLiteral("serialNumber"), serial},
            {QStringLiteral("softwareVersion"), version}};
}

// Replaces whatever is at the path, since WriteOnly truncates. The bytes are on disk on return
// because the QFile closes when it goes out of scope.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class TstDicomRequestMap : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // A right-eye job in the state it has once the report step is done, with PDF and pages to be
    // embedded. needPDF and needJPG say whether the user wants the documents as well; when false
    // they are temporary and go after the DICOM file is written. Each call writes report.pdf and
    // page1.jpg afresh, so a test may delete them freely.
    ReportJob documentsRequest(bool needPDF, bool needJPG)
    {
        ReportJob r;
        r.patient[QStringLiteral("patientName")] = QStringLiteral("Jane Doe");
        r.patient[QStringLiteral("studyID")] = QStringLiteral("P-1");
        r.selectedOD = measurement(QStringLiteral("K100"), QStringLiteral("8.1.2"));
        r.pdfPath = dir.filePath(QStringLiteral("report.pdf"));
        // One real page, one empty path and one path where no file is ever created.
        r.jpgPaths = {dir.filePath(QStringLiteral("page1.jpg")), QString(), dir.filePath(QStringLiteral("gone.jpg"))};
        r.dicomPath = dir.filePath(QStringLiteral("report.dcm"));
        r.needPDF = needPDF;
        r.needJPG = needJPG;
        r.needDicom = true;
        r.dicomWithPDF = true;
        r.dicomWithJPG = true;
        writeFile(r.pdfPath, tinyPdf());
        writeFile(dir.filePath(QStringLiteral("page1.jpg")), tinyJpeg());
        // as the report step leaves it when it wrote them all
        r.documentsWritten = true;
        r.writtenPdfPath = r.pdfPath;
        // gone.jpg is listed as written although it does not exist, so reading the attachments has
        // to cope with a listed file that cannot be opened.
        r.writtenJpgPaths = {dir.filePath(QStringLiteral("page1.jpg")), dir.filePath(QStringLiteral("gone.jpg"))};
        return r;
    }

    // A patient-page report of the right eye through the controller, DICOM asked for.
    static int report(MainController &c, const QString &pdf, const QVariantList &jpgs, const QString &dicom,
                      bool needPDF, bool needJPG, bool dicomWithPDF, bool dicomWithJPG)
    {
        // The empty map stands where the left eye goes, so a single device is involved and a
        // single DICOM file is expected.
        QVariantMap r = ReportRequestMaps::request(
            ReportRequestMaps::patient(QStringLiteral("Jane Doe"), QStringLiteral("P-1"), QStringLiteral("15/03/2016"),
                                       QStringLiteral("F")),
            ReportRequestMaps::sections({true}), measurement(QStringLiteral("K100"), QStringLiteral("8.1.2")), {}, pdf);
        r.insert(QStringLiteral("jpgPaths"), jpgs);
        r.insert(QStringLiteral("dicomPath"), dicom);
        r.insert(QStringLiteral("needPDF"), needPDF);
        r.insert(QStringLiteral("needJPG"), needJPG);
        r.insert(QStringLiteral("needDicom"), true);
        r.insert(QStringLiteral("dicomWithPDF"), dicomWithPDF);
        r.insert(QStringLiteral("dicomWithJPG"), dicomWithJPG);
        // Callers only check that the value is above 0, which means the job was started. Its
        // outcome comes later through the finished signals.
        return c.generatePdfReport(r);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // Qt Test runs initTestCase before the other tests, so the variable is in place before a
        // controller writes its first file.
        qputenv("ZV_DICOM_UID_ROOT", testUidRoot());
    }

    void leftEyeOnly()
    {
        ReportJob r;
        r.selectedOS = measurement(QStringLiteral("N200"), QStringLiteral("7.9.1"));
        r.selectedOD = {{QStringLiteral("c"), -1.0}}; // no "s": no measurement
        const QVariantMap map = DicomRequestMap::build(r, false);
        QVERIFY(!map.contains(QStringLiteral("rightEye")));
        QVERIFY(map.contains(QStringLiteral("leftEye")));
        // Only eyes with a measurement count. The right eye's map is not empty, but it has no "s",
        // so the laterality is OS and the device data below comes from the left eye.
        QCOMPARE(map.value(QStringLiteral("globalLaterality")).toString(), QStringLiteral("OS"));
        const QVariantMap device = map.value(QStringLiteral("device")).toMap();
        QCOMPARE(device.value(QStringLiteral("serialNumber")).toString(), QStringLiteral("N200"));
        QCOMPARE(device.value(QStringLiteral("softwareVersion")).toString(), QStringLiteral("7.9.1"));
        QCOMPARE(device.value(QStringLiteral("model")).toString(), QStringLiteral("Zenvara One"));
        QCOMPARE(device.value(QStringLiteral("manufacturer")).toString(), QStringLiteral("Halvorin"));
        const QVariantMap eye = map.value(QStringLiteral("leftEye")).toMap();
        // The stored text is day first: 12/03/2026 is 12 March, hence 20260312. The missing
        // seconds become 00.
        QCOMPARE(eye.value(QStringLiteral("date")).toString(), QStringLiteral("20260312"));
        QCOMPARE(eye.value(QStringLiteral("time")).toString(), QStringLiteral("101500"));
        // The reading holds keratometry values, yet the N serial makes the mode plain AR.
        QCOMPARE(eye.value(QStringLiteral("mode")).toString(), QStringLiteral("AR"));
        QCOMPARE(eye.value(QStringLiteral("sphere")).toDouble(), -1.25);
        // 175.6 is rounded to 176; cutting the fraction would give 175.
        QCOMPARE(eye.value(QStringLiteral("ak")).toInt(), 176);
        // The reading has no vertex distance, so this is the builder's default.
        QCOMPARE(eye.value(QStringLiteral("vertexDistance")).toDouble(), 12.0);
        // With nothing to embed the key is absent altogether, not present with an empty list.
        QVERIFY(!map.contains(QStringLiteral("attachments")));
        QCOMPARE(map.value(QStringLiteral("pupilDistance")).toDouble(), 0.0);
        QCOMPARE(map.value(QStringLiteral("binocularVA")).toMap().value(QStringLiteral("distanceType")).toString(),
                 QStringLiteral("F"));
    }

    // The eye's date and time come from the one reader of stored date-times; one that does not
    // read stays empty and never becomes today.
    void eyeDateTime_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::newRow("device text") << "12/03/2026 10:15"
                                     << "20260312"
                                     << "101500";
        QTest::newRow("with seconds") << "12/03/2026 10:15:42"
                                      << "20260312"
                                      << "101542";
        QTest::newRow("device state form") << "2026-03-12 10:15:42"
                                           << "20260312"
                                           << "101542";
        // 31 February makes the whole value unreadable: the valid 10:15 is dropped too, and the
        // day does not roll over into March.
        QTest::newRow("no such day") << "31/02/2026 10:15"
                                     << ""
                                     << "";
        QTest::newRow("dash") << "-"
                              << ""
                              << "";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
    }
    void eyeDateTime()
    {
        QFETCH(QString, stored);
        QFETCH(QString, date);
        QFETCH(QString, time);
        ReportJob r;
        r.selectedOD = measurement(QStringLiteral("K100"), QStringLiteral("8.1.2"));
        // Replaces the date-time that measurement() put there, since a QVariantMap keeps one value
        // per key.
        r.selectedOD.insert(QStringLiteral("dateTime"), stored);
        const QVariantMap eye = DicomRequestMap::build(r, false).value(QStringLiteral("rightEye")).toMap();
        QCOMPARE(eye.value(QStringLiteral("date")).toString(), date);
        QCOMPARE(eye.value(QStringLiteral("time")).toString(), time);
    }

    // Files at the report's paths that this run did not write (a PDF kept by a failed write,
    // pages of an earlier, longer report) are never embedded and never deleted.
    void onlyThisRunsDocuments()
    {
        QTemporaryDir run;
        ReportJob r;
        r.patient[QStringLiteral("patientName")] = QStringLiteral("Jane Doe");
        r.selectedOD = measurement(QStringLiteral("K100"), QStringLiteral("8.1.2"));
        r.pdfPath = run.filePath(QStringLiteral("report.pdf"));
        writeFile(r.pdfPath, tinyPdf());
        QStringList written;
        // Seven page paths are asked for, but only pages 1 to 4 are listed as written. Pages 5 to
        // 7 exist on disk as leftovers of a longer report.
        for (int page = 1; page <= 7; ++page) {
            const QString path = run.filePath(QStringLiteral("page%1.jpg").arg(page));
            writeFile(path, tinyJpeg());
            r.jpgPaths << path;
            if (page <= 4)
                written << path;
        }
        r.dicomWithPDF = r.dicomWithJPG = true;
        r.needDicom = true;
        r.documentsWritten = true;
        r.writtenPdfPath = r.pdfPath;
        r.writtenJpgPaths = written;

        // Having more paths than written pages is not an error: a report may simply be shorter
        // than the list of paths.
        QVERIFY(DicomRequestMap::missingDocuments(r).isEmpty());
        QVariantList list = DicomRequestMap::build(r, false).value(QStringLiteral("attachments")).toList();
        QStringList names;
        for (const QVariant &a : list)
            names << a.toMap().value(QStringLiteral("filename")).toString();
        // The PDF comes first, then the pages in order. Pages 5 to 7 are left out although their
        // files could be read.
        QCOMPARE(names, (QStringList{"report.pdf", "page1.jpg", "page2.jpg", "page3.jpg", "page4.jpg"}));

        // needPDF and needJPG were not set on this job, so the documents it wrote count as
        // temporary.
        DicomRequestMap::deleteTemporaryDocuments(r, false);
        QVERIFY(!QFile::exists(r.pdfPath));
        // Pages 1 to 4 must be gone and pages 5 to 7 must still be there, which is what page > 4
        // says for each.
        for (int page = 1; page <= 7; ++page)
            QCOMPARE(QFile::exists(r.jpgPaths.at(page - 1).toString()), page > 4);

        // The PDF step failed: the old PDF at pdfPath is not this report's.
        writeFile(r.pdfPath, tinyPdf());
        // From here the job looks as it does after a failed report step: an error text, no written
        // paths, and an old PDF on disk at pdfPath.
        r.documentsWritten = false;
        r.documentError = QStringLiteral("[PDF] Cannot save the PDF file: ") + r.pdfPath;
        r.writtenPdfPath.clear();
        r.writtenJpgPaths.clear();
        r.jpgPaths.clear();
        r.dicomWithJPG = false;
        // The file at pdfPath exists and is readable, so this shows that the builder goes by what
        // the run wrote and not by what it finds on disk.
        QVERIFY(!DicomRequestMap::build(r, false).contains(QStringLiteral("attachments")));
        // The cause from the report step is appended to the sentence, so the user learns why the
        // PDF is missing.
        QCOMPARE(DicomRequestMap::missingDocuments(r),
                 QStringLiteral("The report's PDF was not written, so no DICOM file was made: ") + r.documentError);
        // pages asked for after a failed step are not all there either
        r.dicomWithPDF = false;
        // jpgPaths is empty by now, yet the pages still count as missing: asking for them after a
        // failed step is enough.
        r.dicomWithJPG = true;
        QVERIFY(DicomRequestMap::missingDocuments(r).startsWith(
            QStringLiteral("The report's JPG pages were not written, so no DICOM file was made")));
        // nothing to embed: the failed PDF does not stop the DICOM file
        r.dicomWithJPG = false;
        QVERIFY(DicomRequestMap::missingDocuments(r).isEmpty());
        // The same call removed the PDF earlier in this test. Now that the run wrote nothing, the
        // older file has to survive it.
        DicomRequestMap::deleteTemporaryDocuments(r, false);
        QVERIFY(QFile::exists(r.pdfPath));
    }

    // The disk fills while a DICOM-only report writes the PDF it embeds; an older report.pdf lies
    // at the path. No DICOM file is made of the old PDF, and the job says so.
    void failedPdfWithStaleFileInPlace()
    {
        TestDataHome home;
        QTemporaryDir run;
        MainController c;
        const QString pdf = run.filePath(QStringLiteral("report.pdf"));
        const QString dicom = run.filePath(QStringLiteral("report.dcm"));
        const QByteArray stale = tinyPdf();
        writeFile(pdf, stale);
        // Both spies are connected before the job starts, so no signal can be missed.
        QSignalSpy pdfDone(&c, &MainController::pdfReportFinished);
        QSignalSpy dicomDone(&c, &MainController::dicomReportFinished);
        {
            // Set only after the old PDF is in place, and lifted at the end of this block once the
            // PDF step has answered, so nothing later in the test is held to it.
            FileSizeLimit limit(4096);
            QVERIFY(limit.isValid());
            QVERIFY(report(c, pdf, {}, dicom, false, false, true, false) > 0);
            QVERIFY(pdfDone.wait(20000));
        }
        // The two signals order their arguments differently: the success flag is argument 1 of
        // pdfReportFinished but argument 0 of dicomReportFinished, where argument 1 is the
        // message.
        QCOMPARE(pdfDone.at(0).at(1).toBool(), false);
        QTRY_COMPARE_WITH_TIMEOUT(dicomDone.count(), 1, 20000);
        QCOMPARE(dicomDone.at(0).at(0).toBool(), false);
        QVERIFY2(dicomDone.at(0).at(1).toString().startsWith(
                     QStringLiteral("The report's PDF was not written, so no DICOM file was made: [PDF] Cannot save")),
                 qPrintable(dicomDone.at(0).at(1).toString()));
        QVERIFY(!QFile::exists(dicom));
        // The failed write must leave the earlier PDF byte for byte as it was, neither cut short
        // nor removed.
        QCOMPARE(readAll(pdf), stale);
    }

    // A successful report of fewer pages than paths: the pages beyond it, left by an earlier
    // report, stay out of the DICOM file and stay on disk.
    void stalePagesBeyondThisReport()
    {
        TestDataHome home;
        QTemporaryDir run;
        MainController c;
        QVariantList jpgs;
        // Three paths, each already holding a file. The report makes a single page, so it
        // overwrites page1.jpg and does not touch the other two.
        for (int page = 1; page <= 3; ++page) {
            const QString path = run.filePath(QStringLiteral("page%1.jpg").arg(page));
            writeFile(path, tinyJpeg());
            jpgs << path;
        }
        const QString dicom = run.filePath(QStringLiteral("report.dcm"));
        QSignalSpy dicomDone(&c, &MainController::dicomReportFinished);
        // Only the pages are to be embedded, and the user asked for neither document, so page 1 is
        // temporary.
        QVERIFY(report(c, run.filePath(QStringLiteral("report.pdf")), jpgs, dicom, false, false, false, true) > 0);
        QTRY_COMPARE_WITH_TIMEOUT(dicomDone.count(), 1, 30000);
        QVERIFY2(dicomDone.at(0).at(0).toBool(), qPrintable(dicomDone.at(0).at(1).toString()));
        auto file = loadDicom(dicom);
        QVERIFY(file);
        DcmDataset *ds = file->getDataset();
        // The comment of an embedded image is built from its number, counted from 1, and its file
        // name.
        QCOMPARE(attr(seqItem(ds, DCM_ReferencedImageSequence, 0), DCM_ImageComments),
                 QStringLiteral("IMG_1_page1.jpg"));
        // A second item would mean that page2.jpg, a leftover, had been embedded in this patient's
        // file.
        QVERIFY(!seqItem(ds, DCM_ReferencedImageSequence, 1));
        QVERIFY(!QFile::exists(jpgs.at(0).toString())); // written only to be embedded
        QCOMPARE(readAll(jpgs.at(1).toString()), tinyJpeg());
        QCOMPARE(readAll(jpgs.at(2).toString()), tinyJpeg());
    }

    void patientAndEntityDefaults()
    {
        ReportJob r;
        r.selectedOD = measurement(QStringLiteral("K100"), QStringLiteral("8.1.2"));
        r.patient[QStringLiteral("patientBirthday")] = QStringLiteral("31/02/1990");
        const QVariantMap map = DicomRequestMap::build(r, false);
        const QVariantMap patient = map.value(QStringLiteral("patient")).toMap();
        QCOMPARE(patient.value(QStringLiteral("name")).toString(), QStringLiteral("Anonymous"));
        QCOMPARE(patient.value(QStringLiteral("id")).toString(), QStringLiteral("UNKNOWN"));
        QCOMPARE(patient.value(QStringLiteral("sex")).toString(), QStringLiteral("U"));
        QCOMPARE(patient.value(QStringLiteral("birthDate")).toString(), QString());
        QCOMPARE(patient.value(QStringLiteral("address")).toString(), QString());
        const QVariantMap entity = map.value(QStringLiteral("entity")).toMap();
        QCOMPARE(entity.value(QStringLiteral("name")).toString(), QStringLiteral("Halvorin Inc"));
        // Compared letter for letter, so the builder's default text and this one have to change
        // together.
        QCOMPARE(entity.value(QStringLiteral("location")).toString(), QStringLiteral("UNDIFINED"));
        QCOMPARE(map.value(QStringLiteral("device")).toMap().value(QStringLiteral("model")).toString(),
                 QStringLiteral("Zenvara One Pro"));

        // Day first again: 07/03/1985 is 7 March and gives 19850307, not 3 July.
        r.patient[QStringLiteral("patientBirthday")] = QStringLiteral("07/03/1985");
        r.patient[QStringLiteral("patientAddress")] =
            QVariantMap{{QStringLiteral("AddressLine1"), QStringLiteral("1 Main St")},
                        {QStringLiteral("City"), QStringLiteral("Springfield")}};
        const QVariantMap p2 = DicomRequestMap::build(r, false).value(QStringLiteral("patient")).toMap();
        QCOMPARE(p2.value(QStringLiteral("birthDate")).toString(), QStringLiteral("19850307"));
        // Only the parts that are present are joined, so the missing second line, postal code and
        // country leave no stray commas.
        QCOMPARE(p2.value(QStringLiteral("address")).toString(), QStringLiteral("1 Main St, Springfield"));
    }

    // The patient's whole address, country included; the institution is the store of the report
    // settings, the patient's organisation only when no store is set.
    void addressAndInstitution_data()
    {
        QTest::addColumn<QVariantMap>("address");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QStringList>("store");        // name, address
        QTest::addColumn<QStringList>("organisation"); // name, site
        QTest::addColumn<QStringList>("institution");  // name, location
        // Postal code and city form one part with a blank between them, "28013 Madrid"; the other
        // parts are set apart by commas.
        const QVariantMap whole{{QStringLiteral("AddressLine1"), QStringLiteral("Calle Mayor 5")},
                                {QStringLiteral("AddressLine2"), QStringLiteral("2º B")},
                                {QStringLiteral("PostalCode"), QStringLiteral("28013")},
                                {QStringLiteral("City"), QStringLiteral("Madrid")},
                                {QStringLiteral("Country"), QStringLiteral("Spain")}};
        QTest::newRow("store set") << whole << "Calle Mayor 5, 2º B, 28013 Madrid, Spain"
                                   << QStringList{"Optica Sol", "Gran Via 1, Madrid"} << QStringList{"School", "North"}
                                   << QStringList{"Optica Sol", "Gran Via 1, Madrid"};
        // A store address of blanks counts as not set, just like the empty store name, so both
        // values come from the organisation.
        QTest::newRow("no store") << QVariantMap{{QStringLiteral("City"), QStringLiteral("Oslo")},
                                                 {QStringLiteral("Country"), QStringLiteral("Norway")}}
                                  << "Oslo, Norway" << QStringList{"", "  "} << QStringList{"School", "North"}
                                  << QStringList{"School", "North"};
        // A dash marks a part the user did not enter, and an address of dashes alone becomes
        // empty. Name and location fall back separately: here the name is the store's while the
        // location is the organisation's site.
        QTest::newRow("parts not entered")
            << QVariantMap{{QStringLiteral("AddressLine1"), QStringLiteral("-")},
                           {QStringLiteral("AddressLine2"), QStringLiteral("-")},
                           {QStringLiteral("PostalCode"), QStringLiteral("-")},
                           {QStringLiteral("City"), QStringLiteral("-")},
                           {QStringLiteral("Country"), QStringLiteral("-")}}
            << "" << QStringList{"Optica Sol", ""} << QStringList{"", "North"} << QStringList{"Optica Sol", "North"};
        // With neither store nor organisation, the built-in defaults are used. The country alone
        // is still a valid address.
        QTest::newRow("nothing") << QVariantMap{{QStringLiteral("Country"), QStringLiteral("Japan")}} << "Japan"
                                 << QStringList{"", ""} << QStringList{"", ""}
                                 << QStringList{"Halvorin Inc", "UNDIFINED"};
    }

    void addressAndInstitution()
    {
        QFETCH(QVariantMap, address);
        QFETCH(QString, written);
        QFETCH(QStringList, store);
        QFETCH(QStringList, organisation);
        QFETCH(QStringList, institution);
        ReportJob r;
        r.selectedOS = measurement(QStringLiteral("K100"), QStringLiteral("8.1.2"));
        r.patient[QStringLiteral("patientAddress")] = address;
        r.storeName = store.at(0);
        r.storeAddress = store.at(1);
        r.patient[QStringLiteral("organizationName")] = organisation.at(0);
        r.patient[QStringLiteral("organizationSite")] = organisation.at(1);
        const QVariantMap map = DicomRequestMap::build(r, false);
        QCOMPARE(map.value(QStringLiteral("patient")).toMap().value(QStringLiteral("address")).toString(), written);
        const QVariantMap entity = map.value(QStringLiteral("entity")).toMap();
        QCOMPARE(entity.value(QStringLiteral("name")).toString(), institution.at(0));
        QCOMPARE(entity.value(QStringLiteral("location")).toString(), institution.at(1));
    }

    // The name field holds the whole name: an archive files "José Núñez Peña" under that family
    // name, not under "José". What the user typed as components stays so.
    void personName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        // Blanks between words are kept and not turned into carets, because nothing tells which of
        // the words belong to the family name.
        QTest::newRow("three words") << QStringLiteral("José Núñez Peña") << QStringLiteral("José Núñez Peña");
        QTest::newRow("blanks around") << "  Jane Mary Doe "
                                       << "Jane Mary Doe";
        QTest::newRow("typed components") << "Doe^Jane Mary"
                                          << "Doe^Jane Mary";
        // A DICOM person name has five components, so four carets at most. The fifth caret becomes
        // a blank, which keeps the text: "e^f" ends as "e f".
        QTest::newRow("at most four carets") << "a^b^c^d^e^f"
                                             << "a^b^c^d^e f";
        // In DICOM "=" parts the component groups of a name and a backslash parts the values of an
        // attribute. Typed by a user, they would split the name, so each becomes a blank.
        QTest::newRow("group and value separators") << "A=B\\C"
                                                    << "A B C";
        QTest::newRow("empty") << ""
                               << "Anonymous";
        QTest::newRow("blanks") << "   "
                                << "Anonymous";
        // Carets without any text between them hold no name, so this is treated like an empty
        // entry.
        QTest::newRow("carets only") << "^^"
                                     << "Anonymous";
        QTest::newRow("ideographic") << QStringLiteral("山田 太郎") << QStringLiteral("山田 太郎");
        // cut at the PN's 64 bytes per component group, never inside a character
        QTest::newRow("long") << QString(30, QChar(0x00F1)) + QStringLiteral(" ") + QString(40, QLatin1Char('x'))
                              << QString(30, QChar(0x00F1)) + QStringLiteral(" ") + QString(3, QLatin1Char('x'));
    }
    void personName()
    {
        QFETCH(QString, typed);
        QFETCH(QString, name);
        ReportJob r;
        r.patient[QStringLiteral("patientName")] = typed;
        r.patient[QStringLiteral("studyID")] = QStringLiteral("P-1");
        r.selectedOD = measurement(QStringLiteral("K100"), QStringLiteral("8.1.2"));
        const QString file = dir.filePath(QStringLiteral("name.dcm"));
        // Takes the whole way from job to file, so the name is checked as a reader of the file
        // gets it and not just as it stands in the map.
        QVERIFY(
            writeDicomFile(file.toStdString(), convertInputMap(DicomRequestMap::build(r, false)), {}, testUidRoot()));
        auto dcm = loadDicom(file);
        QVERIFY(dcm);
        // In the "long" row each ñ takes two bytes in UTF-8: 30 of them make 60, the blank makes
        // 61, and three x reach the limit of 64. The other 37 x are cut.
        QCOMPARE(attr(dcm->getDataset(), DCM_PatientName), name);
        // ISO_IR 192 stands for UTF-8. DCMTK itself confirms that the expected text is one valid
        // person name.
        QVERIFY(DcmPersonName::checkStringValue(name.toStdString().c_str(), "1", "ISO_IR 192").good());
        // The family name an archive files the patient under: the whole typed name unless the
        // user typed components.
        OFString family, given, middle, prefix, suffix;
        QVERIFY(DcmPersonName::getNameComponentsFromString(name.toStdString().c_str(), family, given, middle, prefix,
                                                           suffix)
                    .good());
        // The part before the first caret: "Doe" for "Doe^Jane Mary", and the whole text for "José
        // Núñez Peña", which has no caret.
        QCOMPARE(QString::fromUtf8(family.c_str()), name.section(QLatin1Char('^'), 0, 0));
    }

    void measurementMode_data()
    {
        QTest::addColumn<QString>("serial");
        // A QVariant column lets one row give the mode as text while the others give a number.
        QTest::addColumn<QVariant>("measureMode");
        QTest::addColumn<int>("kError");
        QTest::addColumn<QString>("mode");
        // A measureMode of 2 is keratometry and 1 is autorefraction. With 0 the serial and the
        // keratometry error decide, as the rows below show.
        QTest::newRow("keratometry only") << "K1" << QVariant(2) << 0 << "K";
        QTest::newRow("autorefraction only") << "K1" << QVariant(1) << 0 << "AR";
        QTest::newRow("model without keratometry") << "N1" << QVariant(0) << 0 << "AR";
        // The device could measure both, but a non-zero kErrorType drops the keratometry part and
        // leaves AR.
        QTest::newRow("keratometry error") << "K1" << QVariant(0) << 4 << "AR";
        QTest::newRow("both") << "K1" << QVariant(0) << 0 << "AR+K";
        QTest::newRow("mode as text") << "K1" << QVariant(QStringLiteral("2")) << 0 << "K";
    }
    void measurementMode()
    {
        QFETCH(QString, serial);
        QFETCH(QVariant, measureMode);
        QFETCH(int, kError);
        QFETCH(QString, mode);
        const QVariantMap m{{QStringLiteral("s"), 0.0},
                            {QStringLiteral("serialNumber"), serial},
                            {QStringLiteral("measureMode"), measureMode},
                            {QStringLiteral("kErrorType"), kError}};
        QCOMPARE(DicomRequestMap::measurementMode(m), mode);
    }

    void zernikeList()
    {
        QVariantMap all;
        for (int k = 0; k <= 20; ++k)
            all.insert(QStringLiteral("zk%1").arg(k), k * 0.1);
        // zk0 to zk20 are 21 values, so 20 separators also show that none trails at the end.
        QCOMPARE(DicomRequestMap::zernikeData(all).count(QLatin1Char(';')), 20);
        const QVariantMap two{{QStringLiteral("zk7"), 0.25}, {QStringLiteral("zk3"), -1.5}};
        // Coefficients that are absent are skipped and leave no empty place. The rest follow by
        // rising index with four decimals, so zk3 = -1.5 comes first as "-1.5000".
        QCOMPARE(DicomRequestMap::zernikeData(two), QStringLiteral("-1.5000;0.2500"));
        QCOMPARE(DicomRequestMap::zernikeData({}), QString());
    }

    void attachmentsRead()
    {
        ReportJob r = documentsRequest(false, false);
        const QVariantList list = DicomRequestMap::build(r, false).value(QStringLiteral("attachments")).toList();
        // The PDF and page1.jpg. The empty path and gone.jpg add no entry and do not stop the
        // others from being read.
        QCOMPARE(list.size(), 2); // the missing page is left out
        QCOMPARE(list.at(0).toMap().value(QStringLiteral("filename")).toString(), QStringLiteral("report.pdf"));
        QCOMPARE(list.at(0).toMap().value(QStringLiteral("mimeType")).toString(), QStringLiteral("application/pdf"));
        QCOMPARE(list.at(0).toMap().value(QStringLiteral("buffer")).toByteArray(), tinyPdf());
        QCOMPARE(list.at(1).toMap().value(QStringLiteral("filename")).toString(), QStringLiteral("page1.jpg"));
        QCOMPARE(list.at(1).toMap().value(QStringLiteral("mimeType")).toString(), QStringLiteral("image/jpeg"));
        // The files and the lists of written paths are unchanged; switching off both embedding
        // flags is enough to leave the key out.
        r.dicomWithPDF = r.dicomWithJPG = false;
        QVERIFY(!DicomRequestMap::build(r, false).contains(QStringLiteral("attachments")));
    }

    void controllerWithoutMeasurement()
    {
        TestDataHome home;
        MainController c;
        c.reportRequest = documentsRequest(false, false);
        // The left eye was never set, so clearing the right one leaves the job without any
        // measurement.
        c.reportRequest.selectedOD.clear();
        QSignalSpy finished(&c, &MainController::dicomReportFinished);
        c.generateDicomReport();
        // Checked without waiting: a job without measurement is refused before
        // generateDicomReport() returns, and no file work is started.
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toBool(), false);
        QCOMPARE(finished.at(0).at(1).toString(), QStringLiteral("No eye measurement data available"));
        // The documents are temporary here, but no DICOM file holds them, so they must not be
        // deleted.
        QVERIFY(QFile::exists(c.reportRequest.pdfPath));
        // This test does not remove report.dcm first. Tests run in the order they are declared,
        // and those above do not create that file in the shared folder, so keep that in mind when
        // moving tests.
        QVERIFY(!QFile::exists(c.reportRequest.dicomPath));
    }

    // Documents go only after the DICOM file holds them, and only those made for it.
    void controllerDeletesOnlyTemporaryDocuments_data()
    {
        QTest::addColumn<bool>("needPDF");
        QTest::addColumn<bool>("needJPG");
        QTest::addColumn<bool>("writable");
        QTest::newRow("made for DICOM") << false << false << true;
        QTest::newRow("asked for by the user") << true << true << true;
        QTest::newRow("DICOM failed") << false << false << false;
    }
    void controllerDeletesOnlyTemporaryDocuments()
    {
        QFETCH(bool, needPDF);
        QFETCH(bool, needJPG);
        QFETCH(bool, writable);
        TestDataHome home;
        MainController c;
        c.reportRequest = documentsRequest(needPDF, needJPG);
        // The folder is never created, so opening the file for writing fails with the system's "No
        // such file or directory", which the message below repeats.
        if (!writable)
            c.reportRequest.dicomPath = dir.filePath(QStringLiteral("no-such-folder/report.dcm"));
        // The rows share the folder, so a report.dcm of an earlier row could otherwise pass for
        // the result of this one.
        QFile::remove(c.reportRequest.dicomPath);
        QSignalSpy finished(&c, &MainController::dicomReportFinished);
        c.generateDicomReport();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
        QCOMPARE(finished.at(0).at(0).toBool(), writable);
        const QString pdf = c.reportRequest.pdfPath;
        const QString jpg = dir.filePath(QStringLiteral("page1.jpg"));
        if (writable) {
            QCOMPARE(finished.at(0).at(1).toString(),
                     QStringLiteral("DICOM generated successfully: ") + c.reportRequest.dicomPath);
            QVERIFY(loadDicom(c.reportRequest.dicomPath));
            // A successful answer clears the request, so the same report is not taken as still
            // waiting for its DICOM file.
            QVERIFY(!c.reportRequest.needDicom);
        } else {
            QCOMPARE(finished.at(0).at(1).toString(),
                     QStringLiteral("[ERROR] There was an error trying to generate DICOM: Failed to save DICOM file: "
                                    "No such file or directory"));
        }
        // A document goes only when the DICOM file was written and the user did not ask for it.
        // With writable true, needPDF false removes the PDF and needPDF true keeps it; with
        // writable false it stays either way.
        const bool keep = !writable || needPDF;
        QCOMPARE(QFile::exists(pdf), keep);
        QCOMPARE(QFile::exists(jpg), !writable || needJPG);
    }

    // OD from a keratometry device, OS from a base-model one: one file per device, each naming its
    // own device and holding only the eye it measured, both carrying the report; the second file
    // goes beside the chosen one. Eyes of one device stay one file.
    void eyesFromTwoDevices()
    {
        TestDataHome home;
        MainController c;
        c.reportRequest = documentsRequest(false, false);
        c.reportRequest.selectedOS = measurement(QStringLiteral("N200"), QStringLiteral("7.9.1"));
        // Differs from the right eye's -1.25, so a file that holds the wrong eye's values shows up
        // below.
        c.reportRequest.selectedOS.insert(QStringLiteral("s"), 2.5);
        const QString right = c.reportRequest.dicomPath;
        const QString left = dir.filePath(QStringLiteral("report_OS.dcm"));
        // The suffix goes before the extension, which keeps the second file a .dcm: report.dcm
        // gives report_OS.dcm.
        QCOMPARE(DicomRequestMap::leftEyePath(right), left);
        QFile::remove(right);
        QFile::remove(left);
        QSignalSpy finished(&c, &MainController::dicomReportFinished);
        c.generateDicomReport();
        // Two files are written but one signal answers for both, and its message has one line per
        // file, the right eye's first.
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
        QVERIFY2(finished.at(0).at(0).toBool(), qPrintable(finished.at(0).at(1).toString()));
        QCOMPARE(finished.at(0).at(1).toString(), QStringLiteral("DICOM generated successfully: %1\n"
                                                                 "DICOM generated successfully: %2")
                                                      .arg(right, left));

        // What each file must hold. The last two tags swap places between the rows: measured is
        // the sequence that has to be present and other the one that has to be absent.
        const struct
        {
            QString file, serial, version, model, laterality, sphere;
            DcmTagKey measured, other;
        } objects[] = {{right, "K100", "8.1.2", "Zenvara One Pro", "R", "-1.25", DCM_AutorefractionRightEyeSequence,
                        DCM_AutorefractionLeftEyeSequence},
                       {left, "N200", "7.9.1", "Zenvara One", "L", "2.5", DCM_AutorefractionLeftEyeSequence,
                        DCM_AutorefractionRightEyeSequence}};
        QStringList instances, series;
        for (const auto &o : objects) {
            auto file = loadDicom(o.file);
            QVERIFY2(file, qPrintable(o.file));
            DcmDataset *ds = file->getDataset();
            QCOMPARE(attr(ds, DCM_DeviceSerialNumber), o.serial);
            QCOMPARE(attr(ds, DCM_SoftwareVersions), o.version);
            QCOMPARE(attr(ds, DCM_ManufacturerModelName), o.model);
            QCOMPARE(attr(ds, DCM_ImageLaterality), o.laterality);
            QCOMPARE(attr(seqItem(ds, o.measured), DCM_SpherePower), o.sphere);
            // Were the other eye included, its values would be credited to a device that did not
            // measure them.
            QVERIFY(!seqItem(ds, o.other));
            QCOMPARE(attr(ds, DCM_PatientName), QStringLiteral("Jane Doe"));
            QCOMPARE(attr(ds, DCM_MIMETypeOfEncapsulatedDocument), QStringLiteral("application/pdf"));
            QCOMPARE(attr(seqItem(ds, DCM_ReferencedImageSequence, 0), DCM_ImageComments),
                     QStringLiteral("IMG_1_page1.jpg"));
            instances << attr(ds, DCM_SOPInstanceUID);
            series << attr(ds, DCM_SeriesInstanceUID);
        }
        // The files are separate DICOM objects from separate devices, so neither the instance nor
        // the series UID may be shared, or an archive could take one for the other.
        QVERIFY(instances.at(0) != instances.at(1));
        QVERIFY(series.at(0) != series.at(1));
        // embedded in both, so only now removed
        QVERIFY(!QFile::exists(c.reportRequest.pdfPath));

        // the same device for both eyes: one file of both
        c.reportRequest = documentsRequest(false, false);
        // documentsRequest() has just written the PDF and page again, as the first run deleted
        // them. With the same serial and version on both sides there is one device.
        c.reportRequest.selectedOS = measurement(QStringLiteral("K100"), QStringLiteral("8.1.2"));
        // The first run left this file; unless it goes now, the last check could not tell whether
        // the second run wrote it.
        QFile::remove(left);
        c.generateDicomReport();
        // The spy is the one from the first run, so the second answer makes the count 2 and stands
        // at index 1.
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, 20000);
        QVERIFY(finished.at(1).at(0).toBool());
        auto both = loadDicom(right);
        QVERIFY(both);
        QCOMPARE(attr(both->getDataset(), DCM_ImageLaterality), QStringLiteral("B"));
        QVERIFY(seqItem(both->getDataset(), DCM_AutorefractionLeftEyeSequence));
        QVERIFY(!QFile::exists(left));
    }

    // One of the two files cannot be written: the report's DICOM step fails with its cause, and
    // the documents stay.
    void secondDeviceFileFails()
    {
        TestDataHome home;
        MainController c;
        c.reportRequest = documentsRequest(false, false);
        c.reportRequest.selectedOS = measurement(QStringLiteral("N200"), QStringLiteral("7.9.1"));
        const QString left = DicomRequestMap::leftEyePath(c.reportRequest.dicomPath);
        // A plain file of that name, left by another test, would keep mkpath() from making the
        // folder.
        QFile::remove(left);
        QVERIFY(QDir().mkpath(left)); // a folder where the file would go
        QSignalSpy finished(&c, &MainController::dicomReportFinished);
        c.generateDicomReport();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
        // Nothing blocks the right eye's path, yet the answer is a failure: the step succeeds only
        // if both files are written.
        QCOMPARE(finished.at(0).at(0).toBool(), false);
        QVERIFY2(finished.at(0).at(1).toString().startsWith(
                     QStringLiteral("[ERROR] There was an error trying to generate DICOM")),
                 qPrintable(finished.at(0).at(1).toString()));
        QVERIFY(QFile::exists(c.reportRequest.pdfPath));
        // Frees the name for other tests in the shared folder. rmdir() removes only an empty
        // folder, so it also shows that nothing was written inside.
        QVERIFY(QDir().rmdir(left));
    }

    // A report started while an earlier DICOM file is being written keeps its documents.
    void earlierAnswerUsesItsOwnRequest()
    {
        TestDataHome home;
        MainController c;
        c.reportRequest = documentsRequest(true, true); // user keeps these
        QSignalSpy finished(&c, &MainController::dicomReportFinished);
        c.generateDicomReport();
        // the next report, DICOM-only, stored before the first answer arrives
        c.reportRequest.needPDF = false;
        c.reportRequest.needJPG = false;
        c.reportRequest.dicomPath = dir.filePath(QStringLiteral("next.dcm"));
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
        // By the flags now stored the PDF would be temporary and deleted. It stays only because
        // the answer is handled with the request the job was started with.
        QVERIFY(QFile::exists(c.reportRequest.pdfPath));
        // The first answer must not clear the flag of the next report, or that report would lose
        // its DICOM file.
        QVERIFY(c.reportRequest.needDicom);
    }
};

// Creates an application object, unlike the logger test, because the spies and timed waits need an
// event loop to deliver the controller's answers.
QTEST_MAIN(TstDicomRequestMap)
#include "tst_dicomrequestmap.moc"
