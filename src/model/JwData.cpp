// TJwData's life cycle, the draw-order list and the appending of records.

#include "model/JwData.h"

#include "model/JwConvertParts.h"
#include "model/RefFiles.h"

#include <algorithm>
#include <cmath>

namespace qelt {

namespace {

// Appends a record and counts it; the caller has checked the limit.
template <typename R> int32_t Push(QList<R>& list, int32_t& n, const R& r) {
    // Returns the count before it grows, which is the index the record just got: with EntLineN 3
    // the line lands at index 3 and the count becomes 4, so count and size stay equal.
    list.append(r);
    return n++;
}

// Room is asked for on top of what the list already holds, so a later reservation adds to an
// earlier one rather than replacing it.
template <typename R> void Reserve(QList<R>& list, int64_t more) {
    list.reserve(list.size() + static_cast<qsizetype>(more));
}

// An index outside the list answers null, so an entry that points nowhere yields no attribute
// rather than a read past the end.
template <typename R> const TEntJwwAttr* AttrAt(const QList<R>& list, int32_t i) {
    return i >= 0 && i < list.size() ? &list[i].att : nullptr;
}

} // namespace

TJwData::TJwData(JwState& state) : state_(state) {
    DataInit();
}

// Each list is emptied together with its count, keeping count equal to size; the spatial index
// goes too, so no index of an earlier drawing names entries of this one.
void TJwData::DataFree() {
    index_ = {};
    RefList = {};
    RefListN = 0;
    state_.Substitutions = {};
    EntLgrp = {};
    EntLay = {};
    EntCol = {};
    EntLtp1 = {};
    EntLtp2 = {};
    EntLtp3 = {};
    EntColS = {};
    EntLtpS = {};
    EntMoj = {};
    EntNo = {};
    EntNoN = 0;
    EntLine = {};
    EntLineN = 0;
    EntEnko = {};
    EntEnkoN = 0;
    EntTen = {};
    EntTenN = 0;
    EntMoji = {};
    EntMojiN = 0;
    EntSolid = {};
    EntSolidN = 0;
    state_.JwAtt = TgraAttribute();
}

void TJwData::DataInit() {
    DataFree();
    JwState& s = state_;
    s.JwFileName.clear();
    s.JwDrawTime.clear();
    s.JwMemo.clear();
    s.JwMemo1.clear();
    s.JwMemo2.clear();
    s.JwPrtScale = 1.0;
    s.JwFileDate = s.Now();
    s.JwBackColorNo = 0;
    s.JwDotUnit = 0.035;
    s.JwLtypePrtDot = 0;

    TgraAttribute& a = s.JwAtt;
    a.SetDisplayMode(true);
    // The background follows the JwBackColorNo set above, so that assignment must come before this
    // call.
    a.SetBackColor(s.JwBackColorNo);
    a.SetDefaultColor();
    a.SetDefaultLayer();
    a.SetDefaultWidth();
    a.SetDefaultTenR();
    a.SetDefaultLtype();
    a.SetDispHojo(1);
    a.SetGrayColor(0xFF808080);
}

void TJwData::RefFileOpen(const QString& fn) {
    RefList = ReadRefList(fn);
    RefListN = static_cast<int32_t>(RefList.size());
    state_.Substitutions = RefList;
}

bool TJwData::AddEntNo(int32_t EntType, int32_t EntNo_, int32_t SrcBNo, int32_t SrcENo,
                       int32_t lay) {
    if (Full()) return false;
    EntNo.append(TEntJwNo{EntType, EntNo_, SrcBNo, SrcENo, lay});
    ++EntNoN;
    return true;
}

// Each checks the limit once, so that a record and its entry are added together or not at all.
bool TJwData::AddLine(const TEntJwwLine& e, int32_t SrcBNo, int32_t SrcENo) {
    // Push runs while AddEntNo's arguments are evaluated and leaves EntNoN alone, so AddEntNo's
    // own limit check passes too. The entry's EntNo is the record's new index, and its layer comes
    // from the record: group 2, layer 5 gives 37.
    return !Full() &&
           AddEntNo(JwEntKind::Line, Push(EntLine, EntLineN, e), SrcBNo, SrcENo, LayOf(e.att));
}
bool TJwData::AddEnko(const TEntJwwEnko& e, int32_t SrcBNo, int32_t SrcENo) {
    return !Full() &&
           AddEntNo(JwEntKind::Enko, Push(EntEnko, EntEnkoN, e), SrcBNo, SrcENo, LayOf(e.att));
}
bool TJwData::AddTen(const TEntJwwTen& e, int32_t SrcBNo, int32_t SrcENo) {
    return !Full() &&
           AddEntNo(JwEntKind::Ten, Push(EntTen, EntTenN, e), SrcBNo, SrcENo, LayOf(e.att));
}
bool TJwData::AddMoji(const TEntJwwMoji& e, int32_t SrcBNo, int32_t SrcENo) {
    return !Full() &&
           AddEntNo(JwEntKind::Moji, Push(EntMoji, EntMojiN, e), SrcBNo, SrcENo, LayOf(e.att));
}
bool TJwData::AddSolid(const TEntJwwSolid& e, int32_t SrcBNo, int32_t SrcENo) {
    return !Full() &&
           AddEntNo(JwEntKind::Solid, Push(EntSolid, EntSolidN, e), SrcBNo, SrcENo, LayOf(e.att));
}

void TJwData::ReserveMore(int64_t lines, int64_t enkos, int64_t tens, int64_t mojis,
                          int64_t solids) {
    // Summed in 64 bits so that five large counts cannot overflow. With the limit at 16,000,000,
    // EntNoN at 15,000,000 and a total of 2,000,000, the total exceeds the 1,000,000 left and
    // nothing is reserved.
    const int64_t total = lines + enkos + tens + mojis + solids;
    // A file that claims more than the limit gets no head start: the lists grow as records come
    // and stop at the limit, rather than reserving the whole limit at once.
    if (total <= 0 || total > int64_t(entityLimit_) - EntNoN) return;
    // Every record gets one draw-order entry, so the draw-order list needs room for the whole sum.
    Reserve(EntNo, total);
    Reserve(EntLine, lines);
    Reserve(EntEnko, enkos);
    Reserve(EntTen, tens);
    Reserve(EntMoji, mojis);
    Reserve(EntSolid, solids);
}

const TEntJwwAttr* TJwData::EntAttr(int32_t id) const {
    // Both the entry id and the entry's record index are checked; a kind outside the five answers
    // null.
    if (id < 0 || id >= EntNo.size()) return nullptr;
    const TEntJwNo& n = EntNo[id];
    switch (n.EntType) {
    case JwEntKind::Line:
        return AttrAt(EntLine, n.EntNo);
    case JwEntKind::Enko:
        return AttrAt(EntEnko, n.EntNo);
    case JwEntKind::Ten:
        return AttrAt(EntTen, n.EntNo);
    case JwEntKind::Moji:
        return AttrAt(EntMoji, n.EntNo);
    case JwEntKind::Solid:
        return AttrAt(EntSolid, n.EntNo);
    default:
        return nullptr;
    }
}

double TJwData::GroupScale(int g) const {
    // Both bounds are needed: after DataFree EntLgrp is empty, and then every group, say 3, gets
    // 1.0.
    return g >= 0 && g < 16 && g < EntLgrp.size() ? EntLgrp[g].adScale : 1.0;
}

} // namespace qelt
