// dicom-write REQUEST.json OUT.dcm
// Writes one DICOM file from the JSON form of a DICOM request. An attachment names its document
// with "file" (relative to the request's folder) instead of carrying "buffer"; "filename"
// defaults to the file's name. Prints the writer's message; exits 0 only on success.
#include "ZvDicomWrapper.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <QVariantList>

#include <cstdio>

namespace {

// Builds a new attachment list and stores it only at the end, so a failed read leaves the request
// as it was, with the file named in error.
bool loadAttachments(QVariantMap &request, const QDir &base, QString &error)
{
    // Returning early keeps an absent list absent; going on would insert an empty one.
    if (!request.contains(QStringLiteral("attachments")))
        return true;
    QVariantList out;
    for (const QVariant &entry : request.value(QStringLiteral("attachments")).toList()) {
        QVariantMap a = entry.toMap();
        // take() also removes "file" from the entry, so the writer gets no local path. An entry
        // without it keeps its own "buffer".
        const QString file = a.take(QStringLiteral("file")).toString();
        if (!file.isEmpty()) {
            QFile f(base.absoluteFilePath(file));
            if (!f.open(QIODevice::ReadOnly)) {
                error = QStringLiteral("cannot read attachment ") + f.fileName();
                return false;
            }
            a.insert(QStringLiteral("buffer"), f.readAll());
            // A name given in the request wins; otherwise "scans/a.pdf" becomes "a.pdf".
            if (!a.contains(QStringLiteral("filename")))
                a.insert(QStringLiteral("filename"), QFileInfo(file).fileName());
        }
        out.append(a);
    }
    request.insert(QStringLiteral("attachments"), out);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        err << "usage: dicom-write REQUEST.json OUT.dcm\n";
        return 2;
    }
    QFile json(args.at(1));
    if (!json.open(QIODevice::ReadOnly)) {
        err << "cannot read " << args.at(1) << "\n";
        return 2;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json.readAll(), &parseError);
    if (!doc.isObject()) {
        err << "not a JSON object: " << parseError.errorString() << "\n";
        return 2;
    }
    QVariantMap request = doc.object().toVariantMap();
    QString error;
    // The folder comes from the JSON file's own path, so the working directory doesn't affect
    // where attachments are found.
    if (!loadAttachments(request, QFileInfo(json).absoluteDir(), error)) {
        err << error << "\n";
        return 2;
    }

    ZvDicomWrapper wrapper;
    QString message;
    // Connected before generateDicom so that a message emitted during the call is caught; without
    // one, a blank line is printed.
    QObject::connect(&wrapper, &ZvDicomWrapper::dicomCreated, [&](bool, QString m) { message = m; });
    const bool ok = wrapper.generateDicom(args.at(2), request);
    out << message << "\n";
    // 1 means the writer failed; 2 is kept for bad usage or unreadable input.
    return ok ? 0 : 1;
}
