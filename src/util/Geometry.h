#pragma once
// Plane geometry shared by the drawing model, the drawing device, picking and measuring.
// All functions are pure and work in double precision; angles are radians unless the name
// ends in Deg.
//
// An affine map M is given by (d, tx, ty, a11, a12, a21, a22) and sends (x, y) to
// ((tx + a11·x + a12·y) ÷ d, (ty + a21·x + a22·y) ÷ d).

namespace qelt {

void MapTwoPoints(double x1, double y1, double x2, double y2, double d, double tx, double ty,
                  double a11, double a12, double a21, double a22, double& x1o, double& y1o,
                  double& x2o, double& y2o);

} // namespace qelt
