/*
 * Wakes the GUI thread through an eventfd counter: Wake adds one from any thread, and the notifier
 * drains the counter and then emits woken.
 */
#include "view/JwWakeup.h"

#include <QSocketNotifier>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace qelt {

JwWakeup::JwWakeup(QObject* parent) : QObject(parent) {
    fd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    // Without a counter, Wake does nothing and woken never fires.
    if (fd_ < 0) return;
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        Drain();
        emit woken();
    });
}

JwWakeup::~JwWakeup() {
    delete notifier_;
    if (fd_ >= 0) close(fd_);
}

void JwWakeup::Wake() {
    if (fd_ < 0) return;
    const uint64_t one = 1;
    // A full counter still reads as readable, which is all that matters.
    [[maybe_unused]] const ssize_t n = write(fd_, &one, sizeof one);
}

void JwWakeup::Drain() {
    // One read resets the whole counter, so several wakes before the loop runs give a single
    // woken.
    uint64_t count = 0;
    [[maybe_unused]] const ssize_t n = read(fd_, &count, sizeof count);
}

} // namespace qelt
