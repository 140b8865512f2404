#pragma once

#include <QMetaType>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

// The rows a batch screening goes through, each a map with patientId, resetIndex, serialNumber
// and studyID: a list given as it is, or rows read one at a time as the run gets to them, so a
// long list is handed over without a map per row being made first. A reader is called on the
// run's thread and must only read what it holds.
class ScreeningRecords
{
public:
    using Reader = std::function<QVariantMap(int index)>;

    ScreeningRecords() = default;
    explicit ScreeningRecords(const QVariantList &records);
    ScreeningRecords(int count, Reader reader);

    int size() const { return m_reader ? m_count : int(m_list.size()); }
    QVariantMap at(int index) const;
    QVariantList toList() const;

private:
    QVariantList m_list;
    int m_count = 0;
    Reader m_reader;
};

Q_DECLARE_METATYPE(ScreeningRecords)
