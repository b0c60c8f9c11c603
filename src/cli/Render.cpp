#include "cli/Render.h"

#include "cli/DxfWriter.h"

#include "model/JwView.h"
#include "render/GraText.h"
#include "render/Graph.h"
#include "render/ImageCache.h"
#include "render/QPainterCanvas.h"

#include "Version.h"

#include <QImage>
#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>

namespace qelt::cli {
namespace {

// The view's margin around the paper (the viewer fits 1.05 times the paper).
constexpr double kViewMargin = 1.05;
// Vector output is laid out at this resolution: pen widths and the device's pixel-based sizes
// (dots, thresholds) then come out in steps of 1/600 inch, fine enough for print.
constexpr double kVectorDpi = 600;
constexpr double kMmPerInch = 25.4;
// PDF viewers refuse pages beyond 200 inches; larger paper is scaled down to that.
constexpr double kMaxPdfPageMm = 5080;
constexpr double kMinPageMm = 1;

QString Creator() {
    return QStringLiteral("qelt-convert ") + QLatin1String(kVersion);
}

// The extent the viewer fits: the paper with its margin, never degenerate.
QSizeF ViewExtentMm(const JwState& s) {
    return {std::max(kViewMargin * s.JwPaperW, 0.001), std::max(kViewMargin * s.JwPaperH, 0.001)};
}

// Pictures are decoded into images, or into a cache of this drawing's own when there is none.
void PaintWith(const JwDocument& doc, const TgraAttribute& att, const JwViewport& view,
               double drawAngDeg, QPaintDevice& device, ImageCache* images,
               const PrintOptions& print = {}) {
    QPainterCanvas canvas(&device);
    ImageCache own;
    DrawFrame(doc.JW, att, view, canvas, images ? images : &own, drawAngDeg, nullptr, print);
    canvas.end();
}

// A raster picture is drawn in bands on every core.
void PaintImage(const JwDocument& doc, const TgraAttribute& att, const JwViewport& view,
                double drawAngDeg, QImage& image, ImageCache* images) {
    ImageCache own;
    DrawFrameBands(doc.JW, att, view, image, FrameBands(doc.JW), images ? images : &own,
                   drawAngDeg);
}

void Paint(const JwDocument& doc, const JwViewport& view, QPaintDevice& device, ImageCache* images,
           const PrintOptions& print = {}) {
    PaintWith(doc, doc.State().JwAtt, view, 0, device, images, print);
}

bool IsDrawing(const JwDocument& doc) {
    return doc.JWtype == JwFileKind::Jww || doc.JWtype == JwFileKind::Jwc;
}

// Dots per metre of a PNG shown at scale pixels per millimetre, within what the file can say.
int DotsPerMeter(double scale) {
    return int(std::clamp(std::round(scale * 1000), 1.0, double(INT32_MAX)));
}

QSize PngPixels(const JwState& s, const PngSize& want) {
    const QSizeF view = ViewExtentMm(s);
    const auto follow = [](double other, double ratio) {
        return int(std::clamp(std::lround(other * ratio), 1L, long(kMaxPngSide)));
    };
    if (want.box > 0) {
        const bool wide = view.width() >= view.height();
        return wide ? QSize(want.box, follow(want.box, view.height() / view.width()))
                    : QSize(follow(want.box, view.width() / view.height()), want.box);
    }
    if (want.width > 0 && want.height > 0) return {want.width, want.height};
    if (want.height > 0) return {follow(want.height, view.width() / view.height()), want.height};
    const int width = want.width > 0 ? want.width : kDefaultPngWidth;
    return {width, follow(width, view.height() / view.width())};
}

QString WritePng(const JwDocument& doc, QIODevice& out, const PngSize& want, ImageCache* images) {
    const JwState& s = doc.State();
    const QSize px = PngPixels(s, want);
    QImage image(px, QImage::Format_RGB32);
    if (image.isNull())
        return QStringLiteral("cannot make an image of %1 × %2 pixels")
            .arg(px.width())
            .arg(px.height());
    JwViewport view;
    dispZoomPap(s, view, px.width(), px.height());
    // Printed at the paper's real size.
    image.setDotsPerMeterX(DotsPerMeter(view.ViewScale));
    image.setDotsPerMeterY(DotsPerMeter(view.ViewScale));
    PaintImage(doc, s.JwAtt, view, 0, image, images);
    QImageWriter writer(&out, "png");
    if (!writer.write(image)) return QStringLiteral("cannot write: ") + writer.errorString();
    return {};
}

QString WriteSvg(const JwDocument& doc, QIODevice& out, const QString& title, ImageCache* images) {
    const JwState& s = doc.State();
    const QSizeF view = ViewExtentMm(s);
    // The document's width and height are given in millimetres (pixels × 25.4 / resolution),
    // with whole pixels and a whole resolution. A figure of hundreds of kilometres is laid out
    // at fewer dots per inch, so that its pixel size stays within what a canvas can hold and
    // its millimetre size stays true.
    const double largest = std::max(view.width(), view.height());
    const double dpi = std::clamp(std::floor(kMaxViewPx * kMmPerInch / largest), 1.0, kVectorDpi);
    const double pxPerMm = dpi / kMmPerInch;
    const QSizeF px(view.width() * pxPerMm, view.height() * pxPerMm);
    QSvgGenerator svg;
    svg.setOutputDevice(&out);
    svg.setResolution(int(dpi));
    svg.setSize(QSize(ViewPixels(px.width()), ViewPixels(px.height())));
    svg.setViewBox(QRectF(QPointF(0, 0), px));
    svg.setTitle(title);
    svg.setDescription(Creator());
    JwViewport vp;
    dispZoomPap(s, vp, px.width(), px.height());
    Paint(doc, vp, svg, images);
    return {};
}

// A page of mm millimetres within what PDF viewers take, and the factor it was shrunk by.
QSizeF PdfPageMm(QSizeF mm, double& shrink) {
    shrink = std::min(1.0, kMaxPdfPageMm / std::max(mm.width(), mm.height()));
    return {std::max(mm.width() * shrink, kMinPageMm), std::max(mm.height() * shrink, kMinPageMm)};
}

// A PDF writer at the vector resolution with one page of mm millimetres, without margins.
void SetPdfPage(QPdfWriter& pdf, QSizeF mm, const QString& title) {
    pdf.setCreator(Creator());
    pdf.setTitle(title);
    pdf.setResolution(int(kVectorDpi));
    // A landscape A3 is the A3 page turned, so that viewers and printers know the size.
    const bool landscape = mm.width() > mm.height();
    const QPageSize size(landscape ? mm.transposed() : mm, QPageSize::Millimeter, QString(),
                         QPageSize::FuzzyMatch);
    pdf.setPageLayout(QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                  QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
}

QString WritePdf(const JwDocument& doc, QIODevice& out, const QString& title, bool color,
                 ImageCache* images) {
    double shrink = 1;
    const QSizeF page = PdfPageMm(PrintPageMm(doc), shrink);
    QPdfWriter pdf(&out);
    SetPdfPage(pdf, page, title);
    PaintPrintPage(doc, pdf, QSize(pdf.width(), pdf.height()), kVectorDpi / kMmPerInch * shrink,
                   color, images);
    return {};
}

// The same region of the drawing as view, drawn on a canvas of px pixels.
JwViewport ScaledView(const JwViewport& view, QSize px) {
    JwViewport v = view;
    v.ViewScale = view.ViewScale * px.width() / std::max(view.ViewWidthPx, 1);
    v.ViewWidthPx = px.width();
    v.ViewHeightPx = px.height();
    return v;
}

} // namespace

// The viewport of a page that shows exactly the paper, at pxPerMm, as Jw_cad prints it: the
// file's print origin (a drawing point relative to the paper's centre) at the page's centre and
// the drawing scaled by its print scale about that point.
JwViewport PaperViewport(const JwState& s, double pxPerMm, QSize px) {
    const double scale = std::isfinite(s.JwPrtScale) && s.JwPrtScale > 0 ? s.JwPrtScale : 1;
    const double ox = std::isfinite(s.JwPrtOriginX) ? s.JwPrtOriginX : 0;
    const double oy = std::isfinite(s.JwPrtOriginY) ? s.JwPrtOriginY : 0;
    const double cx = s.JwPaperCx + ox, cy = s.JwPaperCy + oy;
    JwViewport v;
    v.ViewScale = pxPerMm * scale;
    v.ViewWidthPx = px.width();
    v.ViewHeightPx = px.height();
    v.ViewMinX = cx - px.width() / 2.0 / v.ViewScale;
    v.ViewMaxX = cx + px.width() / 2.0 / v.ViewScale;
    v.ViewMinY = cy - px.height() / 2.0 / v.ViewScale;
    v.ViewMaxY = cy + px.height() / 2.0 / v.ViewScale;
    return v;
}

QSizeF PrintPageMm(const JwDocument& doc) {
    const JwState& s = doc.State();
    return IsDrawing(doc) ? QSizeF(s.JwPaperW, s.JwPaperH) : ViewExtentMm(s);
}

void PaintPrintPage(const JwDocument& doc, QPaintDevice& device, QSize px, double pxPerMm,
                    bool color, ImageCache* images) {
    const JwState& s = doc.State();
    JwViewport view;
    if (IsDrawing(doc))
        view = PaperViewport(s, pxPerMm, px);
    else
        dispZoomPap(s, view, px.width(), px.height());
    Paint(doc, view, device, images, PrintOptions{true, color});
}

std::optional<Format> FormatNamed(const QString& name) {
    const QString n = name.toLower();
    if (n == QLatin1String("png")) return Format::Png;
    if (n == QLatin1String("svg")) return Format::Svg;
    if (n == QLatin1String("pdf")) return Format::Pdf;
    if (n == QLatin1String("dxf")) return Format::Dxf;
    return std::nullopt;
}

QString FormatExtension(Format f) {
    switch (f) {
    case Format::Png:
        return QStringLiteral(".png");
    case Format::Svg:
        return QStringLiteral(".svg");
    case Format::Pdf:
        return QStringLiteral(".pdf");
    case Format::Dxf:
        return QStringLiteral(".dxf");
    }
    return {};
}

QString WritePicture(const JwDocument& doc, Format format, QIODevice& out, const PngSize& size,
                     const QString& title, bool color, ImageCache* images) {
    switch (format) {
    case Format::Png:
        return WritePng(doc, out, size, images);
    case Format::Svg:
        return WriteSvg(doc, out, title, images);
    case Format::Pdf:
        return WritePdf(doc, out, title, color, images);
    case Format::Dxf:
        return WriteDxf(doc, out);
    }
    return QStringLiteral("unknown format");
}

QString WriteViewPicture(const JwDocument& doc, const TgraAttribute& att, const JwViewport& view,
                         double drawAngDeg, Format format, QIODevice& out, const QString& title,
                         bool color) {
    const QSize px(std::max(view.ViewWidthPx, 1), std::max(view.ViewHeightPx, 1));
    switch (format) {
    case Format::Png: {
        QImage image(px, QImage::Format_RGB32);
        if (image.isNull()) return QStringLiteral("cannot make an image of the view");
        image.setDotsPerMeterX(DotsPerMeter(view.ViewScale));
        image.setDotsPerMeterY(DotsPerMeter(view.ViewScale));
        PaintImage(doc, att, view, drawAngDeg, image, nullptr);
        QImageWriter writer(&out, "png");
        if (!writer.write(image)) return QStringLiteral("cannot write: ") + writer.errorString();
        return {};
    }
    case Format::Svg: {
        // At the view's own scale, so that its millimetres are the paper's.
        QSvgGenerator svg;
        svg.setOutputDevice(&out);
        svg.setResolution(int(std::clamp(std::round(view.ViewScale * kMmPerInch), 1.0, 1e6)));
        svg.setSize(px);
        svg.setViewBox(QRectF(QPointF(0, 0), QSizeF(px)));
        svg.setTitle(title);
        svg.setDescription(Creator());
        PaintWith(doc, att, view, drawAngDeg, svg, nullptr);
        return {};
    }
    case Format::Pdf: {
        double shrink = 1;
        const QSizeF page =
            PdfPageMm(QSizeF(px.width() / view.ViewScale, px.height() / view.ViewScale), shrink);
        QPdfWriter pdf(&out);
        SetPdfPage(pdf, page, title);
        PaintWith(doc, att, ScaledView(view, QSize(pdf.width(), pdf.height())), drawAngDeg, pdf,
                  nullptr, PrintOptions{true, color});
        return {};
    }
    case Format::Dxf:
        break; // a DXF holds the whole drawing, not a view of it
    }
    return QStringLiteral("a view cannot be saved in this format");
}

} // namespace qelt::cli
