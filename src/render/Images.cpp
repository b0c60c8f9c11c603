// Raster pictures placed in the drawing: whole images into a box, and cropped, turned ones.

#include "render/Graph.h"
#include "render/ImageCache.h"
#include "render/JwState.h"
#include "render/PictureLookup.h"
#include "util/FileUtils.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace qelt {

namespace {

constexpr double kMaxBoxPixels = 1'000'000;
constexpr uint32_t kOutlineBlue = 0xFF0000FF;
constexpr double kDegToRad = std::numbers::pi / 180;

bool knownImageKind(const QString& fn) {
    static const QStringList kinds = {".bmp", ".png", ".tif", ".tiff", ".jpg", ".jpeg", ".gif"};
    return kinds.contains(LowerExtension(fn));
}

// The picture a drawing names, by the one rule every reader of pictures follows. Embedded
// pictures are unpacked below the temporary folder, whatever the option says about others.
QString findFile(const QString& fn, const JwState& doc) {
    return FindPicture(fn, {doc.JwFileName, doc.OutsideImages, doc.TempFolder});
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

} // namespace

QString TGraph::imagePath(const QString& fn) const {
    if (!knownImageKind(fn)) return {};
    return findFile(fn, S_);
}

bool TGraph::GetImageSize(const QString& fn, double& ix, double& iy) {
    return sizeOfFound(findFile(fn, S_), ix, iy);
}

bool TGraph::sizeOfFound(const QString& path, double& ix, double& iy) {
    ix = 100;
    iy = 100;
    if (path.isEmpty()) return false;
    const auto image = images_->get(path);
    if (!image) return false;
    ix = image->width();
    iy = image->height();
    return true;
}

bool TGraph::imageSizes(double w, double h, const QString& path, double& pw, double& ph) {
    const double scale = V_.ViewScale;
    if (!std::isfinite(w) || !std::isfinite(h)) return false;
    if (std::fabs(w) * scale > kMaxBoxPixels || std::fabs(h) * scale > kMaxBoxPixels) return false;
    double ix = 0, iy = 0;
    if (!sizeOfFound(path, ix, iy) || ix < 1e-10 || iy < 1e-10) return false;
    pw = std::nearbyint(ix);
    ph = std::nearbyint(iy);
    return true;
}

int TGraph::GLImage(double x1, double y1, double x2, double y2, int Fm, const QString& fn) {
    const QString path = imagePath(fn);
    if (path.isEmpty()) return kDrawNothing;
    double pw = 0, ph = 0;
    if (!imageSizes(x2 - x1, y2 - y1, path, pw, ph)) return kDrawNothing;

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
    if (IsRotated()) return GLImage2(left, bottom, right, top, 0, 0, 1, 0, path);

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
        if (const auto image = images_->get(path)) {
            C.drawImage(*image, QRectF(0, 0, pw, ph), QRectF(QPointF(sx1, sy2), QPointF(sx2, sy1)));
        }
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
    if (path.isEmpty()) return kDrawNothing;
    const double bw = std::fabs(x2 - x1);
    const double bh = std::fabs(y2 - y1);
    double pw = 0, ph = 0;
    if (!imageSizes(bw, bh, path, pw, ph)) return kDrawNothing;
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
        const auto image = images_->get(path);
        if (!image) return code;
        const QRectF dst(QPointF(sx1, sy2), QPointF(sx2, sy1));
        if (std::fabs(dan) > 1e-12 && std::fabs(std::fabs(dan) - 360) > 1e-12) {
            C.save();
            C.concatTransform(Affine::translate(-sx1, -sy1) * Affine::rotate(-dan * kDegToRad) *
                              Affine::translate(sx1, sy1));
            C.drawImage(*image, src, dst);
            C.restore();
        } else {
            C.drawImage(*image, src, dst);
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
