#pragma once
// A model filled record by record for the picking and measuring tests, each entry with the size
// class a drawing would have given it, and the frame on screen that the searches judge by.

#include "ModelTestSupport.h"
#include "model/JwData.h"
#include "model/JwPick.h"
#include "support/QtPrinters.h"

#include <QStringList>
#include <initializer_list>
#include <numbers>
#include <vector>

namespace qelt::testing {

inline constexpr double kPi = std::numbers::pi;

inline TEntJwwEnko Arc(double cx, double cy, double r, double start, double sweep, double k = 1,
                       double tilt = 0, TEntJwwAttr a = Attr(0, 0)) {
    return TEntJwwEnko{a, cx, cy, r, start, sweep, tilt, k, 0};
}

// An arc solid of the given style: centre, radius, flatness, tilt, start, sweep and the code
// or inner radius.
inline TEntJwwSolid ArcSolid(int style, double cx, double cy, double r, double start, double sweep,
                             double extra, double k = 1) {
    TEntJwwSolid s{Attr(0, 0), cx, cy, r, k, 0, start, sweep, extra, 0};
    s.att.nPenStyle = static_cast<uint8_t>(style);
    return s;
}

inline TEntJwwSolid Quad(double x1, double y1, double x2, double y2, double x3, double y3,
                         double x4, double y4) {
    return TEntJwwSolid{Attr(0, 0), x1, y1, x2, y2, x3, y3, x4, y4, 0};
}

// The lines of a result text, joined with CR LF.
inline QString Lines(std::initializer_list<const char16_t*> lines) {
    QStringList out;
    for (const char16_t* l : lines)
        out << QString::fromUtf16(l);
    return out.join(QStringLiteral("\r\n"));
}

class PickModel {
public:
    // Group 0 at scale 1:100, every layer shown, auxiliary entities hidden.
    PickModel() {
        JW.JwwToInit();
        JW.EntLgrp[0].adScale = 100;
        state.JwAtt.SetDispHojo(0);
    }
    PickModel(const PickModel&) = delete;

    int Add(const TEntJwwLine& e, int edf = 3) {
        return Append(JW.EntLine, JW.EntLineN, JwEntKind::Line, e, edf);
    }
    int Add(const TEntJwwEnko& e, int edf = 3) {
        return Append(JW.EntEnko, JW.EntEnkoN, JwEntKind::Enko, e, edf);
    }
    int Add(const TEntJwwTen& e, int edf = 3) {
        return Append(JW.EntTen, JW.EntTenN, JwEntKind::Ten, e, edf);
    }
    int Add(const TEntJwwMoji& e, int edf = 3) {
        return Append(JW.EntMoji, JW.EntMojiN, JwEntKind::Moji, e, edf);
    }
    int Add(const TEntJwwSolid& e, int edf = 3) {
        return Append(JW.EntSolid, JW.EntSolidN, JwEntKind::Solid, e, edf);
    }

    // The frame on screen: the size classes given to the entries (or those a drawing left,
    // after UseDrawn), the model's layer states.
    JwPickFrame Frame(double viewScale = 4) const {
        return JwPickFrame{edf, &state.JwAtt, viewScale};
    }
    void UseDrawn(std::vector<int8_t> drawn) { edf = std::move(drawn); }

    JwState state = MakeState();
    TJwData JW{state};

private:
    template <typename Rec>
    int Append(QList<Rec>& list, int32_t& count, int32_t kind, const Rec& e, int edfValue) {
        list.append(e);
        TEntJwNo n;
        n.EntType = kind;
        n.EntNo = count++;
        n.SrcENo = JW.EntNoN;
        n.Lay = e.att.nGLayer * 16 + e.att.nLayer; // an entity of the drawing itself
        JW.EntNo.append(n);
        edf.push_back(static_cast<int8_t>(edfValue));
        return JW.EntNoN++;
    }
    std::vector<int8_t> edf;
};

} // namespace qelt::testing
