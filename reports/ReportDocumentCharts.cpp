// ReportDocument: the bar charts of the Zernike coefficients page.
#include "ReportDocument.h"

#include "ValueText.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

const QColor TextColour(QStringLiteral("#272727"));
const QColor AxisColour(QStringLiteral("#D1D3D4"));
const QColor ZeroLineColour(QStringLiteral("#A7A9AC"));
const QColor ThirdOrderBar(QStringLiteral("#5b9bd5"));
const QColor FourthOrderBar(QStringLiteral("#a0c3e3"));
const QColor ThirdOrderBand(QStringLiteral("#d7e4ef"));
const QColor FourthOrderBand(QStringLiteral("#e7edf3"));
// Built from its code point, so the sign doesn't depend on the encoding of the source file.
const QString Micro = QString(QChar(0x03BC));

// An absent key, a text that is no number or a value that is not finite counts as 0.
double coefficient(const QVariantMap &map, int index)
{
    bool ok = false;
    const double v = map.value(QStringLiteral("zk%1").arg(index)).toDouble(&ok);
    // A NaN or an infinity let through would reach the minimum, the maximum and the range, and
    // with them the position of every bar and tick.
    return ok && std::isfinite(v) ? v : 0.0;
}

// Two decimals, more where the ticks lie closer than a hundredth (so that neighbours never read
// the same), without a "-0.00" for values that only rounding separates from zero.
QString tickText(double v, double step)
{
    // The limits lie just under 0.01 and 0.001 so that a step which rounding leaves a hair short
    // still counts as the round value. A step of 0.04 prints two decimals, 0.004 three and 0.0004
    // four.
    const int decimals = step >= 0.00999 ? 2 : step >= 0.000999 ? 3 : 4;
    const double scale = std::pow(10.0, decimals);
    // Rounding -0.001 to two decimals yields -0.0; adding 0.0 turns that into plain zero, printed
    // as "0.00".
    return QString::number(std::round(v * scale) / scale + 0.0, 'f', decimals);
}

int whole(qreal units)
{
    return static_cast<int>(units);
}

} // namespace

void ReportDocument::drawLowOrderChart(QPainter &painter, const QRectF &rect, const QVariantMap &measurement)
{
    drawChart(painter, rect, measurement, false);
}

void ReportDocument::drawHighOrderChart(QPainter &painter, const QRectF &rect, const QVariantMap &measurement)
{
    drawChart(painter, rect, measurement, true);
}

// The sizes derive from the rectangle: with H = 40 mm, the margin m is 8 mm, the plot height P is
// 24 mm and the base line B lies 29.6 mm below the top. The painter's pen, brush and font stay
// changed on return, and reportFontBold is left at 7 pt.
void ReportDocument::drawChart(QPainter &painter, const QRectF &rect, const QVariantMap &measurement, bool highOrder)
{
    const qreal L = rect.left(), T = rect.top(), W = rect.width(), H = rect.height();
    const qreal m = 0.2 * H;
    const qreal P = H - 0.06 * H - m - 0.4 * m - 0.3 * m;
    const qreal B = T + H - m - 0.3 * m;
    // The low-order chart shows zk3 to zk5, the high-order chart zk6 to zk14.
    const int first = highOrder ? 6 : 3;
    const int n = highOrder ? 9 : 3;
    QList<double> values;
    for (int i = 0; i < n; ++i)
        values << coefficient(measurement, first + i);
    // Zero is always part of the scale, so the zero line falls inside the plot even when all
    // values have the same sign.
    double low = std::min(0.0, *std::min_element(values.cbegin(), values.cend()));
    double high = std::max(0.0, *std::max_element(values.cbegin(), values.cend()));
    // An all-zero chart keeps a scale of its own, the zero line in the middle, so that its ticks
    // stand apart.
    if (!(high - low > 0)) {
        low = -0.1;
        high = 0.1;
    }
    const double range = high - low;
    // Puts low on B and high on B - P, since y grows downwards. With a scale from -0.1 to 0.4 and
    // P = 24 mm, zero lies 0.1 * 24 / 0.5 = 4.8 mm above B.
    const auto yOf = [&](double v) {
        return B - (v - low) * P / range;
    };
    const qreal g = (highOrder ? 0.02 : 0.1) * W;
    // A bar and its gap together fill one slot, (W - 2m) / n. For the high-order chart of 110 by
    // 40 mm that is 94 / 9 = 10.44 mm: a bar of 8.24 mm and a gap of 2.2 mm.
    const qreal b = (W - 2 * m) / n - g;
    const auto barLeft = [&](int i) {
        return L + m + g / 2 + i * (b + g);
    };

    QPen pen(TextColour);
    pen.setStyle(Qt::SolidLine);
    painter.setPen(pen);

    if (highOrder) {
        painter.setPen(Qt::NoPen);
        // The first four of the nine slots, z6 to z9, are third order, so the bands part at 4/9 of
        // the plot width. The bar colours change at the same place, at i = 4.
        const int xb = whole(L + m + (W - 2 * m) * 4 / 9);
        const int bandTop = whole(T + 0.06 * H);
        const int bandHeight = whole(0.88 * H);
        painter.setBrush(QBrush(ThirdOrderBand, Qt::SolidPattern));
        painter.drawRect(QRect(whole(L + m), bandTop, xb - 20 - whole(L + m), bandHeight));
        painter.setBrush(QBrush(FourthOrderBand, Qt::SolidPattern));
        painter.drawRect(QRect(xb + 20, bandTop, whole(L + W - m) + 20 - (xb + 20), bandHeight));
    }

    const qreal zeroY = yOf(0.0);
    reportFontBold.setPointSizeF(8.5);
    for (int i = 0; i < n; ++i) {
        const double v = values.at(i);
        const qreal height = std::fabs(v) * P / range;
        // A positive bar ends at the zero line and a negative one starts there; the height itself
        // is never negative.
        const qreal top = v >= 0 ? zeroY - height : zeroY;
        painter.setPen(Qt::NoPen);
        painter.setBrush(QBrush(highOrder && i >= 4 ? FourthOrderBar : ThirdOrderBar, Qt::SolidPattern));
        painter.drawRect(QRectF(barLeft(i), top, b, height));

        painter.setPen(pen);
        painter.setFont(reportFontBold);
        const QString label = QStringLiteral("z%1").arg(first + i);
        // Measured for the painter's device, whose resolution decides how wide the label comes
        // out; other metrics would put it off the bar's centre.
        const qreal advance = QFontMetricsF(reportFontBold, painter.device()).horizontalAdvance(label);
        painter.drawText(QPointF(barLeft(i) + b / 2 - advance / 2, T + H - 0.8 * m), label);
    }

    reportFontBold.setPointSizeF(7);
    painter.setFont(reportFontBold);
    QPen thin(AxisColour, mmInt(0.15), Qt::SolidLine);
    // Six ticks at equal steps, both ends included. They need not hit zero: the scale from -0.1 to
    // 0.1 has ticks at -0.02 and 0.02 but none at 0.
    for (int k = 0; k <= 5; ++k) {
        const double t = low + k * range / 5;
        const qreal y = yOf(t);
        painter.setPen(thin);
        painter.drawLine(QPoint(whole(L + m - 0.05 * m), whole(y)), QPoint(whole(L + m), whole(y)));
        pen.setWidth(mmInt(0.15));
        painter.setPen(pen);
        painter.drawText(QPointF(L + m - 0.9 * m, y + 0.05 * m), tickText(t, range / 5));
    }

    // Comes after the bars so that they don't cover it.
    painter.setPen(QPen(ZeroLineColour, mmInt(0.2), Qt::SolidLine));
    painter.drawLine(QPointF(L + m + 1.5, zeroY), QPointF(L + W - m, zeroY));

    painter.setPen(thin);
    painter.drawLine(QPointF(L + m, B - P), QPointF(L + m, B + 0.05 * m));
    painter.drawLine(QPointF(L + m, B), QPointF(L + W - m, B));
    for (int i = 0; i < n; ++i) {
        const qreal centre = barLeft(i) + b / 2;
        painter.drawLine(QPointF(centre, B), QPointF(centre, B + 0.05 * m));
    }

    painter.setPen(pen);
    if (highOrder) {
        const int baseline = whole(T + H - 0.4 * m);
        painter.drawText(QPoint(whole(L + m + (W - 2 * m) / 4 - 0.75 * m), baseline),
                         reportText(detailedResultsTexts, QStringLiteral("ThirdOrder")));
        painter.drawText(QPoint(whole(L + m + 3 * (W - 2 * m) / 4 - 0.75 * m), baseline),
                         reportText(detailedResultsTexts, QStringLiteral("FourthOrder")));
    }
    // The order names take the space at the foot of the high-order chart, so its caption goes
    // below the rectangle. The caller has to leave 0.1 * H free there, 4 mm for a height of 40 mm.
    const qreal captionTop = highOrder ? T + H : T + H - 0.6 * m;
    painter.drawText(QRectF(L, captionTop, W, 0.1 * H), Qt::AlignCenter | Qt::TextWordWrap,
                     reportText(detailedResultsTexts, QStringLiteral("ZernikeCoefs")));

    // The axis title is turned to read upwards; without the restore the RMS text would be turned
    // and shifted too.
    painter.save();
    painter.translate(L - 0.1 * m, T + H / 2 + 0.5 * m);
    painter.rotate(-90);
    painter.drawText(QPointF(0, 0), reportText(detailedResultsTexts, QStringLiteral("Amplitude")) +
                                        QStringLiteral(" (") + Micro + QStringLiteral("m)"));
    painter.restore();

    // The root of the sum of squares, with no division by the count, over this chart's
    // coefficients alone: 0.3, 0.4 and 0 give 0.50.
    double sumSquares = 0;
    for (double v : values)
        sumSquares += v * v;
    painter.drawText(QPointF(L + W - 4 * m, T + 0.06 * H + 0.3 * m),
                     QStringLiteral("RMS: %1 ").arg(ValueText::format(std::sqrt(sumSquares), 2, false)) + Micro +
                         QStringLiteral("m"));
}
