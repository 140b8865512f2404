#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <future>
#include <vector>

// The report's large pictures (wavefront maps, simulated letters), read and scaled on worker
// threads a few pictures ahead of the page that draws them, so that this work overlaps the PDF
// writer's encoding of the pictures before them. Pictures are taken in the order they were
// added; a few at a time bound the memory.
class ReportImageQueue
{
public:
    using Maker = std::function<QImage()>;

    explicit ReportImageQueue(int ahead = 3);
    ~ReportImageQueue();
    ReportImageQueue(const ReportImageQueue &) = delete;
    ReportImageQueue &operator=(const ReportImageQueue &) = delete;

    // Queues a picture under key (in drawing order) and starts the first few.
    void add(const QString &key, Maker make);
    // The queued picture of key, waiting for it; make() here when key was not queued.
    QImage take(const QString &key, const Maker &make);
    // Drops every picture not taken (after waiting for those being made).
    void clear();

private:
    struct Job
    {
        QString key;
        Maker make;
        std::future<QImage> result;
        bool taken = false;
    };
    void launchUpTo(size_t count);

    std::vector<Job> m_jobs;
    size_t m_launched = 0;
    size_t m_ahead;
};
