// ReportDocument: the header and footer of every page.
#include "ReportDocument.h"

#include "ReportValues.h"
#include "Timing.h"

#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

namespace {
const QColor TextColour(QStringLiteral("#272727"));
const QColor FooterColour(QStringLiteral("#A7A9AC"));
} // namespace

// The logo is drawn with or without the title block. It comes last because the method returns
// early when there is no logo; anything added after that point would be missing from such reports.
void ReportDocument::drawPageHeader(QPainter &painter, qreal x, qreal y, bool withTitleBlock)
{
    painter.setPen(QPen(TextColour, mm(0.3), Qt::SolidLine));
    painter.setBrush(QBrush(QColor(QStringLiteral("#FFFFFF")), Qt::SolidPattern));

    if (withTitleBlock) {
        reportFontExtraBold.setPointSizeF(14);
        painter.setFont(reportFontExtraBold);
        const QRectF title(x + mm(55), y, mm(57), mm(12));
        painter.drawText(title, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap,
                         reportText(detailedResultsTexts, QStringLiteral("VisualExamReport")));

        // The store's name and address keep to their boxes: smaller, then wrapped.
        reportFontBold.setPointSizeF(8.5);
        painter.setFont(reportFontBold);
        // drawFittedText leaves the painter's font as it was, so a name that had to shrink doesn't
        // make the address start smaller.
        drawFittedText(painter, storeNameBox(x, y), Qt::AlignHCenter | Qt::AlignTop, configuration.storeName);
        drawFittedText(painter, storeAddressBox(x, y), Qt::AlignHCenter | Qt::AlignTop, configuration.storeAddress);

        reportFontBold.setPointSizeF(10);
        painter.setFont(reportFontBold);
        QPen pen = painter.pen();
        pen.setColor(TextColour);
        painter.setPen(pen);
        // The form of the birthday and of every other date the report prints, in any language.
        const QString date = reportText(detailedResultsTexts, QStringLiteral("Date")) + QStringLiteral(":    ") +
                             Timing::today().toString(QStringLiteral("dd/MM/yyyy"));
        // The date box reaches past the page edge so that the date is never cut.
        painter.drawText(QRectF(x + mm(137), y + mm(1), mm(80), mm(4)), Qt::AlignLeft | Qt::AlignTop, date);

        // Only the value 1 turns the message on.
        if (configuration.customMessageCheck == 1) {
            reportFontBold.setPointSizeF(8.5);
            painter.setFont(reportFontBold);
            drawFittedText(painter, customMessageBox(x, y), Qt::AlignRight | Qt::AlignTop, configuration.customMessage);
        }
    }

    // Read and scaled once a document: the PDF writer stores an image drawn again as the same object.
    if (!m_storeLogoRead) {
        // Set before the read, so a logo that is missing or can't be read is tried once a document
        // and not again for each page. The image alone could not tell "not read yet" from "no
        // logo".
        m_storeLogoRead = true;
        const QImage logo(storeLogoPath);
        // A null logo gives an invalid size, which counts as empty, so m_storeLogo stays null and
        // the header goes without it.
        const QSize drawn = logo.isNull() ? QSize() : ReportValues::storeLogoDrawnSize(logo.size(), dotsPerMm);
        if (!drawn.isEmpty())
            m_storeLogo = logo.scaled(drawn, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    if (m_storeLogo.isNull())
        return;
    // Centres the logo in a height of 30 mm, 1417 units: a logo 1000 units high starts 208.5 units
    // below y. One taller than the box would start above y.
    const qreal boxHeight = mmInt(30);
    drawPicture(painter, QPointF(x, y + (boxHeight - m_storeLogo.height()) / 2.0), m_storeLogo);
}

// Shares its centre, 83.5 mm from x, with the title above it. It ends at 21.3 mm, exactly where
// the address box begins, so a new height here means moving storeAddressBox too.
QRectF ReportDocument::storeNameBox(qreal x, qreal y) const
{
    return QRectF(x + mm(58), y + mm(14), mm(51), mm(7.3));
}

QRectF ReportDocument::storeAddressBox(qreal x, qreal y) const
{
    return QRectF(x + mm(58), y + mm(21.3), mm(51), mm(15));
}

// Starts level with the store's name and ends at 171 mm, just inside the 172 mm width that the
// footer's rule spans.
QRectF ReportDocument::customMessageBox(qreal x, qreal y) const
{
    return QRectF(x + mm(117), y + mm(14), mm(54), mm(15));
}

// Has an effect beyond drawing: each call advances pageCounter before printing it, so the calls
// must follow the page order, and pageTotal must be known before the first. The third call after a
// reset to 0, with a total of 5, prints "3/5".
void ReportDocument::drawPageFooter(QPainter &painter, qreal x, qreal y)
{
    QPen pen(TextColour, mmInt(0.3), Qt::SolidLine);
    painter.setPen(pen);
    painter.drawLine(QPoint(static_cast<int>(x), static_cast<int>(y)),
                     QPoint(static_cast<int>(x + mm(172)), static_cast<int>(y)));

    pen.setColor(FooterColour);
    painter.setPen(pen);
    reportFontExtraBold.setPointSizeF(6);
    painter.setFont(reportFontExtraBold);

    painter.drawText(QRectF(x, y + mm(2.5), x + mm(15.5), mm(4)), Qt::AlignLeft | Qt::AlignTop,
                     reportText(detailedResultsTexts, QStringLiteral("PoweredBy")));
    painter.drawText(QRectF(x, y + mm(2.5), mm(172), mm(4)), Qt::AlignCenter,
                     reportText(detailedResultsTexts, QStringLiteral("NotPrescription")));
    ++pageCounter;
    painter.drawText(QRectF(x, y + mm(8.5), mm(172), mm(4)), Qt::AlignCenter,
                     QStringLiteral("%1/%2").arg(pageCounter).arg(pageTotal));

    // A measurement without the key gives an empty text, which is how a missing serial number
    // reaches the two footer lines.
    const QString serialOS = autorrefractionOS.value(QStringLiteral("serialNumber")).toString();
    const QString serialOD = autorrefractionOD.value(QStringLiteral("serialNumber")).toString();
    // Without any serial number there is no device to name: both lines are left out.
    const QString model = ReportValues::footerModelLine(serialOS, serialOD);
    if (!model.isEmpty()) {
        painter.drawText(QRectF(x + mm(135), y + mm(2.5), x + mm(19), mm(4)), Qt::AlignRight | Qt::AlignTop, model);
        painter.drawText(QRectF(x + mm(135), y + mm(5.5), x + mm(19), mm(4)), Qt::AlignRight | Qt::AlignTop,
                         ReportValues::footerSerialLine(serialOS, serialOD));
    }
    if (!reportSoftwareVersion.isEmpty()) {
        painter.drawText(QRectF(x + mm(145), y + mm(8.5), x + mm(8), mm(4)), Qt::AlignRight | Qt::AlignTop,
                         QStringLiteral("v ") + reportSoftwareVersion);
    }

    // Rendered once a document: the PDF writer stores an image drawn again as the same object.
    if (m_makerLogo.isNull()) {
        // When the picture can't be loaded or has no size, the footer ends here without a logo;
        // m_makerLogo stays null, so the next footer tries again.
        QSvgRenderer renderer(QStringLiteral(":/assets/images/HalvorinLogoFull.svg"));
        if (!renderer.isValid())
            return;
        const QSize natural = renderer.defaultSize();
        if (natural.isEmpty())
            return;
        m_makerLogo = QImage(natural, QImage::Format_ARGB32_Premultiplied);
        // The new image's pixels are undefined until filled, and the parts the drawing leaves free
        // must stay transparent.
        m_makerLogo.fill(Qt::transparent);
        // Lives only inside this block, so it has finished with the image before the logo is drawn
        // from it below.
        QPainter logoPainter(&m_makerLogo);
        logoPainter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        renderer.render(&logoPainter);
    }
    const QSize natural = m_makerLogo.size();
    // Sets the printed size without resampling the image: a logo 100 pixels wide takes 375 units,
    // about 7.9 mm.
    const qreal unitsPerPixel = 3.75;
    drawPicture(painter, QRectF(x, y + mm(7.5), natural.width() * unitsPerPixel, natural.height() * unitsPerPixel),
                m_makerLogo);
}
