// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMetaObject>
#include <QObject>
#include <QThreadPool>
#include <utility>

// Runs file work one task at a time, in the order it was queued, on a thread of its
// own, so that a slow disk sync never stalls the user interface. Each result is
// handed back on the owner's thread, in the same order.
class WriteQueue
{
public:
    explicit WriteQueue(QObject *owner)
        : m_owner(owner)
    {
        m_pool.setMaxThreadCount(1);
    }

    ~WriteQueue() { m_pool.waitForDone(); }

    WriteQueue(const WriteQueue &) = delete;
    WriteQueue &operator=(const WriteQueue &) = delete;

    // `work` runs on the queue's thread; `done(result)` runs later on the owner's.
    template <typename Work, typename Done>
    void run(Work work, Done done)
    {
        m_pool.start([owner = m_owner, work = std::move(work), done = std::move(done)]() mutable {
            auto result = work();
            QMetaObject::invokeMethod(
                owner, [done, result]() mutable { done(result); }, Qt::QueuedConnection);
        });
    }

    // Blocks until every queued task has run (their results are still delivered later).
    void waitForIdle() { m_pool.waitForDone(); }

private:
    QObject *m_owner;
    QThreadPool m_pool;
};
