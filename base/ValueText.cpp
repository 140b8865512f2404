#include "ValueText.h"

#include <cmath>

namespace {

// The text is a finite value's: an optional "-", digits and one point.
bool writesZero(const QString &text)
{
    for (const QChar c : text) {
        if (c != QLatin1Char('0') && c != QLatin1Char('.') && c != QLatin1Char('-'))
            return false;
    }
    return true;
}

} // namespace

QString ValueText::format(double value, int decimals, bool plus, QStringView unit)
{
    // Qt writes the exact double's digits, rounding an exact half up in magnitude; always C locale.
    QString text = QString::number(value, 'f', decimals < 0 ? 0 : decimals);
    const bool zero = std::isfinite(value) && writesZero(text);
    if (zero && text.startsWith(QLatin1Char('-')))
        text.remove(0, 1);
    else if (plus && value > 0 && !zero)
        text.prepend(QLatin1Char('+'));
    text += unit;
    return text;
}
