/*
 * Turns one DicomInput into one DICOM file. Input, UID root and documents are checked before the
 * dataset exists; then the storage class is picked, the UIDs are made, the modules, eye sequences
 * and attachments are filled in, and the result is encoded in memory and handed to AtomicFile as
 * the last step. The has... predicates decide both the storage class and which eye items are
 * written, so class and content stay in step. Each failing return is preceded by a log entry at
 * Error level, since the bool carries no reason.
 */
#include "DicomWriter.h"

#include "AtomicFile.h"
#include "DicomAttributes.h"
#include "DicomLogger.h"
#include "DicomModules.h"
#include "DicomUids.h"
#include "SiteConfig.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcmetinf.h>
#include <dcmtk/dcmdata/dcostrmb.h>
#include <dcmtk/dcmdata/dcuid.h>
#include <dcmtk/dcmdata/dcwcache.h>

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdio>
#include <vector>

using DicomAttributes::fixed;
using DicomAttributes::nonZero;
using DicomAttributes::putText;

namespace {

const char *const PdfMime = "application/pdf";
const char *const JpegMime = "image/jpeg";
// 20 * 1048576 bytes, so 20 MB. Passing it only logs a warning; the file is still written.
constexpr uint64_t LargeTotalBytes = 20971520;

// The match is exact, so an attachment with another type string is neither checked by
// documentsEmbeddable nor embedded by writeDicomFile, though its bytes count towards the total
// size.
bool isDocument(const DicomAttachment &a)
{
    return a.mimeType == PdfMime || a.mimeType == JpegMime;
}

// Mode "K" rules out refraction; an empty or unfamiliar mode does not. The result depends on the
// mode and not on the refraction values, so a supplied eye with mode "AR" and zero powers still
// selects the autorefraction class.
bool hasRefraction(const DicomEyeData &eye)
{
    return eye.supplied && eye.deviceMode != "K";
}

// The keratometry IOD needs both axis sequences, hence all three powers.
bool hasKeratometry(const DicomEyeData &eye)
{
    // The mirror of hasRefraction: only mode "AR" rules keratometry out, so an eye with any mode
    // besides "K" and "AR" can pass both tests and get both items.
    const DicomKeratometry &k = eye.keratometry;
    return eye.supplied && eye.deviceMode != "AR" && nonZero(k.kavgDiopter) && nonZero(k.k1Diopter) &&
           nonZero(k.k2Diopter);
}

// Has no say in the storage class: input with nothing but visual acuity is stored as raw data,
// with its acuity items still written.
bool hasVisualAcuity(const DicomEyeData &eye)
{
    return eye.supplied && nonZero(eye.visualAcuity.visualAcuity);
}

// Study date or time from the eyes that were measured, the right one first; "" when neither
// carries one: the day of writing is not the day of the measurement.
std::string studyValue(const DicomInput &in, std::string DicomEyeData::*field)
{
    // The member pointer lets one search serve both date and time. Only emptiness is tested here;
    // the caller checks the format of what comes back.
    for (const DicomEyeData *eye : {&in.rightEye, &in.leftEye}) {
        if (eye->supplied && !(eye->*field).empty())
            return eye->*field;
    }
    return std::string();
}

// With mode "AR" and Zernike text "0.1,0.2" the result is "Mode: AR; Zernikes: 0.1,0.2". The
// separator is added only when both parts exist, and with neither the result is empty, which
// writeEye takes as a sign to leave the comment out.
std::string modeComment(const DicomEyeData &eye)
{
    std::string comment;
    if (!eye.deviceMode.empty())
        comment = "Mode: " + eye.deviceMode;
    if (!eye.refraction.zernikeData.empty()) {
        if (!comment.empty())
            comment += "; ";
        comment += "Zernikes: " + eye.refraction.zernikeData;
    }
    return comment;
}

// The item belongs to the parent dataset and must not be deleted by the caller. Null means the
// toolkit could not find or create it, so callers test the pointer before filling it.
DcmItem *createItem(DcmItem *parent, const DcmTagKey &sequence, long number = 0)
{
    DcmItem *item = nullptr;
    if (parent->findOrCreateSequenceItem(sequence, item, number).bad())
        return nullptr;
    return item;
}

// The caller chooses the eye through the three sequence tags, so data and tags of the same side
// must be passed together. The blocks are independent: one eye can yield from zero to three items.
void writeEye(DcmDataset *ds, const DicomEyeData &eye, const DcmTagKey &arSeq, const DcmTagKey &kSeq,
              const DcmTagKey &vaSeq)
{
    if (hasRefraction(eye)) {
        if (DcmItem *item = createItem(ds, arSeq)) {
            fillRefraction(item, eye.refraction, eye.laterality);
            const std::string comment = modeComment(eye);
            if (!comment.empty())
                putText(item, DCM_ImageComments, comment);
            // A date or time that is malformed or empty is left out of the item, so no invalid
            // value gets into the file. The two are judged separately, and one can be present
            // without the other.
            if (DicomUids::isValidDicomDate(eye.date))
                putText(item, DCM_AcquisitionDate, eye.date);
            if (DicomUids::isValidDicomTime(eye.time))
                putText(item, DCM_AcquisitionTime, eye.time);
        }
    }
    if (hasKeratometry(eye)) {
        if (DcmItem *item = createItem(ds, kSeq))
            fillKeratometry(item, eye.keratometry, eye.laterality);
    }
    if (hasVisualAcuity(eye)) {
        if (DcmItem *item = createItem(ds, vaSeq)) {
            fillVisualAcuity(item, eye.visualAcuity);
            if (!eye.vaModifier.empty())
                putText(item, DCM_ImageComments, "VA_Modifier: " + eye.vaModifier);
        }
    }
}

// Every document handed in must end up in the file: the caller deletes what it believes stored.
bool documentsEmbeddable(const DicomInput &in)
{
    // Attachments in this list have no place in the file any more, so one that is a PDF or JPEG
    // fails the whole request. Other types in the list are ignored.
    for (const DicomAttachment &a : in.droppedAttachments) {
        if (isDocument(a)) {
            dicomLog(LogLevel::Error, "[ERROR] Attachment too large, not embedded: " + a.filename);
            return false;
        }
    }
    bool pdfSeen = false;
    for (const DicomAttachment &a : in.attachments) {
        if (!isDocument(a))
            continue;
        if (a.buffer.isEmpty()) {
            dicomLog(LogLevel::Error, "[ERROR] Attachment is empty, not embedded: " + a.filename);
            return false;
        }
        if (a.mimeType == PdfMime) {
            // The dataset has a single place for an encapsulated document. Refusing a second PDF
            // here is what lets writeDicomFile simply take the first one it meets.
            if (pdfSeen) {
                dicomLog(LogLevel::Error, "[ERROR] Only one PDF can be embedded, not embedded: " + a.filename);
                return false;
            }
            pdfSeen = true;
        }
    }
    return true;
}

// With root "1.2.3" and version "2.4.1" this gives "1.2.3.1.2.4.1". The version has to consist of
// digits and dots for the result to be a UID.
std::string creatorVersionUid(const std::string &root)
{
    return root + ".1." + ZV_APP_VERSION;
}

// The Part 10 file as the toolkit would save it: explicit VR little endian, undefined-length
// sequences and items, group lengths recalculated, no padding, a newly created meta header.
OFCondition encodeFile(DcmFileFormat &file, QByteArray &out)
{
    // A 64 KiB window through which the file passes piece by piece. A file of about 200000 bytes
    // fills it three times, and the rest is collected by the final drain.
    std::vector<char> chunk(1 << 16);
    DcmOutputBufferStream stream(chunk.data(), static_cast<offile_off_t>(chunk.size()));
    // flushBuffer returns a pointer into chunk and marks the stream as empty, so the bytes must be
    // copied to out before the next write call overwrites them.
    const auto drain = [&stream, &out]() {
        void *data = nullptr;
        offile_off_t length = 0;
        stream.flushBuffer(data, length);
        out.append(static_cast<const char *>(data), static_cast<qsizetype>(length));
    };
    DcmWriteCache cache;
    // Resets the transfer state of the whole object tree. The repeated write calls depend on that
    // state to resume where the full buffer stopped them, so it is set once, before the loop, and
    // never inside it.
    file.transferInit();
    OFCondition cond;
    // The stream hands back a full buffer as EC_StreamNotifyClient; the write then goes on.
    while ((cond = file.write(stream, EXS_LittleEndianExplicit, EET_UndefinedLength, &cache, EGL_recalcGL, EPD_noChange,
                              0, 0, 0, EWM_createNewMeta)) == EC_StreamNotifyClient)
        drain();
    file.transferEnd();
    // The last piece seldom fills the buffer and so raises no notification; without this drain the
    // end of the file would be lost. After an error, out may already hold earlier pieces, so the
    // caller must look at the condition before using it.
    if (cond.good())
        drain();
    return cond;
}

} // namespace

bool writeDicomFile(const std::string &outputPath, const DicomInput &input, const ProgressCallback &progress)
{
    return writeDicomFile(outputPath, input, progress, SiteConfig::value(SiteConfig::DicomUidRoot).toStdString());
}

// The order matters: all checks of the input come first, and the output path is not touched until
// the dataset has been filled and encoded. An early return therefore leaves an existing file as it
// was.
bool writeDicomFile(const std::string &outputPath, const DicomInput &in, const ProgressCallback &progressCb,
                    const std::string &uidRoot)
{
    // Accepts an empty callback. The false means that these stages are reported but not also
    // logged, because the important ones have log calls of their own.
    auto progress = [&](int percent, const char *stage) {
        if (progressCb)
            progressCb(percent, stage, false);
    };

    dicomLog(LogLevel::Info, "Starting DICOM ophthalmic generation...");
    progress(0, "Validating input data");
    if (outputPath.empty()) {
        dicomLog(LogLevel::Error, "Output path is empty");
        return false;
    }
    if (in.patient.name.empty() || in.patient.id.empty()) {
        dicomLog(LogLevel::Error, "Patient data is missing (name or ID)");
        return false;
    }
    progress(5, "Input validation complete");
    if (!DicomUids::isValidUidRoot(uidRoot)) {
        dicomLog(LogLevel::Error, "[ERROR] The DICOM UID root is not valid: at most " +
                                      std::to_string(DicomUids::MaxUidRootLength) +
                                      " characters of dot-separated numbers without leading zeros");
        return false;
    }

    dicomLog(LogLevel::Debug, "Validating attachment sizes...");
    if (!documentsEmbeddable(in))
        return false;
    uint64_t total = 0;
    // The buffers of all attachments are added up, whatever their type, in 64 bits so that the sum
    // does not depend on the width of int. A total of 31457280 bytes, for instance, is reported as
    // 30 MB.
    for (const DicomAttachment &a : in.attachments)
        total += static_cast<uint64_t>(a.buffer.size());
    if (total > LargeTotalBytes) {
        const std::string mb = fixed(static_cast<double>(total) / 1048576.0, 2);
        dicomLog(LogLevel::Warn,
                 "Total attachment size is large: " + mb + " MB. Consider compression for mobile devices.");
    }

    // The file object owns the dataset and the meta header; ds and meta are borrowed pointers that
    // live as long as it does.
    DcmFileFormat file;
    DcmDataset *ds = file.getDataset();
    DcmMetaInfo *meta = file.getMetaInfo();

    const bool refraction = hasRefraction(in.rightEye) || hasRefraction(in.leftEye);
    const bool keratometry = hasKeratometry(in.rightEye) || hasKeratometry(in.leftEye);
    const DicomAttachment *pdf = nullptr;
    bool jpeg = false;
    for (const DicomAttachment &a : in.attachments) {
        // Points into in.attachments, which stays unchanged for the whole call, so no copy of the
        // PDF is made here.
        if (a.mimeType == PdfMime && !pdf)
            pdf = &a;
        jpeg = jpeg || a.mimeType == JpegMime;
    }

    // One file has one storage class, so the order is a priority: PDF, then refraction, then
    // keratometry, then raw data. A PDF together with refraction is stored as an encapsulated PDF,
    // and the eye sequences are written all the same.
    const char *sopClass = UID_RawDataStorage;
    if (pdf) {
        sopClass = UID_EncapsulatedPDFStorage;
        dicomLog(LogLevel::Info, "Mode: Encapsulated PDF Storage");
    } else if (refraction) {
        sopClass = UID_AutorefractionMeasurementsStorage;
        dicomLog(LogLevel::Info, "Mode: Autorefraction Measurements Storage");
    } else if (keratometry) {
        sopClass = UID_KeratometryMeasurementsStorage;
        dicomLog(LogLevel::Info, "Mode: Keratometry Measurements Storage");
    } else {
        dicomLog(LogLevel::Warn, "There are no clinical data, using RawDataStorage");
    }
    // Follows the measurements and not the storage class: a PDF with refraction data gets "AR", a
    // PDF alone gets "OPV".
    const char *modality = refraction ? "AR" : (keratometry ? "KER" : "OPV");

    // The clock is read once, so that content date and time belong to the same moment even when
    // the file is made around midnight.
    const QDateTime now = QDateTime::currentDateTime();
    const std::string today = now.date().toString(QStringLiteral("yyyyMMdd")).toStdString();
    const std::string nowTime = now.time().toString(QStringLiteral("HHmmss")).toStdString();
    const std::string studyDate = studyValue(in, &DicomEyeData::date);
    const std::string studyTime = studyValue(in, &DicomEyeData::time);
    const bool studyDateValid = DicomUids::isValidDicomDate(studyDate);
    const bool studyTimeValid = DicomUids::isValidDicomTime(studyTime);

    const int digit = DicomUids::modelDigit(in.device.model);
    const std::string hash = DicomUids::serialHash(in.device.serialNumber);
    // Instance and series UID share this stamp. The study UID is made without it, from root,
    // device, patient ID and study day, with today standing in when the day is missing or
    // malformed.
    const std::string stamp = DicomUids::nextUniqueTimestamp();
    const std::string instanceUid = DicomUids::makeInstanceUid(uidRoot, digit, hash, stamp);
    const std::string seriesUid = DicomUids::makeSeriesUid(uidRoot, digit, hash, stamp);
    const std::string studyUid =
        DicomUids::makeStudyUid(uidRoot, digit, hash, studyDateValid ? studyDate : today, in.patient.id);

    putText(ds, DCM_SOPClassUID, sopClass);
    // ISO_IR 192 declares the text in the dataset to be UTF-8, so strings put into it have to be
    // in that encoding.
    putText(ds, DCM_SpecificCharacterSet, "ISO_IR 192");
    putText(ds, DCM_SOPInstanceUID, instanceUid);
    putText(ds, DCM_StudyInstanceUID, studyUid);
    putText(ds, DCM_SeriesInstanceUID, seriesUid);
    // The meta header has to name the same class and instance as the dataset. Both are filled from
    // the same variables, and a change to one side must reach the other.
    putText(meta, DCM_MediaStorageSOPClassUID, sopClass);
    putText(meta, DCM_MediaStorageSOPInstanceUID, instanceUid);
    putText(meta, DCM_TransferSyntaxUID, UID_LittleEndianExplicitTransferSyntax);

    const OFCondition patientCond = fillPatientModule(ds, in);
    if (patientCond.bad()) {
        dicomLog(LogLevel::Error, std::string("[ERROR] Failed to fill patient module: ") + patientCond.text());
        return false;
    }
    progress(30, "Patient data added");

    putText(ds, DCM_InstitutionName, in.entity.name);
    putText(ds, DCM_InstitutionAddress, in.entity.location);
    // DICOM wants study date and time present even when unknown, hence the empty string. The
    // series date and time are optional and are left out instead.
    putText(ds, DCM_StudyDate, studyDateValid ? studyDate : std::string());
    putText(ds, DCM_StudyTime, studyTimeValid ? studyTime : std::string());
    if (studyDateValid)
        putText(ds, DCM_SeriesDate, studyDate);
    if (studyTimeValid)
        putText(ds, DCM_SeriesTime, studyTime);
    putText(ds, DCM_Modality, modality);
    // These three are required by DICOM but may be empty; they are passed on without a value
    // because the input supplies none here.
    putText(ds, DCM_AccessionNumber, "");
    putText(ds, DCM_ReferringPhysicianName, "");
    putText(ds, DCM_StudyID, "");
    putText(ds, DCM_SeriesNumber, "1");
    putText(ds, DCM_InstanceNumber, "1");
    putText(ds, DCM_ContentDate, today);
    putText(ds, DCM_ContentTime, nowTime);
    progress(35, "Study information added");

    const OFCondition deviceCond = fillDeviceModule(ds, in.device);
    if (deviceCond.bad()) {
        dicomLog(LogLevel::Error, std::string("[ERROR] Failed to fill device module: ") + deviceCond.text());
        return false;
    }
    progress(40, "Device information added");

    const std::string laterality = dicomLaterality(in.globalLaterality);
    if (!laterality.empty())
        putText(ds, DCM_ImageLaterality, laterality);

    // Called for both eyes unconditionally: an eye that was not supplied fails all three
    // predicates and adds nothing.
    writeEye(ds, in.rightEye, DCM_AutorefractionRightEyeSequence, DCM_KeratometryRightEyeSequence,
             DCM_VisualAcuityRightEyeSequence);
    progress(50, "Right eye data processed");
    writeEye(ds, in.leftEye, DCM_AutorefractionLeftEyeSequence, DCM_KeratometryLeftEyeSequence,
             DCM_VisualAcuityLeftEyeSequence);
    progress(60, "Left eye data processed");

    if (nonZero(in.pupilDistance)) {
        putText(ds, DCM_DistancePupillaryDistance, fixed(in.pupilDistance));
        dicomLog(LogLevel::Debug, "Pupillary distance: " + fixed(in.pupilDistance) + "mm");
    }
    // Acuity with both eyes open belongs to neither side and has its own sequence, independent of
    // whether either eye was supplied.
    if (nonZero(in.binocularVA.visualAcuity)) {
        if (DcmItem *item = createItem(ds, DCM_VisualAcuityBothEyesOpenSequence)) {
            fillVisualAcuity(item, in.binocularVA);
            dicomLog(LogLevel::Debug, "Binocular VA: " + fixed(in.binocularVA.visualAcuity));
        }
    }
    progress(70, "Binocular data processed");

    if (pdf) {
        progress(75, "Embedding PDF document");
        dicomLog(LogLevel::Info,
                 "Adding PDF: " + pdf->filename + " (" + std::to_string(pdf->buffer.size()) + " bytes)");
        // The toolkit copies the bytes into the element, so the buffer in the input is not tied to
        // the dataset. At this point documentsEmbeddable has already ruled out an empty PDF.
        const OFCondition cond = ds->putAndInsertUint8Array(DCM_EncapsulatedDocument,
                                                            reinterpret_cast<const Uint8 *>(pdf->buffer.constData()),
                                                            static_cast<unsigned long>(pdf->buffer.size()));
        if (cond.bad()) {
            dicomLog(LogLevel::Error, std::string("[ERROR] Failed to insert PDF: ") + cond.text());
            return false;
        }
        putText(ds, DCM_MIMETypeOfEncapsulatedDocument, PdfMime);
        putText(ds, DCM_DocumentTitle, pdf->filename.empty() ? std::string("PDF_TEST_REPORT") : pdf->filename);
        // DICOM pads binary values to an even length. A PDF of 1001 bytes takes up 1002 in the
        // file, and this number tells a reader where the document really ends.
        putText(ds, DCM_EncapsulatedDocumentLength, std::to_string(pdf->buffer.size()));
        putText(ds, DCM_ConversionType, "WSD");
        putText(ds, DCM_BurnedInAnnotation, "YES");
        ds->insertEmptyElement(DCM_ConceptNameCodeSequence);
        // Date and time are simply joined: "20240131" and "101500" become "20240131101500". If
        // either is invalid the value stays empty, since half of it would mislead.
        putText(ds, DCM_AcquisitionDateTime, studyDateValid && studyTimeValid ? studyDate + studyTime : std::string());
        progress(80, "PDF embedded successfully");
    } else if (!refraction && !keratometry) {
        ds->insertEmptyElement(DCM_AcquisitionContextSequence);
        putText(ds, DCM_CreatorVersionUID, creatorVersionUid(uidRoot));
    }

    if (jpeg) {
        progress(85, "Embedding images");
        dicomLog(LogLevel::Info, "Loading images...");
        // Counts JPEGs only and doubles as the item index. Attachments in the order PDF, JPEG,
        // JPEG give items 0 and 1, so each index equals the number of items made so far and a new
        // item is appended.
        long n = 0;
        for (const DicomAttachment &a : in.attachments) {
            if (a.mimeType != JpegMime)
                continue;
            DcmItem *item = nullptr;
            const OFCondition itemCond = ds->findOrCreateSequenceItem(DCM_ReferencedImageSequence, item, n);
            if (itemCond.bad() || !item) {
                dicomLog(LogLevel::Error, "[ERROR] Failed to create image item #" + std::to_string(n) + ": " +
                                              itemCond.text() + " (" + a.filename + ")");
                return false;
            }
            const OFCondition dataCond = item->putAndInsertUint8Array(
                DCM_EncapsulatedDocument, reinterpret_cast<const Uint8 *>(a.buffer.constData()),
                static_cast<unsigned long>(a.buffer.size()));
            if (dataCond.bad()) {
                dicomLog(LogLevel::Error, std::string("[ERROR] Failed to insert image data: ") + dataCond.text() +
                                              " (" + a.filename + ")");
                return false;
            }
            putText(item, DCM_MIMETypeOfEncapsulatedDocument, JpegMime);
            // The page is carried by this very instance; a reference needs both UIDs.
            putText(item, DCM_ReferencedSOPClassUID, sopClass);
            putText(item, DCM_ReferencedSOPInstanceUID, instanceUid);
            // The label counts from 1 while the log messages use the index from 0: the first
            // image, "eye.jpg", is labelled "IMG_1_eye.jpg" and logged as image #0.
            std::string comment = "IMG_" + std::to_string(n + 1);
            if (!a.filename.empty())
                comment += "_" + a.filename;
            putText(item, DCM_ImageComments, comment);
            dicomLog(LogLevel::Debug, "Image #" + std::to_string(n) + " inserted: " + a.filename);
            ++n;
        }
        if (n > 0)
            dicomLog(LogLevel::Info, "Total of images inserted: " + std::to_string(n));
    }

    progress(95, "Saving DICOM file");
    // The file is encoded in memory and replaces the output path only when every byte reached the
    // disk: the toolkit's own file stream does not notice a last block that a full disk cut short.
    // The patient's data: the user's alone.
    QByteArray bytes;
    const OFCondition encoded = encodeFile(file, bytes);
    QString reason;
    // A failed encoding skips the write, so partial bytes never reach the path. Reason is then
    // still empty, which is why the message takes its text from encoded in that case.
    if (encoded.bad() ||
        !AtomicFile::write(QString::fromStdString(outputPath), bytes, &reason, AtomicFile::Access::OwnerOnly)) {
        progress(0, "Error: Failed to save file");
        dicomLog(LogLevel::Error, std::string("[ERROR] Failed to save DICOM file: ") +
                                      (encoded.bad() ? encoded.text() : reason.toStdString()));
        return false;
    }
    dicomLog(LogLevel::Info, "DICOM file generated successfully");
    return true;
}
