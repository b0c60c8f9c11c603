#pragma once
// What the fuzz targets share: a GUI application (fonts and text metrics need one), a private
// folder for the files the opening pipeline writes, a reader that takes parameters from the
// front of an input, and the two views every drawing is drawn in.

#include <QByteArrayView>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace qelt {
struct JwState;
class TJwData;
class JwDocument;
} // namespace qelt

namespace qelt::fuzz {

// Creates the offscreen GUI application once per process.
void EnsureGuiApplication();

// A folder of this process's own under the temporary folder, removed when the process ends;
// ends with "/".
const QString& PrivateFolder();
// "images/" inside it, created once: where the pipeline unpacks embedded pictures.
const QString& PrivateImageFolder();

// Writes the input to a file of the private folder and opens it in doc as the first of the four
// kinds whose check it passes, as the viewer and the converter open a file; whether one did.
bool OpenAsAnyKind(JwDocument& doc, const uint8_t* data, size_t size);

// Takes values from the front of a fuzz input; past its end every value is zero.
class InputReader {
public:
    InputReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t byte();
    // A length as drawings have them most of the time (−25.5 … 25.5 in steps of 0.1), and now
    // and then any double at all: NaN, infinities, 1e300, subnormals.
    double length();
    // An angle in degrees, in steps of 15; now and then any double.
    double angle();
    QByteArrayView rest() const { return {data_ + pos_, static_cast<qsizetype>(size_ - pos_)}; }

private:
    double anyDouble();
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// Draws the opened drawing onto a recording canvas twice, as the viewer would: fitted to an
// 800 × 600 view, then zoomed 10,000 times about the middle of its extents and turned by 30°.
// Returns the number of drawing operations recorded (so the work cannot be optimised away).
size_t DrawFitAndDeepZoom(const TJwData& JW);

} // namespace qelt::fuzz
