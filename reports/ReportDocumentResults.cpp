// ReportDocument: the results page's refraction comparison, keratometry section and the per-eye
// exam results box both of them draw.
#include "ReportDocument.h"

#include "ReportValues.h"
#include "ShownResult.h"
#include "ValueText.h"

#include <QImage>
#include <QPainter>

namespace {

// Draws, for both eyes side by side, the comparison of the report refraction with the current
// glasses and the keratometry section. Both end in drawExamResultsBox, which starts a box with
// beginResultBox and fills it row by row, each row moving the shared position down. The values
// come from the members setReportData prepares, including the agreement codes and the glasses'
// spherical equivalent, so it has to run first. The left eye takes the left column and the right
// eye the right one. The boxes change the painter's font, so code that draws text after them sets
// its own.
const QColor TextColour(QStringLiteral("#272727"));
// Keeps the threshold on the same line as its comparison sign and its unit when the message wraps.
const QChar NoBreakSpace(0x00A0);
// After every axis, as the pages write it.
const QString DegreeSign = QString::fromUtf8(ShownResult::degreeSign);
const QString PrismUnit = QString(QChar(0x0394));
// A value not entered or not measured reads "-" alone: a unit beside it would read as a number.
const QString DiopterPlaceholder = QStringLiteral("-");
const QString MmPlaceholder = QStringLiteral("-");
const QString AxisPlaceholder = QStringLiteral("-");

QString signedText(double value, const QString &unit)
{
    // The signed format of the map values for the prescription elements.
    return ValueText::format(value, 2, true, QStringLiteral(" ") + unit);
}

// A list may be shorter than the prescription has values. A position past its end reads "-", the
// same as a value not entered, so callers need no length check; the index must not be negative.
QVariant element(const QVariantList &list, int index)
{
    return index < list.size() ? list.at(index) : QVariant(QStringLiteral("-"));
}

// A prescription element as signed text; "-" (or anything that is no number) gives the
// placeholder, and so does 0 when zeroIsMissing.
QString glassesValue(const QVariantList &glasses, int index, const QString &unit, bool zeroIsMissing)
{
    double x = 0;
    if (!ReportValues::prescriptionNumber(element(glasses, index), &x) || (zeroIsMissing && x == 0.0))
        return QStringLiteral("-");
    return signedText(x, unit);
}

struct AgreementState
{
    QColor colour;
    QString icon;
};

// Code 0 gives green with a check mark and 1 gives red with a warning. The remaining codes, -1
// among them, give yellow with the warning: no comparison could be made. The cases have to match
// those of the message in drawRefractionComparison.
AgreementState agreementState(int code)
{
    static const QString check = QStringLiteral(":/assets/images/circle-check-light.png");
    static const QString warning = QStringLiteral(":/assets/images/triangle-exclamation-light.png");
    switch (code) {
    case 0:
        return {QColor(197, 224, 179), check};
    case 1:
        return {QColor(244, 108, 108), warning};
    default:
        return {QColor(255, 229, 153), warning};
    }
}

// The report's measurement maps hold the values as the pages showed them.
ShownResult::Options shownMapValues()
{
    ShownResult::Options options;
    options.shownValues = true;
    return options;
}

} // namespace

// Draws one eye's box, either keratometry with the pupil block or refraction beside the current
// glasses. It returns no height: the refraction rows end 38.8 mm below y and the keratometry box,
// pupil block included, 72.8 mm below it.
void ReportDocument::drawExamResultsBox(QPainter &painter, qreal x, qreal y, qreal width, bool keratometry,
                                        bool rightEye)
{
    const QVariantMap &map = rightEye ? autorrefractionOD : autorrefractionOS;
    const QVariantList &glasses = rightEye ? currentGlassesOD : currentGlassesOS;
    // The 60 mm are not a limit for the rows; of the box's height, only the fogging icon's
    // proportions depend on it.
    const QRectF rect(x, y, width, mm(60));
    beginResultBox(painter, rect, map);

    // A copy of the pen is widened for the top line, so box.pen stays thin and can be set again
    // for the rules between the rows.
    QPen pen = box.pen;
    pen.setWidth(mmInt(1));
    painter.setPen(pen);
    painter.drawLine(QPoint(static_cast<int>(rect.left() + mm(0.5)), static_cast<int>(rect.top())),
                     QPoint(static_cast<int>(rect.right()), static_cast<int>(rect.top())));
    painter.setPen(box.pen);

    reportFontExtraBold.setPointSizeF(8.5);
    painter.setFont(reportFontExtraBold);
    const auto text = [this](const char *id) {
        return reportText(detailedResultsTexts, QLatin1String(id));
    };
    const qreal header = mm(5.8);
    const qreal row = mm(5.5);
    const int mode = map.value(QStringLiteral("measureMode")).toInt();

    if (keratometry) {
        // The heading is centred over the value columns and has to be drawn first, since the row
        // after it moves box.y down.
        painter.drawText(QRectF(rect.left() + 0.35 * width, box.y, 0.65 * width, header),
                         Qt::AlignCenter | Qt::TextWordWrap, text("ExamResults"));
        drawResultRow(text("Keratometry"), QString(), QString(), header, true, false);
        reportFontBold.setPointSizeF(8.5);
        painter.setFont(reportFontBold);

        // ShownResult decides whether there is keratometry to show; the map's keys are not tested
        // here for that.
        const ShownResult described = ShownResult::of(map, shownMapValues());
        const bool shown = described.hasKeratometry();
        const QString axis = text("Axis");
        const QString meanLabel = QStringLiteral("K ") + text("Mean").toLower();
        if (shown) {
            const auto d = [&map](const char *key) {
                return formatSignedValue(map, QLatin1String(key), QStringLiteral("D"), DiopterPlaceholder);
            };
            const auto r = [&map](const char *key) {
                return formatSignedValue(map, QLatin1String(key), QStringLiteral("mm"), MmPlaceholder);
            };
            // The axis is printed as stored, with no number format: 90 reads "90°". An absent or
            // empty one gives "-" without the degree sign.
            const auto axisText = [&map](const char *key) {
                const QVariant axis = map.value(QLatin1String(key));
                return axis.isValid() && !axis.toString().isEmpty() ? axis.toString() + DegreeSign : AxisPlaceholder;
            };
            QString cylinder = DiopterPlaceholder;
            // The cylinder is formatted without the sign option that the K values use.
            if (map.contains(QStringLiteral("kCylDiopter")))
                cylinder = ValueText::format(map.value(QStringLiteral("kCylDiopter")).toDouble(), 2, false, u" D");
            // This axis comes from ShownResult instead of the map, so it is left out whenever
            // ShownResult has none to show.
            const QString cylinderAxis = described.has(ShownResult::KCylinderAxis)
                                             ? described.text(ShownResult::KCylinderAxis)
                                             : AxisPlaceholder;
            drawResultRow(QStringLiteral("K1"), d("k1Diopter"), r("k1Mm"), row, true, false);
            // An axis has no value in millimetres, so the second cell stays empty.
            drawResultRow(axis + QStringLiteral(" (K1)"), axisText("k1Axis"), QString(), row, true, false);
            drawResultRow(QStringLiteral("K2"), d("k2Diopter"), r("k2Mm"), row, true, false);
            drawResultRow(axis + QStringLiteral(" (K2)"), axisText("k2Axis"), QString(), row, true, false);
            drawResultRow(meanLabel, d("kAvgDiopter"), r("kAvgMm"), row, true, false);
            drawResultRow(text("Cylinder"), cylinder, QString(), row, true, false);
            drawResultRow(text("AxisCylinder"), cylinderAxis, QString(), row, false, false);
        } else {
            // The same seven rows with placeholders. They keep the pupil block at 44.3 mm, a 5.8
            // mm header and seven rows of 5.5 mm, so that it lines up with the other eye's box.
            drawResultRow(QStringLiteral("K1"), DiopterPlaceholder, MmPlaceholder, row, true, false);
            drawResultRow(axis + QStringLiteral(" (K1)"), AxisPlaceholder, QString(), row, true, false);
            drawResultRow(QStringLiteral("K2"), DiopterPlaceholder, MmPlaceholder, row, true, false);
            drawResultRow(axis + QStringLiteral(" (K2)"), AxisPlaceholder, QString(), row, true, false);
            drawResultRow(meanLabel, DiopterPlaceholder, MmPlaceholder, row, true, false);
            drawResultRow(text("Cylinder"), DiopterPlaceholder, QString(), row, true, false);
            drawResultRow(text("AxisCylinder"), AxisPlaceholder, QString(), row, false, false);
        }
        // Drawn with or without keratometry, as the pupil size has its own test for missing data.
        drawPupilSizeBlock(map);
        return;
    }

    // applySubjectiveRefraction removes this key, so an eye whose measurement was replaced by the
    // subjective refraction shows no fogging icon.
    const bool fogging = map.value(QStringLiteral("isFoggingResult")).toBool();
    drawResultRow(text("Refraction"), text("ExamResults"), text("CurrentRx"), header, true, fogging);
    reportFontBold.setPointSizeF(8.5);
    painter.setFont(reportFontBold);

    const bool keratometryOnly = mode == 2;
    // For a keratometry-only measurement the gated values read "-" even if the map holds numbers
    // for them. Sphere, cylinder and spherical equivalent are gated; addition and prism are shown
    // whenever their key is there.
    const auto measured = [&map, keratometryOnly](const char *key, bool gated) {
        if (gated && keratometryOnly)
            return DiopterPlaceholder;
        return formatSignedValue(map, QLatin1String(key), QStringLiteral("D"), DiopterPlaceholder);
    };
    // No axis beside a cylinder that reads zero, nor for a result without refraction.
    const ShownResult described = ShownResult::of(map, shownMapValues());
    const QString measuredAxis =
        described.has(ShownResult::Axis) ? described.text(ShownResult::Axis) : QStringLiteral("-");

    double number = 0;
    const QString glassesCylinder = glassesValue(glasses, 1, QStringLiteral("D"), false);
    // The parsed number only proves that the entry is one. What is printed is the entry itself,
    // trimmed, so "90" reads "90°" and not "90.00".
    const QString glassesAxis = ReportValues::prescriptionNumber(element(glasses, 2), &number)
                                    ? element(glasses, 2).toString().trimmed() + DegreeSign
                                    : QStringLiteral("-");

    // For the glasses, a sphere or cylinder of 0 is a valid prescription and is printed. In the
    // rows for spherical equivalent, addition and prism the last argument is true, and 0 reads
    // "-".
    drawResultRow(text("Sphere"), measured("s", true), glassesValue(glasses, 0, QStringLiteral("D"), false), row, true,
                  false);
    drawResultRow(text("Cylinder"), measured("c", true), glassesCylinder, row, true, false);
    drawResultRow(text("Axis"), measuredAxis, glassesAxis, row, true, false);
    drawResultRow(text("SphericalEquivalent"), measured("se", true),
                  glassesValue(glasses, 3, QStringLiteral("D"), true), row, true, false);
    drawResultRow(text("Addition"), measured("add", false), glassesValue(glasses, 4, QStringLiteral("D"), true), row,
                  true, false);
    // The last row has no rule under it.
    drawResultRow(text("Prism"), formatSignedValue(map, QStringLiteral("prism"), PrismUnit, DiopterPlaceholder),
                  glassesValue(glasses, 5, PrismUnit, true), row, false, false);
}

// Two columns of 84 mm with 4 mm between them fill the page's 172 mm. Without the refraction
// section the headings come first and push the boxes down by 6 mm.
void ReportDocument::drawKeratometrySection(QPainter &painter, qreal x, qreal y)
{
    qreal top = y;
    if (!request.sections.refraction) {
        // The refraction section carries this band otherwise.
        reportFontExtraBold.setPointSizeF(12);
        painter.setFont(reportFontExtraBold);
        painter.setBrush(QBrush(QColor(QStringLiteral("#FFFFFF")), Qt::SolidPattern));
        QPen pen = painter.pen();
        pen.setColor(TextColour);
        painter.setPen(pen);
        const QString band = reportText(detailedResultsTexts, QStringLiteral("VisualExam"));
        painter.drawText(QRectF(x, top, mm(84), mm(6)), Qt::AlignLeft | Qt::AlignTop, band);
        painter.drawText(QRectF(x + mm(88), top, mm(84), mm(6)), Qt::AlignLeft | Qt::AlignTop, band);
        top += mm(6);
    }
    // The two flags are keratometry and right eye, so the left eye is drawn first, in the left
    // column.
    drawExamResultsBox(painter, x, top, mm(84), true, false);
    drawExamResultsBox(painter, x + mm(88), top, mm(84), true, true);
}

// Works in passes over both columns: coloured banners, icons with eye names, messages, then
// captions and boxes. The banners have to come first, as they would cover the text otherwise.
void ReportDocument::drawRefractionComparison(QPainter &painter, qreal x, qreal y)
{
    QPen pen = painter.pen();
    // The banners are filled without an outline. The solid style has to return before the texts,
    // because QPainter draws no text with this pen style.
    pen.setStyle(Qt::NoPen);
    pen.setWidth(mmInt(0.3));
    pen.setColor(TextColour);
    painter.setPen(pen);

    // This format drops trailing zeros: 0.5 reads "0.5" and 1.0 reads "1".
    const QString threshold = QString::number(configuration.visualExamHandle1, 'g', 6);
    const QString difference = reportText(detailedResultsTexts, QStringLiteral("Difference"));
    // With a threshold of 0.5, code 0 adds "(< 0.5 D" and code 1 "(≥ 0.5 D", each followed by the
    // word for difference. Code -1 blames the current glasses, and any other code the results.
    const auto message = [&](int code) {
        switch (code) {
        case 0:
            return reportText(detailedResultsTexts, QStringLiteral("AgreeText")) + QStringLiteral(" (<") +
                   NoBreakSpace + threshold + NoBreakSpace + QStringLiteral("D ") + difference + QStringLiteral(")");
        case 1:
            return reportText(detailedResultsTexts, QStringLiteral("DisagreeText")) + QStringLiteral(" (") +
                   QChar(0x2265) + NoBreakSpace + threshold + NoBreakSpace + QStringLiteral("D ") + difference +
                   QStringLiteral(")");
        case -1:
            return reportText(detailedResultsTexts, QStringLiteral("CurrentRxError"));
        default:
            return reportText(detailedResultsTexts, QStringLiteral("ResultsError"));
        }
    };

    // Holds what differs between the eyes, so that each pass can be one loop.
    struct Column
    {
        qreal left;
        int code;
        QString eyeLabel;
        bool rightEye;
    };
    const Column columns[] = {
        {x, rxAgreementOS, reportText(detailedResultsTexts, QStringLiteral("LeftEye")), false},
        {x + mm(88), rxAgreementOD, reportText(detailedResultsTexts, QStringLiteral("RightEye")), true},
    };
    for (const Column &column : columns) {
        painter.setBrush(QBrush(agreementState(column.code).colour, Qt::SolidPattern));
        painter.drawRect(QRectF(column.left, y, mm(84), mm(16)));
    }

    pen.setStyle(Qt::SolidLine);
    painter.setPen(pen);
    reportFontExtraBold.setPointSizeF(11);
    painter.setFont(reportFontExtraBold);
    const int textFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
    for (const Column &column : columns) {
        const QImage icon(agreementState(column.code).icon);
        // Without the image the text keeps its place. The icon's 10 mm and a 3 mm margin on either
        // side make up the 16 mm before the text.
        if (!icon.isNull())
            drawPicture(painter, QRectF(column.left + mm(3), y + mm(3), mm(10), mm(10)), icon);
        // Name and message share one rectangle and are both centred vertically. The blank lines
        // after the name lift it above the middle, and the line break before the message moves
        // that below it, so the two fonts do not overlap.
        painter.drawText(QRectF(column.left + mm(16), y, mm(68), mm(16)), textFlags,
                         column.eyeLabel + QStringLiteral("\n\n"));
    }
    reportFontBold.setPointSizeF(8.5);
    painter.setFont(reportFontBold);
    for (const Column &column : columns) {
        painter.drawText(QRectF(column.left + mm(16), y, mm(68), mm(16)), textFlags,
                         QStringLiteral("\n") + message(column.code));
    }

    const QString caption = reportText(detailedResultsTexts, QStringLiteral("VisualExam"));
    for (const Column &column : columns) {
        // Set again inside the loop because the first eye's box leaves the 8.5 pt bold font on the
        // painter, and the second caption would be drawn in it.
        reportFontExtraBold.setPointSizeF(11);
        painter.setFont(reportFontExtraBold);
        painter.setBrush(QBrush(QColor(QStringLiteral("#FFFFFF")), Qt::SolidPattern));
        painter.drawText(QRectF(column.left, y + mm(18), mm(84), mm(4)), Qt::AlignLeft | Qt::AlignTop, caption);
        // The box starts 24 mm down, 2 mm below the caption's area, and its last row ends at 62.8
        // mm.
        drawExamResultsBox(painter, column.left, y + mm(24), mm(84), false, column.rightEye);
    }
    // Replaces the font the last box left, so the painter goes back to the caller with the
    // caption's font and a white brush.
    reportFontExtraBold.setPointSizeF(11);
    painter.setFont(reportFontExtraBold);
    painter.setBrush(QBrush(QColor(QStringLiteral("#FFFFFF")), Qt::SolidPattern));
}
