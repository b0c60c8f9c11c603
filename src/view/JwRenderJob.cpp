#include "view/JwRenderJob.h"

#include <cmath>

namespace qelt {

JwRenderResult RenderFrame(const JwRenderRequest& r, ImageCache* images,
                           const std::atomic<bool>* cancel) {
    JwRenderResult out;
    out.att = std::make_shared<const TgraAttribute>(r.att);
    const QSize px(static_cast<int>(std::lround(r.view.ViewWidthPx * r.pixelRatio)),
                   static_cast<int>(std::lround(r.view.ViewHeightPx * r.pixelRatio)));
    // The converter's format: the background is opaque, and the picture then matches its.
    QImage picture(px, QImage::Format_RGB32);
    if (picture.isNull()) return out;
    // The painter then works in logical pixels, so pens, texts and the size classes are those
    // of a ratio of 1, drawn sharper.
    picture.setDevicePixelRatio(r.pixelRatio);
    out.frame = DrawFrameBands(r.doc->JW, *out.att, r.view, picture, FrameBands(r.doc->JW), images,
                               r.DrawAng, cancel);
    out.picture = std::move(picture);
    if (images) out.missingPictures = images->failures();
    return out;
}

JwRenderJob::JwRenderJob(std::function<void()> ready)
    : ready_(std::move(ready)), thread_([this] { Run(); }) {}

JwRenderJob::~JwRenderJob() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        waiting_.reset();
    }
    cancel_ = true;
    wake_.notify_all();
    thread_.join();
}

uint64_t JwRenderJob::Request(JwRenderRequest r) {
    std::lock_guard lock(mutex_);
    waiting_ = std::move(r);
    waitingSerial_ = ++serial_;
    cancel_ = true; // the picture being drawn, if any, is out of date
    wake_.notify_all();
    return waitingSerial_;
}

std::optional<JwRenderResult> JwRenderJob::Take() {
    std::lock_guard lock(mutex_);
    std::optional<JwRenderResult> r = std::move(done_);
    done_.reset();
    return r;
}

void JwRenderJob::Cancel() {
    std::lock_guard lock(mutex_);
    waiting_.reset();
    cancel_ = true;
}

void JwRenderJob::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !drawing_ && !waiting_; });
}

uint64_t JwRenderJob::LastSerial() const {
    std::lock_guard lock(mutex_);
    return serial_;
}

void JwRenderJob::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || waiting_; });
        if (stop_) return;
        JwRenderRequest r = std::move(*waiting_);
        waiting_.reset();
        const uint64_t serial = waitingSerial_;
        drawing_ = true;
        cancel_ = false;
        lock.unlock();

        if (imagesOf_ != r.doc.get()) {
            // Another drawing: its images are other files.
            images_.clear();
            imagesOf_ = r.doc.get();
        }
        JwRenderResult result = RenderFrame(r, &images_, &cancel_);
        result.serial = serial;
        // Drop the request's own references here, not under the lock: the last reference to a
        // replaced document deletes it, and with it its unpacked images.
        r = JwRenderRequest();
        const bool finished = result.frame.complete;
        {
            std::lock_guard relock(mutex_);
            if (finished && (!done_ || done_->serial < serial)) done_ = std::move(result);
        }
        result = JwRenderResult();
        if (finished) ready_();

        lock.lock();
        drawing_ = false;
        if (!waiting_) idle_.notify_all();
    }
}

} // namespace qelt
