// The DXF export of whatever a file holds: opened as the converter opens it (the first of the
// four kinds whose check it passes, embedded images unpacked into a private folder), then
// written as DXF in memory. Every value of the DXF must stay on its own line: a character below
// U+0020 in one would let the drawing write groups of its choosing.

#include "FuzzSupport.h"

#include "cli/DxfWriter.h"
#include "model/JwDocument.h"
#include "render/JwState.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qelt;
    fuzz::EnsureGuiApplication();
    JwState state;
    state.TempFolder = fuzz::PrivateImageFolder();
    JwDocument doc(std::move(state));
    doc.SetSpatialIndex(false); // as the converter opens a drawing it only exports
    if (!fuzz::OpenAsAnyKind(doc, data, size)) return 0;
    // Without a DXF path nothing is copied: images are referenced where they were unpacked.
    const QByteArray dxf = cli::DxfOf(doc);
    const bool controlInValue = std::any_of(dxf.cbegin(), dxf.cend(), [](char c) {
        return c != '\n' && static_cast<unsigned char>(c) < 0x20;
    });
    if (controlInValue || !dxf.endsWith("0\nEOF\n")) std::abort();
    return 0;
}
