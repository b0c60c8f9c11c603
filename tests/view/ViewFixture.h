#pragma once
// A view of 400 × 300 pixels with a small A4 drawing open: three lines whose angles the rotate
// pick turns to (0°, 30° and 210°), spanning x −100 … 100 and y −50 … 60. Helpers send the
// pointer and wheel events a user's hand makes.

#include "model/JwData.h"
#include "support/JwwWriter.h"
#include "view/JwPanel.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace qelt::testing {

inline constexpr int kViewW = 400, kViewH = 300;
inline constexpr double kA4W = 297, kA4H = 210;
inline constexpr double kMinX = -100, kMaxX = 100, kMinY = -50, kMaxY = 60;

struct DrawnLine {
    double x1, y1, x2, y2;
};
// 0°, 30° and 210° (drawn right to left); the extents' corners come from the first and last.
inline constexpr DrawnLine kLines[] = {
    {-100, -50, 100, -50},
    {-60, 20, -60 + 34.64101615137755, 40},
    {100, 60, 100 - 34.64101615137755, 40},
};

inline TEntJwwLine LineOf(const DrawnLine& l) {
    TEntJwwLine e;
    e.att.nPenColor = 2;
    e.att.nPenStyle = 1;
    e.start_x = l.x1;
    e.start_y = l.y1;
    e.end_x = l.x2;
    e.end_y = l.y2;
    return e;
}

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        panel.resize(kViewW, kViewH);
        panel.SetTempFolder(dir.path());
        panel.show();
    }

    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    static QByteArray LinesDrawing() {
        JwwFixture f;
        f.header.hd.nZumen = 4; // A4 landscape, centred on the origin
        for (const DrawnLine& l : kLines)
            AddEntity(f.lists, LineOf(l));
        return BuildJww(f);
    }
    // Opens the drawing and waits for its first picture.
    void Open(const QByteArray& bytes = LinesDrawing()) {
        panel.OpenFile(Write("a.jww", bytes));
        ASSERT_TRUE(panel.WaitOpened());
        ASSERT_TRUE(panel.WaitFrame());
    }

    // The screen point of drawing point (x, y) in the unturned view.
    QPoint Screen(double x, double y) const {
        const JwViewport& v = panel.View();
        return QPoint(qRound((x - v.ViewMinX) * v.ViewScale),
                      qRound((v.ViewMaxY - y) * v.ViewScale));
    }

    void Press(Qt::MouseButton b, QPoint at) { QTest::mousePress(&panel, b, {}, at); }
    void Move(QPoint to) { QTest::mouseMove(&panel, to); }
    void Release(Qt::MouseButton b, QPoint at) { QTest::mouseRelease(&panel, b, {}, at); }
    void Drag(Qt::MouseButton b, QPoint from, QPoint to) {
        Press(b, from);
        Move((from + to) / 2);
        Move(to);
        Release(b, to);
    }
    void Wheel(QPoint at, int delta) {
        QWheelEvent e(at, panel.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&panel, &e);
    }

    QTemporaryDir dir;
    TJwPanel panel;
};

} // namespace qelt::testing
