// Constructs the DICOM front end in a process of its own, reports whether construction loaded a
// dictionary, writes one file with each instance and reports the dictionary it ended with.
#include "DicomDictionary.h"
#include "ZvDicomWrapper.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdict.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ZvDicomWrapper first;
    ZvDicomWrapper second;
    std::printf("constructed=%d\n", dcmDataDict.isDictionaryLoaded() ? 1 : 0);
    const QString out = QDir::tempPath() + QStringLiteral("/dict-probe-%1.dcm").arg(QCoreApplication::applicationPid());
    first.generateDicom(out, {});
    second.generateDicom(out, {});
    QFile::remove(out);
    std::printf("loaded=%d\npath=%s\n", dcmDataDict.isDictionaryLoaded() ? 1 : 0,
                extractedDictionaryPath().toUtf8().constData());
    return 0;
}
