/*
 * Builds the tracker's task from the support form, along with what its attachments need. task()
 * joins the title, the HTML description and the custom fields; description() escapes the form's
 * text and customFields() pairs form values with the ids read by fieldIds(). Every function works
 * on its arguments alone, so calls need no order beyond having the ids first.
 */
#include "TicketBuilder.h"

#include "ReplyClassifier.h"

#include <QStringList>

#include <algorithm>

namespace {

const QString kSeparator = QStringLiteral("<br><br>");

} // namespace

// These names are the tracker's and differ from the form's keys in customFields(): "Customer name"
// here goes with "Name" there. An absent name leaves an empty id, and that field is then dropped.
TicketBuilder::FieldIds TicketBuilder::fieldIds(const QJsonObject &customFields)
{
    FieldIds ids;
    ids.companyName = ReplyClassifier::stringMember(customFields, QStringLiteral("Company name"));
    ids.country = ReplyClassifier::stringMember(customFields, QStringLiteral("Country"));
    ids.productModel = ReplyClassifier::stringMember(customFields, QStringLiteral("Product model"));
    ids.customerName = ReplyClassifier::stringMember(customFields, QStringLiteral("Customer name"));
    ids.deviceNumber = ReplyClassifier::stringMember(customFields, QStringLiteral("Device number"));
    return ids;
}

QString TicketBuilder::escapeSelectedIssues(const QString &value)
{
    // Escaping the joined text would turn the separators into visible text. Only the exact double
    // break splits; a single break inside a label is escaped with it.
    QStringList labels = value.split(kSeparator);
    for (QString &label : labels)
        label = label.toHtmlEscaped();
    return labels.join(kSeparator);
}

QString TicketBuilder::description(const QJsonObject &form)
{
    // In ordinal order "Zip" comes before "address", because Z is 90 and a is 97.
    QStringList keys = form.keys();
    // Ordinal order, capitals first, independent of how the object stores its keys.
    std::sort(keys.begin(), keys.end(), [](const QString &a, const QString &b) { return a.compare(b) < 0; });
    QString html;
    for (const QString &key : keys) {
        // A value that is not a string reads as empty, so its key still appears as a heading with
        // nothing below it.
        const QString value = ReplyClassifier::stringMember(form, key);
        html += QStringLiteral("<b>") + key.toHtmlEscaped() + QStringLiteral(":</b><br>");
        html += key == QLatin1String("Selected Issues") ? escapeSelectedIssues(value) : value.toHtmlEscaped();
        html += kSeparator;
    }
    return html;
}

QJsonArray TicketBuilder::customFields(const QJsonObject &form, const FieldIds &ids)
{
    const QPair<QString, QString> entries[] = {{ids.companyName, QStringLiteral("Company name")},
                                               {ids.country, QStringLiteral("Country")},
                                               {ids.productModel, QStringLiteral("Product Model")},
                                               {ids.customerName, QStringLiteral("Name")},
                                               {ids.deviceNumber, QStringLiteral("Device serial")}};
    QJsonArray fields;
    for (const auto &entry : entries) {
        if (entry.first.isEmpty())
            continue;
        // A field with an id but no form value is still sent, with an empty string.
        fields.append(QJsonObject{{QStringLiteral("id"), entry.first},
                                  {QStringLiteral("value"), ReplyClassifier::stringMember(form, entry.second)}});
    }
    return fields;
}

QString TicketBuilder::keyLine(const QString &requestKey)
{
    // A search for the request compares this exact text, so a changed format would no longer find
    // tasks created before.
    return QStringLiteral("<b>Request key:</b><br>") + requestKey.toHtmlEscaped() + kSeparator;
}

QJsonObject TicketBuilder::task(const QJsonObject &form, const FieldIds &ids, const QString &requestKey)
{
    const QString key = requestKey.isEmpty() ? QString() : keyLine(requestKey);
    return QJsonObject{{QStringLiteral("title"), QString::fromLatin1(Title)},
                       {QStringLiteral("description"), description(form) + key},
                       {QStringLiteral("customFields"), customFields(form, ids)}};
}

QStringList TicketBuilder::attachmentPaths(const QJsonArray &uploadedFilepaths)
{
    QStringList paths;
    for (const QJsonValue &entry : uploadedFilepaths) {
        // An entry that is no object reads as an empty one and is skipped; repeated paths are
        // kept.
        const QString path = ReplyClassifier::stringMember(entry.toObject(), QStringLiteral("path"));
        if (!path.isEmpty())
            paths.append(path);
    }
    return paths;
}

QByteArray TicketBuilder::contentDisposition(const QString &fileName)
{
    // A file name is outside text: quote it so that it cannot end the header parameter.
    QByteArray quoted;
    // Goes byte by byte through the UTF-8 text. Bytes of multi-byte characters are 128 or above,
    // so none is taken for a quote or a backslash.
    for (const char c : fileName.toUtf8()) {
        // A line break would end the header line even inside the quotes, so it is dropped rather
        // than escaped.
        if (c == '\r' || c == '\n')
            continue;
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return QByteArrayLiteral("form-data; name=\"file\"; filename=\"") + quoted + '"';
}
