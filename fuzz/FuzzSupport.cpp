#include "FuzzSupport.h"

#include "model/JwData.h"
#include "model/JwView.h"
#include "render/GraText.h"
#include "render/Graph.h"
#include "render/ImageCache.h"
#include "render/RecordingCanvas.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace qelt::fuzz {

void EnsureGuiApplication() {
    static std::unique_ptr<QGuiApplication> app = [] {
        if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "qelt-fuzz";
        static char* argv[] = {name, nullptr};
        return std::make_unique<QGuiApplication>(argc, argv);
    }();
}

const QString& PrivateFolder() {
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
    return pos_ < size_ ? data_[pos_++] : 0;
}

double InputReader::anyDouble() {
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
    return (static_cast<int>(b) - 127) / 10.0 * 2;
}

double InputReader::angle() {
    const uint8_t b = byte();
    if (b == 0xFF) return anyDouble();
    return (b % 24) * 15.0;
}

namespace {

size_t DrawOnce(TJwData& JW, JwState& state, double turnDeg) {
    RecordingCanvas canvas;
    ImageCache images;
    TGraph g(canvas, state, &images);
    TGraphText t(g);
    DrawView(JW, g, t, turnDeg);
    return canvas.ops().size();
}

} // namespace

size_t DrawFitAndDeepZoom(TJwData& JW, JwState& s) {
    constexpr double kWidth = 800, kHeight = 600, kDeepZoom = 1e4;
    dispZoomPap(s, kWidth, kHeight);
    size_t ops = DrawOnce(JW, s, 0);
    const double cx = (s.JwMinX + s.JwMaxX) / 2, cy = (s.JwMinY + s.JwMaxY) / 2;
    s.ViewScale *= kDeepZoom;
    s.ViewMinX = cx - kWidth / 2 / s.ViewScale;
    s.ViewMaxX = cx + kWidth / 2 / s.ViewScale;
    s.ViewMinY = cy - kHeight / 2 / s.ViewScale;
    s.ViewMaxY = cy + kHeight / 2 / s.ViewScale;
    ops += DrawOnce(JW, s, 30);
    return ops;
}

} // namespace qelt::fuzz
