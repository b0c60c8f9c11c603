#include "view/PlainText.h"

#include <QTextDocument>

namespace qelt {

QString PlainToolTip(const QString& text) {
    // Escaping alone is not enough: escaped text that Qt does not take for rich text would show
    // its entities. Qt::convertFromPlainText escapes and wraps it in a paragraph, so the
    // tooltip is always rich text whose words are exactly the original's.
    if (text.isEmpty()) return text;
    return Qt::convertFromPlainText(text, Qt::WhiteSpacePre);
}

} // namespace qelt
