/*
 * Support for the fuzzers: a single offscreen GUI application, a private temporary folder, a
 * reader that turns fuzz bytes into numbers, and helpers that open bytes as any drawing kind and
 * draw the result twice. OpenAsAnyKind writes the input into the private folder, and
 * DrawFitAndDeepZoom then records a fitted frame and a deep-zoomed, turned frame of the loaded
 * model.
 */
#include "FuzzSupport.h"

#include "model/JwData.h"
#include "model/JwDocument.h"
#include "model/JwView.h"
#include "render/GraText.h"
#include "render/Graph.h"
#include "render/ImageCache.h"
#include "render/RecordingCanvas.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace qelt::fuzz {

void EnsureGuiApplication() {
    // Built once on first call; QT_QPA_PLATFORM is forced to offscreen only when it is not already
    // set.
    static std::unique_ptr<QGuiApplication> app = [] {
        if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // Kept static because QGuiApplication keeps references to argc and argv for its whole
        // life.
        static int argc = 1;
        static char name[] = "qelt-fuzz";
        static char* argv[] = {name, nullptr};
        return std::make_unique<QGuiApplication>(argc, argv);
    }();
}

const QString& PrivateFolder() {
    // Static, so the folder lives for the whole process and is removed at exit.
    static const QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/qelt-fuzz-XXXXXX"));
    static const QString path = dir.path() + QLatin1Char('/');
    return path;
}

const QString& PrivateImageFolder() {
    static const QString path = [] {
        const QString p = PrivateFolder() + QStringLiteral("images/");
        QDir().mkpath(p);
        return p;
    }();
    return path;
}

uint8_t InputReader::byte() {
    // Past the end of the input every read yields 0, so a short input still gives complete values.
    return pos_ < size_ ? data_[pos_++] : 0;
}

double InputReader::anyDouble() {
    // Eight raw bytes, so NaN, infinities and denormals can all come out.
    uint8_t b[8] = {};
    for (uint8_t& x : b)
        x = byte();
    double d = 0;
    std::memcpy(&d, b, sizeof d);
    return d;
}

double InputReader::length() {
    const uint8_t b = byte();
    if (b == 0xFF) return anyDouble();
    // 0xFF escapes to any double; otherwise b = 0 gives -25.4, 127 gives 0 and 254 gives 25.4.
    return (static_cast<int>(b) - 127) / 10.0 * 2;
}

double InputReader::angle() {
    const uint8_t b = byte();
    if (b == 0xFF) return anyDouble();
    // Whole multiples of 15 degrees from 0 to 345: b = 25 gives 15.
    return (b % 24) * 15.0;
}

namespace {

size_t DrawOnce(const TJwData& JW, const JwViewport& view, double turnDeg) {
    RecordingCanvas canvas;
    ImageCache images;
    DrawFrame(JW, JW.State().JwAtt, view, canvas, &images, turnDeg);
    return canvas.ops().size();
}

} // namespace

size_t DrawFitAndDeepZoom(const TJwData& JW) {
    constexpr double kWidth = 800, kHeight = 600, kDeepZoom = 1e4;
    const JwState& s = JW.State();
    JwViewport v;
    dispZoomPap(s, v, kWidth, kHeight);
    size_t ops = DrawOnce(JW, v, 0);
    // The deep zoom centres on the middle of the extents JwMinX..JwMaxX and JwMinY..JwMaxY, at
    // 10,000 times the fitted scale, and draws turned 30 degrees.
    const double cx = (s.JwMinX + s.JwMaxX) / 2, cy = (s.JwMinY + s.JwMaxY) / 2;
    v.ViewScale *= kDeepZoom;
    v.ViewMinX = cx - kWidth / 2 / v.ViewScale;
    v.ViewMaxX = cx + kWidth / 2 / v.ViewScale;
    v.ViewMinY = cy - kHeight / 2 / v.ViewScale;
    v.ViewMaxY = cy + kHeight / 2 / v.ViewScale;
    ops += DrawOnce(JW, v, 30);
    return ops;
}

bool OpenAsAnyKind(JwDocument& doc, const uint8_t* data, size_t size) {
    const QString file = PrivateFolder() + QStringLiteral("input");
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
        out.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    // The readers are tried in this order, and the first that succeeds ends the chain.
    return doc.OpenFileJWW(file) || doc.OpenFileJWS(file) || doc.OpenFileJWC(file) ||
           doc.OpenFileJWK(file);
}

} // namespace qelt::fuzz
