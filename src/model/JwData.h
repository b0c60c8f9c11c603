#pragma once
// TJwData: the one drawing every other part of the viewer works on, whatever the file kind.
//
// A conversion takes a reader's records over and leaves five primitive kinds — lines, arcs,
// points, texts (image texts included) and solids — in the shared record layouts, plus one
// draw-order list saying in which order they are drawn and where each came from. Dimensions are
// broken up into their lines, text and points, block insertions are expanded into transformed
// copies of their members, so nothing after the conversion deals with dimensions or blocks.
//
// The model also pushes the file's colours, pen widths, line types and layer states into the
// attribute tables of the JwState it was given, and writes the extents there.
//
// Calling order when a file is opened (after DataInit and the reader's FileIn):
//   JWW: RefFileOpen, JwwToJw, JwwFileColorSet, JwwFileLtypeSet,
//   JWS: RefFileOpen, JwsToJw, JwsFileColorSet, JwsFileLtypeSet,
//   JWC: RefFileOpen, JwcToJw, JwcFileColorSet, JwcFileLtypeSet,
//   JWK: RefFileOpen, JwkToJw, JwcFileColorSet, JwcFileLtypeSet,
// then for every kind SetGAttLayer, SetGAttLayerCount, GetMinMaxZahyo.

#include "formats/JwObjectStream.h"
#include "formats/JwcData.h"
#include "formats/JwkData.h"
#include "formats/JwwData.h"
#include "formats/JwwTypes.h"
#include "model/JwSpatialIndex.h"
#include "render/JwState.h"
#include "util/Geometry.h"

#include <QList>
#include <QString>
#include <atomic>
#include <cstdint>
#include <vector>

namespace qelt {

class TJwsData;
class TGraph;
struct JwPickFrame;
class TGraphText;

// Kinds of the model's draw-order entries. Note that a solid is 5 here (6 in the readers).
namespace JwEntKind {
inline constexpr int32_t Line = 1;
inline constexpr int32_t Enko = 2;
inline constexpr int32_t Ten = 3;
inline constexpr int32_t Moji = 4; // texts and image texts
inline constexpr int32_t Solid = 5;
} // namespace JwEntKind

// One entry of the draw-order list.
struct TEntJwNo {
    int32_t EntType = 0; // JwEntKind
    int32_t EntNo = 0;   // index of the record in the array of that kind
    // -1 for an entity of the drawing itself; for a block member the block-tree node it was
    // expanded from.
    int32_t SrcBNo = -1;
    // For an entity of the drawing itself its index in the reader's draw-order list (JWW, JWS)
    // or in the reader's array of its kind (JWC, JWK; 1-based for JWC temporary points); for a
    // block member its index in the definition's member list. The pieces of one dimension share
    // their SrcBNo/SrcENo.
    int32_t SrcENo = 0;
    // The layer (group × 16 + layer) whose states show, grey or hide the entity and under which
    // it is counted: the record's own for an entity of the drawing; for a block member that of
    // the outermost insertion it was expanded from, since a block is shown or hidden as a whole
    // by the layer it is inserted on, whatever layers its members were drawn on.
    int32_t Lay = 0;
};

// The most draw-order entries (and so records) a model holds. Block insertions multiply a
// file's content — a hostile file nests large definitions under a million insertions — so the
// conversion stops cleanly at this total with every count consistent. Jw_cad, a 32-bit program,
// cannot hold much more than this itself; at 80 to 160 bytes per entity (record and entry) the
// model stays below about 2.5 GB.
inline constexpr int32_t kMaxModelEntities = 16'000'000;

class TJwData {
public:
    // Keeps a reference to `state` (which must outlive the model) and calls DataInit.
    explicit TJwData(JwState& state);
    TJwData(const TJwData&) = delete;
    TJwData& operator=(const TJwData&) = delete;

    // --- Tables and entities ---
    int32_t RefListN = 0;
    QList<TStr2List> RefList;           // substitutions from the drawing's reference file
    QList<TEntJwwLayerGroup> EntLgrp;   // 16 after a conversion
    QList<TEntJwwLayer> EntLay;         // 256 after a conversion: group × 16 + layer
    QList<TEntJwwColorNo> EntCol;       // 10
    QList<TEntJwwLineTypeNo> EntLtp1;   // 8
    QList<TEntJwwRandomLineNo> EntLtp2; // 5
    QList<TEntJwwLineTypeNo> EntLtp3;   // 4
    QList<TEntJwwColorExNo> EntColS;    // 257
    QList<TEntJwwLineTypeExNo> EntLtpS; // 33
    QList<TEntJwwMojiType> EntMoj;      // 10

    // Every list's count equals its size; each record has exactly one draw-order entry.
    QList<TEntJwNo> EntNo;
    int32_t EntNoN = 0;
    QList<TEntJwwLine> EntLine;
    int32_t EntLineN = 0;
    QList<TEntJwwEnko> EntEnko;
    int32_t EntEnkoN = 0;
    QList<TEntJwwTen> EntTen;
    int32_t EntTenN = 0;
    QList<TEntJwwMoji> EntMoji;
    int32_t EntMojiN = 0;
    QList<TEntJwwSolid> EntSolid;
    int32_t EntSolidN = 0;

    // --- Life cycle ---
    // Empties every table and entity list and the substitutions, and gives the state fresh
    // attribute tables.
    void DataFree();
    // DataFree, then the state's file facts cleared (JwFileDate = now), JwPrtScale 1, light
    // background, JwDotUnit 0.035, and the default attribute tables with display mode on, auxiliary
    // entities shown and grey 0xFF808080. Extents and paper stay.
    void DataInit();

    // --- Conversions (each expects DataInit first) ---
    // Tables, entities with dimensions decomposed, then the block tree expanded node by node.
    void JwwToJw(const TJwwData& JWW);
    // Default tables with the figure's 16 layer groups; entities and blocks as for JWW.
    void JwsToJw(const TJwsData& JWS);
    // The DOS drawing: layer tables and text types from the file; lines, arcs, texts, points,
    // then temporary points.
    void JwcToJw(const TJwcData& JWC);
    // The DOS figure: coordinates divided by its scale; lines, arcs, texts, then points.
    void JwkToJw(const TJwkData& JWK);
    // Sizes the tables and fills them with the values a new JWW drawing starts from.
    void JwwToInit();

    // --- Attribute tables ---
    // The file's printer colours and widths, and the background when the file's is near black
    // or near white. Nothing when the reader has no colour table.
    void JwwFileColorSet(const TJwwData& JWW);
    // The file's line types as dash patterns. Nothing when the reader has no line-type table.
    void JwwFileLtypeSet(const TJwwData& JWW);
    // Kinds without colour or line-type tables get the attribute table's defaults.
    void JwsFileColorSet();
    void JwsFileLtypeSet();
    void JwcFileColorSet();
    void JwcFileLtypeSet();
    // Layer-group and layer states, write layer, names and scales, then their backup.
    void SetGAttLayer();
    // Entities per layer (each entry's Lay); one whose layer lies outside 0..255 is not counted.
    void SetGAttLayerCount();

    // --- Spatial index ---
    // Indexes every draw-order entry by its box, for redraws that visit only what the view
    // meets. Once per opened file, after GetMinMaxZahyo; a model changed afterwards (or never
    // indexed) is drawn by a full walk until it is indexed again.
    // leafSize, threads: see JwSpatialIndex::Build.
    void BuildSpatialIndex(int leafSize = 16, int threads = 0);
    const JwSpatialIndex& SpatialIndex() const { return index_; }

    // --- Extents, reference file ---
    // The drawing's box into the state's JwMinX … JwMaxY (unchanged when there is no entity
    // with a usable coordinate; a single point is widened by 10 on every side).
    void GetMinMaxZahyo();
    // Loads the substitution pairs of reference file `fn` (none when empty or unreadable) into
    // RefList and the state's Substitutions.
    void RefFileOpen(const QString& fn);

    // --- Drawing ---
    // Drawing reads the model and takes everything else from the device: the attribute tables
    // with the layer states to draw with, the viewport and the opened drawing's facts. It never
    // writes the model, so frames can be drawn off the GUI thread while the model stays put.
    //
    // Every visible entity through the device: embedded and linked images first, then solids,
    // then lines, arcs, points and texts, each pass in draw order. edf gets one size class per
    // draw-order entry (-1 not drawn, 0 a dot, 1 tiny, 2 small, 3 normal): what picking needs
    // to know of the frame. False, with the picture and edf unfinished, when cancel was set.
    // With the spatial index built for the model as it stands, only the entries it names for
    // the device's view are visited, with the same picture and edf; fullWalk visits them all.
    // With rows, only what the index names for those rows of the view is visited (a band of a
    // frame drawn in parallel); edf then holds -1 for the rest.
    bool GLDrawALL(TGraph& JwGraph, TGraphText& JwText, std::vector<int8_t>& edf,
                   const std::atomic<bool>* cancel = nullptr, bool fullWalk = false,
                   const JwRows* rows = nullptr) const;
    // Entry id alone, in colour dcol unless it is 0 (the highlight).
    void GLDraw1(TGraph& JwGraph, TGraphText& JwText, int32_t id, uint32_t dcol) const;
    // One record each; `lay` is its entry's Lay, the layer whose state greys the pen.
    int GLDrawImage(TGraph& g, bool dispmode, uint32_t dcol, const TEntJwwMoji& e) const;
    int GLDrawSolid(TGraph& g, bool dispmode, uint32_t dcol, const TEntJwwSolid& e, int lay) const;
    int GLDrawLine(TGraph& g, bool dispmode, uint32_t dcol, const TEntJwwLine& e, int lay) const;
    int GLDrawEnko(TGraph& g, bool dispmode, uint32_t dcol, const TEntJwwEnko& e, int lay) const;
    int GLDrawTen(TGraph& g, bool dispmode, uint32_t dcol, const TEntJwwTen& e, int lay) const;
    int GLDrawMoji(TGraph& g, TGraphText& t, bool dispmode, uint32_t dcol, const TEntJwwMoji& e,
                   int lay) const;
    // The solid itself, in the pen GLDrawSolid keeps in colour.
    int drawSolid(TGraph& g, bool dispmode, uint32_t dcol, const TEntJwwSolid& e, int lay) const;
    // Shown under the layer states and the auxiliary switch of att (the same rule as drawing).
    bool EntryVisible(int32_t id, const TgraAttribute& att) const;

    // --- Picking and snapping (in drawing coordinates; only what frame f drew and shows) ---
    // The first entry in draw order of a kind in etp (JwPickKinds) under the click; -1 when none.
    int SearchEnt(const JwPickFrame& f, int etp, double kx, double ky) const;
    // The first entry in draw order with a characteristic point (end, middle, centre, base
    // point …) near the click: its index and the point; -1 and (0, 0) when none.
    int SearchTTen(const JwPickFrame& f, int etp, double kx, double ky, double& tx,
                   double& ty) const;
    // The crossing nearest the click of the first pair (in draw order) of lines or arcs under
    // the click that cross: true, the point, id1 the later and id2 the earlier entry of the pair.
    bool SearchCTen(const JwPickFrame& f, int etp, double kx, double ky, double& tx, double& ty,
                    int& id1, int& id2) const;

    // --- Access ---
    // The attribute of the record entry `id` of EntNo points to; null when id or the entry is
    // not valid.
    const TEntJwwAttr* EntAttr(int32_t id) const;
    const JwState& State() const { return state_; }
    // The entity's own pen width, else that of its colour (mm).
    static double PenWidth(const TgraAttribute& att, const TEntJwwAttr& a);

    // The most entries this model takes (kMaxModelEntities unless a test sets fewer).
    void SetEntityLimit(int32_t limit) { entityLimit_ = limit; }
    int32_t EntityLimit() const { return entityLimit_; }
    // The scale of layer group g, 1 when g is not one of the 16.
    double GroupScale(int g) const;

private:
    // Shown under the states of layer `lay` and the auxiliary switch; lineLike for lines and
    // arcs, whose line type 9 also marks them auxiliary.
    static bool Visible(const TgraAttribute& att, const TEntJwwAttr& a, int lay, bool lineLike);
    bool IsImageEntry(const TEntJwNo& n) const;
    int DrawEntry(TGraph& g, TGraphText& t, bool dispmode, uint32_t dcol, const TEntJwNo& n) const;
    // The three passes of GLDrawALL over the entries ids names (all when null).
    bool drawPasses(TGraph& JwGraph, TGraphText& JwText, std::vector<int8_t>& edf,
                    const std::atomic<bool>* cancel, const std::vector<int32_t>* ids) const;

    // Appends one draw-order entry shown by layer `lay`. False when the model is full.
    bool AddEntNo(int32_t EntType, int32_t EntNo, int32_t SrcBNo, int32_t SrcENo, int32_t lay);
    // Appends a record with its draw-order entry; false (and nothing appended) when full.
    bool AddLine(const TEntJwwLine& e, int32_t SrcBNo, int32_t SrcENo);
    bool AddEnko(const TEntJwwEnko& e, int32_t SrcBNo, int32_t SrcENo);
    bool AddTen(const TEntJwwTen& e, int32_t SrcBNo, int32_t SrcENo);
    bool AddMoji(const TEntJwwMoji& e, int32_t SrcBNo, int32_t SrcENo);
    bool AddSolid(const TEntJwwSolid& e, int32_t SrcBNo, int32_t SrcENo);
    bool Full() const { return EntNoN >= entityLimit_; }

    // Block members, mapped by node b's transform m; j is the member's index in the
    // definition. False when the model is full.
    bool ExpandBlkLine(int32_t b, int32_t j, const AffineMap& m, const TEntJwwLine& e);
    bool ExpandBlkEnko(int32_t b, int32_t j, const AffineMap& m, const TEntJwwEnko& e);
    bool ExpandBlkTen(int32_t b, int32_t j, const AffineMap& m, const TEntJwwTen& e);
    bool ExpandBlkMoji(int32_t b, int32_t j, const AffineMap& m, const TEntJwwMoji& e);
    bool ExpandBlkSunpo(int32_t b, int32_t j, const AffineMap& m, const TEntJwwSunpo& e);
    bool ExpandBlkSolid(int32_t b, int32_t j, const AffineMap& m, const TEntJwwSolid& e);

    // What JWW and JWS share: room for everything at once (growing the lists later would copy
    // every converted record again), the main list with dimensions decomposed, then every node
    // of the block tree expanded.
    void ConvertEntitiesAndBlocks(const JwEntityLists& src);
    // Block members from entry `first` on take the layer of their node's outermost insertion.
    void ShowMembersByTheirInsertion(const JwEntityLists& src, int32_t first);
    void ConvertEntities(const JwEntityLists& src);
    bool AddSunpo(const TEntJwwSunpo& e, int32_t SrcENo);
    // Room for what a conversion is about to add, when it fits the limit.
    void ReserveMore(int64_t lines, int64_t enkos, int64_t tens, int64_t mojis, int64_t solids);

    void SizeTables();
    // The JWC and JWK entities (coordinates and radii divided by `unit`); false when full.
    template <typename Reader> bool ConvertDosEntities(const Reader& dos, double unit);
    void SetDosMojiTypes(const QList<TEntJwcMojiType>& types);

    JwState& state_;
    int32_t entityLimit_ = kMaxModelEntities;
    JwSpatialIndex index_;
};

} // namespace qelt
