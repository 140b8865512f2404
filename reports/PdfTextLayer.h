#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// The text layer of a written PDF: the character maps (ToUnicode) that tell a reader which
// characters a glyph stands for. The PDF writer names, for a glyph that several code points
// share, the lowest of them: 日 comes out as the Kangxi radical ⽇, an Arabic letter in its
// joined form as a presentation form. These maps are set back to the characters that were
// written; the PDF is otherwise left byte for byte.
class PdfTextLayer
{
public:
    // The characters a map target stands for; the target itself when it is no stand-in.
    using WrittenForm = std::function<QString(char32_t)>;

    // `pdf` with every ToUnicode map mended through `written`. A PDF whose layout is not the
    // classic one (a single cross-reference table, direct stream lengths) comes back unchanged.
    static QByteArray mend(const QByteArray &pdf, const WrittenForm &written);

    // The written form by the fonts the text was drawn with: a compatibility character becomes
    // its normal form (Kangxi radicals, CJK compatibility ideographs, Arabic presentation forms,
    // Latin ligatures); a CJK radical without one becomes the unified ideograph drawn with the
    // same glyph in the first of `families` that has it.
    static WrittenForm fontWrittenForm(const QStringList &families);

    // Whether `c` belongs to the blocks whose characters stand in for others.
    static bool isStandIn(char32_t c);
};
