#pragma once
// Shared pieces of the hostile-file tests: a scratch root holding the drawing files and the
// image folder, opening through the viewer's pipeline, and drawing the result the way the
// view does — fitted to the paper and at a deep zoom — on a recording canvas whose every call
// is checked, and on a small QImage through QPainter.

#include "model/JwDocument.h"
#include "model/JwView.h"
#include "render/RecordingCanvas.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace qelt::testing {

// Every file and folder below root, relative to it, sorted.
QStringList TreeBelow(const QString& root);

// Where a recorded call carries a coordinate, size or matrix entry that is not finite; empty
// when every number of every call is finite.
QString FirstNonFinite(const RecordingCanvas& canvas);

class HostileFile : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes bytes as root/name and opens it through the document; the result of OpenFile.
    bool Open(const QString& name, const QByteArray& bytes);

    // Draws the open drawing as the view does after opening (fitted to a 400 × 300 canvas),
    // then at `zoom` times that scale centred on (cx, cy) (the paper's centre when not given),
    // and once through QPainter. Fails the test when a call gets a number that is not finite,
    // when the extents, the paper or the view are not finite, or when the model's lists and
    // counts disagree. Returns the canvas calls of the fitted drawing.
    size_t DrawEverywhere(double zoom = 1e6);
    size_t DrawEverywhereAt(double cx, double cy, double zoom);

    // Draws once at the current view onto the recording canvas; the calls recorded.
    const RecordingCanvas& DrawRecorded();

    const JwState& State() const { return doc_->State(); }
    // The size class of entry i in the last frame drawn.
    int Edf(int i) const { return frame_.edf.at(size_t(i)); }
    // The document's own image folder below root/img/, relative to root/img/ (empty before a
    // drawing with images opened).
    QString ImageFolderName() const;

    QTemporaryDir root_;
    QString top_;    // the folder documents make their image folders in: root/img/
    QString folder_; // the open document's image folder
    std::unique_ptr<JwDocument> doc_;
    RecordingCanvas canvas_;
    JwViewport view_;
    JwFrame frame_;
};

} // namespace qelt::testing
