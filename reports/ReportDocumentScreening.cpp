// ReportDocument: the screening outcome band and the screening detail page.
#include "ReportDocument.h"

#include "ValueText.h"
#include <QImage>
#include <QPainter>

namespace {

// Draws the screening outcome with QPainter: a coloured pass or fail band, and a page that puts
// this band above one table per category. The page reads the stored evaluations of both eyes,
// finds each row's entry by risk factor id and takes unit and comparison from the configured
// factors, so evaluateScreening has to run first. The y coordinate is a running cursor that each
// block moves down by its own height. The report fonts are shared members resized in place, so a
// size is set again before a font goes to the painter.
const QColor TextColour(QStringLiteral("#272727"));
const QColor FailedColour(244, 108, 108);
const QColor PassedColour(197, 224, 179);
const QString OrdinalSign = QString(QChar(0x00BA));
const QString CheckIcon = QStringLiteral(":/assets/images/circle-check-light.png");
const QString WarningIcon = QStringLiteral(":/assets/images/triangle-exclamation-light.png");

// Any other operator, such as "<", and an empty text come back unchanged.
QString comparisonSymbol(const QString &comparison)
{
    if (comparison == QLatin1String(">="))
        return QString(QChar(0x2265));
    if (comparison == QLatin1String("<="))
        return QString(QChar(0x2264));
    if (comparison == QLatin1String("!="))
        return QString(QChar(0x2260));
    if (comparison == QLatin1String("=="))
        return QStringLiteral("=");
    return comparison;
}

// An empty result, as for an eye that was not evaluated, does not count as failed. A filled one
// without a "passed" entry does, because the missing value reads false.
bool failed(const QVariantMap &result)
{
    return !result.isEmpty() && !result.value(QStringLiteral("passed")).toBool();
}

// Six significant digits without trailing zeros: 15.0 reads 15, while 112.5 stays 112.5.
QString general(double v)
{
    return QString::number(v, 'g', 6);
}

// The warning icon in red, its transparency kept.
QImage redWarningIcon()
{
    // The format needs an alpha channel for the tinting below. A missing icon stays null through
    // the conversion and is returned before a painter is opened on it.
    QImage icon = QImage(WarningIcon).convertToFormat(QImage::Format_ARGB32);
    if (icon.isNull())
        return icon;
    QPainter p(&icon);
    // SourceIn keeps the fill in proportion to the alpha already in the icon, so just its strokes
    // turn red. The default mode would paint the whole rectangle solid.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(icon.rect(), FailedColour);
    return icon;
}

} // namespace

void ReportDocument::drawScreeningSummaryBand(QPainter &painter, qreal x, qreal y, bool detailMode)
{
    // The restore at the end gives the caller its pen, brush and font back, but not the sizes
    // written into the font members: those stay at 11 and 8.5 points.
    painter.save();
    // One failing eye is enough to turn the whole band to the warning.
    const bool fail = failed(screeningResultOD) || failed(screeningResultOS);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(fail ? FailedColour : PassedColour, Qt::SolidPattern));
    painter.drawRect(QRectF(x, y, mm(172), mm(16)));
    const QImage icon(fail ? WarningIcon : CheckIcon);
    // Without the icon the texts keep their place, since they start at a fixed 14 mm.
    if (!icon.isNull())
        drawPicture(painter, QRectF(x + mm(2), y + mm(3), mm(10), mm(10)), icon);

    painter.setPen(QPen(TextColour, mmInt(0.3), Qt::SolidLine));
    reportFontExtraBold.setPointSizeF(11);
    painter.setFont(reportFontExtraBold);
    // The title sits on the bottom of the upper 7.2 mm and the text below hangs from the top of
    // the remaining 8.8 mm, so both meet at one line and together fill the 16 mm band.
    painter.drawText(
        QRectF(x + mm(14), y, mm(158), mm(7.2)), Qt::AlignLeft | Qt::AlignBottom,
        reportText(detailedResultsTexts, fail ? QStringLiteral("ScreeningNotPass") : QStringLiteral("ScreeningPass")));
    reportFontBold.setPointSizeF(8.5);
    painter.setFont(reportFontBold);
    painter.drawText(QRectF(x + mm(14), y + mm(7.2), mm(158), mm(8.8)), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     reportText(detailedResultsTexts, detailMode ? QStringLiteral("ScreeningResultsInfo")
                                                                 : QStringLiteral("ScreeningRedirectionText")));
    painter.restore();
}

// Works through y as a local copy, so the caller does not learn where the page content ends. The
// painter is not saved here: the last pen, brush and font stay set.
void ReportDocument::drawScreeningDetailPage(QPainter &painter, qreal x, qreal y)
{
    const qreal W = mm(172);
    // The shares add up to the full width: 0.3 + 0.25 + 2 * 0.225 = 1, or 51.6, 43 and twice 38.7
    // mm. A change to one column has to be balanced in another.
    const qreal labelW = 0.3 * W, cutoffW = 0.25 * W, eyeW = 0.225 * W;
    const qreal header = mm(5.8), row = mm(5.5), icon = 0.6 * row;
    const qreal cutoffX = x + labelW, leftX = cutoffX + cutoffW, rightX = leftX + eyeW;
    const int vCentre = Qt::AlignVCenter;
    // The casts cut off the fraction, so rules lie on whole coordinates: 100.7 becomes 100.
    const auto line = [&painter](qreal x1, qreal y1, qreal x2, qreal y2) {
        painter.drawLine(QPoint(static_cast<int>(x1), static_cast<int>(y1)),
                         QPoint(static_cast<int>(x2), static_cast<int>(y2)));
    };

    reportFontExtraBold.setPointSizeF(10);
    painter.setFont(reportFontExtraBold);
    painter.setPen(QPen(Qt::black));
    painter.drawText(QRectF(x, y, W, header), Qt::AlignLeft | vCentre,
                     reportText(screeningTexts, QStringLiteral("DetailsToolTip")));
    y += mm(2) + header;
    drawScreeningSummaryBand(painter, x, y, true);
    // The 16 mm of the band and a gap of 2 mm; it has to follow a change of the band's height.
    y += mm(18);

    const QImage redIcon = redWarningIcon();
    const QVariantMap categoriesOD = screeningResultOD.value(QStringLiteral("categories")).toMap();
    const QVariantMap categoriesOS = screeningResultOS.value(QStringLiteral("categories")).toMap();
    // This list also fixes the order of the tables on the page.
    for (const QString key :
         {QStringLiteral("refraction"), QStringLiteral("keratometry"), QStringLiteral("aberrometry")}) {
        if (!categoriesOD.contains(key) && !categoriesOS.contains(key))
            continue;
        const QVariantList resultsOD = categoriesOD.value(key).toMap().value(QStringLiteral("results")).toList();
        const QVariantList resultsOS = categoriesOS.value(key).toMap().value(QStringLiteral("results")).toList();
        // A category without results in either eye takes no space, not even its heading.
        if (resultsOD.isEmpty() && resultsOS.isEmpty())
            continue;
        // The configuration supplies comparison and unit, while the cutoffs and values come from
        // the evaluation results.
        const QVariantList configured = categoryRiskFactors(key);

        painter.setPen(QPen(TextColour, mmInt(1), Qt::SolidLine));
        line(x + mm(0.5), y, x + W, y);
        // Set anew for each category, because the guideline bar of the previous one left this font
        // at 7.5 points.
        reportFontExtraBold.setPointSizeF(8.5);
        painter.setFont(reportFontExtraBold);
        painter.setPen(QPen(Qt::black));
        painter.drawText(QRectF(x, y, labelW, header), Qt::AlignLeft | vCentre, categoryLabel(key));
        reportFontBold.setPointSizeF(7.5);
        painter.setFont(reportFontBold);
        painter.setPen(QPen(TextColour));
        painter.drawText(QRectF(cutoffX, y, cutoffW, header), Qt::AlignLeft | vCentre,
                         reportText(screeningTexts, QStringLiteral("Cutoff")));
        painter.drawText(QRectF(leftX, y, eyeW, header), Qt::AlignRight | vCentre,
                         reportText(detailedResultsTexts, QStringLiteral("LeftEye")));
        painter.drawText(QRectF(rightX, y, eyeW, header), Qt::AlignRight | vCentre,
                         reportText(detailedResultsTexts, QStringLiteral("RightEye")));
        y += header;
        painter.setPen(QPen(QColor(QStringLiteral("#A7A9AC")), mmInt(0.5), Qt::SolidLine));
        line(x + mm(0.5), y, x + W, y);
        reportFontBold.setPointSizeF(8.5);
        painter.setFont(reportFontBold);

        // The right eye's results name the rows; the left eye's do so when the right eye has none.
        const QVariantList &rows = resultsOD.isEmpty() ? resultsOS : resultsOD;
        for (int r = 0; r < rows.size(); ++r) {
            const QString id = rows.at(r).toMap().value(QStringLiteral("id")).toString();
            // Looked up by id and not by position, so the two eyes may list their results in a
            // different order.
            const QVariantMap left = riskFactorResult(screeningResultOS, key, id);
            const QVariantMap right = riskFactorResult(screeningResultOD, key, id);
            QVariantMap factor;
            // An id that is not configured leaves factor empty, and with it the unit and the
            // comparison sign.
            for (const QVariant &candidate : configured) {
                if (candidate.toMap().value(QStringLiteral("id")).toString() == id) {
                    factor = candidate.toMap();
                    break;
                }
            }
            const bool oblique = id == QLatin1String("oblique_astigmatism");
            const QString unit = oblique ? OrdinalSign : factor.value(QStringLiteral("unit")).toString();
            QString cutoff;
            if (oblique) {
                const QVariantMap &source = right.isEmpty() ? left : right;
                const double lower = source.value(QStringLiteral("cutoffLower")).toDouble();
                const double upper = source.value(QStringLiteral("cutoffUpper")).toDouble();
                // The second range is the first turned by 90 degrees: limits 15 and 75 give
                // 15º-75º / 105º-165º.
                cutoff = QStringLiteral("%1º-%2º / %3º-%4º")
                             .arg(general(lower), general(upper), general(lower + 90), general(upper + 90));
            } else {
                // The right eye's cutoff is used if it has one, otherwise the left eye's; the
                // column is shared by both eyes.
                const QVariantMap &source = right.contains(QStringLiteral("cutoff")) ? right : left;
                cutoff = comparisonSymbol(factor.value(QStringLiteral("comparison")).toString()) + QStringLiteral(" ") +
                         ValueText::format(source.value(QStringLiteral("cutoff")).toDouble(), 2, false,
                                           QStringLiteral(" ") + unit);
            }

            painter.setPen(QPen(Qt::black));
            painter.drawText(QRectF(x + mm(0.5), y, labelW - mm(1), row), Qt::AlignLeft | vCentre, riskFactorLabel(id));
            painter.setPen(QPen(TextColour));
            painter.drawText(QRectF(cutoffX, y, cutoffW, row), Qt::AlignLeft | vCentre, cutoff);
            const struct
            {
                const QVariantMap &entry;
                qreal columnX;
            } cells[] = {{left, leftX}, {right, rightX}};
            for (const auto &cell : cells) {
                // The default is true, so an eye without an entry for this factor, whose map is
                // empty, shows the NA text and not a measured 0.
                const bool skipped = cell.entry.value(QStringLiteral("skipped"), true).toBool();
                const bool triggered = cell.entry.value(QStringLiteral("triggered"), false).toBool();
                const QString value = skipped ? reportText(screeningTexts, QStringLiteral("NA"))
                                              : ValueText::format(cell.entry.value(QStringLiteral("value")).toDouble(),
                                                                  2, false, QStringLiteral(" ") + unit);
                // Of the 38.7 mm column 33.4 mm are left for the value. The icon's space is kept
                // free in untriggered cells too, so the numbers line up down the column.
                const QRectF valueCell(cell.columnX, y, eyeW - mm(2) - icon, row);
                painter.setPen(QPen(triggered ? FailedColour : TextColour));
                painter.drawText(valueCell, Qt::AlignRight | vCentre, value);
                // In the 5.3 mm kept free right of the value: placed further left it covers the value.
                if (triggered && !redIcon.isNull())
                    drawPicture(painter, QRectF(valueCell.right() + mm(2), y + (row - icon) / 2, icon, icon), redIcon);
            }
            y += row;
            // Rules go between rows; after the last one the guideline bar closes the table.
            if (r + 1 < rows.size()) {
                painter.setPen(QPen(TextColour, mmInt(0.3), Qt::SolidLine));
                line(x + mm(0.5), y, x + W, y);
            }
        }

        y += mm(1.5);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QBrush(QColor(QStringLiteral("#F0F0F0")), Qt::SolidPattern));
        painter.drawRect(QRectF(x, y, W, header));
        painter.setPen(QPen(TextColour));
        reportFontExtraBold.setPointSizeF(7.5);
        painter.setFont(reportFontExtraBold);
        painter.drawText(QRectF(x + mm(2), y, mm(20), header), Qt::AlignLeft | vCentre,
                         reportText(screeningTexts, QStringLiteral("Guideline")) + QStringLiteral(": "));
        reportFontBold.setPointSizeF(7.5);
        painter.setFont(reportFontBold);
        const QString name = categoryGuidelineName(key);
        painter.drawText(QRectF(x + mm(22), y, mm(148), header), Qt::AlignLeft | vCentre,
                         name.isEmpty() ? QStringLiteral("-") : name);
        // Gap and bar together are 8.8 mm. A category with n rows thus takes 16.1 + 5.5 * n mm,
        // for example 43.6 mm with five rows.
        y += mm(3) + header;
    }
}
