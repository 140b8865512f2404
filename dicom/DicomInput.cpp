/*
 * Turns the loosely typed request map into the DicomInput structure. convertInputMap reads the
 * nested maps one by one through small lookup helpers, so a missing map or key ends in a default
 * instead of an error. The serial number is read before the eyes because it decides their default
 * device mode. Attachments are sorted by size into kept and dropped ones.
 */
#include "DicomInput.h"

#include "DeviceModelRule.h"
#include "LogCategories.h"
#include <QDebug>
#include <QVariantList>

namespace {

// The fallback stands in for an absent key only: a key present with an empty text yields the empty
// text, so an empty "distanceType" does not become "F".
std::string text(const QVariantMap &map, const char *key, const char *fallback = "")
{
    const auto it = map.constFind(QLatin1String(key));
    if (it == map.constEnd())
        return fallback;
    return it->toString().toStdString();
}

// As with text(), the fallback serves an absent key only. A value that cannot be read as a number
// gives 0: without "vertexDistance" the result is 12, with "abc" it is 0.
double number(const QVariantMap &map, const char *key, double fallback = 0)
{
    const auto it = map.constFind(QLatin1String(key));
    if (it == map.constEnd())
        return fallback;
    bool ok = false;
    const double v = it->toDouble(&ok);
    return ok ? v : 0;
}

// Both an absent key and a value that cannot be converted give 0.
int32_t integer(const QVariantMap &map, const char *key)
{
    const auto it = map.constFind(QLatin1String(key));
    return it == map.constEnd() ? 0 : it->toInt();
}

// Works for an absent eye too: the map is then empty and the defaults fill the result, a vertex
// distance of 12 among them. Readers must therefore test `supplied`, not the values, to learn
// whether the eye was measured.
DicomEyeData readEye(const QVariantMap &top, const char *key, const char *laterality, const std::string &serialMode)
{
    DicomEyeData eye;
    eye.supplied = top.contains(QLatin1String(key));
    const QVariantMap m = top.value(QLatin1String(key)).toMap();
    eye.laterality = laterality;
    // A mode sent with the eye wins over the one derived from the serial number, even when it is
    // empty.
    eye.deviceMode = m.contains(QStringLiteral("mode")) ? text(m, "mode") : serialMode;

    // A measurement without a date has none: the writer leaves its dates out or empty.
    eye.date = text(m, "date");
    eye.time = text(m, "time");

    DicomRefraction &r = eye.refraction;
    r.sphere = number(m, "sphere");
    r.cylinder = number(m, "cylinder");
    r.axis = number(m, "axis");
    r.vertexDistance = number(m, "vertexDistance", 12);
    r.zernikeData = text(m, "zernikeData");

    DicomKeratometry &k = eye.keratometry;
    k.kavgMm = number(m, "kavgMm");
    k.kavgDiopter = number(m, "kavgDiopter");
    k.ck = number(m, "ck");
    k.ak = integer(m, "ak");
    k.k1Mm = number(m, "k1Mm");
    k.k1Diopter = number(m, "k1Diopter");
    k.a1 = integer(m, "a1");
    k.k2Mm = number(m, "k2Mm");
    k.k2Diopter = number(m, "k2Diopter");
    k.a2 = integer(m, "a2");
    k.pupilSize = number(m, "pupilSize");
    k.pupilSizeMax = number(m, "pupilSizeMax");
    k.pupilSizeMin = number(m, "pupilSizeMin");
    k.pupilSizeSTD = number(m, "pupilSizeSTD");

    eye.visualAcuity.visualAcuity = number(m, "visualAcuity");
    eye.visualAcuity.distanceType = text(m, "distanceType", "F");
    eye.vaModifier = text(m, "vaModifier", "SC");
    return eye;
}

} // namespace

std::string deviceModeForSerial(const std::string &serialNumber)
{
    if (DeviceModelRule::isKeratometryModel(QString::fromStdString(serialNumber)))
        return "AR+K";
    return "AR";
}

DicomInput convertInputMap(const QVariantMap &map)
{
    DicomInput in;
    // A missing "patient" entry becomes an empty map, so each text below ends up empty.
    const QVariantMap patient = map.value(QStringLiteral("patient")).toMap();
    in.patient.name = text(patient, "name");
    in.patient.id = text(patient, "id");
    in.patient.birthDate = text(patient, "birthDate");
    in.patient.sex = text(patient, "sex");
    in.patient.ethnicity = text(patient, "ethnicity");
    in.patient.occupation = text(patient, "occupation");
    in.patient.address = text(patient, "address");
    in.patient.phoneNumber = text(patient, "phoneNumber");
    in.patient.email = text(patient, "email");

    const QVariantMap entity = map.value(QStringLiteral("entity")).toMap();
    in.entity.name = text(entity, "name");
    in.entity.location = text(entity, "location");

    const QVariantMap device = map.value(QStringLiteral("device")).toMap();
    in.device.serialNumber = text(device, "serialNumber");
    in.device.manufacturer = text(device, "manufacturer", "Zenvara");
    in.device.model = text(device, "model");
    in.device.softwareVersion = text(device, "softwareVersion", "1.0.0");

    // Needs the serial number filled in above; both eyes share this default.
    const std::string serialMode = deviceModeForSerial(in.device.serialNumber);
    in.rightEye = readEye(map, "rightEye", "OD", serialMode);
    in.leftEye = readEye(map, "leftEye", "OS", serialMode);

    in.globalLaterality = text(map, "globalLaterality", "OS/OD");
    in.pupilDistance = number(map, "pupilDistance");

    const QVariantMap binocular = map.value(QStringLiteral("binocularVA")).toMap();
    in.binocularVA.visualAcuity = number(binocular, "visualAcuity");
    in.binocularVA.distanceType = text(binocular, "distanceType", "F");

    if (map.contains(QStringLiteral("attachments"))) {
        const QVariantList list = map.value(QStringLiteral("attachments")).toList();
        for (const QVariant &entry : list) {
            const QVariantMap a = entry.toMap();
            DicomAttachment att;
            att.buffer = a.value(QStringLiteral("buffer")).toByteArray();
            att.filename = text(a, "filename");
            att.mimeType = text(a, "mimeType");
            att.maxSize = DicomMaxAttachmentBytes;
            // The limit itself still passes: 10485760 bytes are kept, 10485761 are dropped.
            if (static_cast<uint64_t>(att.buffer.size()) > att.maxSize) {
                qCWarning(lcDicom) << "  -> SKIPPED attachment (too large):" << QString::fromStdString(att.filename);
                // Emptied before the move, so the dropped list keeps name and type for later
                // checks without holding the large content.
                att.buffer.clear();
                in.droppedAttachments.push_back(std::move(att));
                continue;
            }
            in.attachments.push_back(std::move(att));
        }
    }
    return in;
}
