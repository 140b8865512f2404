#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVector>

// The device's encoder of its binary database frames ("ZVDB"), written from the byte tables of
// the frame format and sharing nothing with the application's decoder.
namespace SimDbEncoder {

enum Kind { Aberrometry = 1, Keratometry = 2, Records = 3 };
enum Encoding { Full = 1, Compact = 2 };

enum class Type { Int, Float, Text };
struct Field
{
    const char *key;
    Type type;
    int textSize = 0; // the fixed size of a compact text
};

// Fields of the three kinds, in the order they are written.
const QList<Field> &aberrometryFields();
const QList<Field> &keratometryFields();
const QList<Field> &recordFields();

bool encodingFrom(const QString &name, Encoding *encoding);
QString encodingName(Encoding encoding);

// What the application reads back for a value written in the encoding: an integer cut to 16
// or 32 unsigned bits, a float rounded to binary16 or binary32, a text cut to its fixed size
// and trimmed of trailing NUL and blanks (compact) or kept (full).
QJsonValue asEncoded(const Field &field, const QJsonValue &value, Encoding encoding);
QJsonObject asEncoded(const QList<Field> &fields, const QJsonObject &values, Encoding encoding);
double asEncodedNumber(Type type, double value, Encoding encoding);

// One frame of `kind` with `records` (objects with the kind's keys; a missing key writes 0 or "").
QByteArray encode(Kind kind, Encoding encoding, qint64 messageId, bool hasMore, const QList<QJsonObject> &records);
// Frames given as flat value rows (`stride` values per frame, in field order).
QByteArray encodeRows(Kind kind, Encoding encoding, qint64 messageId, bool hasMore, const QVector<double> &values,
                      int first, int count);
// Rewrites the message id of an encoded frame.
void setMessageId(QByteArray &frame, qint64 messageId);

} // namespace SimDbEncoder
