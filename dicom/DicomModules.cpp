/*
 * Maps the typed input onto DICOM attributes, one routine per topic. Values go through putText,
 * which takes the VR from the dictionary and limits the length; numbers are first formatted
 * independently of the locale. Zero mostly means "not measured" and leaves the attribute out.
 * Nested values go into item 0 of a sequence, which is created only when there is something to put
 * in it.
 */
#include "DicomModules.h"

#include "DicomAttributes.h"
#include "DicomLogger.h"
#include "DicomUids.h"

#include <locale>
#include <sstream>

using DicomAttributes::fixed;
using DicomAttributes::nonZero;
using DicomAttributes::putText;

namespace {

// Item 0 of `sequence` inside `item`, created with the sequence when missing; null on failure.
DcmItem *sequenceItem(DcmItem *item, const DcmTagKey &sequence)
{
    DcmItem *child = nullptr;
    // Item 0 is reused when it exists, so filling the same item twice overwrites values instead of
    // adding a second sequence item.
    if (item->findOrCreateSequenceItem(sequence, child, 0).bad())
        return nullptr;
    return child;
}

// Short form for readable comments: 3.5 stays "3.5", where fixed() gives "3.500000". The classic
// locale keeps the decimal point a ".".
std::string streamNumber(double v)
{
    std::ostringstream s;
    s.imbue(std::locale::classic());
    s << v;
    return s.str();
}

} // namespace

// The comparison is exact and case-sensitive: "male" gives an empty text.
std::string dicomPatientSex(const std::string &sex)
{
    if (sex == "Male" || sex == "M")
        return "M";
    if (sex == "Female" || sex == "F")
        return "F";
    if (sex == "Other" || sex == "O")
        return "O";
    return "";
}

std::string dicomLaterality(const std::string &globalLaterality)
{
    if (globalLaterality == "OS/OD")
        return "B";
    if (globalLaterality == "OD")
        return "R";
    if (globalLaterality == "OS")
        return "L";
    return "";
}

// Name, ID, birth date and sex are written even when empty, so the attributes are present; the
// remaining details appear only when they have content.
OFCondition fillPatientModule(DcmDataset *dataset, const DicomInput &input)
{
    if (!dataset)
        return EC_IllegalCall;
    const DicomPatientInfo &p = input.patient;
    OFCondition cond = putText(dataset, DCM_PatientName, p.name);
    if (cond.bad())
        return cond;
    cond = putText(dataset, DCM_PatientID, p.id);
    if (cond.bad())
        return cond;
    // A date that fails the check is written as empty, keeping malformed text out of the date
    // attribute.
    putText(dataset, DCM_PatientBirthDate, DicomUids::isValidDicomDate(p.birthDate) ? p.birthDate : std::string());
    putText(dataset, DCM_PatientSex, dicomPatientSex(p.sex));
    if (!p.ethnicity.empty())
        putText(dataset, DCM_EthnicGroup, p.ethnicity);
    if (!p.occupation.empty())
        putText(dataset, DCM_Occupation, p.occupation);
    if (!p.address.empty())
        putText(dataset, DCM_PatientAddress, p.address);
    if (!p.phoneNumber.empty())
        putText(dataset, DCM_PatientTelephoneNumbers, p.phoneNumber);
    if (!p.email.empty())
        putText(dataset, DCM_PatientComments, "Email: " + p.email);
    dicomLog(LogLevel::Debug, "Patient module filled: " + p.name);
    return EC_Normal;
}

OFCondition fillDeviceModule(DcmDataset *dataset, const DicomDeviceInfo &device)
{
    if (!dataset)
        return EC_IllegalCall;
    putText(dataset, DCM_DeviceSerialNumber, device.serialNumber);
    putText(dataset, DCM_SoftwareVersions, device.softwareVersion);
    putText(dataset, DCM_Manufacturer, device.manufacturer);
    putText(dataset, DCM_ManufacturerModelName, device.model);
    dicomLog(LogLevel::Debug, "Device module filled: " + device.model);
    return EC_Normal;
}

OFCondition fillRefraction(DcmItem *item, const DicomRefraction &r, const std::string &laterality)
{
    if (!item)
        return EC_IllegalCall;
    // Written without a zero test, since a sphere of 0 is a real result: it becomes "0.000000".
    putText(item, DCM_SpherePower, fixed(r.sphere));
    // Without a cylinder the axis has no meaning, so both are left out together with their
    // sequence.
    if (nonZero(r.cylinder)) {
        if (DcmItem *cyl = sequenceItem(item, DCM_CylinderSequence)) {
            putText(cyl, DCM_CylinderPower, fixed(r.cylinder));
            putText(cyl, DCM_CylinderAxis, fixed(r.axis));
        }
    }
    if (nonZero(r.vertexDistance))
        putText(item, DCM_OffsetDistance, fixed(r.vertexDistance));
    dicomLog(LogLevel::Debug, "Refraction data filled for " + laterality);
    return EC_Normal;
}

// The average values sit directly in the item, the two meridians in sequences of their own. That
// keeps the radii apart, as the average, flat and steep ones all use the same tag.
OFCondition fillKeratometry(DcmItem *item, const DicomKeratometry &k, const std::string &laterality)
{
    if (!item)
        return EC_IllegalCall;
    if (nonZero(k.kavgDiopter))
        putText(item, DCM_AverageCornealPower, fixed(k.kavgDiopter));
    if (nonZero(k.kavgMm))
        putText(item, DCM_RadiusOfCurvature, fixed(k.kavgMm));
    // The axis depends on the cylinder: with ck at 0, ak is not written, whatever its value.
    if (nonZero(k.ck)) {
        putText(item, DCM_CylinderPower, fixed(k.ck));
        putText(item, DCM_CylinderAxis, std::to_string(k.ak));
    }
    if (nonZero(k.pupilSize))
        putText(item, DCM_PupilSize, fixed(k.pupilSize));
    // The three statistics share one comment text. Either extreme is enough to write it, and a
    // value not supplied then shows as 0; a deviation alone writes nothing.
    if (nonZero(k.pupilSizeMax) || nonZero(k.pupilSizeMin))
        putText(item, DCM_ImageComments,
                "PupilStats: Max=" + streamNumber(k.pupilSizeMax) + "mm, Min=" + streamNumber(k.pupilSizeMin) +
                    "mm, STD=" + streamNumber(k.pupilSizeSTD) + "mm");
    // The power in dioptres decides for the whole meridian: a radius or axis given without it is
    // not written. The same holds for the steep meridian below.
    if (nonZero(k.k1Diopter)) {
        if (DcmItem *flat = sequenceItem(item, DCM_FlatKeratometricAxisSequence)) {
            putText(flat, DCM_RadiusOfCurvature, fixed(k.k1Mm));
            putText(flat, DCM_KeratometricPower, fixed(k.k1Diopter));
            putText(flat, DCM_KeratometricAxis, std::to_string(k.a1));
        }
    }
    if (nonZero(k.k2Diopter)) {
        if (DcmItem *steep = sequenceItem(item, DCM_SteepKeratometricAxisSequence)) {
            putText(steep, DCM_RadiusOfCurvature, fixed(k.k2Mm));
            putText(steep, DCM_KeratometricPower, fixed(k.k2Diopter));
            putText(steep, DCM_KeratometricAxis, std::to_string(k.a2));
        }
    }
    dicomLog(LogLevel::Debug, "Keratometry data filled for " + laterality);
    return EC_Normal;
}

OFCondition fillVisualAcuity(DcmItem *item, const DicomVisualAcuity &va)
{
    if (!item)
        return EC_IllegalCall;
    if (nonZero(va.visualAcuity))
        putText(item, DCM_DecimalVisualAcuity, fixed(va.visualAcuity));
    // Independent of the acuity value: with the default type "F" the code is written even when the
    // acuity is 0 and left out.
    if (!va.distanceType.empty()) {
        if (DcmItem *code = sequenceItem(item, DCM_VisualAcuityTypeCodeSequence)) {
            // Only "N" selects near vision; any other non-empty type counts as distance.
            const bool near = va.distanceType == "N";
            putText(code, DCM_CodeValue, near ? "415207008" : "6709003");
            putText(code, DCM_CodingSchemeDesignator, "SCT");
            putText(code, DCM_CodeMeaning, near ? "Near vision" : "Distance vision");
        }
    }
    return EC_Normal;
}
