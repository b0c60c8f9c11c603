#pragma once
// Full redraws off the GUI thread. The view hands over a request with everything a frame needs
// copied or shared read-only — the document, the attribute tables with the user's layer states,
// the viewport, the rotation and the screen's pixel ratio — and takes back the finished picture
// together with the frame's size classes (edf), so that picking always judges by the picture on
// screen. One worker thread draws one request at a time; a newer request cancels the one being
// drawn (the drawing checks between entities) and replaces one still waiting. A result holds no
// reference to its document, so that a replaced document is never freed by the GUI thread
// taking a picture.

#include "model/JwDocument.h"
#include "model/JwView.h"
#include "render/ImageCache.h"

#include <QImage>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace qelt {

struct JwRenderRequest {
    std::shared_ptr<const JwDocument> doc;
    TgraAttribute att;
    JwViewport view;
    double DrawAng = 0;
    double pixelRatio = 1; // device pixels per logical pixel of the screen
};

struct JwRenderResult {
    uint64_t serial = 0; // of the request, counted from 1
    QImage picture;      // logical size view.ViewWidthPx × ViewHeightPx at the request's ratio
    JwFrame frame;
    std::shared_ptr<const TgraAttribute> att; // the layer states the frame was drawn with
    QStringList missingPictures;              // of the document so far, that could not be shown
};

// The picture of one request, drawn on the calling thread.
JwRenderResult RenderFrame(const JwRenderRequest& r, ImageCache* images,
                           const std::atomic<bool>* cancel);

class JwRenderJob {
public:
    // ready is called on the worker thread after each finished picture.
    explicit JwRenderJob(std::function<void()> ready);
    ~JwRenderJob();
    JwRenderJob(const JwRenderJob&) = delete;
    JwRenderJob& operator=(const JwRenderJob&) = delete;

    // Its serial number.
    uint64_t Request(JwRenderRequest r);
    // The newest complete picture since the last call; a cancelled one is never handed out.
    std::optional<JwRenderResult> Take();
    // Cancels the picture being drawn and forgets the waiting request.
    void Cancel();
    // Until no request waits and none is being drawn.
    void WaitIdle();
    uint64_t LastSerial() const;

private:
    void Run();

    std::function<void()> ready_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::optional<JwRenderRequest> waiting_;
    uint64_t waitingSerial_ = 0;
    std::optional<JwRenderResult> done_;
    uint64_t serial_ = 0;
    bool drawing_ = false;
    bool stop_ = false;
    std::atomic<bool> cancel_{false};
    // Worker thread only: decoded pictures of the document last drawn.
    ImageCache images_;
    const JwDocument* imagesOf_ = nullptr;
    std::thread thread_;
};

} // namespace qelt
