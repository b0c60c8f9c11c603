#include "render/Fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include <algorithm>

namespace qelt {

namespace {

enum class Kind { Gothic, Mincho };

// Lower case, without blanks, full-width Latin letters and digits made half-width, so that
// "ＭＳ Ｐ明朝", "MS P明朝" and "ms p明朝" compare equal.
QString normalized(const QString& name) {
    QString out;
    out.reserve(name.size());
    for (QChar c : name) {
        char16_t u = c.unicode();
        if (u >= 0xFF01 && u <= 0xFF5E) u = char16_t(u - 0xFF01 + 0x21);
        if (u == u' ' || u == 0x3000 || u == u'@') continue;
        out += QChar(u).toLower();
    }
    return out;
}

Kind kindOf(const QString& key) {
    const bool mincho = key.contains(u"明朝") || key.contains(u"mincho") ||
                        key.contains(u"ﾐﾝﾁｮｳ") || key.contains(u"ミンチョウ");
    return mincho ? Kind::Mincho : Kind::Gothic;
}

// Proportional Windows fonts: the MS P… and MS UI faces, and HG's P… faces.
bool proportional(const QString& key) {
    return key.startsWith(u"msp") || key.startsWith(u"msui") || key.startsWith(u"hgp") ||
           key.startsWith(u"hgsp");
}

} // namespace

FontResolver::FontResolver(const QStringList& installed, const QStringList& japanese)
    : japanese_(japanese) {
    for (const QString& f : installed)
        installed_.insert(f.toCaseFolded(), f);
}

const FontResolver& FontResolver::System() {
    // QFontDatabase needs the GUI application; before there is one, answer without caching.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        static const FontResolver none({}, {});
        return none;
    }
    static const FontResolver resolver = [] {
        QStringList japanese = QFontDatabase::families(QFontDatabase::Japanese);
        // A Gothic (sans) face first: a missing font should come out as one.
        std::stable_partition(japanese.begin(), japanese.end(), [](const QString& f) {
            const QString k = normalized(f);
            return kindOf(k) == Kind::Gothic && !k.contains(u"serif");
        });
        return FontResolver(QFontDatabase::families(), japanese);
    }();
    return resolver;
}

QString FontResolver::installed(const QString& family) const {
    return installed_.value(family.toCaseFolded());
}

QString FontResolver::resolve(const QString& requested) const {
    if (const QString same = installed(requested); !same.isEmpty()) return same;

    const QString key = normalized(requested);
    const bool p = proportional(key);
    const QString gothic[] = {p ? QStringLiteral("IPAPGothic") : QStringLiteral("IPAGothic"),
                              p ? QStringLiteral("IPAGothic") : QStringLiteral("IPAPGothic"),
                              QStringLiteral("IPAexGothic")};
    const QString mincho[] = {p ? QStringLiteral("IPAPMincho") : QStringLiteral("IPAMincho"),
                              p ? QStringLiteral("IPAMincho") : QStringLiteral("IPAPMincho"),
                              QStringLiteral("IPAexMincho")};
    if (kindOf(key) == Kind::Mincho) {
        for (const QString& f : mincho)
            if (const QString there = installed(f); !there.isEmpty()) return there;
    }
    for (const QString& f : gothic)
        if (const QString there = installed(f); !there.isEmpty()) return there;
    if (!japanese_.isEmpty()) return japanese_.front();
    // Nothing known is installed: name the font that should be, and let the platform choose.
    return kindOf(key) == Kind::Mincho ? mincho[0] : gothic[0];
}

} // namespace qelt
