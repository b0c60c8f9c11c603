#pragma once
// Plane geometry shared by the drawing model, the drawing device, picking and measuring.
// All functions are pure and work in double precision; angles are radians unless the name
// ends in Deg.
//
// A circle or ellipse is given by centre (cx, cy), radius r of the major axis, flatness k
// (minor ÷ major; 1 for a circle) and tilt phi of the major axis; the point at parameter angle
// t is (cx, cy) + rotate((r·cos t, r·k·sin t), phi).
//
// Results are returned through the trailing (or, where noted, leading) reference parameters;
// the mapping of entities into block insertions returns small structs.

#include <QString>
#include <span>

namespace qelt {

struct TDPoint {
    double X = 0;
    double Y = 0;
};

struct T2DPoint {
    double x = 0;
    double y = 0;
};

// One candidate of the ellipse–ellipse crossing search.
struct TAngleBetween {
    bool fl = false; // still open
    int Lv = 0;      // refinement level
    double an = 0;   // parameter angle
    double de = 0;   // gap at that angle
};

struct EllipseParams {
    double cx = 0;
    double cy = 0;
    double r = 0;
    double k = 1;
    double phi = 0;
};

// An affine map M: (x, y) → ((tx + a11·x + a12·y) ÷ d, (ty + a21·x + a22·y) ÷ d). Block
// insertions place their members with d = 1.
struct AffineMap {
    double tx = 0, ty = 0;
    double a11 = 1, a12 = 0, a21 = 0, a22 = 1;
    double d = 1;

    void apply(double x, double y, double& xo, double& yo) const {
        xo = (tx + a11 * x + a12 * y) / d;
        yo = (ty + a21 * x + a22 * y) / d;
    }
    // The linear part within 1e-14 of the identity (the move does not matter).
    bool hasIdentityLinearPart() const;
};

// An ellipse (or circle) and an arc of it: from parameter angle start over sweep.
struct EllipseArc {
    double cx = 0, cy = 0, r = 0, k = 1;
    double start = 0, sweep = 0;
    double phi = 0;
};

// A text's box as mapping sees it: the base line from (x1, y1) to (x2, y2), character width
// sizeX and height sizeY, the spacing between characters and the text type.
struct MojiBox {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double sizeX = 0, sizeY = 0, spacing = 0;
    int type = 0;
};

// A mapped text box and its sizes rounded to four decimals, as texts store them.
struct MappedMoji {
    MojiBox box;
    double roundedX = 0, roundedY = 0, roundedSpacing = 0;
};

// A point with the marker it may carry: rotation (radians), scale and marker code.
struct MarkerPoint {
    double x = 0, y = 0, rot = 0, scale = 1;
    int code = 0;
};

// --- Angles, rotation, distances ------------------------------------------------------------
void SwapDouble(double& a, double& b);
double RotateX(double x, double y, double cx, double cy, double a);
double RotateY(double x, double y, double cx, double cy, double a);
void RotatePoint(double& xo, double& yo, double x, double y, double cx, double cy, double a);
void RotatePointDeg(double& xo, double& yo, double x, double y, double cx, double cy, double aDeg);
// Direction of (dx, dy) in [0, 2π); 0 for a vector shorter than 1e-14 in both components.
double VectorAngle(double dx, double dy);
// Into [0, 360); results within 1e-10 of 0 or 360 become 0.
double NormalizeDegrees(double a);
// Whether direction a (in [0, 2π)) lies on the arc from start over sweep (either sign).
bool AngleInArc(double a, double start, double sweep);
double PointDistance(double x1, double y1, double x2, double y2);
bool SamePoint(double x1, double y1, double x2, double y2);
// Tolerance 10^-k for k = 0 … 14, 1e-10 for any other k.
bool SamePointTol(int k, double x1, double y1, double x2, double y2);
// Distance of (px, py) from the infinite line through the two points.
double PointLineDistance(double x1, double y1, double x2, double y2, double px, double py);
// d = signed offset of (px, py) from the segment's line (positive on the left); true when the
// point's projection lies on the segment extended by 1e-12 at both ends.
bool FootOnSegment(double x1, double y1, double x2, double y2, double px, double py, double& d);
double TriangleArea(double x1, double y1, double x2, double y2, double x3, double y3);
void EllipsePoint(double cx, double cy, double r, double k, double phi, double t, double& x,
                  double& y);

// --- Text base points -----------------------------------------------------------------------
// Kinds 0–8: bottom, middle, top rows of left, centre, right; any other kind counts as 0.
void MojiStartPoint(int kind, double x, double y, double w, double h, double aDeg, double& sx,
                    double& sy);
void MojiBasePointMove(int from, int to, double x, double y, double w, double h, double aDeg,
                       double& xo, double& yo);

// --- Extents --------------------------------------------------------------------------------
// Points beyond ±5e11 (or not numbers) are ignored; the box is kept within ±1e8.
void ExtentStart(double& minX, double& minY, double& maxX, double& maxY, double x, double y,
                 double s);
void ExtentAdd(double& minX, double& minY, double& maxX, double& maxY, double x, double y,
               double s);
// The range test applies to (x, y) before it is mapped.
void ExtentAddMapped(double& minX, double& minY, double& maxX, double& maxY, double x, double y,
                     const AffineMap& m);

// --- Intersections and circles --------------------------------------------------------------
// 0 parallel, 1 the crossing lies on both segments, 2 it lies outside at least one.
int LineLineCross(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                  double y4, double& ix, double& iy);
// Crossings of the infinite line with the circle; a tangent gives the same point twice.
int LineCircleCross(double x1, double y1, double x2, double y2, double cx, double cy, double r,
                    double& p1x, double& p1y, double& p2x, double& p2y);
int CircleCircleCross(double x1, double y1, double r1, double x2, double y2, double r2, double& p1x,
                      double& p1y, double& p2x, double& p2y);
int LineEllipseCross(double x1, double y1, double x2, double y2, double cx, double cy, double r,
                     double k, double phi, double& p1x, double& p1y, double& p2x, double& p2y);
// How far the point at parameter t of e1 lies from e2, measured along e2's parameter ray.
double EllipseEllipseGap(double t, const EllipseParams& e1, const EllipseParams& e2);
// 0–4 crossings, found by a bounded numerical search (outputs first).
int EllipseEllipseCross(double& x1, double& y1, double& x2, double& y2, double& x3, double& y3,
                        double& x4, double& y4, const EllipseParams& e1, const EllipseParams& e2);
// 1 and the circle through the points, with the counter-clockwise arc a1 → a2 that passes the
// second point; 0 when there is none.
int CircleFrom3Points(double x1, double y1, double x2, double y2, double x3, double y3, double& cx,
                      double& cy, double& r, double& a1, double& a2, bool& startIsFirst);
// Start and end points of the elliptic arc and the crossing of its end tangents (the centre
// when they are parallel).
void EllipseArcCorners(double cx, double cy, double r, double k, double start, double sweep,
                       double phi, double& sx, double& sy, double& ex, double& ey, double& px,
                       double& py);

// --- Vectors and polygons (outputs first) ---------------------------------------------------
void MakeVec2(T2DPoint& v, double x, double y);
void SubVec2(T2DPoint& v, const T2DPoint& a, const T2DPoint& b);
void ScaleVec2(T2DPoint& v, double s, const T2DPoint& a);
void VecFromTo(T2DPoint& v, double x1, double y1, double x2, double y2);
double VecAngleDeg(const T2DPoint& v);
double VecBetween(const T2DPoint& a, const T2DPoint& b);
double VecBetweenDeg(const T2DPoint& a, const T2DPoint& b);
bool TurnsLeft(const T2DPoint& a, const T2DPoint& b);
// 1 at a, 2 strictly between a and b, 3 at b, 0 elsewhere or when a = b.
int SegmentPointCode(const T2DPoint& p, const T2DPoint& a, const T2DPoint& b);
// pts is closed by the caller (first point repeated last); a point on the boundary is outside.
bool PointInPolygon(double x, double y, std::span<const TDPoint> pts);

// --- Affine mapping of entities -------------------------------------------------------------
void MapTwoPoints(double x1, double y1, double x2, double y2, const AffineMap& m, double& x1o,
                  double& y1o, double& x2o, double& y2o);
// A marker point (penStyle 100) keeps code and scale and turns with the map; any other point
// loses them (code 0, rot 0, scale 1).
MarkerPoint MapTen(const MarkerPoint& p, int penStyle, const AffineMap& m);
// full keeps start and sweep; otherwise they follow the mapped ends (a mirror keeps the sweep
// positive and exchanges the ends).
EllipseArc MapArc(const EllipseArc& arc, bool full, const AffineMap& m);
// Maps a text's base line and sizes; the rounded width and height are at least 1e-4. A
// non-identity map drops the text-type number from type.
MappedMoji MapMoji(const MojiBox& moji, const AffineMap& m);
// As MapMoji; under a non-identity map the base line is then re-centred on its midpoint with
// the width of text at the rounded size.
MappedMoji MapSunpoMoji(const MojiBox& moji, const QString& text, const AffineMap& m);

} // namespace qelt
