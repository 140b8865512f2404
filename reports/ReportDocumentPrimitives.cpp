// ReportDocument: the drawing primitives of the results boxes and the patient page.
#include "ReportDocument.h"

#include <QDebug>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextOption>

#include "LogCategories.h"
#include "ValueText.h"
#include <algorithm>

namespace {
// Provides the drawing steps shared by the results boxes and the patient page: text shrunk to its
// cell, table rows, the pupil block, checkboxes and pictures. A results box is drawn from top to
// bottom through the shared member box: beginResultBox fills it, then each drawResultRow draws at
// box.y and moves it down by the row's height. Until a painter is set there, the row and pupil
// methods return without drawing. Rows use whatever font and pen the painter has, so callers set
// those between rows.
const QColor TextColour(QStringLiteral("#272727"));
} // namespace

// Looks for the largest size that fits on one line, and only then for the largest that fits when
// wrapped. A single line in small type therefore wins over wrapped text in the nominal size.
// Returns the size used and puts the painter's font back.
qreal ReportDocument::drawFittedText(QPainter &painter, const QRectF &rect, Qt::Alignment alignment,
                                     const QString &text)
{
    const QFont nominal = painter.font();
    // A font sized in pixels reports a point size of -1, so the search starts from 10 pt instead.
    const qreal start = nominal.pointSizeF() > 0 ? nominal.pointSizeF() : 10.0;
    // Text that starts below the legible floor is tried at its own size and is never enlarged.
    const qreal floor = std::min(start, LegibleFloorPt);
    // The great height keeps the measurement from being limited by the cell, so the test sees how
    // tall the wrapped text really is.
    const QRectF unbounded(rect.topLeft(), QSizeF(rect.width(), 1e7));
    const auto fits = [&](qreal size, const QTextOption &option) {
        QFont font = nominal;
        font.setPointSizeF(size);
        // Measuring goes through the painter and so needs the trial font set on it. The nominal
        // font returns at the end of the method.
        painter.setFont(font);
        const QRectF needed = painter.boundingRect(unbounded, text, option);
        // Rounding in the layout may add a fraction of a unit.
        return needed.width() <= rect.width() + 0.5 && needed.height() <= rect.height() + 0.5;
    };
    QTextOption oneLine(alignment);
    oneLine.setWrapMode(QTextOption::NoWrap);
    QTextOption wrapped(alignment);
    wrapped.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);

    const qreal step = 0.25;
    qreal size = start;
    const QTextOption *option = nullptr;
    // The small tolerance keeps the floor itself among the sizes despite rounding. With a floor of
    // 6, a start of 8.5 gives eleven sizes: 8.5, 8.25 and so on down to 6.
    for (qreal s = start; s >= floor - 1e-9 && !option; s -= step) {
        if (fits(s, oneLine)) {
            size = s;
            option = &oneLine;
        }
    }
    for (qreal s = start; s >= floor - 1e-9 && !option; s -= step) {
        if (fits(s, wrapped)) {
            size = s;
            option = &wrapped;
        }
    }
    // Nothing fitted, so the text is drawn wrapped at the floor size even though it needs more
    // room than the cell has.
    if (!option) {
        size = floor;
        option = &wrapped;
    }
    QFont font = nominal;
    font.setPointSizeF(size);
    painter.setFont(font);
    painter.drawText(rect, text, *option);
    painter.setFont(nominal);
    return size;
}

// Starting from a fresh context keeps one eye's row position and pupil flag out of the next box.
// The painter is kept as a pointer, so it has to outlive the drawing of this box, and a new
// painter needs a new call.
void ReportDocument::beginResultBox(QPainter &painter, const QRectF &rect, const QVariantMap &measurement)
{
    box = ResultBoxContext{};
    box.painter = &painter;
    box.box = rect;
    box.y = rect.top();
    box.pen = QPen(TextColour, mmInt(0.3), Qt::SolidLine);
    box.measurement = measurement;
    painter.setPen(box.pen);
}

// The columns take 45, 27.5 and 27.5 percent of the width: 37.8, 23.1 and 23.1 mm in a box 84 mm
// wide. Empty values still use up the row.
void ReportDocument::drawResultRow(const QString &label, const QString &value1, const QString &value2, qreal height,
                                   bool rule, bool foggingIcon)
{
    if (!box.painter)
        return;
    QPainter &painter = *box.painter;
    const qreal w = box.box.width();
    const QRectF labelCell(box.box.left(), box.y, 0.45 * w, height);
    const QRectF value1Cell(labelCell.right(), box.y, 0.275 * w, height);
    const QRectF value2Cell(value1Cell.right(), box.y, 0.275 * w, height);
    if (rule) {
        const int lineY = static_cast<int>(box.y + height);
        painter.drawLine(QPoint(static_cast<int>(labelCell.left()), lineY),
                         QPoint(static_cast<int>(value2Cell.right()), lineY));
    }
    // A small gap keeps a cell's text off the next column's.
    const qreal gap = mm(1);
    const Qt::Alignment flags = Qt::AlignLeft | Qt::AlignVCenter;
    drawFittedText(painter, labelCell.adjusted(0, 0, -gap, 0), flags, label);
    drawFittedText(painter, value1Cell.adjusted(0, 0, -gap, 0), flags, value1);
    drawFittedText(painter, value2Cell, flags, value2);
    if (foggingIcon) {
        const QImage icon(QStringLiteral(":/assets/images/FoggingLens.png"));
        if (!icon.isNull()) {
            // The icon stands at the end of the label column. In a box of 84 by 60 mm and a header
            // row of 5.8 mm it is 2.52 mm wide and 3.4 mm high, and ends 1.26 mm before the first
            // value.
            const QRectF target(value1Cell.left() - 0.045 * w, box.y + 0.02 * box.box.height(), 0.03 * w,
                                height - 0.04 * box.box.height());
            drawPicture(painter, target, icon);
        }
    }
    box.y += height;
}

// One flag, taken from the mean, decides for the whole pupil block, so it has to be set before the
// first value is asked for.
static QString pupilValueText(const ResultBoxContext &box, const QString &measurementKey)
{
    if (!box.pupilDataPresent)
        return QStringLiteral(" - mm");
    return ValueText::format(box.measurement.value(measurementKey).toDouble(), 2, false, u" mm");
}

void ReportDocument::drawPupilValueRow(const QString &labelKey, const QString &measurementKey)
{
    if (!box.painter)
        return;
    // The value is centred across the value columns instead of sitting in one of them. It is drawn
    // before the row because drawResultRow moves box.y; afterwards it would land one row too low.
    box.painter->drawText(QRectF(box.box.left() + 0.35 * box.box.width(), box.y, 0.65 * box.box.width(), mm(5.5)),
                          Qt::AlignCenter | Qt::TextWordWrap, pupilValueText(box, measurementKey));
    drawResultRow(reportText(detailedResultsTexts, labelKey), QString(), QString(), mm(5.5), true, false);
}

// The presence of the key decides, not its value: a stored 0 is shown as a number, and only an
// absent key gives the fallback.
QString ReportDocument::formatSignedValue(const QVariantMap &map, const QString &key, const QString &unit,
                                          const QString &fallback)
{
    if (!map.contains(key))
        return fallback;
    return ValueText::format(map.value(key).toDouble(), 2, true, QStringLiteral(" ") + unit);
}

// Continues below the rows already drawn and takes 28.5 mm: a 1 mm gap and five rows of 5.5 mm.
void ReportDocument::drawPupilSizeBlock(const QVariantMap &map)
{
    if (!box.painter)
        return;
    QPainter &painter = *box.painter;
    box.pen.setWidth(mmInt(0.5));
    box.pen.setColor(TextColour);
    painter.setPen(box.pen);
    box.y += mm(1);
    painter.drawLine(QPoint(static_cast<int>(box.box.left() + mm(0.5)), static_cast<int>(box.y)),
                     QPoint(static_cast<int>(box.box.right()), static_cast<int>(box.y)));
    // Back to the thin line before the rows, whose rules use the painter's current pen.
    box.pen.setWidth(mmInt(0.3));
    painter.setPen(box.pen);

    reportFontExtraBold.setPointSizeF(8.5);
    painter.setFont(reportFontExtraBold);
    painter.drawText(QRectF(box.box.left() + 0.35 * box.box.width(), box.y, 0.65 * box.box.width(), mm(5.8)),
                     Qt::AlignCenter | Qt::TextWordWrap,
                     reportText(detailedResultsTexts, QStringLiteral("ExamResults")));
    drawResultRow(reportText(detailedResultsTexts, QStringLiteral("PupilSize")), QString(), QString(), mm(5.5), true,
                  false);

    reportFontBold.setPointSizeF(8.5);
    painter.setFont(reportFontBold);
    box.measurement = map;
    // A mean that is absent or 0 counts as no pupil measurement.
    box.pupilDataPresent = map.value(QStringLiteral("kPupilSize")).toDouble() != 0.0;
    drawPupilValueRow(QStringLiteral("Mean"), QStringLiteral("kPupilSize"));
    drawPupilValueRow(QStringLiteral("StandardDeviation"), QStringLiteral("kPupilSizeSTD"));
    drawPupilValueRow(QStringLiteral("Maximum"), QStringLiteral("kPupilSizeMax"));
    // Drawn by hand because drawPupilValueRow adds a rule under its row, and the last row has
    // none.
    painter.drawText(QRectF(box.box.left() + 0.35 * box.box.width(), box.y, 0.65 * box.box.width(), mm(5.5)),
                     Qt::AlignCenter | Qt::TextWordWrap, pupilValueText(box, QStringLiteral("kPupilSizeMin")));
    drawResultRow(reportText(detailedResultsTexts, QStringLiteral("Minimum")), QString(), QString(), mm(5.5), false,
                  false);
}

void ReportDocument::drawCheckbox(QPainter &painter, const QRect &square, const QString &labelKey, bool checked)
{
    const int radius = mmInt(1);
    // A checked box has no visible outline, only its orange fill.
    QPen outline(checked ? QColor(Qt::transparent) : TextColour, 1, Qt::SolidLine);
    // A PDF reader draws this hairline one pixel wide, its thinnest line; a JPG page does too.
    outline.setCosmetic(m_drawingJpgPage);
    painter.setPen(outline);
    painter.setBrush(QBrush(QColor(checked ? QStringLiteral("#FF6C00") : QStringLiteral("#FFFFFF")), Qt::SolidPattern));
    painter.drawRoundedRect(square, radius, radius, Qt::AbsoluteSize);
    if (checked) {
        // If the tick cannot be loaded, the orange fill still sets the box apart from an unchecked
        // one.
        QSvgRenderer tick(QStringLiteral(":/assets/images/TickWhite.svg"));
        if (tick.isValid())
            tick.render(&painter, QRectF(square));
        else
            qCWarning(lcReports) << "Could not load TickWhite.svg!";
    }
    // Text takes the pen's colour, so after a checked box the label would be invisible without
    // this change.
    QPen pen = painter.pen();
    pen.setWidth(mmInt(1));
    pen.setCosmetic(false);
    pen.setColor(TextColour);
    painter.setPen(pen);
    reportFontBold.setPointSizeF(8.5);
    painter.setFont(reportFontBold);
    // The label area is 15 mm high and centred on the square to leave room for wrapped text.
    // Beside a 4 mm square it starts 5.5 mm above it.
    const QRectF label(square.right() + mm(1.5), square.top() + (square.height() - mm(15)) / 2.0, mm(25), mm(15));
    painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                     reportText(detailedResultsTexts, labelKey));
}

namespace {

// A picture on a JPG page is drawn on whole pixels without smoothing its edges, as a reader
// shows the PDF's copy; the PDF's own drawing keeps the painter's hints.
template <typename Where>
void drawWithoutSmoothing(QPainter &painter, bool jpgPage, const Where &where, const QImage &image)
{
    // The hint is touched only if it was on, so the painter leaves with the setting it came with.
    const bool smoothEdges = jpgPage && painter.testRenderHint(QPainter::Antialiasing);
    if (smoothEdges)
        painter.setRenderHint(QPainter::Antialiasing, false);
    painter.drawImage(where, image);
    if (smoothEdges)
        painter.setRenderHint(QPainter::Antialiasing, true);
}

} // namespace

// This form scales the image to the target rectangle.
void ReportDocument::drawPicture(QPainter &painter, const QRectF &target, const QImage &image)
{
    drawWithoutSmoothing(painter, m_drawingJpgPage, target, image);
}

// This form keeps the image's own size and sets only its corner.
void ReportDocument::drawPicture(QPainter &painter, const QPointF &topLeft, const QImage &image)
{
    drawWithoutSmoothing(painter, m_drawingJpgPage, topLeft, image);
}
