#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// The frames an upload batch read: of its results, every frame row up to these row ids. Row ids
// only grow, so a frame stored after the read (or stored again) lies above them.
struct UploadFramesRead
{
    qint64 lastAberrometryId = 0;
    qint64 lastKeratometryId = 0;
};

// One frame row of a result as the upload reads it; an absent field stays empty.
struct AberrometryFrame
{
    std::optional<int> nframe;
    std::optional<double> m, j0, j45, m_chern, pupil, x_center, y_center;
    std::optional<int> num_spots;
};

struct KeratometryFrame
{
    std::optional<int> nframe;
    std::optional<double> distance, hint, hext, ext_std, or_center_x, or_center_y, ir_center_x, ir_center_y, kavg, k1,
        k2;
    std::optional<int> angle;
};

struct PupilFrame
{
    std::optional<int> nframe;
    std::optional<double> pupil_size, pupil_x_center, pupil_y_center;
};

// One eye's prescription of a patient (current glasses or subjective refraction).
struct UploadPrescription
{
    std::optional<double> sphere, cylinder;
    std::optional<int> axis;
    std::optional<double> add, prism;
};

struct UploadVisualAcuity
{
    QString rxType; // "GLASSES" or "SUBJECTIVE"
    std::optional<double> nearVa, farVa, nearBino, farBino;
};

// The reduced patient profile: no name, contact detail, birthday or comment.
struct UploadPatientInfo
{
    QString lastDatetime = QStringLiteral("-");
    std::optional<int> measurements;
    QString country;
    std::optional<int> age;
    std::optional<int> gender;
    QString ethnicity;
    QString eyeHealthConditions;
    QString otherEyeHealthConditions = QStringLiteral("-");
    std::optional<int> correctionGiven;
};

// One measurement of one eye, as read for the upload: the results row's values, its frames
// and, when it belongs to a patient, the patient's parts.
struct UploadRecord
{
    QString measureKey;
    QString deviceSn;
    QString studyId; // as stored (enciphered); empty without a patient
    std::optional<int> patientId;
    std::optional<qint64> datetimeMs;
    QString eye;
    std::optional<int> measurementNumber;
    QString softwareVersion = QStringLiteral("-");

    // Present results columns by name (absent ones are missing); typed by the payload builder.
    QVariantMap resultValues;

    QList<AberrometryFrame> aberrometryFrames;
    QList<KeratometryFrame> keratometryFrames;
    QList<PupilFrame> pupilFrames;

    std::optional<UploadPrescription> subjective;
    std::optional<UploadPrescription> glasses;
    QList<UploadVisualAcuity> visualAcuity;
    std::optional<UploadPatientInfo> patientInfo;
};

Q_DECLARE_METATYPE(UploadFramesRead)
