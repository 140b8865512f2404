#pragma once

#include <QString>
#include <QStringView>

// The text of a shown or exported value: the cards and the copy text, the detailed results page,
// the text export, the report and the CSV's screening columns all write a value through it.
class ValueText
{
public:
    // `decimals` digits after a point, whatever the language, without grouping. The value is the
    // nearest of those to the stored double, an exact half going away from zero: 0.125 gives
    // 0.13, and 1.005, stored just below the half, 1.00. A number that writes as zero carries no
    // sign ("0.00" for -0.004 and -0); with `plus`, one above zero gets a "+". `unit` follows
    // as given, with any blank before it. A value that is no finite number writes "nan", "inf"
    // or "-inf" the same way; callers that show a placeholder for it check first.
    static QString format(double value, int decimals, bool plus, QStringView unit = {});
};
