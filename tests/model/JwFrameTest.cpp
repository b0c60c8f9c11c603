// Frames drawn from read-only inputs: a snapshot of the layer states and viewport gives the
// same picture as the live ones, the group scale of each text reaches its variables, and a
// cancelled frame stops early.

#include "ModelTestSupport.h"
#include "model/JwDocument.h"
#include "model/JwView.h"
#include "render/RecordingCanvas.h"
#include "support/JwwWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>

namespace qelt {
namespace {

using testing::AddEntity;
using testing::Attr;
using testing::JwwFixture;

// Everything a frame put on the canvas, one line per call.
QStringList Calls(const RecordingCanvas& canvas) {
    QStringList out;
    for (const RecordedOp& op : canvas.ops())
        out << describe(op);
    return out;
}

// The characters of every text call, in order.
QString TextOf(const RecordingCanvas& canvas) {
    QString s;
    for (const rec::Text& t : canvas.all<rec::Text>())
        s += t.text;
    return s;
}

class JwFrameTest : public ::testing::Test {
protected:
    // A drawing of lines on group 0 and a "%SS" text on group 1, drawn at scale 1:50.
    void Open(int lines = 3) {
        JwwFixture f;
        f.header.groups[1].adScale = 50;
        for (int i = 0; i < lines; ++i)
            AddEntity(f.lists, testing::Line(-100, i % 100, 100, i % 100));
        AddEntity(f.lists, testing::Text(20, -50, 60, -50, "%SS", Attr(1, 0)));
        const QString path = dir_.filePath("frame.jww");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(BuildJww(f));
        file.close();
        ASSERT_TRUE(doc_.OpenFile(path));
        dispZoomPap(doc_.State(), view_, 4000, 3000); // texts large enough for glyphs
    }

    QTemporaryDir dir_;
    JwDocument doc_;
    JwViewport view_;
};

TEST_F(JwFrameTest, ASnapshotDrawsWhatTheLiveStateDraws) {
    Open();
    RecordingCanvas live;
    const JwFrame a = DrawFrame(doc_.JW, doc_.State().JwAtt, view_, live);

    // What a render job gets: copies, which the GUI thread may change meanwhile.
    const TgraAttribute att = doc_.State().JwAtt;
    const JwViewport view = view_;
    RecordingCanvas copied;
    const JwFrame b = DrawFrame(doc_.JW, att, view, copied);
    view_.ViewScale *= 2; // the live viewport moves on; the frames already drawn do not

    EXPECT_EQ(Calls(live), Calls(copied));
    EXPECT_EQ(a.edf, b.edf);
    EXPECT_TRUE(a.complete && b.complete);
    EXPECT_EQ(b.view, view);
    ASSERT_EQ(b.edf.size(), size_t(doc_.JW.EntNoN));
    // The text on group 1 shows its own group's scale, whichever state it was drawn from.
    EXPECT_EQ(TextOf(copied), "1/50");
}

TEST_F(JwFrameTest, FramesFollowTheLayerStatesTheyAreGiven) {
    Open();
    TgraAttribute hidden = doc_.State().JwAtt;
    hidden.SetAttrGLayer(1, kLayHidden);
    RecordingCanvas canvas;
    const JwFrame f = DrawFrame(doc_.JW, hidden, view_, canvas);
    EXPECT_TRUE(TextOf(canvas).isEmpty());
    EXPECT_EQ(f.edf.back(), -1); // the text was not drawn, so it cannot be picked
    EXPECT_EQ(doc_.State().JwAtt.GetAttrGLayerState(1), kLayNormal); // the drawing's own stay
}

TEST_F(JwFrameTest, ACancelledFrameStopsEarly) {
    Open(20'000);
    std::atomic<bool> cancel{true};
    RecordingCanvas canvas;
    const JwFrame f = DrawFrame(doc_.JW, doc_.State().JwAtt, view_, canvas, nullptr, 0, &cancel);
    EXPECT_FALSE(f.complete);
    EXPECT_LT(canvas.drawCount(), 100u);

    cancel = false;
    RecordingCanvas whole;
    EXPECT_TRUE(DrawFrame(doc_.JW, doc_.State().JwAtt, view_, whole, nullptr, 0, &cancel).complete);
    EXPECT_GT(whole.drawCount(), 20'000u);
}

} // namespace
} // namespace qelt
