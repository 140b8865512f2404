#include "PdfTextLayer.h"

#include <QFont>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRawFont>
#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <vector>

namespace {

// Two bytes, high byte first, make one UTF-16 unit, so "2F47" gives U+2F47; an odd byte at the end
// is dropped.
QString fromHex(const QByteArray &hex)
{
    const QByteArray bytes = QByteArray::fromHex(hex);
    QString text;
    for (int i = 0; i + 1 < bytes.size(); i += 2)
        text.append(QChar(char16_t((uchar(bytes.at(i)) << 8) | uchar(bytes.at(i + 1)))));
    return text;
}

QByteArray toHex(const QString &text)
{
    QByteArray bytes;
    for (const QChar c : text) {
        bytes.append(char(c.unicode() >> 8));
        bytes.append(char(c.unicode() & 0xFF));
    }
    return bytes.toHex().toUpper();
}

// One map target mended: the hex of what was written, or the target unchanged.
QByteArray mendTarget(const QByteArray &hex, const PdfTextLayer::WrittenForm &written)
{
    const QString text = fromHex(hex);
    const QList<uint> points = text.toUcs4();
    // Counted in code points, so a surrogate pair is one character. Targets of several characters,
    // and ordinary ones, keep their hex exactly.
    if (points.size() != 1 || !PdfTextLayer::isStandIn(points.first()))
        return hex;
    const QString form = written(points.first());
    return form.isEmpty() ? hex : toHex(form);
}

QByteArray wrap(const QByteArray &hex)
{
    return '<' + hex + '>';
}

// The lines of a CMap's bfrange and bfchar sections with their targets mended.
QByteArray mendCMap(const QByteArray &cmap, const PdfTextLayer::WrittenForm &written)
{
    static const QRegularExpression hexToken(QStringLiteral("<([0-9A-Fa-f]*)>"));
    QList<QByteArray> lines = cmap.split('\n');
    enum class Section { None, Range, Char } section = Section::None;
    for (QByteArray &line : lines) {
        // The opening keywords follow an entry count on their line, hence endsWith; the closing
        // ones stand alone.
        const QByteArray trimmed = line.trimmed();
        if (trimmed.endsWith("beginbfrange")) {
            section = Section::Range;
            continue;
        }
        if (trimmed.endsWith("beginbfchar")) {
            section = Section::Char;
            continue;
        }
        if (trimmed == "endbfrange" || trimmed == "endbfchar") {
            section = Section::None;
            continue;
        }
        if (section == Section::None)
            continue;
        QList<QByteArray> tokens;
        auto it = hexToken.globalMatch(QString::fromLatin1(trimmed));
        while (it.hasNext())
            tokens << it.next().captured(1).toLatin1();
        if (section == Section::Char) {
            // A bfchar line is one code and one target; a line with another number of tokens is
            // kept as it is.
            if (tokens.size() == 2)
                line = wrap(tokens[0]) + ' ' + wrap(mendTarget(tokens[1], written));
            continue;
        }
        if (tokens.size() < 3)
            continue;
        // The array form already names a target for each code, so they are mended one at a time
        // and the code range stays.
        if (trimmed.contains('[')) {
            QByteArray out = wrap(tokens[0]) + ' ' + wrap(tokens[1]) + " [";
            for (int i = 2; i < tokens.size(); ++i)
                out += wrap(mendTarget(tokens[i], written)) + ' ';
            line = out + ']';
            continue;
        }
        // A run of consecutive targets: spelled out one by one when one of them is a stand-in.
        bool ok1 = false, ok2 = false;
        const uint first = tokens[0].toUInt(&ok1, 16);
        const uint last = tokens[1].toUInt(&ok2, 16);
        const QString start = fromHex(tokens[2]);
        // Keeps the run within 65536 codes and its start to a single UTF-16 unit, since the loop
        // below counts up from that unit.
        if (!ok1 || !ok2 || last < first || last - first > 0xFFFF || start.size() != 1)
            continue;
        QList<QByteArray> targets;
        bool changed = false;
        // With a start of 2F47, codes 0003 to 0004 stand for U+2F47 and U+2F48; their normal forms
        // U+65E5 and U+66F0 are not consecutive, so only an array can hold them.
        for (uint i = 0; i <= last - first; ++i) {
            const QByteArray hex = toHex(QString(QChar(char16_t(start.at(0).unicode() + i))));
            targets << mendTarget(hex, written);
            changed = changed || targets.last() != hex;
        }
        if (!changed)
            continue;
        QByteArray out = wrap(tokens[0]) + ' ' + wrap(tokens[1]) + " [";
        for (const QByteArray &t : targets)
            out += wrap(t) + ' ';
        line = out + ']';
    }
    return lines.join('\n');
}

// Both values refer to the PDF before any edit; mend converts them when it rewrites the table.
struct XrefEntry
{
    qsizetype position; // of the entry's 10 offset digits in the file
    qint64 offset;
};

} // namespace

// Decides which targets mendTarget passes to the WrittenForm. U+FEFF, the byte order mark, is
// outside the last BMP range on purpose of the bound FEFE.
bool PdfTextLayer::isStandIn(char32_t c)
{
    return (c >= 0x2E80 && c <= 0x2FDF)    // CJK radicals supplement, Kangxi radicals
           || (c >= 0xF900 && c <= 0xFAFF) // CJK compatibility ideographs
           || (c >= 0xFB00 && c <= 0xFDFF) // Latin and Hebrew ligatures, Arabic presentation forms A
           || (c >= 0xFE70 && c <= 0xFEFE) // Arabic presentation forms B
           || (c >= 0x2F800 && c <= 0x2FA1F);
}

// The returned function holds its own copy of the families. Compatibility normalization is tried
// first, so U+FB01 becomes "fi" without a font being opened.
PdfTextLayer::WrittenForm PdfTextLayer::fontWrittenForm(const QStringList &families)
{
    return [families](char32_t c) -> QString {
        const QString self = QString::fromUcs4(&c, 1);
        const QString normal = self.normalized(QString::NormalizationForm_KC);
        if (normal != self)
            return normal;
        if (c < 0x2E80 || c > 0x2EFF)
            return self;
        // A radical without a normal form: the unified ideograph that shares its glyph.
        static QMutex mutex;
        static QHash<QString, QHash<quint32, char32_t>> firstIdeographOfGlyph;
        // Held through both the building and the lookup, as the table iterator points into the
        // shared hash.
        QMutexLocker lock(&mutex);
        for (const QString &family : families) {
            QFont font(family);
            font.setWeight(QFont::Bold);
            const QRawFont raw = QRawFont::fromFont(font);
            if (!raw.isValid() || !raw.supportsCharacter(uint(c)))
                continue;
            auto table = firstIdeographOfGlyph.find(family);
            // Built once per family, at the first radical that needs it. The key is the family
            // alone, which works because the weight is always Bold here.
            if (table == firstIdeographOfGlyph.end()) {
                QHash<quint32, char32_t> map;
                QString ideographs;
                for (char32_t u = 0x4E00; u <= 0x9FFF; ++u)
                    ideographs.append(QChar(char16_t(u)));
                const QList<quint32> glyphs = raw.glyphIndexesForString(ideographs);
                for (int i = 0; i < glyphs.size(); ++i) {
                    // Glyph 0 means the font lacks the character. The first ideograph to claim a
                    // glyph keeps it, so the lowest code point wins.
                    if (glyphs.at(i) != 0 && !map.contains(glyphs.at(i)))
                        map.insert(glyphs.at(i), char32_t(0x4E00 + i));
                }
                table = firstIdeographOfGlyph.insert(family, map);
            }
            const QList<quint32> own = raw.glyphIndexesForString(self);
            if (own.size() == 1 && table->contains(own.first()))
                return QString(QChar(char16_t(table->value(own.first()))));
            // The first family that supports the radical settles the matter, even when none of its
            // ideographs shares the glyph.
            return self;
        }
        return self;
    };
}

QByteArray PdfTextLayer::mend(const QByteArray &pdf, const WrittenForm &written)
{
    // The cross-reference table the trailer points at.
    const qsizetype startxrefAt = pdf.lastIndexOf("startxref");
    if (startxrefAt < 0)
        return pdf;
    qsizetype numberAt = startxrefAt + 9;
    while (numberAt < pdf.size() && QChar::isSpace(uchar(pdf.at(numberAt))))
        ++numberAt;
    qsizetype numberEnd = numberAt;
    while (numberEnd < pdf.size() && std::isdigit(uchar(pdf.at(numberEnd))))
        ++numberEnd;
    bool ok = false;
    const qint64 xrefOffset = pdf.mid(numberAt, numberEnd - numberAt).toLongLong(&ok);
    // The offset must lead to the keyword of a classic table; a cross-reference stream does not
    // begin with it and leaves the PDF unchanged.
    if (!ok || xrefOffset <= 0 || xrefOffset >= pdf.size() || pdf.mid(xrefOffset, 4) != "xref")
        return pdf;

    std::map<int, XrefEntry> entries;
    qsizetype at = xrefOffset + 4;
    static const QRegularExpression subsection(QStringLiteral("^\\s*(\\d+)\\s+(\\d+)[ \\t]*\\r?\\n"));
    // Takes one subsection header and its entries per turn, and ends at the first text that is not
    // two numbers on a line, such as the trailer.
    for (;;) {
        const QRegularExpressionMatch m =
            subsection.match(QString::fromLatin1(pdf.mid(at, 64)), 0, QRegularExpression::NormalMatch);
        if (!m.hasMatch())
            break;
        const int first = m.captured(1).toInt();
        const int count = m.captured(2).toInt();
        at += m.capturedLength(0);
        if (count < 0 || at + qsizetype(count) * 20 > pdf.size())
            return pdf;
        for (int i = 0; i < count; ++i, at += 20) {
            // An entry is 20 bytes: 10 offset digits, a space, 5 generation digits, a space, then
            // the type at index 17. Free entries are left out, so their digits are never
            // rewritten.
            if (pdf.at(at + 17) == 'n')
                entries[first + i] = {at, pdf.mid(at, 10).toLongLong()};
        }
    }
    if (entries.empty())
        return pdf;

    // Replaces the original bytes from `from` up to, but not including, `to`.
    struct Edit
    {
        qint64 from;
        qint64 to;
        QByteArray bytes;
    };
    std::vector<Edit> edits;
    static const QRegularExpression toUnicode(QStringLiteral("/ToUnicode\\s+(\\d+)\\s+0\\s+R"));
    static const QRegularExpression length(QStringLiteral("/Length\\s+(\\d+)(?!\\s+\\d+\\s+R)"));
    QList<int> ids;
    auto it = toUnicode.globalMatch(QString::fromLatin1(pdf));
    while (it.hasNext()) {
        const int id = it.next().captured(1).toInt();
        // Fonts may share a map; a second edit of the same object would write it twice.
        if (!ids.contains(id))
            ids << id;
    }
    for (const int id : ids) {
        const auto entry = entries.find(id);
        if (entry == entries.end())
            continue;
        const qint64 objectAt = entry->second.offset;
        // Confirms that the table entry really leads to this object before its bytes are touched.
        if (!pdf.mid(objectAt, 32).startsWith(QByteArray::number(id) + " 0 obj"))
            continue;
        const qsizetype streamWord = pdf.indexOf("stream", objectAt);
        if (streamWord < 0)
            continue;
        qsizetype dataAt = streamWord + 6;
        if (pdf.mid(dataAt, 2) == "\r\n")
            dataAt += 2;
        else if (pdf.at(dataAt) == '\n')
            dataAt += 1;
        const QString dictionary = QString::fromLatin1(pdf.mid(objectAt, streamWord - objectAt));
        // A filtered stream holds encoded data, not CMap lines, so it is left alone.
        if (dictionary.contains(QLatin1String("/Filter")))
            continue;
        const QRegularExpressionMatch lengthMatch = length.match(dictionary);
        if (!lengthMatch.hasMatch())
            continue;
        const qint64 oldLength = lengthMatch.captured(1).toLongLong();
        if (dataAt + oldLength > pdf.size())
            continue;
        const QByteArray mended = mendCMap(pdf.mid(dataAt, oldLength), written);
        if (mended == pdf.mid(dataAt, oldLength))
            continue;
        QByteArray head = pdf.mid(objectAt, dataAt - objectAt);
        // Latin-1 gives one character per byte, so a match position in the dictionary text is also
        // a byte position in head.
        const qsizetype lengthAt = lengthMatch.capturedStart(1);
        head.replace(lengthAt, lengthMatch.capturedLength(1), QByteArray::number(mended.size()));
        edits.push_back({objectAt, dataAt + oldLength, head + mended});
    }
    if (edits.empty())
        return pdf;
    // The copy below only moves forward through the original, so the edits must be in file order.
    std::sort(edits.begin(), edits.end(), [](const Edit &a, const Edit &b) { return a.from < b.from; });

    // Maps an original offset to its place in the output. If bytes 1000 to 1400 become 1430 bytes,
    // offset 2000 moves to 2030, while 1000, the object's own start, stays because the comparison
    // is strict.
    const auto shifted = [&edits](qint64 offset) {
        qint64 delta = 0;
        for (const Edit &e : edits) {
            if (e.from < offset)
                delta += e.bytes.size() - (e.to - e.from);
        }
        return offset + delta;
    };
    QByteArray out;
    out.reserve(pdf.size() + 4096);
    qint64 copied = 0;
    for (const Edit &e : edits) {
        out += pdf.mid(copied, e.from - copied);
        out += e.bytes;
        copied = e.to;
    }
    out += pdf.mid(copied);

    const qint64 newXref = shifted(xrefOffset);
    for (const auto &[id, e] : entries) {
        // Padding to 10 digits keeps the entry's width, so 2030 is written as 0000002030 and the
        // positions still to be visited stay valid.
        const QByteArray digits = QByteArray::number(shifted(e.offset)).rightJustified(10, '0');
        out.replace(shifted(e.position), 10, digits);
    }
    const qint64 newNumberAt = shifted(numberAt);
    // Comes last because the number may gain or lose a digit, which changes the length of the
    // output.
    out.replace(newNumberAt, numberEnd - numberAt, QByteArray::number(newXref));
    return out;
}
