// ReportDocument: the patient page.
#include "ReportDocument.h"

#include "PatientAge.h"
#include "Timing.h"

#include <QPainter>
#include <QTextLayout>

namespace {

// Draws the patient page in separate blocks: basic information, additional information, ocular
// health and free comments. Each block method takes the top-left corner of its block and places
// its content at fixed millimetre offsets from there; none returns the height it used, so the
// caller has to space the blocks. A block draws its title in extra bold, then switches the painter
// to the bold font, which drawRowText uses without setting one itself. The font members are shared
// with the results boxes, which is why the point size is set again before a font goes to the
// painter.
const QColor TextColour(QStringLiteral("#272727"));

QString orDashes(const QString &value)
{
    return value.isEmpty() ? QStringLiteral("--") : value;
}

} // namespace

// The comparison is case-sensitive: "Male" is looked up as a text key, while "male" or a free
// entry comes back as stored. An empty entry comes back empty, and drawBasicInfo turns it into
// "--".
QString ReportDocument::genderText() const
{
    const QString stored = patient("patientGender");
    for (const char *choice : {"Male", "Female", "Other"}) {
        if (stored == QLatin1String(choice))
            return reportText(patientRecordTexts, stored, stored);
    }
    return stored;
}

// Label and value share one top edge, the value starting 65 mm to the right. Font and pen are the
// painter's current ones, and the caller moves on to the next row itself.
void ReportDocument::drawRowText(QPainter &painter, qreal x, qreal top, const QString &labelKey, const QString &value)
{
    painter.drawText(QRectF(x, top, mm(65), mm(4)), Qt::AlignLeft | Qt::AlignTop,
                     reportText(detailedResultsTexts, labelKey));
    painter.drawText(QRectF(x + mm(65), top, mm(100), mm(4)), Qt::AlignLeft | Qt::AlignTop, value);
}

// Leaves the painter with a solid pen in the text colour. The blocks that start with this rule
// rely on that, as they set no pen before their title and rows.
static void sectionRule(QPainter &painter, const ReportDocument &doc, qreal x, qreal y)
{
    painter.setPen(QPen(TextColour, doc.mmInt(1), Qt::SolidLine));
    painter.drawLine(QPoint(static_cast<int>(x), static_cast<int>(y)),
                     QPoint(static_cast<int>(x + doc.mmInt(172)), static_cast<int>(y)));
}

void ReportDocument::drawBasicInfo(QPainter &painter, qreal x, qreal y)
{
    painter.setPen(QPen(TextColour));
    reportFontExtraBold.setPointSizeF(11);
    painter.setFont(reportFontExtraBold);
    painter.drawText(QRectF(x, y, mm(172), mm(4)), Qt::AlignLeft | Qt::AlignTop,
                     reportText(detailedResultsTexts, QStringLiteral("PatientInfo")));

    sectionRule(painter, *this, x, y + mmInt(6));

    reportFontExtraBold.setPointSizeF(8.5);
    painter.setFont(reportFontExtraBold);
    painter.drawText(QRectF(x, y + mm(8), mm(172), mm(4)), Qt::AlignLeft | Qt::AlignTop,
                     reportText(detailedResultsTexts, QStringLiteral("PatientBasicInfo")));

    reportFontBold.setPointSizeF(8.5);
    painter.setFont(reportFontBold);
    const QString patientBirthday = patient("patientBirthday");
    QString birthday = QStringLiteral("--");
    // The date stays visible even when no age can be worked out from it; "-" then stands in for
    // the number. The arg() call binds to the translated text alone, so nothing in the stored date
    // is taken as a place marker.
    if (!patientBirthday.isEmpty()) {
        const std::optional<int> years = PatientAge::years(patientBirthday, Timing::today());
        // "age %1": one form for any number, so no language needs a plural.
        birthday = patientBirthday + QStringLiteral(" (") +
                   reportText(detailedResultsTexts, QStringLiteral("AgeYears"), QStringLiteral("%1"))
                       .arg(years ? QString::number(*years) : QStringLiteral("-")) +
                   QStringLiteral(")");
    }
    // Rows start at 14, 20, 26 and 32 mm, so the block ends 36 mm below y.
    qreal row = y + mmInt(14);
    drawRowText(painter, x, row, QStringLiteral("PatientID"), patient("studyID"));
    row += mmInt(6);
    drawRowText(painter, x, row, QStringLiteral("PatientName"), orDashes(patient("patientName")));
    row += mmInt(6);
    drawRowText(painter, x, row, QStringLiteral("PatientBirthday"), birthday);
    row += mmInt(6);
    drawRowText(painter, x, row, QStringLiteral("PatientGender"), orDashes(genderText()));
}

void ReportDocument::drawAdditionalInfo(QPainter &painter, qreal x, qreal y)
{
    sectionRule(painter, *this, x, y);
    reportFontExtraBold.setPointSizeF(8.5);
    painter.setFont(reportFontExtraBold);
    painter.drawText(QRectF(x, y + mm(2), mm(172), mm(4)), Qt::AlignLeft | Qt::AlignTop,
                     reportText(detailedResultsTexts, QStringLiteral("PatientAdditionalInfo")));

    reportFontBold.setPointSizeF(8.5);
    painter.setFont(reportFontBold);
    // The row's label text and the patient entry it shows.
    const std::pair<const char *, const char *> rows[] = {
        {"PatientEthnicity", "patientEthnicity"},
        {"PatientOccupation", "patientOccupation"},
        {"PatientStudentCurrentGrade", "patientStudentCurrentGrade"},
        {"PatientAcademicQualification", "patientAcademicQualification"},
        {"PatientPhoneNumber", "patientPhone"},
        {"PatientEmail", "patientEmail"},
    };
    qreal row = y + mmInt(8);
    // The table's order is the order on the page. Six rows from 8 mm put the address at 44 mm;
    // another entry would push it and the organization rows down by 6 mm.
    for (const auto &[key, value] : rows) {
        drawRowText(painter, x, row, QLatin1String(key), orDashes(patient(value)));
        row += mmInt(6);
    }

    const QVariantMap patientAddress = request.patientMap(QStringLiteral("patientAddress"));
    QStringList lines;
    // A missing part still takes its line as "--", so the address has five entries, with 4 mm for
    // each in the 20 mm box below.
    for (const char *key : {"AddressLine1", "AddressLine2", "PostalCode", "City", "Country"})
        lines << orDashes(patientAddress.value(QLatin1String(key)).toString());
    painter.drawText(QRectF(x, row, mm(65), mm(4)), Qt::AlignLeft | Qt::AlignTop,
                     reportText(detailedResultsTexts, QStringLiteral("PatientAddress")));
    painter.drawText(QRectF(x + mm(65), row, mm(100), mm(20)), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     lines.join(QLatin1Char('\n')));
    // The 20 mm address box plus the usual 2 mm gap. The organization rows land at 66 and 72 mm,
    // and the block ends at 76 mm.
    row += mmInt(22);
    drawRowText(painter, x, row, QStringLiteral("PatientOrganizationName"), orDashes(patient("organizationName")));
    row += mmInt(6);
    drawRowText(painter, x, row, QStringLiteral("PatientOrganizationSite"), orDashes(patient("organizationSite")));
}

void ReportDocument::drawOcularHealth(QPainter &painter, qreal x, qreal y)
{
    sectionRule(painter, *this, x, y);
    reportFontExtraBold.setPointSizeF(8.5);
    painter.setFont(reportFontExtraBold);
    painter.drawText(QRectF(x, y + mm(2), mm(172), mm(4)), Qt::AlignLeft | Qt::AlignTop,
                     reportText(detailedResultsTexts, QStringLiteral("PatientOcularHealthInfo")));

    reportFontBold.setPointSizeF(8.5);
    painter.setFont(reportFontBold);
    painter.drawText(QRectF(x, y + mm(8), mm(65), mm(4)), Qt::AlignLeft | Qt::AlignTop,
                     reportText(detailedResultsTexts, QStringLiteral("PatientOcularConditions")));

    // Without an attached patient the list is empty: no boxes rather than guessed ones.
    const int squareSide = static_cast<int>(mm(4));
    const QVariantList conditions = request.patientList(QStringLiteral("eyeHealthConditions"));
    // At most ten conditions are drawn, five to a row and 36 mm apart. Index 7, for instance,
    // gives column 2 of the second row: 72 mm from x and 28 mm below y.
    for (int i = 0; i < 10 && i < conditions.size(); ++i) {
        const QVariantMap condition = conditions.at(i).toMap();
        const qreal top = y + mm(i < 5 ? 16 : 28);
        const qreal left = x + mm(36.0 * (i % 5));
        drawCheckbox(painter, QRect(static_cast<int>(left), static_cast<int>(top), squareSide, squareSide),
                     condition.value(QStringLiteral("key")).toString(),
                     condition.value(QStringLiteral("checked")).toBool());
    }

    // drawCheckbox leaves its own pen, brush and font on the painter. Setting font and pen here
    // makes the text below look the same whether or not the list had entries.
    reportFontBold.setPointSizeF(8.5);
    painter.setFont(reportFontBold);
    painter.setPen(QPen(TextColour));
    drawRowText(painter, x, y + mm(40), QStringLiteral("PatientOtherOcularConditions"),
                orDashes(patient("otherEyeHealthConditions")));
    painter.drawText(QRectF(x, y + mm(48), mm(65), mm(4)), Qt::AlignLeft | Qt::AlignTop,
                     reportText(detailedResultsTexts, QStringLiteral("PatientCorrectionGiven")));
    // The label was drawn on the left like a row's, so the box gets an empty label key and stands
    // in the value column.
    drawCheckbox(painter, QRect(static_cast<int>(x + mm(65)), static_cast<int>(y + mm(48)), squareSide, squareSide),
                 QString(), request.patientFlag(QStringLiteral("correctionGiven")));
}

void ReportDocument::drawAdditionalComments(QPainter &painter, qreal x, qreal y)
{
    sectionRule(painter, *this, x, y);
    reportFontExtraBold.setPointSizeF(8.5);
    painter.setFont(reportFontExtraBold);
    painter.drawText(QRectF(x, y + mm(2), mm(172), mm(4)), Qt::AlignLeft | Qt::AlignTop,
                     reportText(detailedResultsTexts, QStringLiteral("PatientAdditionalComments")));

    reportFontBold.setPointSizeF(8.5);
    painter.setFont(reportFontBold);
    // The box ends 2 mm above the footer rule (276 mm at the driver's position); longer
    // comments are cut instead of running into the footer.
    const QRectF box(x, y + mm(8), mm(172), mm(30));
    // The layout takes the font as it is now and measures for the painter's device, so the point
    // size has to be set before this line.
    QTextLayout layout(patient("additionalComments"), reportFontBold, painter.device());
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    // A word wider than the box is broken inside instead of running past the right edge.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal lineTop = 0;
    QList<QTextLine> lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width has to come first: a line has its text and height only once it is set.
        line.setLineWidth(box.width());
        if (lineTop + line.height() > box.height())
            break;
        line.setPosition(QPointF(0, lineTop));
        lineTop += line.height();
        lines << line;
    }
    layout.endLayout();
    // The kept lines are drawn one by one because the layout also holds the line that did not fit.
    // Their positions are relative to the box corner.
    for (const QTextLine &line : lines)
        line.draw(&painter, box.topLeft());
}
