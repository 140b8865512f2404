#pragma once

// What the report tests share to look at a written PDF: the PDF tools run as programs, and
// pixels of a page rendered at 50 dpi read by their position in millimetres.
#include <QColor>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace pdfprobe {

// Standard output of a tool; the exit code is -1 when the tool crashed or did not end in time.
inline QString run(const QString &program, const QStringList &args, int *exitCode = nullptr)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(120000);
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline QColor pixelAtMm(const QImage &page, double xMm, double yMm)
{
    return page.pixelColor(int(xMm * 50 / 25.4), int(yMm * 50 / 25.4));
}

inline bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) <= 6 && qAbs(a.green() - b.green()) <= 6 && qAbs(a.blue() - b.blue()) <= 6;
}

} // namespace pdfprobe
