#include "WavefrontMap.h"

#include <QFont>
#include <QPainter>
#include <opencv2/core/eigen.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace Optics {

namespace {
constexpr int CentreX = MapLeft + MapSide / 2; // 445
constexpr int CentreY = MapTop + MapSide / 2;  // 315
constexpr int MiddleIndex = 128;

cv::Mat colourBar()
{
    cv::Mat bar;
    cv::repeat(colourBarColumn(), 1, BarWidth, bar);
    return bar;
}

void drawAngleMarks(QPainter &p)
{
    for (int a = 0; a < 360; a += 45) {
        const double t = a * 0.017453292519943295;
        int A = static_cast<int>(std::cos(t) * 250 + CentreX);
        int B = static_cast<int>(CentreY - std::sin(t) * 250);
        const int C = static_cast<int>(std::cos(t) * 245 + CentreX);
        const int D = static_cast<int>(CentreY - std::sin(t) * 245);
        p.drawLine(A, B, C, D);
        const QString label = QString::number(a) + QChar(0x00B0);
        const QRect box = p.boundingRect(QRect(), Qt::AlignLeft, label);
        const int w = box.width(), h = box.height();
        if (C < CentreX)
            A -= w;
        if (D > CentreY)
            B += h;
        if (a == 0) {
            A += h / 4;
            B += h / 4;
        } else if (a == 90) {
            A -= h / 2;
            B -= h / 4;
        } else if (a == 180) {
            B += h / 4;
            A -= h / 4;
        } else if (a == 270) {
            A += h;
        }
        p.drawText(A, B, label);
    }
}

void drawScaleBar(QPainter &p, float pupilRadius)
{
    p.drawLine(195, 612, 695, 612);
    p.drawLine(195, 607, 195, 617);
    p.drawLine(695, 607, 695, 617);
    const float diameter = std::roundf(pupilRadius * 200.0f) / 100.0f;
    p.drawText(400, 637, QString::number(diameter, 'f', 2) + QStringLiteral(" mm"));
}

void drawLegend(QPainter &p, float maxValue)
{
    p.drawRect(BarLeft, MapTop, BarWidth, MapSide);
    p.drawText(75, 585, QChar(0x00B5) + QStringLiteral("m"));
    const QStringList labels = legendLabels(legendLimit(maxValue));
    // The labels end at x 56: a font that would push the widest ("-0.04", "-10.4") past the
    // image's left edge is made smaller.
    constexpr int Room = 54;
    int widest = 0;
    for (const QString &text : labels)
        widest = std::max(widest, p.boundingRect(QRect(), Qt::AlignHCenter | Qt::AlignVCenter, text).width());
    if (widest > Room) {
        QFont font = p.font();
        font.setPointSizeF(font.pointSizeF() * Room / widest);
        p.setFont(font);
    }
    for (int k = 0; k < 5; ++k) {
        const int y = 565 - 125 * k;
        p.drawLine(61, y, 70, y);
        const QString &text = labels.at(k);
        const QRect box = p.boundingRect(QRect(), Qt::AlignHCenter | Qt::AlignVCenter, text);
        p.drawText(56 - box.width(), y + box.height() / 4, text);
    }
}
} // namespace

cv::Mat colourBarColumn()
{
    cv::Mat column(MapSide, 1, CV_8U);
    for (int k = 0; k < MapSide; ++k)
        column.at<uchar>(k, 0) = static_cast<uchar>(static_cast<int>(static_cast<float>(499 - k) * 0.511022031f));
    return column;
}

float legendLimit(float maxValue)
{
    // A flat surface keeps the smallest half-range: labels that stand apart, the map in the
    // bar's middle colour.
    if (!(maxValue > 0))
        return 0.02f;
    // Rounded up, so that no sample lies beyond the bar's ends, in steps of 0.2 (0.02 up to
    // 0.1 micrometre, where 0.1 steps would leave the map flat): m / 2 then takes as many
    // decimals as m.
    const double step = maxValue <= 0.1f ? 0.02 : 0.2;
    const double steps = std::max(1.0, std::ceil(maxValue / step - 1e-4));
    return static_cast<float>(steps * step);
}

int legendDecimals(float legendMax)
{
    return legendMax > 0 && legendMax < 0.15f ? 2 : 1;
}

QStringList legendLabels(float legendMax)
{
    const double m = legendMax;
    QStringList labels;
    for (int k = 0; k < 5; ++k) {
        const double v = -m + k * (2.0 * m) * 0.25;
        labels << QString::number(v == 0 ? 0.0 : v, 'f', legendDecimals(legendMax));
    }
    return labels;
}

cv::Mat legendIndices(const Eigen::MatrixXd &surface, float legendMax)
{
    cv::Mat out(static_cast<int>(surface.rows()), static_cast<int>(surface.cols()), CV_8U, cv::Scalar(MiddleIndex));
    if (!(legendMax > 0))
        return out;
    const double m = legendMax;
    // Column by column: the surface is stored by columns.
    for (int c = 0; c < out.cols; ++c) {
        const double *column = surface.col(c).data();
        for (int r = 0; r < out.rows; ++r) {
            const double idx = std::round((column[r] + m) / (2.0 * m) * 255.0);
            out.at<uchar>(r, c) = static_cast<uchar>(std::clamp(idx, 0.0, 255.0));
        }
    }
    return out;
}

QImage colorizeWavefrontMap(const cv::Mat &valueCanvas, const cv::Mat &maskCanvas)
{
    const cv::Mat valid = valueCanvas >= 0;
    cv::Mat normalised = valueCanvas.clone();
    cv::normalize(valueCanvas, normalised, 0, 255, cv::NORM_MINMAX, CV_32F, valid);
    normalised.setTo(-1.0f, ~valid);
    cv::Mat index8;
    normalised.convertTo(index8, CV_8U);
    cv::Mat colours;
    cv::applyColorMap(index8, colours, cv::COLORMAP_PARULA);

    cv::Mat bgra(valueCanvas.size(), CV_8UC4, cv::Scalar(0, 0, 0, 0));
    for (int r = 0; r < bgra.rows; ++r)
        for (int c = 0; c < bgra.cols; ++c) {
            if (valueCanvas.at<float>(r, c) < 0 || maskCanvas.at<float>(r, c) < 0)
                continue;
            const cv::Vec3b bgr = colours.at<cv::Vec3b>(r, c);
            bgra.at<cv::Vec4b>(r, c) = cv::Vec4b(bgr[0], bgr[1], bgr[2], 255);
        }
    // ARGB32 is B, G, R, A in memory on little-endian machines; build it per pixel so the
    // result does not depend on the byte order.
    QImage image(bgra.cols, bgra.rows, QImage::Format_ARGB32);
    for (int r = 0; r < bgra.rows; ++r) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(r));
        for (int c = 0; c < bgra.cols; ++c) {
            const cv::Vec4b px = bgra.at<cv::Vec4b>(r, c);
            line[c] = qRgba(px[2], px[1], px[0], px[3]);
        }
    }
    return image;
}

QImage annotateWavefrontMap(const cv::Mat &map8, float maxValue, const Eigen::MatrixXd &pupilMask, float pupilRadius)
{
    // The canvas colorizeWavefrontMap takes would hold the map's and the bar's 8-bit indices and
    // -1 elsewhere. Its normalisation and colour map act on each value alone, so they are made
    // once per index value here and the image is filled from that table.
    const cv::Mat bar = colourBarColumn();
    double lo = 0, hi = 0, barLo = 0, barHi = 0;
    cv::minMaxLoc(map8, &lo, &hi);
    cv::minMaxLoc(bar, &barLo, &barHi);
    lo = std::min(lo, barLo);
    hi = std::max(hi, barHi);
    cv::Mat levels(1, 256, CV_32F);
    for (int v = 0; v < 256; ++v)
        levels.at<float>(0, v) = static_cast<float>(std::clamp(static_cast<double>(v), lo, hi));
    cv::Mat normalised, index8, colours;
    cv::normalize(levels, normalised, 0, 255, cv::NORM_MINMAX, CV_32F);
    normalised.convertTo(index8, CV_8U);
    cv::applyColorMap(index8, colours, cv::COLORMAP_PARULA);
    QRgb table[256];
    for (int v = 0; v < 256; ++v) {
        const cv::Vec3b bgr = colours.at<cv::Vec3b>(0, v);
        table[v] = qRgba(bgr[2], bgr[1], bgr[0], 255);
    }

    QImage image(MapImageWidth, MapImageHeight, QImage::Format_ARGB32);
    image.fill(0u);
    for (int r = 0; r < MapSide; ++r) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(MapTop + r));
        const uchar *indices = map8.ptr<uchar>(r);
        for (int c = 0; c < MapSide; ++c)
            if (pupilMask(r, c) >= 0)
                line[MapLeft + c] = table[indices[c]];
        const QRgb barColour = table[bar.at<uchar>(r, 0)];
        for (int c = 0; c < BarWidth; ++c)
            line[BarLeft + c] = barColour;
    }
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setFont(QFont(QStringLiteral("BentonSansCond"), 18));
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(MapLeft, MapTop, MapSide, MapSide);
    drawAngleMarks(p);
    drawScaleBar(p, pupilRadius);
    drawLegend(p, maxValue);
    p.end();
    return image;
}

} // namespace Optics
