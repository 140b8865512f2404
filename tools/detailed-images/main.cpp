// zv-detailed-images OUTDIR
//
// Writes the two fixed pictures of the detailed results page into OUTDIR (they are committed
// under assets/images/; run this after changing them):
//   ParulaColorMapGradient.png  34 x 646, one colour a row, the parula scale with its high end
//                               (yellow) in the top row and its low end (blue-violet) at the bottom;
//   LetterConvPerfectEye.png    300 x 300 grey, a white letter E of 19-pixel strokes on black,
//                               with a one-pixel soft rim and a faint glow, as a perfect eye images it.
#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct Stop
{
    int row;
    QRgb colour;
};

// The colour at every sixteenth of the height, with the orange-yellow peak between rows 81 and 121.
const Stop kStops[] = {{0, 0xF9FA14},   {40, 0xF4E426},  {81, 0xFDC933},  {104, 0xFDBC3D}, {121, 0xF0B936},
                       {161, 0xCAC028}, {202, 0x92CA4A}, {242, 0x5BCC76}, {282, 0x33C69B}, {322, 0x13BEB8},
                       {363, 0x0CB3D2}, {403, 0x20A3E3}, {443, 0x2B90EF}, {484, 0x337AFC}, {524, 0x4562FC},
                       {564, 0x474CEF}, {605, 0x4435D3}, {645, 0x3D26A8}};

QImage gradient()
{
    QImage image(34, 646, QImage::Format_RGBA8888);
    const int n = int(std::size(kStops));
    for (int y = 0; y < image.height(); ++y) {
        int k = 0;
        while (k + 1 < n - 1 && kStops[k + 1].row <= y)
            ++k;
        const Stop &a = kStops[k];
        const Stop &b = kStops[k + 1];
        const double t = double(y - a.row) / double(b.row - a.row);
        const auto mix = [t](int p, int q) {
            return int(std::lround(p + (q - p) * t));
        };
        const QColor c(mix(qRed(a.colour), qRed(b.colour)), mix(qGreen(a.colour), qGreen(b.colour)),
                       mix(qBlue(a.colour), qBlue(b.colour)), 255);
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, c);
    }
    return image;
}

bool inLetter(int row, int col)
{
    const bool bar = col >= 101 && col <= 199 &&
                     ((row >= 101 && row <= 119) || (row >= 139 && row <= 157) || (row >= 177 && row <= 195));
    const bool upright = col >= 101 && col <= 119 && row >= 101 && row <= 195;
    return bar || upright;
}

QImage perfectEye()
{
    constexpr int kSize = 300;
    constexpr int kGlow = 25;
    std::vector<double> distance(kSize * kSize, 1e9);
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c) {
            if (inLetter(r, c)) {
                distance[r * kSize + c] = 0;
                continue;
            }
            for (int dr = -kGlow; dr <= kGlow; ++dr)
                for (int dc = -kGlow; dc <= kGlow; ++dc) {
                    const int rr = r + dr, cc = c + dc;
                    if (rr >= 0 && rr < kSize && cc >= 0 && cc < kSize && inLetter(rr, cc))
                        distance[r * kSize + c] = std::min(distance[r * kSize + c], std::hypot(dr, dc));
                }
        }
    QImage image(kSize, kSize, QImage::Format_RGB888);
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c) {
            const double d = distance[r * kSize + c];
            int grey = 0;
            if (d == 0) {
                // The stroke's outermost pixels are the soft side of the rim.
                const bool edge =
                    !inLetter(r - 1, c) || !inLetter(r + 1, c) || !inLetter(r, c - 1) || !inLetter(r, c + 1);
                grey = edge ? 221 : 255;
            } else if (d <= 1.0) {
                grey = 35;
            } else if (d < kGlow) {
                grey = int(std::lround(15.0 * (kGlow - d) / (kGlow - 1)));
            }
            image.setPixelColor(c, r, QColor(grey, grey, grey));
        }
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: zv-detailed-images OUTDIR\n";
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(out.path()))
        return 1;
    const bool ok = gradient().save(out.filePath(QStringLiteral("ParulaColorMapGradient.png"))) &&
                    perfectEye().save(out.filePath(QStringLiteral("LetterConvPerfectEye.png")));
    return ok ? 0 : 1;
}
