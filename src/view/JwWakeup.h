#pragma once
// Wakes the GUI thread from a worker thread without handing it anything: the worker writes to
// an event counter, the GUI thread's event loop sees it readable and emits woken(). Results
// themselves go through the worker's own locked mailbox, so no Qt object or event is made on
// one thread and used on another.

#include <QObject>

class QSocketNotifier;

namespace qelt {

class JwWakeup : public QObject {
    Q_OBJECT
public:
    explicit JwWakeup(QObject* parent = nullptr);
    ~JwWakeup() override;
    JwWakeup(const JwWakeup&) = delete;
    JwWakeup& operator=(const JwWakeup&) = delete;

    // Any thread.
    void Wake();

signals:
    void woken();

private:
    void Drain();

    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace qelt
