/*
 * Holds result rows as plain maps and shows them to views with one type per key, filling a gap
 * with that type's default and turning mixed types into text. The types are worked out over the
 * whole set of rows and give the roles, which stay fixed until the next fill(). update() edits the
 * list in place under those roles, matching rows by identity, and refuses before touching anything
 * when that cannot work. The rows and the script objects made from them lie in two parallel
 * vectors, so every insert, removal and move is done on both.
 */
#include "patients/ResultListModel.h"

#include "ResultDisplayRules.h"

#include <QJSEngine>
#include <QSet>

#include <cmath>

namespace {

bool isEmpty(const QVariant &value)
{
    return !value.isValid() || value.isNull();
}

ResultListModel::Kind kindOf(const QVariant &value)
{
    using Kind = ResultListModel::Kind;
    // Asked first so that numbers of different C++ types, such as an int in one row and a double
    // in another, give one kind and do not make the key Mixed.
    if (ResultDisplayRules::isNumberType(value))
        return Kind::Number;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return Kind::Boolean;
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
        return Kind::Object;
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return Kind::Array;
    default:
        return Kind::Text;
    }
}

// A value as text, as a script's String() writes it.
QString textOf(const QVariant &value)
{
    if (!value.isValid())
        return QStringLiteral("undefined");
    if (value.isNull())
        return QStringLiteral("null");
    if (ResultDisplayRules::isNumberType(value))
        return ResultDisplayRules::decimalText(value.toDouble());
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
        return QStringLiteral("[object Object]");
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        QStringList parts;
        // Nested lists are flattened by the recursion and an empty item leaves only its comma: the
        // texts a, null, b read "a,,b".
        for (const QVariant &item : value.toList())
            parts << (isEmpty(item) ? QString() : textOf(item));
        return parts.join(QLatin1Char(','));
    }
    default:
        return value.toString();
    }
}

// Whether two values read the same; an absent value and null are one empty value.
bool sameValue(const QVariant &a, const QVariant &b)
{
    const bool emptyA = isEmpty(a);
    const bool emptyB = isEmpty(b);
    if (emptyA || emptyB)
        return emptyA == emptyB;
    if (ResultDisplayRules::isNumberType(a) && ResultDisplayRules::isNumberType(b)) {
        const double x = a.toDouble();
        const double y = b.toDouble();
        // NaN never equals itself, so without the second test an unchanged NaN would count as a
        // change at every update.
        return x == y || (std::isnan(x) && std::isnan(y));
    }
    if (kindOf(a) != kindOf(b))
        return false;
    return a == b;
}

} // namespace

ResultListModel::ResultListModel(QObject *parent)
    : QAbstractListModel(parent)
{}

int ResultListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant ResultListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    // Undoes the numbering of roleNames(): with the sorted keys a, b and c, Qt::UserRole + 2 gives
    // 1, which is b. Built-in roles such as Qt::DisplayRole come out negative and read as nothing.
    const int at = role - Qt::UserRole - 1;
    if (at < 0 || at >= m_keys.size())
        return {};
    const QString &key = m_keys.at(at);
    return shownValue(m_rows.at(index.row()), key, m_kinds.value(key));
}

QHash<int, QByteArray> ResultListModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (int i = 0; i < m_keys.size(); ++i)
        names.insert(Qt::UserRole + 1 + i, m_keys.at(i).toUtf8());
    return names;
}

QVariant ResultListModel::get(int index) const
{
    if (index < 0 || index >= m_rows.size())
        return {};
    const QVariantMap &row = m_rows.at(index);
    QVariantMap shown;
    // Goes over the roles and not over the row, so a key the row lacks still gets its default and
    // a key without a role stays out.
    for (auto it = m_kinds.cbegin(); it != m_kinds.cend(); ++it)
        shown.insert(it.key(), shownValue(row, it.key(), it.value()));
    return shown;
}

QJSValue ResultListModel::row(int index) const
{
    if (index < 0 || index >= m_rows.size())
        return {};
    QJSValue &shown = m_shown[index];
    if (shown.isUndefined()) {
        // The engine of the script that asks: only a list a script holds is asked.
        QJSEngine *engine = qjsEngine(this);
        // Nothing is stored in this case, so a later call with an engine can still make the
        // object.
        if (engine == nullptr)
            return {};
        shown = engine->toScriptValue(get(index));
    }
    return shown;
}

QHash<QString, ResultListModel::Kind> ResultListModel::kindsOf(const QVector<QVariantMap> &rows)
{
    QHash<QString, Kind> kinds;
    for (const QVariantMap &row : rows) {
        for (auto it = row.cbegin(); it != row.cend(); ++it) {
            // An empty value says nothing about the type; a key that is empty in all rows gets no
            // entry and so no role.
            if (isEmpty(it.value()))
                continue;
            const Kind kind = kindOf(it.value());
            const auto found = kinds.find(it.key());
            if (found == kinds.end())
                kinds.insert(it.key(), kind);
            else if (*found != kind)
                *found = Kind::Mixed;
        }
    }
    return kinds;
}

QVariant ResultListModel::shownValue(const QVariantMap &row, const QString &key, Kind kind)
{
    const QVariant value = row.value(key);
    if (isEmpty(value)) {
        switch (kind) {
        case Kind::Number:
            return 0;
        case Kind::Boolean:
            return false;
        case Kind::Object:
            return QVariantMap();
        case Kind::Array:
            return QVariantList();
        case Kind::Text:
        case Kind::Mixed:
            return QString();
        }
    }
    return kind == Kind::Mixed ? QVariant(textOf(value)) : value;
}

QString ResultListModel::identityOf(const QVariantMap &row)
{
    return textOf(row.value(QStringLiteral("resultNumber"))) + QLatin1Char('|') +
           textOf(row.value(QStringLiteral("dateTime")));
}

void ResultListModel::setRoles(const QHash<QString, Kind> &kinds)
{
    m_kinds = kinds;
    m_keys = kinds.keys();
    // A hash has no fixed order; sorting makes the role numbers depend on the set of keys alone.
    m_keys.sort();
}

void ResultListModel::fill(const QVariantList &rows)
{
    const int before = count();
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(rows.size());
    for (const QVariant &row : rows)
        m_rows << row.toMap();
    m_shown = QVector<QJSValue>(m_rows.size());
    // Done inside the reset, since views read the role names anew only after one.
    setRoles(kindsOf(m_rows));
    endResetModel();
    if (count() != before)
        emit countChanged();
}

bool ResultListModel::update(const QVariantList &rows)
{
    QVector<QVariantMap> wanted;
    wanted.reserve(rows.size());
    for (const QVariant &row : rows)
        wanted << row.toMap();
    // Equal kinds mean equal keys and so the same role numbers, which lets the views keep their
    // bindings. A key that gets its first value in any row already fails here.
    if (kindsOf(wanted) != m_kinds)
        return false;
    QStringList wantedIds;
    QSet<QString> keep;
    for (const QVariantMap &row : wanted) {
        const QString id = identityOf(row);
        // Rows are matched by identity, so a repeated one would be ambiguous. Rows lacking both
        // identity fields all read "undefined|undefined" and count as repeats too.
        if (keep.contains(id))
            return false;
        keep.insert(id);
        wantedIds << id;
    }
    QStringList held;
    QSet<QString> heldSet;
    for (const QVariantMap &row : m_rows) {
        const QString id = identityOf(row);
        if (heldSet.contains(id))
            return false;
        heldSet.insert(id);
        held << id;
    }

    const int before = count();
    // Runs from the back so that a removal does not shift the rows still to be looked at.
    for (int i = int(held.size()) - 1; i >= 0; --i) {
        if (!keep.contains(held.at(i))) {
            beginRemoveRows(QModelIndex(), i, i);
            m_rows.remove(i);
            m_shown.remove(i);
            held.removeAt(i);
            endRemoveRows();
        }
    }
    // Before step i, rows 0 to i-1 are already the wanted ones, so the search can start at i. Held
    // A, C and wanted C, D, A: C moves to 0, D is inserted at 1, and A is then in place at 2.
    // Nothing is left over at the end, because the rows not wanted were removed before.
    for (int i = 0; i < wanted.size(); ++i) {
        const qsizetype at = held.indexOf(wantedIds.at(i), i);
        if (at < 0) {
            beginInsertRows(QModelIndex(), i, i);
            m_rows.insert(i, wanted.at(i));
            m_shown.insert(i, QJSValue());
            held.insert(i, wantedIds.at(i));
            endInsertRows();
            continue;
        }
        if (at != i) {
            // The row always moves up (at is greater than i), so the destination is simply i; Qt
            // counts it differently for a move down.
            beginMoveRows(QModelIndex(), int(at), int(at), QModelIndex(), i);
            m_rows.move(at, i);
            m_shown.move(at, i);
            held.move(at, i);
            endMoveRows();
        }
        QList<int> changed;
        // A reference into the list, so the comparison has to be finished before the row is
        // overwritten below.
        const QVariantMap &was = m_rows.at(i);
        const QVariantMap &now = wanted.at(i);
        for (int k = 0; k < m_keys.size(); ++k) {
            const QString &key = m_keys.at(k);
            if (!sameValue(was.value(key), now.value(key)))
                changed << Qt::UserRole + 1 + k;
        }
        // Keys that are no role (no row has a value for them) are kept as given.
        m_rows[i] = now;
        if (!changed.isEmpty()) {
            // Dropped before the signal, so a view that calls row() in answer to it gets an object
            // with the new values.
            m_shown[i] = QJSValue();
            emit dataChanged(index(i), index(i), changed);
        }
    }
    // Compares only the totals: one row removed and one inserted leave the count as it was and
    // send no signal.
    if (count() != before)
        emit countChanged();
    return true;
}
