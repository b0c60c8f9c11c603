#pragma once
// Opening drawings off the GUI thread: each file is opened into a document of its own, built
// aside on a worker thread, while the view goes on showing the drawing it has. Opens run one
// after the other in the order asked; the view takes the results as they come.

#include "model/JwDocument.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace qelt {

struct JwOpenResult {
    QString fn;
    bool ok = false;
    std::shared_ptr<const JwDocument> doc; // null when the open failed
};

class JwOpenJob {
public:
    // ready is called on the worker thread after each open.
    explicit JwOpenJob(std::function<void()> ready);
    ~JwOpenJob();
    JwOpenJob(const JwOpenJob&) = delete;
    JwOpenJob& operator=(const JwOpenJob&) = delete;

    // Opens fn into a new document with the folders and options of `options`.
    void Open(const QString& fn, JwState options);
    // Frees a replaced document on the worker thread: a large one takes a while.
    void Dispose(std::shared_ptr<const JwDocument> doc);
    // The opens finished since the last call, oldest first.
    std::vector<JwOpenResult> Take();
    // Until every open asked for has finished.
    void WaitIdle();

private:
    struct Order {
        QString fn;
        JwState options;
    };
    void Run();

    std::function<void()> ready_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Order> orders_;
    std::vector<JwOpenResult> done_;
    std::vector<std::shared_ptr<const JwDocument>> disposals_;
    bool opening_ = false;
    bool stop_ = false;
    std::thread thread_;
};

} // namespace qelt
