#pragma once

#include "LanguageAllowList.h"
#include "LanguageSource.h"

#include <QList>
#include <QStringList>

// The rules a translation source must keep before it is shipped. Each finding names the
// source line, the row and, where it concerns one text, the column.
class LanguageSourceCheck
{
public:
    // `additions` are the project's own rows: the same cell rules, counted apart from the tables'
    // shipped row counts.
    static QStringList check(const QList<LanguageRow> &rows, const LanguageAllowList &allowList,
                             const QList<LanguageRow> &additions = {});

    // What a cell must hold: a text, an empty string or no value.
    enum class Expect { Text, Empty, NoValue };
    static Expect expected(const QString &table, const QString &textId, const QString &column);

    // Compares a translation with its English text; "" when they agree in form.
    static QString formDifference(const QString &english, const QString &text);
    // The script a column's texts must use, "" when any.
    static QString requiredScript(const QString &column);
    static bool hasScript(const QString &text, const QString &script);
};
