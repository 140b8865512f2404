#pragma once

#include <QByteArray>
#include <QVariantMap>

#include <cstdint>
#include <string>
#include <vector>

// The typed form of a DICOM request (DicomInputMap). Every text is UTF-8.

struct DicomPatientInfo
{
    std::string name;
    std::string id;
    std::string birthDate;
    std::string sex;
    std::string ethnicity;
    std::string occupation;
    std::string address;
    std::string phoneNumber;
    std::string email;
};

struct DicomEntityInfo
{
    std::string name;
    std::string location;
};

struct DicomDeviceInfo
{
    std::string serialNumber;
    std::string softwareVersion;
    std::string manufacturer;
    std::string model;
};

struct DicomRefraction
{
    double sphere = 0;
    double cylinder = 0;
    double axis = 0;
    double vertexDistance = 12;
    std::string zernikeData;
};

struct DicomKeratometry
{
    double kavgMm = 0;
    double kavgDiopter = 0;
    double ck = 0;
    int32_t ak = 0;
    double k1Mm = 0;
    double k1Diopter = 0;
    int32_t a1 = 0;
    double k2Mm = 0;
    double k2Diopter = 0;
    int32_t a2 = 0;
    double pupilSize = 0;
    double pupilSizeMax = 0;
    double pupilSizeMin = 0;
    double pupilSizeSTD = 0;
};

struct DicomVisualAcuity
{
    double visualAcuity = 0;
    std::string distanceType = "F";
};

struct DicomEyeData
{
    std::string time;
    std::string date;
    std::string deviceMode;
    std::string laterality;
    DicomRefraction refraction;
    DicomKeratometry keratometry;
    DicomVisualAcuity visualAcuity;
    std::string vaModifier = "SC";
    // The request carried this eye; an eye left out has no measurement, whatever its defaults.
    bool supplied = false;
};

struct DicomAttachment
{
    QByteArray buffer;
    std::string filename;
    std::string mimeType;
    uint64_t maxSize = 10485760;
};

struct DicomInput
{
    DicomPatientInfo patient;
    DicomEntityInfo entity;
    DicomDeviceInfo device;
    std::string globalLaterality = "OS/OD";
    DicomEyeData leftEye;
    DicomEyeData rightEye;
    double pupilDistance = 0;
    DicomVisualAcuity binocularVA;
    std::vector<DicomAttachment> attachments;
    // Attachments dropped for their size (buffer not kept): a document among them fails the write,
    // as the caller would otherwise believe it stored.
    std::vector<DicomAttachment> droppedAttachments;
};

constexpr uint64_t DicomMaxAttachmentBytes = 10485760;

// The device mode of a serial number: "AR+K" for keratometry models ("K..."), else "AR".
std::string deviceModeForSerial(const std::string &serialNumber);

DicomInput convertInputMap(const QVariantMap &map);
