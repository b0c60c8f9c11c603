#pragma once
// TGraph, the drawing device: takes geometry in drawing coordinates (paper millimetres, y up),
// turns it by the view rotation, clips it against the visible window, maps it to canvas pixels
// (y down) and paints it on a Canvas. It also turns Jw_cad pens (layer, colour number, width)
// into canvas strokes, draws dashed and zig-zag line types in software, and approximates
// ellipses and arcs by chords.
//
// Every GL… drawing operation reports how large the thing came out on screen:
//   -2 nothing to draw, -1 entirely outside the window, 0 drawn as a one-pixel dot,
//    1 up to DrawMinTan pixels, 2 up to DrawMinCrs pixels, 3 larger.
// Everything the device reads comes from three objects it is given and never changes: the
// opened drawing's facts (JwState), the attribute tables with the layer states this frame is
// drawn with, and the viewport (ViewMinX … ViewHeightPx), read at every call.
//
// Operations share the scratch buffers GPt and GPoly and the dash continuation: they are not
// re-entrant, and the buffers are empty between operations.

#include "render/Canvas.h"
#include "render/Clip.h"
#include "render/JwState.h"
#include "render/JwViewport.h"
#include "render/PrintOptions.h"
#include "util/Geometry.h"

#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

namespace qelt {

class ImageCache;

inline constexpr int kDrawNothing = -2;
inline constexpr int kDrawOutside = -1;
inline constexpr int kDrawDot = 0;
inline constexpr int kDrawSmall = 1;
inline constexpr int kDrawMedium = 2;
inline constexpr int kDrawLarge = 3;

class TGraph {
public:
    // Per Jw_cad line-type number (see printRepeat_).
    using RepeatCache = std::array<double, 64>;

    // images keeps decoded pictures across redraws; without one the device keeps its own for
    // as long as it lives.
    TGraph(Canvas& canvas, const JwState& doc, const TgraAttribute& att, const JwViewport& view,
           ImageCache* images = nullptr);
    ~TGraph();
    TGraph(const TGraph&) = delete;
    TGraph& operator=(const TGraph&) = delete;

    Canvas& canvas() { return C; }
    const JwState& doc() const { return S_; }
    const TgraAttribute& att() const { return A_; }
    const JwViewport& view() const { return V_; }
    // Drawing for paper: see PrintOptions.
    void SetPrint(const PrintOptions& p) { print_ = p; }
    const PrintOptions& print() const { return print_; }
    // While set, a black-and-white print keeps the pens' colours (solids are printed in theirs).
    void KeepColours(bool keep) { keepColours_ = keep; }

    // --- View rotation and thresholds --------------------------------------------------------
    double AxisOx = 0, AxisOy = 0; // centre of the view rotation
    double AxisAn = 0;             // radians, counter-clockwise
    double DrawMinTen = 2;         // screen size up to which a thing becomes a dot
    double DrawMinTan = 15;        // … counts as small
    double DrawMinCrs = 30;        // … counts as medium

    // Angles within 1e-10 of zero count as no rotation.
    bool IsRotated() const { return std::fabs(AxisAn) > 1e-10; }
    // The visible window in drawing coordinates.
    ClipWindow ViewWindow() const { return {V_.ViewMinX, V_.ViewMinY, V_.ViewMaxX, V_.ViewMaxY}; }
    // 1, 2 or 3 for a screen size above DrawMinTen.
    int SizeCode(double size) const {
        return size <= DrawMinTan ? kDrawSmall : size <= DrawMinCrs ? kDrawMedium : kDrawLarge;
    }

    // --- Scratch buffers ---------------------------------------------------------------------
    std::vector<TDPoint> GPt;   // drawing points of the next polyline or solid; GPtN = size()
    std::vector<QPointF> GPoly; // canvas points built by GLPolyline and GLSolid

    // --- Dash continuation (GLLineDT) ----------------------------------------------------------
    int LastLay = -1;
    int LastTyp = -1;
    double LastX = 0, LastY = 0;
    int LastSeg = 0;    // pattern element in progress
    double LastLen = 0; // length of it already used, mm

    // --- Screen primitives: canvas pixels, no transform, no clipping ---------------------------
    void GCls(uint32_t col);
    // Stroke and fill colour col; typ 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, else solid;
    // thickness wid pixels. The dot colour follows.
    void GPenSet(uint32_t col, int typ, double wid);
    void GLine(double x1, double y1, double x2, double y2);
    void GTen(double x, double y); // one-pixel dot in the colour of the last pen
    void GBox(double x1, double y1, double x2, double y2);
    void GPolyline(); // open path through GPoly
    void GSolid();    // fills GPoly

    // --- Drawing to screen -----------------------------------------------------------------
    // Drawing to canvas pixels, without rotation. Inline: it runs for every point drawn.
    void GLTransPt(double x1, double y1, double& x2, double& y2) const {
        x2 = (x1 - V_.ViewMinX) * V_.ViewScale;
        y2 = V_.ViewHeightPx - (y1 - V_.ViewMinY) * V_.ViewScale;
    }
    void GLRotTpd(); // turns every GPt point
    // Turns one point about the axis when the view is rotated.
    void GLRotPt(double& x, double& y) const {
        if (IsRotated()) rotate(x, y);
    }

    // --- Pens --------------------------------------------------------------------------------
    // The stroke of an entity on layer lay (group × 16 + layer) in Jw_cad colour col, pen
    // width wid mm; hidden and reference-only groups and layers give the background and grey
    // colours. typ is not used: line types are drawn by GLLineDT. Always a solid stroke.
    void GLPenSet(int lay, int col, int typ, double wid);
    // As above; a non-zero dcol then replaces the stroke and fill colours (highlight), while
    // dots keep the table colour.
    void GLPenSet(int lay, int col, int typ, double wid, uint32_t dcol);
    // Only the thickness.
    void GLPenSet(double wid);
    // Pixels for a pen width in mm: at least 1, at most 400, rounded half to even.
    int PenThickness(double wid) const;

    // --- Drawing coordinates (rotate, clip, map, draw); each returns a result code -------------
    int GLLine(double x1, double y1, double x2, double y2);
    int GLBox(double x1, double y1, double x2, double y2);
    // Rectangle with corners (x1, y1) and (x2, y2), turned by a about (x1, y1).
    int GLBoxA(double x1, double y1, double x2, double y2, double a);
    // Ellipse: centre, radius r, flatness h, tilt a; arcs start at sa and sweep da (radians).
    int GLEllipse(double cx, double cy, double r, double h, double a);
    int GLEllipseArc(double cx, double cy, double r, double h, double a, double sa, double da);
    int GLPolyline(); // the open polyline in GPt
    int GLSolid();    // the polygon in GPt, closed if needed
    int GLSolidCircle(double cx, double cy, double r);
    // Filled ellipse shapes of arc solids: sty 101 (whole, sector, segment or tangent corner
    // by zf), 105 and 106 (ring segments of inner radius zf), 111 (outline only); else -2.
    int GLSolidArc(int sty, double cx, double cy, double r, double h, double a, double sa,
                   double da, double zf);

    // --- Line types ----------------------------------------------------------------------------
    void GLSetDT(); // restarts the dash continuation
    // Line of Jw_cad line type typ on layer lay; the pattern continues from the last call when
    // this segment starts where that one ended, on the same layer and type.
    int GLLineDT(int lay, int typ, double x1, double y1, double x2, double y2);
    int GLEllipseArcDT(int lay, int typ, double cx, double cy, double r, double h, double a,
                       double sa, double da);

    // --- Point markers and images ------------------------------------------------------------
    // Point at (x, y): kf 1 a temporary point; pc the marker code, a its rotation (radians),
    // ba its scale; wd pen width in 1/100 mm (0 = the colour's width); dcol highlight or 0.
    int GLTenMarker(double x, double y, int kf, int pc, double a, double ba, int lay, int col,
                    int wd, uint32_t dcol);
    // Pixel size of an image file (ix = iy = 100 when it cannot be read).
    bool GetImageSize(const QString& fn, double& ix, double& iy);
    // The whole image into the box; Fm 1 keeps the image's aspect ratio from the box width.
    int GLImage(double x1, double y1, double x2, double y2, int Fm, const QString& fn);
    // A crop (drx, dry: lower-left corner as fractions of width and height; drr: width as a
    // fraction) into the box, turned by dan degrees about the box's lower-left corner.
    int GLImage2(double x1, double y1, double x2, double y2, double drx, double dry, double drr,
                 double dan, const QString& fn);

private:
    void rotate(double& x, double& y) const;
    void setPen(uint32_t col, DashStyle dash, double thickness);
    uint32_t layerColor(int lay, int col) const;
    void dotAt(double x, double y); // maps a drawing point and puts a dot there
    // Maps a clipped segment: a dot at its start and 0 when it is too short to show, else its
    // size code with its canvas ends in screen.
    int mapSegment(double x1, double y1, double x2, double y2, QLineF& screen);
    int polylineAndClear();
    // polylineAndClear or solidAndClear for the GPt points of a circular arc of radius r about
    // (cx, cy) from sa sweeping da, told their length.
    int circular(bool solid, double cx, double cy, double r, double sa, double da);
    int solidAndClear();
    // Where the GPt points lie: 0 all inside the window, 2 all beyond one of its edges, else 1.
    int pointsPlace(const ClipWindow& w) const;
    // For points all inside the window: maps every GPt point into GPoly.
    void mapInside();
    // The size code (kDrawDot up to DrawMinTen) of the screen length of the GPoly polyline, as
    // the clipping walk sums it.
    int polySizeCode() const;
    // Draws the GPt points, all inside the window, as a polyline or a solid, or as a dot when
    // they are too small to show; the size code.
    int drawInside(bool solid);
    // The same for points already mapped into GPoly.
    int drawMapped(bool solid);
    bool coversWindow(const ClipWindow& w) const;
    // Pushes 73 points of the ellipse from sa in 72 steps of da / 72.
    void pushArc(double cx, double cy, double r, double h, double a, double sa, double da);
    // Where the ellipse's points lie, from the box round it: 2 all beyond one window edge, 0 all
    // inside the window of an unturned view, 1 either may be.
    int ellipsePlace(double cx, double cy, double r, double h) const;
    bool ellipseOutside(double cx, double cy, double r, double h) const {
        return ellipsePlace(cx, cy, r, h) == 2;
    }
    // pushArc's points, mapped to the canvas, into GPoly.
    void mapArc(double cx, double cy, double r, double h, double a, double sa, double da);
    // Hands pushArc's points to put(i, x, y), i from 0 to 72.
    template <typename Put>
    void forArcPoints(double cx, double cy, double r, double h, double a, double sa, double da,
                      const Put& put);
    // GLTransPt with the view's numbers held apart: a loop that stores points would otherwise
    // read them again after every store, which might have changed them.
    struct PixelMap {
        double viewX, viewY, scale, height;
        QPointF operator()(double x, double y) const {
            return {(x - viewX) * scale, height - (y - viewY) * scale};
        }
    };
    PixelMap pixelMap() const {
        return {V_.ViewMinX, V_.ViewMinY, V_.ViewScale, double(V_.ViewHeightPx)};
    }
    // The part of a segment's length, from its start, that can show in the window when its
    // pieces stray up to reach from it; false when none can.
    bool visibleSpan(double x1, double y1, double x2, double y2, double reach, double& from,
                     double& to) const;
    // The same for the window w.
    bool spanIn(double x1, double y1, double x2, double y2, const ClipWindow& w, double& from,
                double& to) const;
    // Prints a dashed arc of a bit-pattern line type as Jw_cad's print does; false, with nothing
    // drawn, for the types it leaves to the fitted walk.
    bool printArcDashes(int typ, double cx, double cy, double r, double h, double a, double sa,
                        double da);
    void markerPolygon(double x, double y, double a, std::initializer_list<TDPoint> offsets);
    int markerLines(double x, double y, double a, std::initializer_list<TDPoint> ends);
    int hollowOrFilled(bool hollow, int outline);
    // The resolved path of an image file, or empty when it is missing or of no known kind.
    QString imagePath(const QString& fn) const;
    // The checks both image operations share: the box's size on screen and the image's natural
    // size, read from its header. A picture whose header cannot be read is named as failed.
    std::optional<QSize> imageSizes(double w, double h, const QString& path, const QString& fn);
    // Device pixels (the screen's, or the page's printer dots) per canvas pixel at the current
    // transform: pictures are decoded for as many as they cover.
    double devicePixelsPerCanvasPixel() const;
    // The part src (natural pixels) of the picture at path into dst, decoded at the size it is
    // drawn; a picture that cannot be decoded is named as failed (fn, as the drawing names it).
    void drawPicture(const QString& path, const QString& fn, QSize natural, const QRectF& src,
                     const QRectF& dst);
    // GLImage2 of a picture already found, of natural size `natural`: the whole picture of a
    // turned view comes here too, so that its resolved path is not looked up again as a name.
    struct CropBox {
        double x1, y1, x2, y2, drx, dry, drr, dan;
    };
    int drawCrop(QSize natural, const QString& path, const QString& fn, CropBox box);

    // The screen length of the next polyline, known to within slack (a negative slack: not
    // known), which spares summing its chords.
    struct LengthHint {
        double length = 0;
        double slack = -1;
    };
    LengthHint lengthHint_;
    // The screen length of a circular arc's 72 chords, with its slack.
    LengthHint circularLength(double cx, double cy, double r, double sa, double da) const;

    // A print's repeat of each line type's pattern, by Jw_cad number; 0 until asked. A device
    // draws one frame with one attribute table, so it never goes stale.
    RepeatCache printRepeat_{};
    // The canvas point where a print puts (x, y): on the printer's dot grid.
    QPointF printDot(double x, double y) const;
    // The canvas point of drawing point (x, y), the view's rotation included.
    QPointF canvasPoint(double x, double y) const;
    // While a printed dashed line is walked, GLine puts the pieces' ends on dots between the
    // dots the line's ends print on; endPrintedLine stops that.
    void beginPrintedLine(double x1, double y1, double x2, double y2);
    void endPrintedLine() { printedLine_.on = false; }
    QPointF printDotOnLine(double x, double y) const;
    // A printer dot's width on the canvas.
    double printDotPx() const { return V_.ViewScale * kPrintDotMm; }

    // The scale that fits a dash pattern to the whole arc being drawn (0: no arc), and where
    // the pattern stands after its last chord.
    struct ArcFit {
        double scale = 0;
        bool started = false;
        int k = 0;
        double u = 0;
    };

    Canvas& C;
    PrintOptions print_;
    bool keepColours_ = false;
    // The printed dashed line being walked: its ends on the canvas and the dots they print on.
    struct PrintedLine {
        bool on = false;
        QPointF from, to, dotFrom, dotTo;
    };
    PrintedLine printedLine_;
    ArcFit arcFit_;
    const JwState& S_;
    const TgraAttribute& A_;
    const JwViewport& V_;
    ImageCache* images_;
    std::unique_ptr<ImageCache> ownImages_;
    Stroke dot_; // the dot brush: thickness 1, colour of the last pen
    mutable double rotAn_ = 0, rotCos_ = 1, rotSin_ = 0;
    // The cosines and sines of the 73 angles of an arc's chords, kept for the next arc with the
    // same start, sweep and tilt: drawings repeat them (every circle runs from 0 to 2π), and the
    // trigonometry is most of what an arc costs. The same values, so the same points.
    struct ArcAngles {
        uint64_t sa = 0, da = 0, a = 0; // bit patterns of the key
        bool valid = false;
        double ca = 1, sn = 0; // the tilt's
        std::array<double, 73> cos{}, sin{};
    };
    std::array<ArcAngles, 8> arcAngles_;
    const ArcAngles& arcAngles(double sa, double da, double a);
};

} // namespace qelt
