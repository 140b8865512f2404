// ReportDocument: the advanced-measurement pages, wavefront maps and Zernike coefficients.
#include "ReportDocument.h"

#include "ReportValues.h"
#include "ValueText.h"

#include <QImage>
#include <QPainter>

namespace {

// Marks a map already laid on white (its transparent parts now white).
constexpr char onWhiteKey[] = "zv-on-white";

const QColor TextColour(QStringLiteral("#272727"));

// Only a missing key gives the dash; a stored value that is no number converts to 0 and is
// formatted like any other.
QString spotSizeText(const QVariantMap &map)
{
    if (!map.contains(QStringLiteral("spotSize")))
        return QStringLiteral("-");
    return ValueText::format(map.value(QStringLiteral("spotSize")).toDouble(), 2, false);
}

} // namespace

// Both callers start their section title 11 mm below y0, so the paragraph, which begins at 5 mm,
// has about 6 mm before it meets that title, although its rectangle is 15 mm high. The painter is
// left with the bold 8.5 pt font, so a caller sets its own font again before it draws text.
void ReportDocument::drawAdvancedHeading(QPainter &painter, qreal x0, qreal y0)
{
    reportFontExtraBold.setPointSizeF(11);
    painter.setFont(reportFontExtraBold);
    painter.drawText(QRectF(x0, y0, mm(172), mm(10)), Qt::AlignLeft | Qt::AlignTop,
                     reportText(detailedResultsTexts, QStringLiteral("AdvancedMeasurementReport")));
    reportFontBold.setPointSizeF(8.5);
    painter.setFont(reportFontBold);
    painter.drawText(QRectF(x0, y0 + mm(5), mm(172), mm(15)), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     reportText(detailedResultsTexts, QStringLiteral("AdvancedMeasurementsText")));
}

// The first page belongs to the left eye when that eye has aberrometry, otherwise to the right
// eye; a page with any other number can only show the right eye. With right-eye data alone, page 1
// returns 4, and a page 2 would return 4 as well and repeat the same maps. 0 tells the callers to
// draw and queue no map.
int ReportDocument::firstWavefrontMap(int pageNumber) const
{
    if (pageNumber == 1 && ReportValues::hasAberrometry(autorrefractionOS))
        return 1;
    return ReportValues::hasAberrometry(autorrefractionOD) ? 4 : 0;
}

// Maps 1 to 3 are the left eye's (OS) and 4 to 6 the right eye's (OD), in the same order of kinds.
// Map 5 gives (5 - 1) % 3 = 1, hence "wavefrontMap_LOA_OD.png". An index of 0 would read before
// the array, so callers rule it out first. No separator is added: detailedResultsDir has to end
// with one.
QString ReportDocument::wavefrontMapPath(int mapIndex) const
{
    static const char *const files[] = {"wavefrontMap_LOAHOA_", "wavefrontMap_LOA_", "wavefrontMap_HOA_"};
    const QString eye = mapIndex <= 3 ? QStringLiteral("OS") : QStringLiteral("OD");
    return detailedResultsDir + QLatin1String(files[(mapIndex - 1) % 3]) + eye + QStringLiteral(".png");
}

// Static, so that it uses nothing but its arguments and needs no state of the document while it
// runs on a worker thread. A file that can't be read comes back as a null image, which the row
// takes as "leave the area blank".
QImage ReportDocument::wavefrontMapImage(const QString &path, int heightPixels)
{
    const QImage image(path);
    if (image.isNull())
        return image;
    // The height alone is given, so the width follows from the file's own proportions.
    QImage scaled = image.scaledToHeight(heightPixels, Qt::SmoothTransformation);
    if (!scaled.hasAlphaChannel())
        return scaled;
    // The map laid on the white page here, on a worker thread: the PDF writer then stores its
    // colours alone instead of compressing a soft mask of every pixel on the report thread, and
    // a reader has no mask to decode and blend. Only the separator line over the top
    // edge lies under the map's rect; the row draws it again over the map (onWhiteKey).
    QImage onWhite(scaled.size(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels; without the fill, the transparent parts of the map
    // would show whatever the memory contained.
    onWhite.fill(Qt::white);
    {
        // The inner scope ends the painter before the image gets its text and is returned; an
        // image should not be altered or handed on while a painter is still active on it.
        QPainter painter(&onWhite);
        painter.drawImage(0, 0, scaled);
    }
    // The mark travels inside the image, since the row that draws it sees only the finished
    // picture and could not otherwise tell that the white was added here.
    onWhite.setText(QLatin1String(onWhiteKey), QStringLiteral("1"));
    return onWhite;
}

// Has to agree with drawWavefrontMapRow: the row asks for its picture under the same key, the
// file's path, and with the same 60 mm height. Change the key, the height or the order of the maps
// in both places together.
void ReportDocument::queueWavefrontMaps(int pageNumber)
{
    const int firstMap = firstWavefrontMap(pageNumber);
    if (firstMap == 0)
        return;
    // Truncated to whole device units: 60 mm at 1200 / 25.4 units per mm is 2834.6, so 2834. A
    // scale of 0.25 then asks for qRound(708.5) = 709 pixels.
    const int height = mmInt(60);
    for (int i = 0; i < 3; ++i) {
        const QString path = wavefrontMapPath(firstMap + i);
        // Path and height are captured by value because the queued function may run after this
        // loop's variables are gone.
        queuePicture(path, [path, height](double scale) { return wavefrontMapImage(path, qRound(height * scale)); });
    }
}

// On page 1 the heading, the section title and its explanation push the thick rule down to y0 + 31
// mm; on other pages the rule lies at y0 itself. The eye's name follows 1 mm below the rule and
// the three rows 7 mm below it, so the last map ends at y0 + 222 mm on page 1 and at y0 + 191 mm
// elsewhere.
void ReportDocument::drawWavefrontMapsPage(QPainter &painter, qreal x0, qreal y0, int pageNumber)
{
    const bool firstPage = pageNumber == 1;
    const int topFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

    reportFontExtraBold.setPointSizeF(11);
    painter.setFont(reportFontExtraBold);
    const qreal headingBottom = firstPage ? y0 + mm(10) : y0;
    if (firstPage)
        drawAdvancedHeading(painter, x0, y0);

    QPen pen = painter.pen();
    pen.setStyle(Qt::SolidLine);
    pen.setWidth(mmInt(1));
    pen.setColor(TextColour);
    painter.setPen(pen);

    qreal blockBottom = y0;
    if (firstPage) {
        reportFontExtraBold.setPointSizeF(8.5);
        painter.setFont(reportFontExtraBold);
        painter.drawText(QRectF(x0, headingBottom + mm(1), mm(172), mm(5)), topFlags,
                         reportText(detailedResultsTexts, QStringLiteral("WavefrontMaps")));
        reportFontBold.setPointSizeF(8.5);
        painter.setFont(reportFontBold);
        painter.drawText(QRectF(x0, headingBottom + mm(6), mm(172), mm(15)), topFlags,
                         reportText(detailedResultsTexts, QStringLiteral("WavefrontTextPDF")));
        blockBottom = headingBottom + mm(21);
    }
    // Drawn with the 1 mm pen set above; the rows then switch the painter to their own 0.3 mm pen.
    painter.drawLine(QPoint(static_cast<int>(x0), static_cast<int>(blockBottom)),
                     QPoint(static_cast<int>(x0 + mm(172)), static_cast<int>(blockBottom)));

    const int firstMap = firstWavefrontMap(pageNumber);
    QString name;
    if (firstMap == 1)
        name = reportText(detailedResultsTexts, QStringLiteral("LeftEye"));
    else if (firstMap == 4)
        name = reportText(detailedResultsTexts, QStringLiteral("RightEye"));
    reportFontExtraBold.setPointSizeF(8.5);
    painter.setFont(reportFontExtraBold);
    painter.drawText(QRectF(x0, blockBottom + mm(1), mm(172), mm(5)), topFlags, name);
    // Without aberrometry the page keeps its rule and, on page 1, its texts; the name drawn just
    // before is then empty.
    if (firstMap == 0)
        return;
    // Each row takes 62 mm: 60 mm of map and 2 mm of space before the next separator line.
    const qreal rowsTop = blockBottom + mm(7);
    for (int i = 0; i < 3; ++i)
        drawWavefrontMapRow(painter, x0, rowsTop + i * mm(62), firstMap + i);
}

// One row is a separator line, the caption at the left and the map from 60 mm on. The caption
// follows from the index as the file name does: map 6 gives (6 - 1) % 3 = 2, the high aberrations,
// so captions and files must stay in the same order.
void ReportDocument::drawWavefrontMapRow(QPainter &painter, qreal x, qreal y, int mapIndex)
{
    static const char *const captions[] = {"LowAndHighAberrations", "LowAberrations", "HighAberrations"};
    // Guards the array lookups here and in wavefrontMapPath, which does no check of its own.
    if (mapIndex < 1 || mapIndex > 6)
        return;
    const int kind = (mapIndex - 1) % 3;

    QPen pen = painter.pen();
    pen.setStyle(Qt::SolidLine);
    pen.setWidth(mmInt(0.3));
    pen.setColor(TextColour);
    painter.setPen(pen);
    painter.drawLine(QPoint(static_cast<int>(x), static_cast<int>(y)),
                     QPoint(static_cast<int>(x + mm(172)), static_cast<int>(y)));
    reportFontBold.setPointSizeF(8.5);
    painter.setFont(reportFontBold);
    painter.drawText(QRectF(x, y, mm(50), mm(15)), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     reportText(detailedResultsTexts, QLatin1String(captions[kind])));

    const QString path = wavefrontMapPath(mapIndex);
    const int height = mmInt(60);
    const QImage image =
        pageImage(path, [&path, height](double scale) { return wavefrontMapImage(path, qRound(height * scale)); });
    if (image.isNull())
        return; // the image area stays blank
    // The target is always 72 by 60 mm, whatever width the scaling produced, so a map whose
    // proportions are not 6 to 5 is stretched to fill it.
    const QRectF target(x + mm(60), y, mm(72), mm(60));
    drawPicture(painter, target, image);
    if (!image.text(QLatin1String(onWhiteKey)).isEmpty()) {
        // The part of the separator line that the white of the map now covers.
        painter.save();
        // Limits the second drawing of the line to the map's width; the restore below lifts the
        // clip again for the rows that follow.
        painter.setClipRect(target);
        painter.drawLine(QPoint(static_cast<int>(x), static_cast<int>(y)),
                         QPoint(static_cast<int>(x + mm(172)), static_cast<int>(y)));
        painter.restore();
    }
}

// The explanation ends 24 mm below the heading and the first chart block starts there. An eye
// without aberrometry gets no block, and if neither has it, the page holds its texts alone.
void ReportDocument::drawZernikeCoefficientsPage(QPainter &painter, qreal x0, qreal y0)
{
    reportFontExtraBold.setPointSizeF(11);
    painter.setFont(reportFontExtraBold);
    // The heading opens the advanced part only when no wavefront page does.
    const qreal headingBottom = request.sections.wavefrontMaps ? y0 : y0 + mm(10);
    if (!request.sections.wavefrontMaps)
        drawAdvancedHeading(painter, x0, y0);

    const int topFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    reportFontExtraBold.setPointSizeF(8.5);
    painter.setFont(reportFontExtraBold);
    painter.drawText(QRectF(x0, headingBottom + mm(1), mm(172), mm(5)), topFlags,
                     reportText(detailedResultsTexts, QStringLiteral("ZernikeCoefs")));

    // The eye labels are lowered because they stand inside a sentence here. An eye without a spot
    // size reads "= - mm".
    const QString explanation = reportText(detailedResultsTexts, QStringLiteral("ZernikeCoefsTextPDF")) +
                                QStringLiteral(" (") +
                                reportText(detailedResultsTexts, QStringLiteral("LeftEye")).toLower() +
                                QStringLiteral(" = ") + spotSizeText(autorrefractionOS) + QStringLiteral(" mm, ") +
                                reportText(detailedResultsTexts, QStringLiteral("RightEye")).toLower() +
                                QStringLiteral(" = ") + spotSizeText(autorrefractionOD) + QStringLiteral(" mm).");
    reportFontBold.setPointSizeF(8.5);
    painter.setFont(reportFontBold);
    const QRectF textRect(x0, headingBottom + mm(6), mm(172), mm(18));
    painter.drawText(textRect, topFlags, explanation);

    const bool left = ReportValues::hasAberrometry(autorrefractionOS);
    const bool right = ReportValues::hasAberrometry(autorrefractionOD);
    if (left)
        drawZernikeChartsBlock(painter, x0, textRect.bottom(), 1);
    // Alone, the right eye takes the left eye's place. Below it, it starts 102 mm further down,
    // which clears the first block: that one's high-order chart ends at 55 + 40 = 95 mm and its
    // caption at 99 mm.
    if (right)
        drawZernikeChartsBlock(painter, x0, textRect.bottom() + (left ? mm(102) : 0), 2);
}

// All offsets count from y: the low-order chart covers 9 to 51 mm, the second thin rule lies at 53
// mm, and the high-order chart covers 55 to 95 mm with its caption below that. Moving one part
// means checking its neighbours and the 102 mm step between the two eyes' blocks.
void ReportDocument::drawZernikeChartsBlock(QPainter &painter, qreal x, qreal y, int eye)
{
    const bool leftEye = eye == 1;
    const QVariantMap map = leftEye ? autorrefractionOS : autorrefractionOD;
    // The pen stays set on the painter afterwards, and its colour is what the texts after each
    // rule are drawn in.
    const auto rule = [&](qreal at, double widthMm) {
        QPen pen = painter.pen();
        pen.setStyle(Qt::SolidLine);
        pen.setWidth(mmInt(widthMm));
        pen.setColor(TextColour);
        painter.setPen(pen);
        painter.drawLine(QPoint(static_cast<int>(x), static_cast<int>(at)),
                         QPoint(static_cast<int>(x + mm(172)), static_cast<int>(at)));
    };
    const int topFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

    rule(y, 1);
    reportFontExtraBold.setPointSizeF(8.5);
    painter.setFont(reportFontExtraBold);
    painter.drawText(
        QRectF(x, y + mm(1), mm(172), mm(5)), topFlags,
        reportText(detailedResultsTexts, leftEye ? QStringLiteral("LeftEye") : QStringLiteral("RightEye")));
    rule(y + mm(6), 0.3);

    reportFontBold.setPointSizeF(8.5);
    painter.setFont(reportFontBold);
    painter.drawText(QRectF(x, y + mm(6), mm(50), mm(15)), topFlags,
                     reportText(detailedResultsTexts, QStringLiteral("LowAberrations")));
    drawLowOrderChart(painter, QRectF(x + mm(50), y + mm(9), mm(110), mm(42)), map);

    rule(y + mm(53), 0.3);
    // Needed again: the low-order chart shares reportFontBold and leaves it at 7 pt.
    reportFontBold.setPointSizeF(8.5);
    painter.setFont(reportFontBold);
    painter.drawText(QRectF(x, y + mm(53), mm(50), mm(15)), topFlags,
                     reportText(detailedResultsTexts, QStringLiteral("HighAberrations")));
    reportFontBold.setPointSizeF(8.5);
    painter.setFont(reportFontBold);
    drawHighOrderChart(painter, QRectF(x + mm(50), y + mm(55), mm(110), mm(40)), map);
}
