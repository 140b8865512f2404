#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The JPG pages of a finished PDF. The PDF library serves one caller at a time in a process, so
// the pages are shared out among a few helper processes (zv-pdf-pages) that render, lay on white,
// encode and write them as this process would; what a helper did not write is rendered here.
class PdfPageRenderer
{
public:
    // One JPG per page into the first paths, in page order; *written gets the paths written.
    static bool renderPdfToJpg(const QString &pdfPath, const QStringList &outputPaths, int dpi,
                               QString *error = nullptr, QStringList *written = nullptr);

    // The helper's own work: argv is <pdf> <dpi> then pairs of <page index> <output path>. Prints
    // each page index once its file is written; 0 when all were.
    static int helperMain(int argc, char **argv);

    // The helper program: beside the application, else the build's. Empty renders in process.
    static QString helperPath();
    static void setHelperPath(const QString &path);
    // The most helpers at once (0: none).
    static void setMaxHelpers(int count);

private:
    // Renders the pages (indexes) of the PDF into their paths in this process; false per page
    // not written. False overall when the PDF cannot be read.
    static bool renderHere(const QString &pdfPath, const QList<int> &pages, const QStringList &paths, int dpi,
                           QList<bool> *done);
};
