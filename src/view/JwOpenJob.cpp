/*
 * Runs file opens on one worker thread. Open queues an order, and Run takes the orders one at a
 * time, opens each into a fresh document, appends the result for Take, then calls ready. The
 * queues and flags are guarded by mutex_; wake_ rouses the worker and idle_ releases WaitIdle.
 */
#include "view/JwOpenJob.h"

namespace qelt {

JwOpenJob::JwOpenJob(std::function<void()> ready)
    : ready_(std::move(ready)), thread_([this] { Run(); }) {}

JwOpenJob::~JwOpenJob() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        orders_.clear();
    }
    wake_.notify_all();
    thread_.join();
}

void JwOpenJob::Open(const QString& fn, JwState options) {
    std::lock_guard lock(mutex_);
    orders_.push_back({fn, std::move(options)});
    wake_.notify_all();
}

void JwOpenJob::Dispose(std::shared_ptr<const JwDocument> doc) {
    if (!doc) return;
    std::lock_guard lock(mutex_);
    disposals_.push_back(std::move(doc));
    wake_.notify_all();
}

std::vector<JwOpenResult> JwOpenJob::Take() {
    std::lock_guard lock(mutex_);
    return std::exchange(done_, {});
}

void JwOpenJob::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !opening_ && orders_.empty(); });
}

void JwOpenJob::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !orders_.empty() || !disposals_.empty(); });
        if (stop_) return;
        // Disposals come first; the documents are freed with the lock released, so Open and Take
        // need not wait for them.
        if (!disposals_.empty()) {
            std::vector<std::shared_ptr<const JwDocument>> dropped = std::exchange(disposals_, {});
            lock.unlock();
            dropped.clear();
            lock.lock();
            continue;
        }
        Order order = std::move(orders_.front());
        orders_.pop_front();
        // Set before unlocking, so WaitIdle cannot see an empty queue while this open still runs.
        opening_ = true;
        lock.unlock();

        JwOpenResult result;
        result.fn = order.fn;
        auto doc = std::make_shared<JwDocument>(std::move(order.options));
        result.ok = doc->OpenFile(order.fn);
        // A failed open leaves nothing to keep; its document goes here, off the GUI thread.
        if (result.ok) result.doc = std::move(doc);
        doc.reset();
        {
            std::lock_guard relock(mutex_);
            done_.push_back(std::move(result));
        }
        // Called without the lock held, so ready may call Take.
        ready_();

        lock.lock();
        opening_ = false;
        if (orders_.empty()) idle_.notify_all();
    }
}

} // namespace qelt
