#pragma once

#include <csignal>
#include <sys/resource.h>

// Lowers the process's file size limit for the life of the object, as a full disk would stop a
// write: every write that would make a file larger than the limit fails (EFBIG, SIGXFSZ ignored),
// whatever the user, root included. Every thread of the process is bound by it.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        m_valid = getrlimit(RLIMIT_FSIZE, &m_previous) == 0;
        if (m_valid) {
            rlimit lowered = m_previous;
            lowered.rlim_cur = bytes;
            m_valid = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
        }
    }
    ~FileSizeLimit()
    {
        if (m_valid)
            setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool isValid() const { return m_valid; }

private:
    rlimit m_previous{};
    void (*m_handler)(int) = SIG_DFL;
    bool m_valid = false;
};
