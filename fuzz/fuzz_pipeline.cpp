// The whole way a file goes in the viewer: written to a file, opened as the first of the four
// kinds whose check it passes (embedded images unpacked into a private folder, reference file
// looked up, model built, attribute tables, extents, paper), then drawn at fit and at a deep,
// turned zoom onto a recording canvas.

#include "FuzzSupport.h"

#include "model/JwDocument.h"
#include "render/JwState.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qelt;
    fuzz::EnsureGuiApplication();
    JwState state;
    state.TempFolder = fuzz::PrivateImageFolder();
    JwDocument doc(std::move(state));
    if (!fuzz::OpenAsAnyKind(doc, data, size)) return 0;
    fuzz::DrawFitAndDeepZoom(doc.JW);
    return 0;
}
