#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// The task-tracker ticket built from the support form (`ComplainForm`) and the tracker's field
// configuration. Plain functions; the form and the configuration come from outside and are
// treated as text, never as markup.
class TicketBuilder
{
public:
    static constexpr const char *Title = "Initiate complaint form in servicing app (Throught Companion App)";

    // Ids of the tracker's custom fields, read from the "custom_fields" object.
    struct FieldIds
    {
        QString companyName;
        QString country;
        QString productModel;
        QString customerName;
        QString deviceNumber;
    };
    static FieldIds fieldIds(const QJsonObject &customFields);

    // Every member in ordinal key order as "<b>key:</b><br>value<br><br>", key and value
    // HTML-escaped; the labels of "Selected Issues" are escaped one by one and keep their
    // "<br><br>" separators.
    static QString description(const QJsonObject &form);
    static QString escapeSelectedIssues(const QString &value);

    // {"id","value"} entries in the tracker's order; entries with an empty id are left out.
    static QJsonArray customFields(const QJsonObject &form, const FieldIds &ids);

    // The task; a request key, when given, ends the description as keyLine(requestKey).
    static QJsonObject task(const QJsonObject &form, const FieldIds &ids, const QString &requestKey = QString());
    // "<b>Request key:</b><br>key<br><br>": the line by which the task of a request is found again.
    static QString keyLine(const QString &requestKey);

    // The non-empty "path" members of the attachment list, in order.
    static QStringList attachmentPaths(const QJsonArray &uploadedFilepaths);

    // Content-Disposition of an attachment part; the name is a quoted string.
    static QByteArray contentDisposition(const QString &fileName);
};
