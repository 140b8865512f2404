#include "CsvFormat.h"

#include <QLocale>
#include <QRegularExpression>

QString CsvFormat::quoteCsvField(const QString &field, QChar separator)
{
    if (!field.contains(separator) && !field.contains(QLatin1Char('"')) && !field.contains(QLatin1Char('\n')) &&
        !field.contains(QLatin1Char('\r')))
        return field;
    QString quoted = field;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool CsvFormat::isPlainNumber(const QString &field)
{
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    return re.match(field).hasMatch();
}

QString CsvFormat::neutralizeFormula(const QString &field)
{
    if (field.isEmpty() || field == QLatin1String("-"))
        return field;
    const QChar first = field.at(0);
    const bool risky = first == QLatin1Char('=') || first == QLatin1Char('+') || first == QLatin1Char('-') ||
                       first == QLatin1Char('@') || first == QLatin1Char('\t') || first == QLatin1Char('\r');
    if (!risky || isPlainNumber(field))
        return field;
    return QLatin1Char('\'') + field;
}

QString CsvFormat::field(const QString &text)
{
    return quoteCsvField(neutralizeFormula(text));
}

QString CsvFormat::general6(double value)
{
    return QString::number(value, 'g', 6);
}

QString CsvFormat::valueText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    return value.toString();
}

QString CsvFormat::headerName(const QString &resultColumn)
{
    if (resultColumn.startsWith(QLatin1String("zk"))) {
        bool ok = false;
        const int n = resultColumn.mid(2).toInt(&ok, 10);
        if (ok && n >= 1 && n <= 21)
            return QStringLiteral("zk%1").arg(n - 1);
    }
    return resultColumn;
}
