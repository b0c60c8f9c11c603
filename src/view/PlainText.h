#pragma once
// Strings from a file shown in tooltips exactly as they are. Qt guesses whether a tooltip is
// rich text (Qt::mightBeRichText); a layer named `<img src="/some/file">` would then make the
// GUI thread read that file — or hang for good on a pipe. Labels that show such strings are set
// to Qt::PlainText instead.

#include <QString>

namespace qelt {

// A tooltip that shows `text` as written, line breaks and spaces included: always rich text,
// with every character escaped.
QString PlainToolTip(const QString& text);

} // namespace qelt
