#pragma once
// Number forms of the measurement and element-information texts. Internal to the model.

#include "util/TextUtils.h"

#include <QString>
#include <numbers>

namespace qelt::functext {

inline const QString kCrLf = QStringLiteral("\r\n");

inline QString F8(double v) {
    return FormatFixed(v, 8);
}
inline QString F4(double v) {
    return FormatFixed(v, 4);
}
// Shortest decimal form.
inline QString G(double v) {
    return FloatToText(v);
}
inline QString I(long long n) {
    return QString::number(n);
}
// Upper-case hexadecimal with at least `digits` digits.
inline QString H(unsigned long long n, int digits = 1) {
    return QStringLiteral("%1").arg(n, digits, 16, QLatin1Char('0')).toUpper();
}
inline double Deg(double rad) {
    return rad * 180 / std::numbers::pi;
}
// "x , y" with eight decimals, then the unit.
inline QString Coord(const QString& label, double x, double y, bool real) {
    return label + F8(x) + QStringLiteral(" , ") + F8(y) +
           (real ? QStringLiteral(" [mm]") : QStringLiteral(" [図寸mm]"));
}

} // namespace qelt::functext
