#pragma once
// The measurement list of the window: each item's text, the function code it starts and the
// prompt the view shows first. The window only lists these; TJwMeasure::StartFunction acts on
// them.

#include <array>
#include <cstdint>

namespace qelt {

struct JwFuncItem {
    const char16_t* text;   // list item
    int32_t FuncNo;         // first step of the function
    const char16_t* prompt; // FuncComm at that step
};

inline constexpr std::array<JwFuncItem, 11> kJwFuncTable = {{
    {u"要素情報", 1000, u"【要素を指示して下さい】"},
    {u"要素情報（線分）", 1010, u"【線分要素を指示して下さい】"},
    {u"要素情報（円弧）", 1020, u"【円弧要素を指示して下さい】"},
    {u"要素情報（点）", 1030, u"【点要素を指示して下さい】"},
    {u"要素情報（文字）", 1040, u"【文字要素を指示して下さい】"},
    {u"要素情報（ソリッド）", 1050, u"【ソリッド要素を指示して下さい】"},
    {u"距離測定（２点）", 1100, u"【距離測定：始点を指示して下さい】"},
    {u"距離測定（２点円弧長）　※反時計回り", 1110, u"【距離測定(弧長)：円弧を指示して下さい】"},
    {u"距離測定（３点円弧長）", 1120, u"【距離測定(弧長)：始点を指示して下さい】"},
    {u"面積測定（三角形）", 1200, u"【面積測定：第１点を指示して下さい】"},
    {u"面積測定（円弧・ソリッド）", 1210, u"【面積測定：円弧・ソリッド要素を指示して下さい】"},
}};

} // namespace qelt
