#include "SqliteDeadline.h"

#include "NativeStatement.h"

#include <sqlite3.h>

namespace {
// Virtual machine steps between two looks at the clock: a few microseconds of work.
constexpr int kStepsPerCheck = 1000;
} // namespace

SqliteDeadline::SqliteDeadline(const QSqlDatabase &db, int milliseconds)
    : m_handle(NativeStatement::handleOf(db))
    , m_deadline(milliseconds)
{
    if (m_handle)
        sqlite3_progress_handler(m_handle, kStepsPerCheck, &SqliteDeadline::progress, this);
}

SqliteDeadline::~SqliteDeadline()
{
    if (m_handle)
        sqlite3_progress_handler(m_handle, 0, nullptr, nullptr);
}

int SqliteDeadline::progress(void *self)
{
    return static_cast<SqliteDeadline *>(self)->m_deadline.hasExpired() ? 1 : 0;
}
