/*
 * Reads the translation source and the allow list, plus the additions when a file for them is
 * named, checks them together and only then writes the three assets. Each stage returns as soon as
 * it fails, so the writers see only rows without findings. The exit code is 2 for wrong usage and
 * 1 when a file cannot be read, parsed, accepted or written.
 */
#include "LanguageAllowList.h"
#include "LanguageAssetWriter.h"
#include "LanguageSource.h"
#include "LanguageSourceCheck.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

// zv-langdb <source.jsonl> <allow-list> <database> <ini> <structure.js> [additions.jsonl]
// Checks the translation source (and the project's additional rows) and writes the shipped
// assets; refuses a source that breaks a rule, listing every finding.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    // The program name counts too: five operands give 6, and the additions file makes it 7.
    if (args.size() != 6 && args.size() != 7) {
        err << "usage: zv-langdb <source.jsonl> <allow-list> <database> <ini> <structure.js> [additions.jsonl]\n";
        return 2;
    }
    auto read = [&err](const QString &path, QByteArray *data) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            err << "cannot read " << path << "\n";
            return false;
        }
        *data = file.readAll();
        return true;
    };
    QByteArray source;
    QByteArray allow;
    if (!read(args.at(1), &source) || !read(args.at(2), &allow))
        return 1;

    QString error;
    QList<LanguageRow> rows;
    LanguageAllowList allowList;
    if (!LanguageSource::parse(source, &rows, &error) || !allowList.parse(allow, &error)) {
        err << args.at(1) << ": " << error << "\n";
        return 1;
    }
    QList<LanguageRow> additions;
    if (args.size() == 7) {
        QByteArray extra;
        if (!read(args.at(6), &extra))
            return 1;
        if (!LanguageSource::parse(extra, &additions, &error)) {
            err << args.at(6) << ": " << error << "\n";
            return 1;
        }
    }
    // The additions go in beside the rows, not merged, so the check can still tell the two lists
    // apart; they are joined once there are no findings.
    const QStringList findings = LanguageSourceCheck::check(rows, allowList, additions);
    if (!findings.isEmpty()) {
        for (const QString &f : findings)
            err << args.at(1) << ": " << f << "\n";
        err << findings.size() << " problem(s); nothing written\n";
        return 1;
    }
    rows += additions;
    // The first writer that fails skips the ones after it.
    if (!LanguageAssetWriter::writeDatabase(rows, args.at(3), &error) ||
        !LanguageAssetWriter::writeIni(args.at(4), &error) ||
        !LanguageAssetWriter::writeStructure(rows, args.at(5), &error)) {
        err << error << "\n";
        return 1;
    }
    return 0;
}
