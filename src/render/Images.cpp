// Raster pictures placed in the drawing: whole images into a box, and cropped, turned ones.

#include "render/Graph.h"
#include "render/ImageCache.h"
#include "render/JwState.h"
#include "render/PictureLookup.h"
#include "util/FileUtils.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qelt {

namespace {

constexpr double kMaxBoxPixels = 1'000'000;
constexpr uint32_t kOutlineBlue = 0xFF0000FF;
constexpr double kDegToRad = std::numbers::pi / 180;
// A picture decoded whole would hold more than this many times the canvas's pixels: only the
// part that shows is decoded.
constexpr double kMaxOffCanvas = 4;
// The part that shows is widened to a grid of this many cells across the picture, so that a
// small pan finds it decoded already.
constexpr int kShownGrid = 8;

// The picture a drawing names, by the one rule every reader of pictures follows. Embedded
// pictures are unpacked below the temporary folder, whatever the option says about others.
QString findFile(const QString& fn, const JwState& doc) {
    return FindPicture(fn, {doc.JwFileName, doc.OutsideImages});
}

void boxCodes(double ws, double hs, double tan, double crs, int& code) {
    if (ws <= tan || hs <= tan) {
        code = kDrawSmall;
    } else if (ws <= crs || hs <= crs) {
        code = kDrawMedium;
    } else {
        code = kDrawLarge;
    }
}

// The piece of part (natural pixels) that needs decoding for src drawn into dst on a canvas of
// width × height pixels: all of it, unless decoded at kept of its size it would hold many times
// the canvas's pixels; then what shows on the canvas, widened to a grid of eighths of the
// picture. Empty when none of it shows.
QRect ShownPart(const QRect& part, const QRectF& src, const QRectF& dst, double kept,
                const Canvas& C, double width, double height) {
    const double canvasPixels = width * height * C.pixelRatio() * C.pixelRatio();
    const double decodedPixels = double(part.width()) * part.height() * kept * kept;
    if (decodedPixels <= kMaxOffCanvas * canvasPixels) return part;
    // The canvas's corners taken back through its transform to where dst lies.
    const Affine t = C.transform();
    const double det = t.m11 * t.m22 - t.m12 * t.m21;
    if (!(std::fabs(det) > 1e-12)) return part;
    double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    for (const QPointF c :
         {QPointF(0, 0), QPointF(width, 0), QPointF(0, height), QPointF(width, height)}) {
        const double x = c.x() - t.dx, y = c.y() - t.dy;
        const double u = (t.m22 * x - t.m21 * y) / det, v = (t.m11 * y - t.m12 * x) / det;
        left = std::min(left, u);
        right = std::max(right, u);
        top = std::min(top, v);
        bottom = std::max(bottom, v);
    }
    const QRectF box = dst.normalized();
    const QRectF shown = QRectF(QPointF(left, top), QPointF(right, bottom)).intersected(box);
    if (shown.isEmpty()) return {};
    // The same rectangle in the picture's pixels, widened to the grid.
    const auto toSrcX = [&](double x) {
        return src.x() + (x - box.x()) / box.width() * src.width();
    };
    const auto toSrcY = [&](double y) {
        return src.y() + (y - box.y()) / box.height() * src.height();
    };
    const double cell = std::ceil(double(std::max(part.width(), part.height())) / kShownGrid);
    const auto down = [cell](double v, int origin) {
        return origin + int(std::floor((v - origin) / cell) * cell);
    };
    const auto up = [cell](double v, int origin) {
        return origin + int(std::ceil((v - origin) / cell) * cell);
    };
    const double x1 =
        std::clamp(toSrcX(shown.left()), double(part.left()), double(part.right() + 1));
    const double x2 =
        std::clamp(toSrcX(shown.right()), double(part.left()), double(part.right() + 1));
    const double y1 =
        std::clamp(toSrcY(shown.top()), double(part.top()), double(part.bottom() + 1));
    const double y2 =
        std::clamp(toSrcY(shown.bottom()), double(part.top()), double(part.bottom() + 1));
    const QRect grid(
        QPoint(down(std::min(x1, x2), part.x()), down(std::min(y1, y2), part.y())),
        QPoint(up(std::max(x1, x2), part.x()) - 1, up(std::max(y1, y2), part.y()) - 1));
    return grid.intersected(part);
}

} // namespace

QString TGraph::imagePath(const QString& fn) const {
    if (ImageFormatOfName(fn).isEmpty()) return {};
    // A picture embedded in the drawing is unpacked when it is first drawn, not on opening.
    if (fn.startsWith(QLatin1String("%temp%")))
        return S_.EmbeddedPictures ? S_.EmbeddedPictures->PicturePath(fn.mid(6)) : QString();
    return findFile(fn, S_);
}

bool TGraph::GetImageSize(const QString& fn, double& ix, double& iy) {
    ix = 100;
    iy = 100;
    const QString path = findFile(fn, S_);
    const QSize size = path.isEmpty() ? QSize() : images_->naturalSize(path);
    if (size.isEmpty()) return false;
    ix = size.width();
    iy = size.height();
    return true;
}

std::optional<QSize> TGraph::imageSizes(double w, double h, const QString& path,
                                        const QString& fn) {
    const double scale = V_.ViewScale;
    if (!std::isfinite(w) || !std::isfinite(h)) return std::nullopt;
    if (std::fabs(w) * scale > kMaxBoxPixels || std::fabs(h) * scale > kMaxBoxPixels)
        return std::nullopt;
    const QSize size = images_->naturalSize(path);
    if (size.isEmpty()) {
        images_->noteFailure(fn);
        return std::nullopt;
    }
    return size;
}

double TGraph::devicePixelsPerCanvasPixel() const {
    const Affine t = C.transform();
    return std::sqrt(std::fabs(t.m11 * t.m22 - t.m12 * t.m21)) * C.pixelRatio();
}

void TGraph::drawPicture(const QString& path, const QString& fn, QSize natural, const QRectF& src,
                         const QRectF& dst) {
    // A crop's numbers come from the file: only the part of it within the picture is decoded.
    for (double v : {src.x(), src.y(), src.width(), src.height()})
        if (!std::isfinite(v)) return;
    const QRectF within = QRectF(QPointF(), QSizeF(natural)).intersected(src);
    if (within.isEmpty()) return;
    // Device pixels per pixel of the picture: as many as the canvas gives it.
    const double perPixel =
        std::max(std::fabs(dst.width()) / src.width(), std::fabs(dst.height()) / src.height()) *
        devicePixelsPerCanvasPixel();
    const QRect part = ShownPart(within.toAlignedRect(), src, dst, std::min(perPixel, 1.0), C,
                                 V_.ViewWidthPx, V_.ViewHeightPx);
    if (part.isEmpty()) return;
    const double across = perPixel * std::max(part.width(), part.height());
    const ImageCache::Picture picture = images_->get(path, part, across);
    if (!picture.image) {
        images_->noteFailure(fn);
        return;
    }
    // The same part of the picture in the decoded image's pixels.
    const double kx = double(picture.image->width()) / picture.region.width();
    const double ky = double(picture.image->height()) / picture.region.height();
    const QRectF decoded((src.x() - picture.region.x()) * kx, (src.y() - picture.region.y()) * ky,
                         src.width() * kx, src.height() * ky);
    const QRectF held = decoded.intersected(QRectF(picture.image->rect()));
    if (held == decoded) {
        C.drawImage(*picture.image, decoded, dst);
        return;
    }
    // Part of the source lies outside what was decoded (a crop past the picture's edge, or only
    // the part on the canvas decoded): dst shrinks with it, so every backend gets a source
    // within the image.
    if (held.isEmpty()) return;
    const double sx = dst.width() / decoded.width(), sy = dst.height() / decoded.height();
    C.drawImage(*picture.image, held,
                QRectF(dst.x() + (held.x() - decoded.x()) * sx,
                       dst.y() + (held.y() - decoded.y()) * sy, held.width() * sx,
                       held.height() * sy));
}

int TGraph::GLImage(double x1, double y1, double x2, double y2, int Fm, const QString& fn) {
    const QString path = imagePath(fn);
    if (path.isEmpty()) {
        images_->noteFailure(fn);
        return kDrawNothing;
    }
    const std::optional<QSize> size = imageSizes(x2 - x1, y2 - y1, path, fn);
    if (!size) return kDrawNothing;
    const double pw = size->width(), ph = size->height();

    double left = std::min(x1, x2), right = std::max(x1, x2);
    double bottom = std::min(y1, y2), top = std::max(y1, y2);
    if (Fm == 1) {
        // The height follows the width, anchored on the edge at y1.
        const double height = (right - left) / (pw / ph);
        if (y2 > y1) {
            top = bottom + height;
        } else {
            bottom = top - height;
        }
    }
    if (IsRotated()) return drawCrop(*size, path, fn, {left, bottom, right, top, 0, 0, 1, 0});

    const ClipWindow w = ViewWindow();
    if ((SegmentOutcode(left, bottom, w) & SegmentOutcode(right, bottom, w) &
         SegmentOutcode(right, top, w) & SegmentOutcode(left, top, w)) != 0) {
        return kDrawOutside;
    }
    const double ws = (right - left) * V_.ViewScale;
    const double hs = (top - bottom) * V_.ViewScale;
    if (ws <= DrawMinTen || hs <= DrawMinTen) {
        dotAt(left, bottom);
        return kDrawDot;
    }
    int code = kDrawLarge;
    boxCodes(ws, hs, DrawMinTan, DrawMinCrs, code);

    double sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0;
    GLTransPt(left, bottom, sx1, sy1);
    GLTransPt(right, top, sx2, sy2);
    if (std::fabs(sx2 - sx1) > 4 && std::fabs(sy2 - sy1) > 4) {
        drawPicture(path, fn, *size, QRectF(0, 0, pw, ph),
                    QRectF(QPointF(sx1, sy2), QPointF(sx2, sy1)));
    } else {
        Stroke s = C.stroke();
        s.color = kOutlineBlue;
        C.setStroke(s);
        GBox(sx1, sy1, sx2, sy2);
    }
    return code;
}

int TGraph::GLImage2(double x1, double y1, double x2, double y2, double drx, double dry, double drr,
                     double dan, const QString& fn) {
    const QString path = imagePath(fn);
    if (path.isEmpty()) {
        images_->noteFailure(fn);
        return kDrawNothing;
    }
    const std::optional<QSize> size = imageSizes(x2 - x1, y2 - y1, path, fn);
    if (!size) return kDrawNothing;
    return drawCrop(*size, path, fn, {x1, y1, x2, y2, drx, dry, drr, dan});
}

int TGraph::drawCrop(QSize natural, const QString& path, const QString& fn, CropBox box) {
    auto& [x1, y1, x2, y2, drx, dry, drr, dan] = box;
    const double bw = std::fabs(x2 - x1);
    const double bh = std::fabs(y2 - y1);
    const double pw = natural.width(), ph = natural.height();
    const double k = bh / bw;
    double left = std::min(x1, x2), bottom = std::min(y1, y2);
    // The outline of a tiny image is drawn through the view rotation again, so it starts from
    // the unturned corner and angle.
    const double left0 = left, bottom0 = bottom, dan0 = dan;
    if (IsRotated()) {
        GLRotPt(left, bottom);
        dan = NormalizeDegrees(dan + AxisAn / kDegToRad);
    }
    const double right = left + bw;
    const double top = bottom + bh;

    const ClipWindow w = ViewWindow();
    int common = SegmentOutcode(left, bottom, w);
    for (const TDPoint& p : {TDPoint{right, bottom}, TDPoint{right, top}, TDPoint{left, top}}) {
        double tx = 0, ty = 0;
        RotatePointDeg(tx, ty, p.X, p.Y, left, bottom, dan);
        common &= SegmentOutcode(tx, ty, w);
    }
    if (common != 0) return kDrawOutside;

    if (drr <= 1e-10) drr = 1;
    if (drx <= 1e-10) drx = 0;
    if (dry <= 1e-10) dry = 0;

    const double ws = bw * V_.ViewScale;
    const double hs = bh * V_.ViewScale;
    if (ws <= DrawMinTen || hs <= DrawMinTen) {
        dotAt(left, bottom);
        return kDrawDot;
    }
    int code = kDrawLarge;
    boxCodes(ws, hs, DrawMinTan, DrawMinCrs, code);

    // The crop: lower-left corner at (drx, dry) of the image measured from its bottom, width
    // drr of the image's width, the box's aspect ratio.
    const QRectF src(pw * drx, ph - pw * k * drr - ph * dry, std::fabs(pw * drr),
                     std::fabs(pw * k * drr));
    double sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0;
    GLTransPt(left, bottom, sx1, sy1);
    GLTransPt(right, top, sx2, sy2);
    if (std::fabs(sx2 - sx1) > 4 && std::fabs(sy2 - sy1) > 4) {
        const QRectF dst(QPointF(sx1, sy2), QPointF(sx2, sy1));
        if (std::fabs(dan) > 1e-12 && std::fabs(std::fabs(dan) - 360) > 1e-12) {
            C.save();
            C.concatTransform(Affine::translate(-sx1, -sy1) * Affine::rotate(-dan * kDegToRad) *
                              Affine::translate(sx1, sy1));
            drawPicture(path, fn, natural, src, dst);
            C.restore();
        } else {
            drawPicture(path, fn, natural, src, dst);
        }
    } else {
        Stroke s = C.stroke();
        s.color = kOutlineBlue;
        C.setStroke(s);
        GLBoxA(left0, bottom0, left0 + bw, bottom0 + bh, dan0 * kDegToRad);
    }
    return code;
}

} // namespace qelt
