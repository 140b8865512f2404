/*
 * Runs queued image makers on worker threads and hands the results out by key. Both add() and
 * take() go through launchUpTo(), which starts jobs strictly in list order, so m_launched marks
 * the end of the started front part of m_jobs. The destructor waits for running workers through
 * clear().
 */
#include "ReportImageQueue.h"

#include <algorithm>

ReportImageQueue::ReportImageQueue(int ahead)
    : m_ahead(static_cast<size_t>(std::max(ahead, 1)))
{}

ReportImageQueue::~ReportImageQueue()
{
    clear();
}

void ReportImageQueue::add(const QString &key, Maker make)
{
    m_jobs.push_back(Job{key, std::move(make), {}, false});
    launchUpTo(m_ahead);
}

void ReportImageQueue::launchUpTo(size_t count)
{
    for (; m_launched < std::min(count, m_jobs.size()); ++m_launched) {
        Job &job = m_jobs[m_launched];
        job.result = std::async(std::launch::async, job.make);
    }
}

QImage ReportImageQueue::take(const QString &key, const Maker &make)
{
    const auto it =
        std::find_if(m_jobs.begin(), m_jobs.end(), [&key](const Job &job) { return !job.taken && job.key == key; });
    if (it == m_jobs.end())
        return make();
    const size_t index = static_cast<size_t>(it - m_jobs.begin());
    // Must come before get(), which needs a launched job. Taking index 0 with m_ahead 3 brings
    // m_launched to 4 if that many are queued.
    launchUpTo(index + 1 + m_ahead);
    it->taken = true;
    QImage image = it->result.get();
    it->make = nullptr;
    return image;
}

void ReportImageQueue::clear()
{
    for (Job &job : m_jobs) {
        if (job.result.valid())
            job.result.wait();
    }
    m_jobs.clear();
    m_launched = 0;
}
