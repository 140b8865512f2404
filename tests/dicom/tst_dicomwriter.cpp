/*
 * Tests writeDicomFile from end to end: a request map is built, converted by convertInputMap,
 * written to a temporary directory and read back with DCMTK to compare attributes. Small builders
 * supply eyes and attachments, and the member write runs the conversion. Log messages reach
 * logLines through a callback that initTestCase installs. write clears them first, so logged
 * answers for the latest write alone. The last tests call the mapping, text-cutting and
 * item-filling functions directly, without a file.
 */
#include "DicomAttributes.h"
#include "DicomInput.h"
#include "DicomLogger.h"
#include "DicomModules.h"
#include "DicomTestSupport.h"
#include "DicomUids.h"
#include "DicomWriter.h"
#include "FileSizeLimit.h"

#include <dcmtk/dcmdata/dcuid.h>

#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <mutex>

namespace {

// The three keys are the ones convertInputMap is given for an attachment. An empty byte array or
// file name is allowed here, and some tests use that on purpose.
QVariantMap attachmentMap(const QByteArray &bytes, const QString &name, const QString &mime)
{
    return {{QStringLiteral("buffer"), bytes}, {QStringLiteral("filename"), name}, {QStringLiteral("mimeType"), mime}};
}

// Cylinder and axis are in the map even when they are 0, so the tests can tell a value of zero
// from an eye that is not there. The date is a parameter because the study date derives from it.
QVariantMap arEye(double sphere, double cylinder = 0, double axis = 0, const QString &date = QStringLiteral("20260312"))
{
    return {{QStringLiteral("sphere"), sphere},
            {QStringLiteral("cylinder"), cylinder},
            {QStringLiteral("axis"), axis},
            {QStringLiteral("date"), date},
            {QStringLiteral("time"), QStringLiteral("101530")}};
}

// Holds a sphere of -1.0 beside the keratometry, so the mode decides which of the two measurements
// counts. Passing 0 for k1 makes the flat meridian missing. The radii and angles are fixed, as no
// test varies them.
QVariantMap kEye(const QString &mode, double kavg, double k1, double k2)
{
    QVariantMap eye = arEye(-1.0);
    eye.insert(QStringLiteral("mode"), mode);
    eye.insert(QStringLiteral("kavgDiopter"), kavg);
    eye.insert(QStringLiteral("kavgMm"), 7.8);
    eye.insert(QStringLiteral("k1Diopter"), k1);
    eye.insert(QStringLiteral("k1Mm"), 7.9);
    eye.insert(QStringLiteral("a1"), 175);
    eye.insert(QStringLiteral("k2Diopter"), k2);
    eye.insert(QStringLiteral("k2Mm"), 7.7);
    eye.insert(QStringLiteral("a2"), 85);
    return eye;
}

} // namespace

class TstDicomWriter : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // Guards logLines, which the logger's callback fills and the tests read.
    std::mutex logMutex;
    QStringList logLines;

    QString path(const QString &name) const { return dir.filePath(name); }

    // Clears the log, then converts and writes the request. percentages, when given, receives the
    // progress values in order and has to outlive the call.
    bool write(const QString &file, const QVariantMap &request, const std::string &root = testUidRoot(),
               QList<int> *percentages = nullptr)
    {
        {
            // The inner scope releases the lock before writing starts. The log callback takes the
            // same mutex, which is not recursive, so holding it here would deadlock on the first
            // message.
            std::lock_guard<std::mutex> g(logMutex);
            logLines.clear();
        }
        const ProgressCallback cb = [percentages](int p, const std::string &, bool log) {
            // A failing QVERIFY returns from the lambda, not from write: the failure is recorded
            // and the file is still written.
            QVERIFY(!log);
            if (percentages)
                percentages->append(p);
        };
        return writeDicomFile(file.toStdString(), convertInputMap(request), cb, root);
    }

    // Finds a substring in the lines of the latest write. The level prefix is part of a line, so a
    // search may start with "[WARN]  " or "[ERROR] ".
    bool logged(const QString &needle)
    {
        std::lock_guard<std::mutex> g(logMutex);
        for (const QString &l : logLines) {
            if (l.contains(needle))
                return true;
        }
        return false;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // The callback captures this, so it must not outlive the test object: cleanupTestCase
        // removes it.
        DicomLogger::instance().setCallback([this](LogLevel level, const std::string &m) {
            std::lock_guard<std::mutex> g(logMutex);
            // Level and message are joined into one line, which lets a test check both with a
            // single search.
            logLines << QString::fromLatin1(DicomLogger::prefix(level)) + QString::fromStdString(m);
        });
    }
    // An empty callback takes the place of the one that refers to this object.
    void cleanupTestCase() { DicomLogger::instance().setCallback({}); }

    void sopClassAndModality_data()
    {
        QTest::addColumn<QVariantMap>("request");
        QTest::addColumn<QString>("sopClass");
        QTest::addColumn<QString>("modality");

        // A PDF decides the class even with a refraction and a JPEG present. The JPEG comes
        // second, which matters for its number in the image check of the test.
        QVariantMap pdf = baseRequest();
        pdf.insert(QStringLiteral("rightEye"), arEye(-1.25));
        pdf.insert(QStringLiteral("attachments"),
                   QVariantList{attachmentMap(tinyPdf(), QStringLiteral("r.pdf"), QStringLiteral("application/pdf")),
                                attachmentMap(tinyJpeg(), QStringLiteral("p.jpg"), QStringLiteral("image/jpeg"))});
        QTest::newRow("pdf, jpeg and refraction") << pdf << UID_EncapsulatedPDFStorage << "AR";

        QVariantMap jpegOnly = baseRequest();
        jpegOnly.insert(QStringLiteral("rightEye"), arEye(-1.25));
        jpegOnly.insert(QStringLiteral("attachments"),
                        QVariantList{attachmentMap(tinyJpeg(), QStringLiteral("p.jpg"), QStringLiteral("image/jpeg"))});
        QTest::newRow("jpeg keeps the measurement class") << jpegOnly << UID_AutorefractionMeasurementsStorage << "AR";

        QVariantMap k = baseRequest();
        // The eye has a sphere too, but mode K leaves the refraction out, so the keratometry class
        // applies.
        k.insert(QStringLiteral("leftEye"), kEye(QStringLiteral("K"), 43.5, 43.0, 44.0));
        QTest::newRow("keratometry only") << k << UID_KeratometryMeasurementsStorage << "KER";

        QVariantMap both = baseRequest();
        both.insert(QStringLiteral("leftEye"), kEye(QStringLiteral("AR+K"), 43.5, 43.0, 44.0));
        QTest::newRow("AR+K: refraction first") << both << UID_AutorefractionMeasurementsStorage << "AR";

        // With k1 at 0 the keratometry is incomplete, and mode K rules out the sphere. No usable
        // measurement is left, so the result is raw data, as with no eyes at all.
        QVariantMap noAxes = baseRequest();
        noAxes.insert(QStringLiteral("leftEye"), kEye(QStringLiteral("K"), 43.5, 0, 44.0));
        QTest::newRow("keratometry without flat axis") << noAxes << UID_RawDataStorage << "OPV";

        QVariantMap arMode = baseRequest();
        arMode.insert(QStringLiteral("leftEye"), kEye(QStringLiteral("AR"), 43.5, 43.0, 44.0));
        QTest::newRow("AR mode ignores keratometry") << arMode << UID_AutorefractionMeasurementsStorage << "AR";

        QTest::newRow("no eyes") << baseRequest() << UID_RawDataStorage << "OPV";
    }
    void sopClassAndModality()
    {
        QFETCH(QVariantMap, request);
        QFETCH(QString, sopClass);
        QFETCH(QString, modality);
        // Every row writes to the same name, so from the second row on an existing file is also
        // being replaced.
        const QString file = path(QStringLiteral("class.dcm"));
        QVERIFY(write(file, request));
        auto dcm = loadDicom(file);
        QVERIFY(dcm);
        DcmDataset *ds = dcm->getDataset();
        QCOMPARE(attr(ds, DCM_SOPClassUID), sopClass);
        // The file header repeats the class and instance of the dataset, and readers may go by
        // either, so the two have to agree.
        QCOMPARE(attr(dcm->getMetaInfo(), DCM_MediaStorageSOPClassUID), sopClass);
        QCOMPARE(attr(dcm->getMetaInfo(), DCM_MediaStorageSOPInstanceUID), attr(ds, DCM_SOPInstanceUID));
        QCOMPARE(attr(dcm->getMetaInfo(), DCM_TransferSyntaxUID),
                 QString::fromLatin1(UID_LittleEndianExplicitTransferSyntax));
        QCOMPARE(attr(ds, DCM_Modality), modality);
        // An empty string means present without a value. A missing attribute would come back as
        // "<absent>" and fail.
        for (const DcmTagKey &tag : {DCM_AccessionNumber, DCM_ReferringPhysicianName, DCM_StudyID})
            QCOMPARE(attr(ds, tag), QString());
        QCOMPARE(attr(ds, DCM_SeriesNumber), QStringLiteral("1"));
        QCOMPARE(attr(ds, DCM_InstanceNumber), QStringLiteral("1"));
        // The content date is the day of writing, unlike the study date, which comes from the
        // eyes.
        QCOMPARE(attr(ds, DCM_ContentDate), QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
        for (const DcmTagKey &tag : {DCM_SOPInstanceUID, DCM_StudyInstanceUID, DCM_SeriesInstanceUID}) {
            // Ties the UIDs to the configured root, followed by the same ".2.2." that the UID
            // tests expect.
            QVERIFY(attr(ds, tag).startsWith(QLatin1String(testUidRoot()) + QStringLiteral(".2.2.")));
            QVERIFY(attr(ds, tag).size() <= 64);
        }
        QVERIFY(attr(ds, DCM_SeriesInstanceUID) != attr(ds, DCM_StudyInstanceUID));
        // No file with the suffix ".tmp" may remain beside the finished one after a success.
        QVERIFY(!QFile::exists(file + QStringLiteral(".tmp")));

        if (sopClass == QLatin1String(UID_EncapsulatedPDFStorage)) {
            // The length attribute holds the true size of the document, without the padding of the
            // stored value.
            QCOMPARE(attr(ds, DCM_EncapsulatedDocumentLength), QString::number(tinyPdf().size()));
            QCOMPARE(attr(ds, DCM_MIMETypeOfEncapsulatedDocument), QStringLiteral("application/pdf"));
            QCOMPARE(attr(ds, DCM_DocumentTitle), QStringLiteral("r.pdf"));
            QCOMPARE(attr(ds, DCM_ConversionType), QStringLiteral("WSD"));
            QCOMPARE(attr(ds, DCM_BurnedInAnnotation), QStringLiteral("YES"));
            // Date and time of the eye joined: 20260312 and 101530.
            QCOMPARE(attr(ds, DCM_AcquisitionDateTime), QStringLiteral("20260312101530"));
            QVERIFY(ds->tagExists(DCM_ConceptNameCodeSequence));
            const Uint8 *bytes = nullptr;
            unsigned long count = 0;
            QVERIFY(ds->findAndGetUint8Array(DCM_EncapsulatedDocument, bytes, &count).good());
            // Compares only the document's own length: DICOM values have an even number of bytes,
            // so an odd-sized document is stored with one more byte.
            QCOMPARE(QByteArray(reinterpret_cast<const char *>(bytes), int(tinyPdf().size())), tinyPdf());
        }
        if (sopClass == QLatin1String(UID_RawDataStorage)) {
            QVERIFY(ds->tagExists(DCM_AcquisitionContextSequence));
            QVERIFY(attr(ds, DCM_CreatorVersionUID).startsWith(QLatin1String(testUidRoot()) + QLatin1Char('.')));
            // The fallback to raw data is logged as a warning and does not make the write fail.
            QVERIFY(logged(QStringLiteral("[WARN]  There are no clinical data, using RawDataStorage")));
        }
        // The rows that have attachments each hold one JPEG, so the first item must be there
        // whether or not a PDF came along.
        if (request.contains(QStringLiteral("attachments")) &&
            !request.value(QStringLiteral("attachments")).toList().isEmpty()) {
            DcmItem *img = seqItem(ds, DCM_ReferencedImageSequence, 0);
            QVERIFY(img);
            QCOMPARE(attr(img, DCM_MIMETypeOfEncapsulatedDocument), QStringLiteral("image/jpeg"));
            // The number counts images, not attachments: in the first row the JPEG is the second
            // attachment and is still IMG_1.
            QCOMPARE(attr(img, DCM_ImageComments), QStringLiteral("IMG_1_p.jpg"));
            // The image is carried inside this file, so the reference points back to the file's
            // own instance.
            QCOMPARE(attr(img, DCM_ReferencedSOPInstanceUID), attr(ds, DCM_SOPInstanceUID));
        }
    }

    // Presence follows the eyes supplied, not a non-zero sphere.
    void eyePresence()
    {
        QVariantMap plano = baseRequest();
        // All three values are 0, a normal result for an eye without refractive error. The eye
        // must still be written.
        plano.insert(QStringLiteral("rightEye"), arEye(0.0));
        const QString file = path(QStringLiteral("eyes.dcm"));
        QVERIFY(write(file, plano));
        auto dcm = loadDicom(file);
        DcmItem *right = seqItem(dcm->getDataset(), DCM_AutorefractionRightEyeSequence);
        QVERIFY(right);
        QCOMPARE(attr(right, DCM_SpherePower).toDouble(), 0.0);
        // A cylinder of 0 gives no cylinder sequence at all, rather than one holding zeros.
        QCOMPARE(attr(right, DCM_CylinderSequence), QStringLiteral("<absent>"));
        QCOMPARE(attr(right, DCM_SphericalLensPower), QStringLiteral("<absent>"));
        QCOMPARE(attr(right, DCM_OffsetDistance), QStringLiteral("12.000000"));
        // The eye map has no mode, and the comment still names AR+K. Without Zernike data the text
        // ends there.
        QCOMPARE(attr(right, DCM_ImageComments), QStringLiteral("Mode: AR+K"));
        QCOMPARE(attr(right, DCM_AcquisitionDate), QStringLiteral("20260312"));
        // The left eye was not in the request, so its sequence is missing, not empty.
        QVERIFY(!seqItem(dcm->getDataset(), DCM_AutorefractionLeftEyeSequence));
        QCOMPARE(attr(dcm->getDataset(), DCM_ImageLaterality), QStringLiteral("B"));

        QVariantMap cylOnly = baseRequest();
        // The opposite case: the sphere is 0 and the cylinder is not, so both the eye and its
        // cylinder sequence are expected.
        QVariantMap eye = arEye(0.0, -1.0, 180);
        eye.insert(QStringLiteral("zernikeData"), QStringLiteral("0.1000;-0.2000"));
        eye.insert(QStringLiteral("mode"), QStringLiteral("AR"));
        cylOnly.insert(QStringLiteral("leftEye"), eye);
        cylOnly.insert(QStringLiteral("globalLaterality"), QStringLiteral("OS"));
        QVERIFY(write(file, cylOnly));
        // From here on dcm is the second file. Items taken from the first one, such as right, are
        // not used again.
        dcm = loadDicom(file);
        QVERIFY(!seqItem(dcm->getDataset(), DCM_AutorefractionRightEyeSequence));
        DcmItem *left = seqItem(dcm->getDataset(), DCM_AutorefractionLeftEyeSequence);
        QVERIFY(left);
        DcmItem *cyl = seqItem(left, DCM_CylinderSequence);
        QVERIFY(cyl);
        QCOMPARE(attr(cyl, DCM_CylinderPower).toDouble(), -1.0);
        QCOMPARE(attr(cyl, DCM_CylinderAxis).toDouble(), 180.0);
        // With Zernike data the comment gains a second part, and the coefficients are kept as the
        // text that was supplied.
        QCOMPARE(attr(left, DCM_ImageComments), QStringLiteral("Mode: AR; Zernikes: 0.1000;-0.2000"));
        // OS becomes L, the mapping that valueMappings checks by itself.
        QCOMPARE(attr(dcm->getDataset(), DCM_ImageLaterality), QStringLiteral("L"));
    }

    // The study date comes from the eyes measured: a missing right eye does not make it today.
    void studyDateAndTime()
    {
        // Only the left eye, with a date that differs from arEye's default, so the expected value
        // can come from nowhere else.
        QVariantMap leftOnly = baseRequest();
        leftOnly.insert(QStringLiteral("leftEye"), arEye(-1.0, 0, 0, QStringLiteral("20250101")));
        const QString file = path(QStringLiteral("study.dcm"));
        QVERIFY(write(file, leftOnly));
        auto dcm = loadDicom(file);
        DcmDataset *ds = dcm->getDataset();
        QCOMPARE(attr(ds, DCM_StudyDate), QStringLiteral("20250101"));
        QCOMPARE(attr(ds, DCM_SeriesDate), QStringLiteral("20250101"));
        QCOMPARE(attr(ds, DCM_StudyTime), QStringLiteral("101530"));
        // The study UID carries the same day as the study date, between dots.
        QVERIFY(attr(ds, DCM_StudyInstanceUID).contains(QStringLiteral(".20250101.")));

        QVariantMap badDate = baseRequest();
        // Neither value has the DICOM form: the date has separators and the time has four digits
        // instead of six. The write succeeds and the values are dropped.
        QVariantMap eye = arEye(-1.0, 0, 0, QStringLiteral("12/03/2026"));
        eye.insert(QStringLiteral("time"), QStringLiteral("1015"));
        badDate.insert(QStringLiteral("rightEye"), eye);
        QVERIFY(write(file, badDate));
        dcm = loadDicom(file);
        ds = dcm->getDataset();
        QCOMPARE(attr(ds, DCM_StudyDate), QString()); // Type 2: present, empty
        QCOMPARE(attr(ds, DCM_StudyTime), QString());
        // The series date is optional, so an unknown one is left out, while the study date above
        // stays as an empty attribute.
        QCOMPARE(attr(ds, DCM_SeriesDate), QStringLiteral("<absent>"));
        QCOMPARE(attr(ds, DCM_SeriesTime), QStringLiteral("<absent>"));
        DcmItem *right = seqItem(ds, DCM_AutorefractionRightEyeSequence);
        QCOMPARE(attr(right, DCM_AcquisitionDate), QStringLiteral("<absent>"));
        // The UID needs some day, so it falls back to today even though the study date stays
        // empty.
        const QString uid = attr(ds, DCM_StudyInstanceUID);
        QVERIFY2(uid.contains(QStringLiteral(".") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
                              QStringLiteral(".")),
                 qPrintable(uid));

        // Measured eyes whose date and time are unknown: the study dates stay empty, never today;
        // the PDF's acquisition moment likewise.
        QVariantMap undated = baseRequest();
        // Unknown in two forms: empty strings for the right eye, missing keys for the left. Both
        // have to end in the same result.
        QVariantMap noDate = arEye(-1.0, 0, 0, QString());
        noDate.insert(QStringLiteral("time"), QString());
        undated.insert(QStringLiteral("rightEye"), noDate);
        QVariantMap noKeys = arEye(-2.0);
        noKeys.remove(QStringLiteral("date"));
        noKeys.remove(QStringLiteral("time"));
        undated.insert(QStringLiteral("leftEye"), noKeys);
        undated.insert(QStringLiteral("attachments"), QVariantList{attachmentMap(tinyPdf(), QStringLiteral("r.pdf"),
                                                                                 QStringLiteral("application/pdf"))});
        QVERIFY(write(file, undated));
        dcm = loadDicom(file);
        ds = dcm->getDataset();
        QCOMPARE(attr(ds, DCM_StudyDate), QString());
        QCOMPARE(attr(ds, DCM_StudyTime), QString());
        QCOMPARE(attr(ds, DCM_SeriesDate), QStringLiteral("<absent>"));
        // Present and empty, so the PDF makes no claim about when the measurement took place.
        QCOMPARE(attr(ds, DCM_AcquisitionDateTime), QString());
        // A missing date does not cost an eye its sequence: both are written, without the date and
        // time attributes.
        for (const DcmTagKey &sequence : {DCM_AutorefractionRightEyeSequence, DCM_AutorefractionLeftEyeSequence}) {
            QVERIFY(seqItem(ds, sequence));
            QCOMPARE(attr(seqItem(ds, sequence), DCM_AcquisitionDate), QStringLiteral("<absent>"));
            QCOMPARE(attr(seqItem(ds, sequence), DCM_AcquisitionTime), QStringLiteral("<absent>"));
        }
    }

    void twoPatientsOneDayTwoStudies()
    {
        QVariantMap a = baseRequest();
        a.insert(QStringLiteral("rightEye"), arEye(-1.0));
        // A copy of the first request in which only the patient is replaced, so a different study
        // UID can come only from the patient.
        QVariantMap b = a;
        b.insert(QStringLiteral("patient"), QVariantMap{{QStringLiteral("name"), QStringLiteral("Roe^Ann")},
                                                        {QStringLiteral("id"), QStringLiteral("P-2")}});
        QVERIFY(write(path(QStringLiteral("a.dcm")), a));
        QVERIFY(write(path(QStringLiteral("b.dcm")), b));
        // The first request once more: the same study UID, but a new instance UID, because it is
        // another file. The day comes from the eye, so the result does not depend on when the test
        // runs.
        QVERIFY(write(path(QStringLiteral("a2.dcm")), a));
        auto da = loadDicom(path(QStringLiteral("a.dcm")));
        auto db = loadDicom(path(QStringLiteral("b.dcm")));
        auto da2 = loadDicom(path(QStringLiteral("a2.dcm")));
        QVERIFY(attr(da->getDataset(), DCM_StudyInstanceUID) != attr(db->getDataset(), DCM_StudyInstanceUID));
        QCOMPARE(attr(da->getDataset(), DCM_StudyInstanceUID), attr(da2->getDataset(), DCM_StudyInstanceUID));
        QVERIFY(attr(da->getDataset(), DCM_SOPInstanceUID) != attr(da2->getDataset(), DCM_SOPInstanceUID));
    }

    // Each row breaks one thing in an otherwise good request. reason is a piece of text that must
    // turn up in the log, such as the name of the attachment at fault.
    void refusedRequests_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QVariantMap>("request");
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("reason");

        QVariantMap ok = baseRequest();
        ok.insert(QStringLiteral("rightEye"), arEye(-1.0));
        QTest::newRow("empty path") << "" << ok << testUidRoot() << "Output path is empty";
        // Name and ID are both required: either one missing refuses the request with the same
        // message.
        QVariantMap noName = ok;
        noName.insert(QStringLiteral("patient"), QVariantMap{{QStringLiteral("id"), QStringLiteral("P-1")}});
        QTest::newRow("no name") << "r.dcm" << noName << testUidRoot() << "Patient data is missing (name or ID)";
        QVariantMap noId = ok;
        noId.insert(QStringLiteral("patient"), QVariantMap{{QStringLiteral("name"), QStringLiteral("A")}});
        QTest::newRow("no id") << "r.dcm" << noId << testUidRoot() << "Patient data is missing (name or ID)";
        // 28 characters, one above the limit. The next row is short enough but has a component
        // with a leading zero.
        QTest::newRow("root too long") << "r.dcm" << ok << "2.25.12345678901234567890123"
                                       << "UID root";
        QTest::newRow("root malformed") << "r.dcm" << ok << "2.25.01"
                                        << "UID root";
        QTest::newRow("no root") << "r.dcm" << ok << ""
                                 << "UID root";

        // 10 MiB is 10485760 bytes, so this is one byte too many. largestAttachmentIsEmbedded
        // covers the size that just fits.
        QVariantMap tooLarge = ok;
        tooLarge.insert(QStringLiteral("attachments"),
                        QVariantList{attachmentMap(QByteArray(10485761, 'j'), QStringLiteral("big.jpg"),
                                                   QStringLiteral("image/jpeg"))});
        QTest::newRow("10485761 bytes") << "r.dcm" << tooLarge << testUidRoot() << "big.jpg";
        // An attachment without bytes refuses the whole request instead of being left out.
        QVariantMap empty = ok;
        empty.insert(QStringLiteral("attachments"),
                     QVariantList{attachmentMap({}, QStringLiteral("empty.pdf"), QStringLiteral("application/pdf"))});
        QTest::newRow("empty pdf") << "r.dcm" << empty << testUidRoot() << "empty.pdf";
        // A file holds a single encapsulated document, so the second PDF is refused, and the log
        // names that one.
        QVariantMap twoPdf = ok;
        twoPdf.insert(
            QStringLiteral("attachments"),
            QVariantList{attachmentMap(tinyPdf(), QStringLiteral("one.pdf"), QStringLiteral("application/pdf")),
                         attachmentMap(tinyPdf(), QStringLiteral("two.pdf"), QStringLiteral("application/pdf"))});
        QTest::newRow("second pdf") << "r.dcm" << twoPdf << testUidRoot() << "two.pdf";
        // The request itself is good and fails at saving: the writer does not create folders.
        QTest::newRow("missing folder") << "no/such/folder/r.dcm" << ok << testUidRoot() << "Failed to save";
    }
    void refusedRequests()
    {
        QFETCH(QString, file);
        QFETCH(QVariantMap, request);
        QFETCH(QString, root);
        QFETCH(QString, reason);
        // An empty name has to stay empty: path would turn it into the temporary directory, and
        // the check for an empty path would not be reached.
        const QString target = file.isEmpty() ? QString() : path(file);
        // The oversized attachment is also announced as a Qt warning. It has to be registered
        // before the write, and the test fails if it does not appear.
        if (reason == QLatin1String("big.jpg"))
            QTest::ignoreMessage(QtWarningMsg, "  -> SKIPPED attachment (too large): \"big.jpg\"");
        QVERIFY(!write(target, request, root.toStdString()));
        // The two searches are separate, so the reason need not be in the same line as the error
        // prefix.
        QVERIFY2(logged(QStringLiteral("[ERROR] ")) && logged(reason), qPrintable(reason));
        if (!target.isEmpty()) {
            // The rows share the name r.dcm, so this also shows that no earlier row left a file
            // behind.
            QVERIFY(!QFile::exists(target));
            QVERIFY(!QFile::exists(target + QStringLiteral(".tmp")));
        }
    }

    // Two attachments of exactly 10 MiB are accepted, although their sum passes the threshold that
    // logs a warning. The limit is for one attachment, not for the total.
    void largestAttachmentIsEmbedded()
    {
        QVariantMap request = baseRequest();
        request.insert(QStringLiteral("rightEye"), arEye(-1.0));
        request.insert(
            QStringLiteral("attachments"),
            QVariantList{
                attachmentMap(QByteArray(10485760, 'p'), QStringLiteral("big.pdf"), QStringLiteral("application/pdf")),
                attachmentMap(QByteArray(10485760, 'j'), QStringLiteral("big.jpg"), QStringLiteral("image/jpeg")),
                attachmentMap(QByteArray(10, 't'), QStringLiteral("notes.txt"), QStringLiteral("text/plain"))});
        const QString file = path(QStringLiteral("big.dcm"));
        QVERIFY(write(file, request));
        // 20 MiB and 10 bytes: above the warning threshold, still written.
        QVERIFY(logged(QStringLiteral("[WARN]  Total attachment size is large: 20.00 MB. Consider compression")));
        auto dcm = loadDicom(file);
        QVERIFY(dcm);
        // Exactly 10 * 1024 * 1024, so the document was not cut.
        QCOMPARE(attr(dcm->getDataset(), DCM_EncapsulatedDocumentLength), QStringLiteral("10485760"));
        QVERIFY(seqItem(dcm->getDataset(), DCM_ReferencedImageSequence, 0));
        // One image item and no second: the text file does not count as an image, and it does not
        // make the write fail either.
        QVERIFY(!seqItem(dcm->getDataset(), DCM_ReferencedImageSequence, 1));
    }

    void progressSteps()
    {
        QVariantMap request = baseRequest();
        request.insert(QStringLiteral("rightEye"), arEye(-1.0));
        request.insert(
            QStringLiteral("attachments"),
            QVariantList{attachmentMap(tinyPdf(), QStringLiteral("r.pdf"), QStringLiteral("application/pdf")),
                         attachmentMap(tinyJpeg(), QString(), QStringLiteral("image/jpeg"))});
        // Filled by the progress callback in write, in the order of the calls.
        QList<int> steps;
        QVERIFY(write(path(QStringLiteral("progress.dcm")), request, testUidRoot(), &steps));
        // The whole sequence is pinned, from 0 to 95, so a step added, dropped or moved in the
        // writer shows up here.
        QCOMPARE(steps, (QList<int>{0, 5, 30, 35, 40, 50, 60, 70, 75, 80, 85, 95}));
        auto dcm = loadDicom(path(QStringLiteral("progress.dcm")));
        // The JPEG was given without a file name, so the comment is the bare number, with no
        // underscore behind it.
        QCOMPARE(attr(seqItem(dcm->getDataset(), DCM_ReferencedImageSequence, 0), DCM_ImageComments),
                 QStringLiteral("IMG_1"));
    }

    // The disk fills while the file is saved, early or in its very last block: the write fails,
    // the earlier file stays as it was with nothing half-written beside it, and a later save
    // replaces it.
    void fullDiskKeepsEarlierFile_data()
    {
        // shortBy is how many bytes the file may not grow to. The PDF alone is 262144 bytes, so a
        // cut of 204800 stops the write well before the end, while 100 and 1 are hit in the last
        // bytes.
        QTest::addColumn<qint64>("shortBy");
        QTest::newRow("last block cut") << qint64(100);
        QTest::newRow("one byte short") << qint64(1);
        QTest::newRow("cut early") << qint64(200 * 1024);
    }
    void fullDiskKeepsEarlierFile()
    {
        QFETCH(qint64, shortBy);
        QVariantMap request = baseRequest();
        request.insert(QStringLiteral("rightEye"), arEye(-1.0));
        const QString file = path(QStringLiteral("full.dcm"));
        // Puts a small file without an attachment in place. It is the one that has to survive the
        // failed write.
        QVERIFY(write(file, request));
        const QByteArray before = readAll(file);
        QVERIFY(!before.isEmpty());
        request.insert(QStringLiteral("attachments"),
                       QVariantList{attachmentMap(QByteArray(256 * 1024, 'p'), QStringLiteral("big.pdf"),
                                                  QStringLiteral("application/pdf"))});
        // The limit needs the exact size of the finished file, so the same request is first
        // written under another name and measured. This relies on equal requests giving files of
        // equal length although their UIDs differ, which the size check at the end confirms.
        const QString sized = path(QStringLiteral("sized.dcm"));
        QVERIFY(write(sized, request));
        const qint64 size = QFileInfo(sized).size();
        QVERIFY(QFile::remove(sized));

        QList<int> steps;
        // Starts as true, the value the check rejects, so it has to be changed by the limited
        // write.
        bool written = true;
        {
            // Stands in for the full disk by capping the size of files this process writes. The
            // inner scope lifts the cap before the results are read and the second save is tried.
            FileSizeLimit limit(static_cast<rlim_t>(size - shortBy));
            QVERIFY(limit.isValid());
            written = write(file, request, testUidRoot(), &steps);
        }
        QVERIFY(!written);
        // A failed save sends the progress back to 0.
        QCOMPARE(steps.last(), 0);
        QVERIFY(logged(QStringLiteral("[ERROR] Failed to save DICOM file")));
        // Compared byte for byte, so neither a truncated nor a partly replaced file would pass.
        QCOMPARE(readAll(file), before);
        // The pattern also catches names that extend full.dcm, such as one ending in ".tmp".
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("full.dcm*")}, QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("full.dcm")});

        // The same request without the cap: the failure left nothing behind that blocks a later
        // save.
        QVERIFY(write(file, request));
        QCOMPARE(QFileInfo(file).size(), size);
        auto dcm = loadDicom(file);
        QVERIFY(dcm);
        QCOMPARE(attr(dcm->getDataset(), DCM_EncapsulatedDocumentLength), QStringLiteral("262144"));
    }

    void patientModule()
    {
        QVariantMap request = baseRequest();
        // The birth date is not in the form YYYYMMDD, and the sex is not a value the mapping
        // knows. Both become empty attributes and the file is still written.
        QVariantMap patient{{QStringLiteral("name"), QStringLiteral("Doe^Jane")},
                            {QStringLiteral("id"), QStringLiteral("P-1")},
                            {QStringLiteral("birthDate"), QStringLiteral("07/03/1985")},
                            {QStringLiteral("sex"), QStringLiteral("U")}};
        request.insert(QStringLiteral("patient"), patient);
        const QString file = path(QStringLiteral("patient.dcm"));
        QVERIFY(write(file, request));
        auto dcm = loadDicom(file);
        DcmDataset *ds = dcm->getDataset();
        QCOMPARE(attr(ds, DCM_PatientName), QStringLiteral("Doe^Jane"));
        QCOMPARE(attr(ds, DCM_PatientBirthDate), QString());
        QCOMPARE(attr(ds, DCM_PatientSex), QString());
        // Optional details that were not supplied are left out, not written empty.
        for (const DcmTagKey &tag :
             {DCM_EthnicGroup, DCM_Occupation, DCM_PatientAddress, DCM_PatientTelephoneNumbers, DCM_PatientComments})
            QCOMPARE(attr(ds, tag), QStringLiteral("<absent>"));

        patient.insert(QStringLiteral("birthDate"), QStringLiteral("19850307"));
        patient.insert(QStringLiteral("sex"), QStringLiteral("Female"));
        patient.insert(QStringLiteral("ethnicity"), QStringLiteral("A rather long ethnicity text"));
        patient.insert(QStringLiteral("email"), QStringLiteral("a@b.invalid"));
        // 76 characters in all: the limit of 64 cuts within the family name, so the given name is
        // lost.
        patient.insert(QStringLiteral("name"), QString(70, QLatin1Char('N')) + QStringLiteral("^Given"));
        // The request holds its own copy of the patient map, so the changes reach it only by
        // inserting the map again.
        request.insert(QStringLiteral("patient"), patient);
        QVERIFY(write(file, request));
        dcm = loadDicom(file);
        ds = dcm->getDataset();
        QCOMPARE(attr(ds, DCM_PatientBirthDate), QStringLiteral("19850307"));
        QCOMPARE(attr(ds, DCM_PatientSex), QStringLiteral("F"));
        // Cut to 16 characters, the limit for this attribute.
        QCOMPARE(attr(ds, DCM_EthnicGroup), QStringLiteral("A rather long et"));
        // The patient module has no use of its own for the e-mail address, so it goes into the
        // comments with a label.
        QCOMPARE(attr(ds, DCM_PatientComments), QStringLiteral("Email: a@b.invalid"));
        QCOMPARE(attr(ds, DCM_PatientName).size(), 64);
        // The warnings name the attribute by its tag, here the ethnic group and the patient name.
        QVERIFY(logged(QStringLiteral("[WARN]  Text of (0010,2160) too long")));
        QVERIFY(logged(QStringLiteral("[WARN]  Text of (0010,0010) too long")));
    }

    // A backslash typed into a text separates values in most VRs: the ID would reach an archive as two.
    void typedBackslashStaysOneValue()
    {
        QVariantMap request = baseRequest();
        // "\\" in the source is one backslash in the text.
        request.insert(QStringLiteral("patient"),
                       QVariantMap{{QStringLiteral("name"), QStringLiteral("Doe\\Jane")},
                                   {QStringLiteral("id"), QStringLiteral("X1\\Y2")},
                                   {QStringLiteral("occupation"), QStringLiteral("a\\b")},
                                   {QStringLiteral("address"), QStringLiteral("2\\3 Main")}});
        request.insert(QStringLiteral("entity"), QVariantMap{{QStringLiteral("name"), QStringLiteral("North\\West")},
                                                             {QStringLiteral("location"), QStringLiteral("A\\B")}});
        const QString file = path(QStringLiteral("backslash.dcm"));
        QVERIFY(write(file, request));
        QVERIFY(logged(QStringLiteral("[WARN]  Text of (0010,0020) holds a backslash")));
        auto dcm = loadDicom(file);
        DcmDataset *ds = dcm->getDataset();
        // Text whose VR treats the backslash as a separator gets a slash instead. The institution
        // address keeps its backslash, because in its VR the character has no such meaning.
        const std::pair<DcmTagKey, const char *> rows[] = {{DCM_PatientName, "Doe/Jane"},
                                                           {DCM_PatientID, "X1/Y2"},
                                                           {DCM_Occupation, "a/b"},
                                                           {DCM_PatientAddress, "2/3 Main"},
                                                           {DCM_InstitutionName, "North/West"},
                                                           {DCM_InstitutionAddress, "A\\B"}}; // ST: one value
        for (const auto &[tag, value] : rows) {
            DcmElement *element = nullptr;
            QVERIFY(ds->findAndGetElement(tag, element).good());
            // The value multiplicity is what a receiver would act on: "X1\\Y2" left as it was
            // would count as 2.
            QCOMPARE(element->getVM(), 1UL);
            QCOMPARE(attr(ds, tag), QString::fromLatin1(value));
        }
    }

    void valueMappings()
    {
        // The match is exact and depends on case: "Male" gives M, while "male" and anything
        // unknown give an empty string.
        const std::pair<const char *, const char *> sexes[] = {{"Male", "M"}, {"M", "M"},     {"Female", "F"},
                                                               {"F", "F"},    {"Other", "O"}, {"O", "O"},
                                                               {"U", ""},     {"male", ""},   {"", ""}};
        for (const auto &[in, out] : sexes)
            QCOMPARE(dicomPatientSex(in), std::string(out));
        // The order matters too: "OS/OD" means both eyes, while "OD/OS" is not recognised and
        // gives an empty string.
        const std::pair<const char *, const char *> sides[] = {
            {"OS/OD", "B"}, {"OD", "R"}, {"OS", "L"}, {"OD/OS", ""}, {"", ""}};
        for (const auto &[in, out] : sides)
            QCOMPARE(dicomLaterality(in), std::string(out));
    }

    void cutKeepsWholeCharacters()
    {
        // "é" is two bytes: a cut in its middle steps back before it.
        QCOMPARE(DicomAttributes::cutUtf8("abcdé", 5), std::string("abcd"));
        // The limit counts bytes: four letters and two bytes make 6, so the text fits and is
        // returned whole.
        QCOMPARE(DicomAttributes::cutUtf8("abcdé", 6), std::string("abcdé"));
        QCOMPARE(DicomAttributes::cutUtf8("abc", 16), std::string("abc"));
    }

    void keratometryAndAcuityItems()
    {
        // A bare item is enough here: the fill functions work on it without a file or a dataset.
        DcmItem item;
        DicomKeratometry k;
        k.kavgDiopter = 43.5;
        k.kavgMm = 7.76;
        QVERIFY(fillKeratometry(&item, k, "OD").good());
        QCOMPARE(attr(&item, DCM_AverageCornealPower).toDouble(), 43.5);
        QCOMPARE(attr(&item, DCM_RadiusOfCurvature).toDouble(), 7.76);
        // Two elements for the two values set: fields left at their defaults add nothing.
        QCOMPARE(item.card(), 2UL);

        // A new item, but the same k, which still holds the averages from above.
        DcmItem stats;
        k.pupilSizeMax = 6.5;
        k.pupilSizeMin = 4.25;
        k.pupilSizeSTD = 0.3;
        QVERIFY(fillKeratometry(&stats, k, "OS").good());
        // The numbers appear without trailing zeros, with a point and with their unit.
        QCOMPARE(attr(&stats, DCM_ImageComments), QStringLiteral("PupilStats: Max=6.5mm, Min=4.25mm, STD=0.3mm"));

        // The letter's case matters: "N" and "n" give different codes. An acuity of 0.0 counts as
        // not measured, so the decimal value is left out while the type code is still written.
        const std::tuple<double, const char *, const char *, bool> rows[] = {
            {1.0, "N", "415207008", true}, {1.0, "n", "6709003", true}, {0.0, "F", "6709003", false}};
        for (const auto &[value, type, code, hasValue] : rows) {
            DcmItem va;
            DicomVisualAcuity v;
            v.visualAcuity = value;
            v.distanceType = type;
            QVERIFY(fillVisualAcuity(&va, v).good());
            QCOMPARE(va.tagExists(DCM_DecimalVisualAcuity), hasValue);
            QCOMPARE(attr(seqItem(&va, DCM_VisualAcuityTypeCodeSequence), DCM_CodeValue), QString::fromLatin1(code));
        }
        DcmItem none;
        DicomVisualAcuity v;
        // With no distance type and the acuity at its default there is nothing to say, so the item
        // stays empty and the call still succeeds.
        v.distanceType.clear();
        QVERIFY(fillVisualAcuity(&none, v).good());
        QCOMPARE(none.card(), 0UL);
        // A null item is reported as an error code and not dereferenced.
        QCOMPARE(fillVisualAcuity(nullptr, v), EC_IllegalCall);
        QCOMPARE(fillPatientModule(nullptr, DicomInput()), EC_IllegalCall);
    }
};

QTEST_GUILESS_MAIN(TstDicomWriter)
#include "tst_dicomwriter.moc"
