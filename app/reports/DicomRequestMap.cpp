/*
 * Turns a finished report job into the nested maps that the DICOM writer takes, one map per output
 * file. objects() decides between one file and two by the serial numbers of the measured eyes, and
 * oneDevice() assembles each map from patient, institution, device, eyes and embedded documents.
 * The documents are read from disk while the maps are built, so deleteTemporaryDocuments() may run
 * only after that. No state is kept between calls: everything comes from the ReportJob passed in.
 */
#include "reports/DicomRequestMap.h"
#include "LogCategories.h"

#include "DeviceModelRule.h"
#include "ShownResult.h"
#include "StoredDateTime.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QVariantList>

namespace {

// Translates one stored measurement into the request's names. A key missing from the measurement
// reads as 0, so every entry is present in the result whatever was measured; only the date, the
// time and the Zernike text can be empty.
QVariantMap eyeMap(const QVariantMap &m)
{
    const auto num = [&m](const char *key) {
        return m.value(QLatin1String(key)).toDouble();
    };
    const auto integer = [&m](const char *key) {
        return m.value(QLatin1String(key)).toInt();
    };

    // A measurement time that does not read stays empty: the file then leaves the dates out
    // rather than claim the measurement was taken today.
    const QDateTime when = StoredDateTime::read(m.value(QStringLiteral("dateTime")).toString());

    QVariantMap eye;
    eye.insert(QStringLiteral("date"), when.isValid() ? when.toString(QStringLiteral("yyyyMMdd")) : QString());
    eye.insert(QStringLiteral("time"), when.isValid() ? when.toString(QStringLiteral("HHmmss")) : QString());
    eye.insert(QStringLiteral("mode"), DicomRequestMap::measurementMode(m));
    eye.insert(QStringLiteral("sphere"), num("s"));
    eye.insert(QStringLiteral("cylinder"), num("c"));
    eye.insert(QStringLiteral("axis"), num("a"));
    eye.insert(QStringLiteral("sphericalEquivalent"), num("se"));
    // A fixed value, not read from the measurement, as are the visual acuity, distance type and
    // modifier at the end.
    eye.insert(QStringLiteral("vertexDistance"), 12.0);
    eye.insert(QStringLiteral("spotSize"), num("spotSize"));
    eye.insert(QStringLiteral("zernikeData"), DicomRequestMap::zernikeData(m));
    eye.insert(QStringLiteral("kavgMm"), num("kAvgMm"));
    eye.insert(QStringLiteral("kavgDiopter"), num("kAvgDiopter"));
    eye.insert(QStringLiteral("ck"), num("kCylDiopter"));
    // The three keratometry axes are passed as whole numbers, unlike the refraction axis "a"
    // above, which stays a double.
    eye.insert(QStringLiteral("ak"), integer("kCylAxis"));
    eye.insert(QStringLiteral("k1Mm"), num("k1Mm"));
    eye.insert(QStringLiteral("k1Diopter"), num("k1Diopter"));
    eye.insert(QStringLiteral("a1"), integer("k1Axis"));
    eye.insert(QStringLiteral("k2Mm"), num("k2Mm"));
    eye.insert(QStringLiteral("k2Diopter"), num("k2Diopter"));
    eye.insert(QStringLiteral("a2"), integer("k2Axis"));
    eye.insert(QStringLiteral("pupilSize"), num("kPupilSize"));
    eye.insert(QStringLiteral("pupilSizeMax"), num("kPupilSizeMax"));
    eye.insert(QStringLiteral("pupilSizeMin"), num("kPupilSizeMin"));
    eye.insert(QStringLiteral("pupilSizeSTD"), num("kPupilSizeSTD"));
    eye.insert(QStringLiteral("visualAcuity"), 0.0);
    eye.insert(QStringLiteral("distanceType"), QStringLiteral("F"));
    eye.insert(QStringLiteral("vaModifier"), QStringLiteral("SC"));
    return eye;
}

// The address as the patient form holds it, every part that was entered (the form marks the
// others "-"): street lines, postal code and city, country.
QString wholeAddress(const QVariantMap &a)
{
    // Blanks are collapsed before the comparison, so " - " counts as not entered too. A dash
    // inside a longer text is kept.
    const auto part = [&a](const char *key) {
        const QString text = a.value(QLatin1String(key)).toString().simplified();
        return text == QLatin1String("-") ? QString() : text;
    };
    // The trim removes the joining blank when one side is empty: postal code "1000" with city "-"
    // gives "1000", not "1000 ".
    const QString town = QStringList{part("PostalCode"), part("City")}.join(QLatin1Char(' ')).trimmed();
    QStringList parts;
    // Empty parts are skipped so that no ", " is left without text beside it. With nothing entered
    // the result is an empty string.
    for (const QString &p : {part("AddressLine1"), part("AddressLine2"), town, part("Country")}) {
        if (!p.isEmpty())
            parts << p;
    }
    return parts.join(QStringLiteral(", "));
}

// The first text that holds more than blanks, else the fallback.
QString firstGiven(std::initializer_list<QString> texts, const QString &fallback)
{
    // The order of the list is the order of preference. The text is returned trimmed, but the
    // fallback is returned as it stands.
    for (const QString &t : texts) {
        if (!t.trimmed().isEmpty())
            return t.trimmed();
    }
    return fallback;
}

QVariantMap attachment(const QByteArray &bytes, const QString &name, const char *mime)
{
    return QVariantMap{{QStringLiteral("buffer"), bytes},
                       {QStringLiteral("filename"), name},
                       {QStringLiteral("mimeType"), QString::fromLatin1(mime)}};
}

// The map of the eyes chosen (each has a measurement) as measured by one device, the right
// eye's when both are given.
QVariantMap oneDevice(const ReportJob &r, bool right, bool left, const QVariantList &documents)
{
    // Serial number, model and software version all come from this one measurement. With both
    // flags set, the left eye is therefore filed under the right eye's device, which is why
    // objects() passes both only when the serial numbers agree.
    const QVariantMap &source = right ? r.selectedOD : r.selectedOS;

    const auto text = [&r](const char *key) {
        return r.patientText(QLatin1String(key));
    };
    // The pattern wants two-digit day and month and a four-digit year: "05/03/1980" becomes
    // "19800305". Text that does not parse gives an empty birth date, not a substitute one.
    const QDate birth = QDate::fromString(text("patientBirthday"), QStringLiteral("dd/MM/yyyy"));
    const QString id = text("studyID");
    const QString sex = text("patientGender");
    const QVariantMap patient{
        {QStringLiteral("name"), DicomRequestMap::personName(text("patientName"))},
        {QStringLiteral("id"), id.isEmpty() ? QStringLiteral("UNKNOWN") : id},
        {QStringLiteral("birthDate"), birth.isValid() ? birth.toString(QStringLiteral("yyyyMMdd")) : QString()},
        {QStringLiteral("sex"), sex.isEmpty() ? QStringLiteral("U") : sex},
        {QStringLiteral("ethnicity"), text("patientEthnicity")},
        {QStringLiteral("occupation"), text("patientOccupation")},
        {QStringLiteral("address"), wholeAddress(r.patientMap(QStringLiteral("patientAddress")))},
        {QStringLiteral("phoneNumber"), text("patientPhone")},
        {QStringLiteral("email"), text("patientEmail")}};
    // The institution is the store that made the report (its report settings); the patient's
    // organisation stands in only when no store is set.
    const QVariantMap entity{
        {QStringLiteral("name"), firstGiven({r.storeName, text("organizationName")}, QStringLiteral("Halvorin Inc"))},
        {QStringLiteral("location"),
         firstGiven({r.storeAddress, text("organizationSite")}, QStringLiteral("UNDIFINED"))}};
    const QString serial = source.value(QStringLiteral("serialNumber")).toString();
    const QVariantMap device{{QStringLiteral("serialNumber"), serial},
                             {QStringLiteral("manufacturer"), QStringLiteral("Halvorin")},
                             {QStringLiteral("model"), DicomRequestMap::deviceModel(serial)},
                             {QStringLiteral("softwareVersion"), source.value(QStringLiteral("softwareVersion"))}};

    QVariantMap map{
        {QStringLiteral("patient"), patient}, {QStringLiteral("entity"), entity}, {QStringLiteral("device"), device}};
    // An eye that was not chosen gets no key at all, since eyeMap() on an empty measurement would
    // produce a full set of zeros that looks like a result.
    if (right)
        map.insert(QStringLiteral("rightEye"), eyeMap(r.selectedOD));
    if (left)
        map.insert(QStringLiteral("leftEye"), eyeMap(r.selectedOS));
    map.insert(QStringLiteral("globalLaterality"),
               right && left ? QStringLiteral("OS/OD") : (right ? QStringLiteral("OD") : QStringLiteral("OS")));
    map.insert(QStringLiteral("pupilDistance"), 0.0);
    map.insert(QStringLiteral("binocularVA"), QVariantMap{{QStringLiteral("visualAcuity"), 0.0},
                                                          {QStringLiteral("distanceType"), QStringLiteral("F")}});
    // The key is left out when there is nothing to embed, so its presence means at least one
    // document.
    if (!documents.isEmpty())
        map.insert(QStringLiteral("attachments"), documents);
    return map;
}

// Only what this report wrote goes in: a file left at pdfPath or at a later page's path by an
// earlier report (or kept by a failed write) belongs to no part of this one.
QVariantList attachments(const ReportJob &r, bool verbose)
{
    QVariantList attachments;
    if (r.dicomWithPDF && !r.writtenPdfPath.isEmpty()) {
        QFile pdf(r.writtenPdfPath);
        if (pdf.open(QIODevice::ReadOnly))
            attachments << attachment(pdf.readAll(), QFileInfo(r.writtenPdfPath).fileName(), "application/pdf");
    }
    if (r.dicomWithJPG) {
        // The pages keep the order in which the job lists them. One that cannot be used is passed
        // over and the rest are still attached.
        for (const QString &path : r.writtenJpgPaths) {
            if (path.isEmpty())
                continue;
            QFile jpg(path);
            // A file that does not open and a file of no bytes end up the same here, as empty
            // bytes, and neither is attached.
            const QByteArray bytes = jpg.open(QIODevice::ReadOnly) ? jpg.readAll() : QByteArray();
            if (bytes.isEmpty()) {
                if (verbose)
                    qCWarning(lcDicom) << "[DICOM] Failed to read JPG:" << path;
                continue;
            }
            QString name = QFileInfo(path).fileName();
            if (name.isEmpty())
                name = QStringLiteral("image.jpg");
            attachments << attachment(bytes, name, "image/jpeg");
            if (verbose)
                qCDebug(lcDicom) << "[DICOM] Added JPG attachment:" << name << "(" << bytes.size() << "bytes)";
        }
    }
    return attachments;
}

} // namespace

bool DicomRequestMap::hasMeasurement(const QVariantMap &measurement)
{
    // The presence of the key is tested, not its value: a sphere of 0 is a valid measurement.
    return !measurement.isEmpty() && measurement.contains(QStringLiteral("s"));
}

bool DicomRequestMap::hasAnyMeasurement(const ReportJob &r)
{
    return hasMeasurement(r.selectedOD) || hasMeasurement(r.selectedOS);
}

// Works on a trimmed copy and replaces characters one for one, so the length does not change after
// the trim. The backslash goes as well, because DICOM uses it to separate the values of an
// element.
QString DicomRequestMap::personName(const QString &name)
{
    QString out = name.trimmed();
    int carets = 0;
    // The counter rises only when the character is a caret, as the && is evaluated left to right.
    // "A^B^C^D^E^F" keeps its first four carets and the fifth becomes a blank: "A^B^C^D^E F".
    for (QChar &c : out) {
        if (c == QLatin1Char('=') || c == QLatin1Char('\\') || (c == QLatin1Char('^') && ++carets > 4))
            c = QLatin1Char(' ');
    }
    // Separators alone name nobody.
    if (QString(out).remove(QLatin1Char('^')).trimmed().isEmpty())
        return QStringLiteral("Anonymous");
    return out;
}

// Mode 2 is decided before the values are looked at. A missing measureMode reads as 0 and so falls
// through to the test for keratometry.
QString DicomRequestMap::measurementMode(const QVariantMap &m)
{
    const int measureMode = m.value(QStringLiteral("measureMode")).toInt();
    if (measureMode == 2)
        return QStringLiteral("K");
    return ShownResult::of(m, {}).hasKeratometry() ? QStringLiteral("AR+K") : QStringLiteral("AR");
}

QString DicomRequestMap::deviceModel(const QString &serialNumber)
{
    return DeviceModelRule::modelName(serialNumber);
}

// A coefficient absent from the map adds nothing, while one stored as 0 is written as "0.0000".
// For example zk0 = 0.5 and zk1 = -0.12 give "0.5000;-0.1200"; the decimal sign is a point in any
// locale.
QString DicomRequestMap::zernikeData(const QVariantMap &m)
{
    QStringList parts;
    for (int k = 0; k <= 20; ++k) {
        const QString key = QStringLiteral("zk") + QString::number(k);
        if (m.contains(key))
            parts << QString::number(m.value(key).toDouble(), 'f', 4);
    }
    return parts.join(QLatin1Char(';'));
}

// Does not compare serial numbers; objects() is the call that separates eyes measured by different
// devices.
QVariantMap DicomRequestMap::build(const ReportJob &r, bool verbose)
{
    return oneDevice(r, hasMeasurement(r.selectedOD), hasMeasurement(r.selectedOS), attachments(r, verbose));
}

QString DicomRequestMap::leftEyePath(const QString &dicomPath)
{
    // Only the last suffix is split off, so "a.b.dcm" becomes "a.b_OS.dcm". A name without a
    // suffix gets no dot: "report" becomes "report_OS".
    const QFileInfo file(dicomPath);
    const QString suffix = file.suffix();
    const QString name =
        file.completeBaseName() + QStringLiteral("_OS") + (suffix.isEmpty() ? QString() : QStringLiteral(".") + suffix);
    // The folder part is cut from the given text by length and not rebuilt, so a relative path
    // stays relative and its separators are unchanged.
    return dicomPath.left(dicomPath.size() - file.fileName().size()) + name;
}

QList<DicomRequestMap::Object> DicomRequestMap::objects(const ReportJob &r, bool verbose)
{
    const bool right = hasMeasurement(r.selectedOD);
    const bool left = hasMeasurement(r.selectedOS);
    // Read once here and shared, so that two files do not mean reading the PDF and the pages
    // twice.
    const QVariantList documents = attachments(r, verbose);
    const auto serial = [](const QVariantMap &m) {
        return m.value(QStringLiteral("serialNumber")).toString();
    };
    // Two measurements without a serial number compare equal as empty strings and share one file.
    if (!right || !left || serial(r.selectedOD) == serial(r.selectedOS))
        return {{r.dicomPath, oneDevice(r, right, left, documents)}};
    // Each file is a whole report of its own device's eye: the documents go into both.
    return {{r.dicomPath, oneDevice(r, true, false, documents)},
            {leftEyePath(r.dicomPath), oneDevice(r, false, true, documents)}};
}

// Looks only at what the job recorded as written, not at the disk. The PDF is tested before the
// pages, so when both are absent the message names the PDF. An empty result means the DICOM file
// may be made.
QString DicomRequestMap::missingDocuments(const ReportJob &r)
{
    const QString reason = r.documentError.isEmpty() ? QString() : QStringLiteral(": ") + r.documentError;
    if (r.dicomWithPDF && r.writtenPdfPath.isEmpty())
        return QStringLiteral("The report's PDF was not written, so no DICOM file was made") + reason;
    // The JPG pages are the last step: a report that failed did not write all of them.
    if (r.dicomWithJPG && (!r.documentsWritten || r.writtenJpgPaths.isEmpty()))
        return QStringLiteral("The report's JPG pages were not written, so no DICOM file was made") + reason;
    return QString();
}

void DicomRequestMap::deleteTemporaryDocuments(const ReportJob &r, bool verbose)
{
    // Only files this report wrote: an older page at one of its paths may be another report's.
    if (!r.needPDF && r.dicomWithPDF && !r.writtenPdfPath.isEmpty() && QFile::exists(r.writtenPdfPath)) {
        // A failed removal changes nothing for the caller: it is only logged, and only when
        // verbose.
        const bool removed = QFile::remove(r.writtenPdfPath);
        if (verbose)
            qCDebug(lcDicom) << (removed ? "[DICOM] Deleted temporary PDF:" : "[DICOM] Failed to delete PDF:")
                             << r.writtenPdfPath;
    }
    // Decided apart from the PDF: a report may keep one kind of document and lose the other. Both
    // conditions are needed, since pages that were not meant for embedding are not temporary.
    if (!r.needJPG && r.dicomWithJPG) {
        for (const QString &path : r.writtenJpgPaths) {
            if (path.isEmpty() || !QFile::exists(path))
                continue;
            const bool removed = QFile::remove(path);
            if (verbose)
                qCDebug(lcDicom) << (removed ? "[DICOM] Deleted temporary JPG:" : "[DICOM] Failed to delete JPG:")
                                 << path;
        }
    }
}
