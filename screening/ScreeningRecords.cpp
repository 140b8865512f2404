/*
 * Serves rows by index from a stored list or through a reader, the presence of m_reader deciding
 * which.
 */
#include "ScreeningRecords.h"

#include <algorithm>

ScreeningRecords::ScreeningRecords(const QVariantList &records)
    : m_list(records)
{}

// m_count is declared before m_reader, so reader is tested before it is moved from.
ScreeningRecords::ScreeningRecords(int count, Reader reader)
    : m_count(reader ? std::max(0, count) : 0)
    , m_reader(std::move(reader))
{}

QVariantMap ScreeningRecords::at(int index) const
{
    if (index < 0 || index >= size())
        return {};
    return m_reader ? m_reader(index) : m_list.at(index).toMap();
}

QVariantList ScreeningRecords::toList() const
{
    if (!m_reader)
        return m_list;
    QVariantList out;
    out.reserve(m_count);
    for (int i = 0; i < m_count; ++i)
        out << m_reader(i);
    return out;
}
