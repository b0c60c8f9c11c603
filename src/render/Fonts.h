#pragma once
// Font families for the names Jw_cad drawings carry. Drawings name Windows fonts ("ＭＳ ゴシック",
// "MS PMincho", "ＭＳ ＵＩ Gothic", "HG丸ｺﾞｼｯｸM-PRO" …) that Linux does not have, and fontconfig
// would substitute a Latin font for them, drawing Japanese text as empty boxes. A resolver maps
// each name to an installed family: the name itself when it is installed, else the IPA font of
// the same kind (Gothic or Mincho, fixed or proportional), else another Japanese font, always
// preferring a Gothic.

#include <QHash>
#include <QString>
#include <QStringList>

namespace qelt {

class FontResolver {
public:
    // installed: the families the platform has; japanese: those of them that cover Japanese,
    // in order of preference (fallbacks when no IPA font is there).
    FontResolver(const QStringList& installed, const QStringList& japanese);

    // Built once from QFontDatabase; without a QGuiApplication it knows no families and
    // answers with the IPA names.
    static const FontResolver& System();

    // The family to give the canvas for a font name of a drawing (without "@" prefixes).
    QString resolve(const QString& requested) const;

private:
    QString installed(const QString& family) const; // its installed spelling, or empty

    QHash<QString, QString> installed_; // case-folded name → name
    QStringList japanese_;
};

} // namespace qelt
