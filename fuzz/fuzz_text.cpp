// One text entity: preparation (spacing marks, justification, text variables, the "%%" list),
// the control-code walker, and drawing through the text renderer onto a recording canvas.
// Input: style, height, width, gap, angle, font choice, then the text in UTF-8.

#include "FuzzSupport.h"

#include "model/JwView.h"
#include "render/GraText.h"
#include "render/Graph.h"
#include "render/JwState.h"
#include "render/RecordingCanvas.h"
#include "render/TextVars.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>

namespace {

const char16_t* const kFonts[] = {
    u"ＭＳ ゴシック",
    u"ＭＳ 明朝",
    u"@ＭＳ ゴシック",
    u"@@@@ＭＳ ゴシック",
    u"MS Mincho",
    u"",
    u"@",
    u"ＭＳ Ｐゴシック",
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qelt;
    fuzz::EnsureGuiApplication();
    fuzz::InputReader in(data, size);
    const int style = in.byte();
    const double h = in.length(), w = in.length(), sp = in.length();
    const double ang = in.angle() * std::numbers::pi / 180;
    const QString font = QString::fromUtf16(kFonts[in.byte() % std::size(kFonts)]);
    const double layScale = in.length(); // the group scale of "%SS", "%SP" …: any double
    const QByteArrayView rest = in.rest();
    const QString s = QString::fromUtf8(rest.data(), rest.size());

    JwState state;
    state.JwFileName = QStringLiteral("C:\\work\\plans\\a.jww");
    state.JwMemo = QStringLiteral("first･･second");
    const PreparedText p = PrepareText(s, w, sp, state, layScale);
    if (p.controlCodes) WalkControlCodes(p.text, style, h, p.w, p.sp);

    JwViewport view;
    dispZoomPap(state, view, 800, 600);
    RecordingCanvas canvas;
    TGraph g(canvas, state, state.JwAtt, view);
    TGraphText t(g);
    const double len = std::isfinite(w) ? 10 * (std::abs(w) + 1) : 10;
    t.GLAText3(0, 0, len * std::cos(ang), len * std::sin(ang), h, w, sp, style, font, s, layScale);
    return 0;
}
