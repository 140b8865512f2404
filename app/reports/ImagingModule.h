#pragma once

class QObject;
class QString;

// The imaging jobs (DetailedResults, which needs OpenCV) come from the module
// libzv_imaging_jobs.so, loaded on the first job: the application's start loads no OpenCV.
// The job objects are used through their signals and slots only.
class ImagingModule
{
public:
    // A new job object writing into `imagesDir`, or nullptr (with a warning) when the module
    // cannot be loaded.
    static QObject *createDetailedResults(const QString &imagesDir);
};
