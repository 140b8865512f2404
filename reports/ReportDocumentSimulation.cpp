// ReportDocument: the visual-acuity simulation, the letter images of both eyes as the patient
// sees them uncorrected, with the current glasses and with the new glasses.
#include "ReportDocument.h"

#include <QImage>
#include <QPainter>

namespace {

// Prepares and draws a grid of simulated letters, one row per eye and one column per kind of
// correction. queueLetterImages hands the image files to the picture queue ahead of time, and
// drawVisualAcuitySimulation asks for the same files by path and places them. Both go through the
// same small tests to decide which slots hold a letter, and both build the path from the same
// parts; a change to one has to be made in the other, or images are queued that the page does not
// use. The drawing then adds headings, acuity labels and legend on top of the images.
const QColor EmptySlotColour(QStringLiteral("#B4B4B4"));

// An index past the end counts as a dash, so a short or empty list needs no check by the caller.
// An empty text is not a dash.
bool isDash(const QVariantList &list, int index)
{
    return index >= list.size() || list.at(index).toString().trimmed() == QLatin1String("-");
}

// A single filled value is enough: "-" and "-0.50" count as glasses, "-" and "-" do not.
bool hasCurrentGlasses(const QVariantList &glasses)
{
    return !(isDash(glasses, 0) && isDash(glasses, 1));
}

// The eye needs a sphere entry and a mode other than 2; a missing measureMode reads 0 and passes.
bool takesPart(const QVariantMap &map)
{
    return map.contains(QStringLiteral("s")) && map.value(QStringLiteral("measureMode")).toInt() != 2;
}

// The dash for a missing element is what isAcuity rejects, so such a slot shows no letter while
// its label still reads "-".
QString elementText(const QVariantList &list, int index)
{
    return index < list.size() ? list.at(index).toString() : QStringLiteral("-");
}

// Tests for a filled value, not for a number: " 0.8 " passes, while blanks, "-" and "--" do not.
bool isAcuity(const QString &value)
{
    const QString text = value.trimmed();
    return !text.isEmpty() && text != QLatin1String("-") && text != QLatin1String("--");
}

// Whether a slot's letter shows: only beside an acuity value. Without one the simulated letter
// would stand for a sight nobody measured (the uncorrected letter of a missing acuity is a sharp
// one), so the slot stays an empty box. Slots: uncorrected, current glasses, new glasses.
bool showsLetter(int slot, const QString &uncorrectedVa, const QVariantList &glasses, const QVariantMap &map)
{
    if (slot == 0)
        return isAcuity(uncorrectedVa);
    // Elements 6 and 7 are the near and far acuity of the current glasses. One of them is enough
    // to show the letter, as with the new glasses below.
    if (slot == 1)
        return isAcuity(elementText(glasses, 6)) || isAcuity(elementText(glasses, 7));
    return isAcuity(map.value(QStringLiteral("van")).toString()) ||
           isAcuity(map.value(QStringLiteral("vaf")).toString());
}

QString newGlassesLetters(bool subjectiveRefraction)
{
    return subjectiveRefraction ? QStringLiteral("LetterConvSubjectiveRefraction")
                                : QStringLiteral("LetterConvAutorrefraction");
}

} // namespace

// Uses no report members, which lets the queued lambda call it without holding the report. A file
// that cannot be read comes back as a null image, which the drawing takes as a blank slot.
QImage ReportDocument::letterImage(const QString &path, int slotPixels)
{
    QImage image(path);
    if (image.isNull())
        return image;
    image.invertPixels(QImage::InvertRgb);
    // The longer side fills the slot: 200 x 100 pixels in a slot of 300 become 300 x 150.
    QImage scaled = image.scaled(slotPixels, slotPixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // The PDF writer takes 32-bit pixels and converts anything else itself, on the report
    // thread; the grey letters of result imaging are converted here, on a worker thread.
    if (!scaled.hasAlphaChannel() && scaled.format() != QImage::Format_RGB32)
        scaled.convertTo(QImage::Format_RGB32);
    return scaled;
}

void ReportDocument::queueLetterImages()
{
    // The same slots, in the same order, as drawVisualAcuitySimulation fills.
    const int slotPixels = mmInt(36);
    // The index is the slot number that showsLetter expects, so the order must not change on its
    // own.
    const QString names[3] = {QStringLiteral("LetterConvUncorrected"), QStringLiteral("LetterConvCurrentGlasses"),
                              newGlassesLetters(request.useSubjRefr)};
    const struct
    {
        const char *suffix;
        const QVariantMap &map;
        const QVariantList &glasses;
        QString uncorrectedVa;
    } eyes[] = {
        {"OS", autorrefractionOS, currentGlassesOS, patientUncorrectedVA.value(QStringLiteral("OS")).toString()},
        {"OD", autorrefractionOD, currentGlassesOD, patientUncorrectedVA.value(QStringLiteral("OD")).toString()}};
    for (const auto &eye : eyes) {
        if (!takesPart(eye.map))
            continue;
        for (int i = 0; i < 3; ++i) {
            // The glasses test applies to slot 1 alone; the other two slots depend on their acuity
            // values.
            if ((i == 1 && !hasCurrentGlasses(eye.glasses)) || !showsLetter(i, eye.uncorrectedVa, eye.glasses, eye.map))
                continue;
            const QString path = detailedResultsDir + names[i] + QLatin1String(eye.suffix) + QStringLiteral(".png");
            // Path and size are captured by value, because the loader can run after this loop has
            // moved on. A slot of 425 pixels at scale 0.5 gives 212.5, rounded to 213.
            queuePicture(path,
                         [path, slotPixels](double scale) { return letterImage(path, qRound(slotPixels * scale)); });
        }
    }
}

// Draws in layers: images first, then headings and labels, which reach into the slots and would
// otherwise be covered.
void ReportDocument::drawVisualAcuitySimulation(QPainter &painter, qreal x0, qreal y0)
{
    const auto text = [this](const char *id) {
        return reportText(detailedResultsTexts, QLatin1String(id));
    };

    reportFontExtraBold.setPointSizeF(11);
    painter.setFont(reportFontExtraBold);
    painter.drawText(QRectF(x0, y0, mm(172), mm(105)), Qt::AlignLeft | Qt::AlignTop, text("VisualAcSimulation"));
    reportFontBold.setPointSizeF(8.5);
    painter.setFont(reportFontBold);
    painter.drawText(QRectF(x0, y0 + mm(5), mm(172), mm(15)), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     text("DisclaimerText"));

    // Points into the report's own maps and lists, so an Eye is meant for this one call. A rowTop
    // of -1 marks an eye without a row.
    struct Eye
    {
        const char *suffix;
        const QVariantMap *map;
        const QVariantList *glasses;
        QString uncorrectedVa;
        QString name;
        bool takesPart;
        bool glassesGiven;
        qreal rowTop = -1;
    };
    Eye eyes[] = {
        {"OS", &autorrefractionOS, &currentGlassesOS, patientUncorrectedVA.value(QStringLiteral("OS")).toString(),
         text("LeftEye"), takesPart(autorrefractionOS), hasCurrentGlasses(currentGlassesOS)},
        {"OD", &autorrefractionOD, &currentGlassesOD, patientUncorrectedVA.value(QStringLiteral("OD")).toString(),
         text("RightEye"), takesPart(autorrefractionOD), hasCurrentGlasses(currentGlassesOD)},
    };

    const qreal gridX = x0 + mm(30);
    const qreal gridY = y0 + mm(16);
    const qreal slot = mm(36);
    // Slots of 36 mm in steps of 41 mm leave gaps of 5 mm; the 30 mm to the left of the grid hold
    // the eye names.
    const qreal slotX[3] = {gridX, gridX + mm(41), gridX + mm(82)};
    eyes[0].rowTop = eyes[0].takesPart ? gridY : -1;
    // The right eye moves up to the top row when the left one takes no part. With both, the rows
    // are 33 mm apart although a slot is 36 mm high, so they overlap by 3 mm.
    eyes[1].rowTop = eyes[1].takesPart ? (eyes[0].takesPart ? gridY + mm(33) : gridY) : -1;

    const int slotPixels = mmInt(36);
    const QString newGlasses = newGlassesLetters(request.useSubjRefr);
    for (const Eye &eye : eyes) {
        if (!eye.takesPart)
            continue;
        const QString names[3] = {QStringLiteral("LetterConvUncorrected"), QStringLiteral("LetterConvCurrentGlasses"),
                                  newGlasses};
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && !eye.glassesGiven)
                continue;
            const QRectF box(slotX[i], eye.rowTop, slot, slot);
            // The box marks a slot that exists but has no acuity. A slot for glasses that were not
            // given was passed over above and gets no box.
            if (!showsLetter(i, eye.uncorrectedVa, *eye.glasses, *eye.map)) {
                // Keeps the grey pen from colouring the headings and labels drawn later.
                painter.save();
                painter.setPen(QPen(EmptySlotColour, mmInt(1) / 4.0));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(box);
                painter.restore();
                continue;
            }
            const QString path = detailedResultsDir + names[i] + QLatin1String(eye.suffix) + QStringLiteral(".png");
            const QImage scaled = pageImage(
                path, [&path, slotPixels](double scale) { return letterImage(path, qRound(slotPixels * scale)); });
            if (scaled.isNull())
                continue; // a missing image leaves its slot blank
            drawPicture(painter, box, scaled);
        }
    }

    // Headings over the top row.
    reportFontBold.setPointSizeF(8.5);
    // The painter works with its own copy of the font, so a new size or style takes effect with
    // the next setFont.
    painter.setFont(reportFontBold);
    const int headingFlags = Qt::AlignHCenter | Qt::AlignTop;
    painter.drawText(QRectF(slotX[0], gridY - mm(3), slot, mm(4)), headingFlags, text("Uncorrected"));
    const bool glassesHeading = (eyes[0].glassesGiven && autorrefractionOS.contains(QStringLiteral("s"))) ||
                                (eyes[1].glassesGiven && autorrefractionOD.contains(QStringLiteral("s")));
    if (glassesHeading)
        painter.drawText(QRectF(slotX[1], gridY - mm(3), slot, mm(4)), headingFlags, text("CurrentGlasses"));
    painter.drawText(QRectF(slotX[2], gridY - mm(3), slot, mm(4)), headingFlags, text("NewGlasses"));

    // Acuity labels inside the bottom of each slot.
    reportFontBold.setPointSizeF(7);
    painter.setFont(reportFontBold);
    const qreal one = mmInt(1);
    const QString near = text("VANLetter") + QStringLiteral(" ");
    const QString far = text("VAFLetter") + QStringLiteral(" ");
    // Puts the near value to the left and the far value to the right of the slot's centre. Each
    // half of about 18 mm gives up 1 mm, which leaves 2 mm between the texts.
    const auto pair = [&](qreal left, qreal top, const QString &nearValue, const QString &farValue) {
        const qreal half = slot / 2.0;
        painter.drawText(QRectF(left, top, half - one, mm(4)), Qt::AlignRight | Qt::AlignTop, near + nearValue);
        painter.drawText(QRectF(left + half + one, top, half - one, mm(4)), Qt::AlignLeft | Qt::AlignTop,
                         far + farValue);
    };
    for (const Eye &eye : eyes) {
        if (!eye.takesPart)
            continue;
        // The label starts 31 mm below the slot's top. In the top row its 4 mm reach past the 33
        // mm where the second row begins, so the labels have to wait until both rows of images are
        // drawn.
        const qreal band = eye.rowTop + slot - mm(5);
        // True for the right eye below a left one. The narrower rectangle moves the centred text
        // half a millimetre to the left.
        const bool bottomRow = eye.rowTop > gridY;
        painter.drawText(QRectF(slotX[0], band, bottomRow ? slot - one : slot, mm(4)), Qt::AlignHCenter | Qt::AlignTop,
                         far + eye.uncorrectedVa);
        if (eye.glassesGiven)
            pair(slotX[1], band, elementText(*eye.glasses, 6), elementText(*eye.glasses, 7));
        // A missing entry is printed as a dash, in line with elementText for the current glasses.
        pair(slotX[2], band, eye.map->value(QStringLiteral("van"), QStringLiteral("-")).toString(),
             eye.map->value(QStringLiteral("vaf"), QStringLiteral("-")).toString());
    }

    // The legend keeps its place above the footer wherever the section starts.
    reportFontBold.setItalic(true);
    painter.setFont(reportFontBold);
    static const char *const notations[] = {"Decimal", "LogMAR", "SnellenFt", "SnellenM"};
    // Notations 0 to 3 pick a text, for example 1 picks LogMAR. Any other number leaves this line
    // empty, and the two legend lines below keep their places.
    const QString notation = vaNotation >= 0 && vaNotation <= 3 ? text(notations[vaNotation]) : QString();
    const int legendFlags = Qt::AlignLeft | Qt::AlignTop;
    painter.drawText(QRectF(x0, mm(263), mm(50), mm(4)), legendFlags, notation);
    painter.drawText(QRectF(x0, mm(267), mm(50), mm(4)), legendFlags, text("VANLegend"));
    painter.drawText(QRectF(x0, mm(271), mm(50), mm(4)), legendFlags, text("VAFLegend"));
    // The font is a shared member, so a style left on would turn later bold texts italic.
    reportFontBold.setItalic(false);
    painter.setFont(reportFontBold);

    reportFontExtraBold.setPointSizeF(10);
    painter.setFont(reportFontExtraBold);
    for (const Eye &eye : eyes) {
        // The point sets the text's baseline, 6 mm below the top of the eye's row, and not its
        // upper edge.
        if (eye.takesPart)
            painter.drawText(QPointF(x0, eye.rowTop + mm(6)), eye.name);
    }
}
