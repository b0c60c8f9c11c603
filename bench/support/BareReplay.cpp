#include "support/BareReplay.h"

#include "render/QPainterCanvas.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QTransform>
#include <cmath>
#include <optional>

namespace qelt::bench {
namespace {

// The painter's pen, brush, font and transform, set only when they change.
class Painter {
public:
    explicit Painter(QImage& image) : p(&image), width_(image.width()), height_(image.height()) {
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                         QPainter::SmoothPixmapTransform);
    }

    QPainter p;

    // Source composition replaces the pixels, alpha included, instead of blending. save,
    // resetTransform and restore leave the transform and mode as the ops after it expect, so the
    // transform_ cache stays right.
    void clear(uint32_t color) {
        p.save();
        p.resetTransform();
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(QRect(0, 0, width_, height_), QColor::fromRgba(color));
        p.restore();
    }
    void transform(const Affine& m) {
        if (m == transform_) return;
        transform_ = m;
        p.setTransform(QtTransform(m));
    }
    // The brush is cleared because fill may have left one set, and lines, polylines and rectangles
    // draw as outlines only. penValid_ is false after fill, runs and text, which set the pen
    // themselves, so the next stroke is set again even when it equals pen_.
    void pen(const Stroke& s) {
        if (penValid_ && s == pen_) return;
        p.setPen(QPen(QColor::fromRgba(s.color), s.thickness, QtPenStyle(s.dash), Qt::RoundCap,
                      Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        pen_ = s;
        penValid_ = true;
    }
    void fill(uint32_t color) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(color));
        penValid_ = false;
    }
    void runs(const QTransform& m, uint32_t fill, const std::vector<QGlyphRun>& runs) {
        p.setTransform(m);
        // The cache takes the glyph-run matrix, so the next transform(current) sees a change and
        // resets the painter.
        transform_ = Affine{m.m11(), m.m12(), m.m21(), m.m22(), m.dx(), m.dy()};
        p.setPen(QColor::fromRgba(fill));
        penValid_ = false;
        for (const QGlyphRun& r : runs)
            p.drawGlyphRun(QPointF(), r);
    }
    void text(const rec::Text& t) {
        if (!(t.font == font_)) {
            font_ = t.font;
            // The font is made at a whole pixel size, at least 1, and the transform scales by
            // pixelSize / whole_ back to the recorded size: 12.6 px gives a 13 px font scaled by
            // about 0.969.
            whole_ = std::max(1, static_cast<int>(std::lround(t.font.pixelSize)));
            QFont f(t.font.family);
            f.setPixelSize(whole_);
            f.setBold((t.font.style & kFontBold) != 0);
            f.setItalic((t.font.style & kFontItalic) != 0);
            f.setUnderline((t.font.style & kFontUnderline) != 0);
            f.setStrikeOut((t.font.style & kFontStrikeOut) != 0);
            f.setHintingPreference(QFont::PreferNoHinting);
            p.setFont(f);
            ascent_ = QFontMetricsF(f).ascent();
        }
        p.setPen(QColor::fromRgba(t.fill));
        penValid_ = false;
        const double k = t.font.pixelSize / whole_;
        QTransform m = QtTransform(t.transform);
        m.translate(t.r.left(), t.r.top());
        m.scale(k, k);
        p.setTransform(m);
        transform_ = Affine{m.m11(), m.m12(), m.m21(), m.m22(), m.dx(), m.dy()};
        // Drawing at (0, ascent) puts the top of the text at the rect's top-left corner, which the
        // transform has moved to the origin.
        p.drawText(QPointF(0, ascent_), t.text);
    }

private:
    int width_, height_;
    Affine transform_;
    bool penValid_ = false;
    Stroke pen_;
    CanvasFont font_{QString(), -1, 0};
    int whole_ = 1;
    double ascent_ = 0;
};

// Whether two recorded characters can share one glyph run: same font at the same size, same
// colour, and transforms that differ by a translation only.
bool SameRun(const rec::Text& a, const rec::Text& b) {
    const Affine& m = a.transform;
    const Affine& n = b.transform;
    return a.font == b.font && a.fill == b.fill && m.m11 == n.m11 && m.m12 == n.m12 &&
           m.m21 == n.m21 && m.m22 == n.m22;
}

bool Decorated(const CanvasFont& f) {
    return (f.style & (kFontUnderline | kFontStrikeOut)) != 0;
}

} // namespace

void BareReplay::groupTexts() {
    GlyphCache cache;
    for (size_t i = 0; i < ops_.size();) {
        const auto* first = std::get_if<rec::Text>(&ops_[i]);
        // Only undecorated characters with a positive size start a group; !(x > 0) also turns away
        // a NaN size. Any other op stays a step of its own.
        if (!first || Decorated(first->font) || !(first->font.pixelSize > 0)) {
            ++i;
            continue;
        }
        GlyphCache::Face& face = cache.face(first->font);
        const Affine& m = first->transform;
        // The placement takes the first character's linear part with no translation, and the ratio
        // of the recorded size to the face's whole size. Each character brings its own translation
        // through place.origin.
        const GlyphRunPlacement place(Affine{m.m11, m.m12, m.m21, m.m22, 0, 0}, Affine(),
                                      first->font.pixelSize / face.whole);
        // The canvas puts each character under a transform of its own and restores the
        // previous one after it: those transform calls lie between the characters of a group.
        size_t last = i;
        std::map<int, std::pair<QList<quint32>, QList<QPointF>>> byFont;
        for (size_t j = i; j < ops_.size(); ++j) {
            if (std::holds_alternative<rec::SetTransform>(ops_[j]) ||
                std::holds_alternative<rec::ConcatTransform>(ops_[j]))
                continue;
            const auto* t = std::get_if<rec::Text>(&ops_[j]);
            // A group ends at the first op that is neither a transform nor a matching character,
            // or at a character that is not a single code point. The glyphs go into byFont, one
            // list per font the cache uses.
            if (!t || !SameRun(*first, *t)) break;
            const std::optional<char32_t> c = GlyphCache::singleCodePoint(t->text);
            if (!c) break;
            const QPointF origin = place.origin(t->transform.map(t->r.topLeft()));
            for (const GlyphCache::Glyph& g : cache.glyphs(face, *c)) {
                byFont[g.font].first.push_back(g.index);
                byFont[g.font].second.push_back(origin + g.pos);
            }
            last = j;
        }
        if (byFont.empty() || !place.valid) { // drawn as it was recorded
            ++i;
            continue;
        }
        Runs r{place.painter, first->fill, {}};
        for (auto& [font, glyphs] : byFont) {
            QGlyphRun run;
            run.setRawFont(cache.rawFont(font));
            run.setGlyphIndexes(glyphs.first);
            run.setPositions(glyphs.second);
            r.runs.push_back(run);
        }
        groupAt_[i] = int(runs_.size());
        runs_.push_back(std::move(r));
        // Transform ops between the first and last character are marked kInGroup too, so draw
        // never applies them to current. For example, Text, SetTransform, Text, SetTransform gives
        // group 0 at op 0 and kInGroup at ops 1 and 2, and op 3 stays a step of its own.
        for (size_t j = i + 1; j <= last; ++j)
            groupAt_[j] = kInGroup;
        i = last + 1;
    }
}

void BareReplay::groupLines() {
    // As the canvas does: thicker lines are drawn one by one.
    for (size_t i = 0; i < ops_.size();) {
        const auto* first = std::get_if<rec::Line>(&ops_[i]);
        // Later lines must carry the same stroke, so they share the first one's width. Any other
        // op ends the group, transforms included, so a group has one current transform. A lone
        // thin line is a group of one.
        if (!first || first->stroke.thickness > QPainterCanvas::kBatchedLineWidth) {
            ++i;
            continue;
        }
        std::vector<QLineF> lines;
        size_t end = i;
        for (; end < ops_.size(); ++end) {
            const auto* l = std::get_if<rec::Line>(&ops_[end]);
            if (!l || !(l->stroke == first->stroke)) break;
            lines.emplace_back(l->a, l->b);
        }
        // Indices here point into lineGroups_ and groupTexts' indices point into runs_. draw tells
        // them apart by the op's kind, since groupTexts marks only characters and transforms.
        groupAt_[i] = int(lineGroups_.size());
        lineGroups_.push_back(std::move(lines));
        for (size_t j = i + 1; j < end; ++j)
            groupAt_[j] = kInGroup;
        i = end;
    }
}

BareReplay::BareReplay(std::vector<RecordedOp> ops) {
    // Draw calls carry their pen, fill and font: the state calls (one per entity, drawn or not)
    // are no work of the floor's.
    std::erase_if(ops, [](const RecordedOp& op) {
        return std::holds_alternative<rec::SetStroke>(op) ||
               std::holds_alternative<rec::SetFillColor>(op) ||
               std::holds_alternative<rec::SetFont>(op);
    });
    ops_ = std::move(ops);
    for (const RecordedOp& op : ops_) {
        if (std::holds_alternative<rec::Line>(op)) {
            ++lines_;
        } else if (std::holds_alternative<rec::Text>(op)) {
            ++texts_;
        } else if (const auto* im = std::get_if<rec::Image>(&op)) {
            ++others_;
            const auto key = std::make_pair(im->imageSize.width(), im->imageSize.height());
            // One opaque grey image per distinct size. The lookup in draw uses at(), and it finds
            // every image op's size because each one was added here.
            if (!images_.count(key)) {
                QImage stand(im->imageSize, QImage::Format_ARGB32_Premultiplied);
                stand.fill(0xFF808080u);
                images_.emplace(key, stand);
            }
        } else if (std::holds_alternative<rec::Rect>(op) ||
                   std::holds_alternative<rec::Polyline>(op) ||
                   std::holds_alternative<rec::Polygon>(op)) {
            ++others_;
        }
    }
    // Both passes overwrite only the ops they group, so every other op keeps kOwnStep.
    groupAt_.assign(ops_.size(), kOwnStep);
    groupTexts();
    groupLines();
}

void BareReplay::draw(QImage& image) const {
    // A new Painter on each call, so its pen, font and transform caches start empty for every
    // replay.
    Painter p(image);
    Affine current; // the canvas transform the recorded lines and shapes were drawn in
    for (size_t i = 0; i < ops_.size(); ++i) {
        const RecordedOp& op = ops_[i];
        if (groupAt_[i] == kInGroup) continue;
        if (const auto* l = std::get_if<rec::Line>(&op)) {
            p.transform(current);
            p.pen(l->stroke);
            if (groupAt_[i] >= 0) {
                const std::vector<QLineF>& lines = lineGroups_[size_t(groupAt_[i])];
                p.p.drawLines(lines.data(), int(lines.size()));
            } else {
                p.p.drawLine(l->a, l->b);
            }
        } else if (groupAt_[i] >= 0) {
            const Runs& r = runs_[size_t(groupAt_[i])];
            p.runs(r.painter, r.fill, r.runs);
        } else if (const auto* t = std::get_if<rec::Text>(&op)) {
            p.text(*t);
        } else if (const auto* s = std::get_if<rec::SetTransform>(&op)) {
            current = s->m;
        } else if (const auto* c = std::get_if<rec::ConcatTransform>(&op)) {
            current = c->m * current;
        } else if (const auto* g = std::get_if<rec::Polygon>(&op)) {
            p.transform(current);
            p.fill(g->fill);
            p.p.drawPolygon(g->pts.data(), static_cast<int>(g->pts.size()), Qt::OddEvenFill);
        } else if (const auto* pl = std::get_if<rec::Polyline>(&op)) {
            p.transform(current);
            p.pen(pl->stroke);
            p.p.drawPolyline(pl->pts.data(), static_cast<int>(pl->pts.size()));
        } else if (const auto* r = std::get_if<rec::Rect>(&op)) {
            p.transform(current);
            p.pen(r->stroke);
            p.p.drawRect(r->r);
        } else if (const auto* im = std::get_if<rec::Image>(&op)) {
            p.transform(im->transform);
            const auto key = std::make_pair(im->imageSize.width(), im->imageSize.height());
            p.p.drawImage(im->dst, images_.at(key), im->src);
        } else if (const auto* cl = std::get_if<rec::Clear>(&op)) {
            p.clear(cl->color);
        }
    }
}

} // namespace qelt::bench
