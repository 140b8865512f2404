// Constructs the DICOM front end in a process of its own and reports the dictionary it ended with.
#include "DicomDictionary.h"
#include "ZvDicomWrapper.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdict.h>

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ZvDicomWrapper first;
    ZvDicomWrapper second;
    std::printf("loaded=%d\npath=%s\n", dcmDataDict.isDictionaryLoaded() ? 1 : 0,
                extractedDictionaryPath().toUtf8().constData());
    return 0;
}
