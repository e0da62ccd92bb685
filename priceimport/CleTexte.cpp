#include "priceimport/CleTexte.h"

#include <QChar>
#include <QHash>
#include <QList>
#include <algorithm>

namespace priceimport {
namespace {

char32_t sansCasseAscii(char32_t c)
{
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

// Folded code point -> its NOCASE spellings, for the keys that have more
// than one. Folding is one code point to one code point, without context,
// so a text's spellings are the product of its code points' spellings.
struct Ecritures {
    QHash<char32_t, QList<char32_t>> plusieurs;
    bool asciiPlusieurs[128] = {}; // ASCII code points with more than one spelling
};

const Ecritures &ecritures()
{
    static const Ecritures table = [] {
        // Only the code points that fold to another one add spellings.
        QHash<char32_t, QList<char32_t>> all;
        for (char32_t c = 0; c <= 0x10FFFF; ++c) {
            const char32_t folded = QChar::toCaseFolded(c);
            if (folded == c || (c >= 0xD800 && c <= 0xDFFF))
                continue;
            QList<char32_t> &spellings = all[folded];
            if (spellings.isEmpty())
                spellings.append(folded);
            const char32_t spelling = sansCasseAscii(c);
            if (!spellings.contains(spelling))
                spellings.append(spelling);
        }
        Ecritures out;
        for (auto it = all.cbegin(); it != all.cend(); ++it)
            if (it->size() > 1)
                out.plusieurs.insert(it.key(), *it);
        for (char32_t c = 0; c < 128; ++c)
            out.asciiPlusieurs[c] = out.plusieurs.contains(QChar::toCaseFolded(c));
        return out;
    }();
    return table;
}

} // namespace

QString cleTexte(const QString &text)
{
    return text.toCaseFolded();
}

QStringList ecrituresSansCasse(const QString &text, int limite, bool *entier)
{
    const Ecritures &e = ecritures();
    *entier = true;
    // The usual key: ASCII whose letters NOCASE alone folds; it is its own
    // and only spelling.
    if (std::all_of(text.cbegin(), text.cend(),
                    [&](QChar c) { return c.unicode() < 128 && !e.asciiPlusieurs[c.unicode()]; }))
        return {text};
    const auto &table = e.plusieurs;
    QStringList out{QString()};
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        QString unit(text.at(i));
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            unit += text.at(++i);
        }
        const auto several = table.constFind(QChar::toCaseFolded(c));
        if (several == table.cend()) {
            // One spelling: the code point itself, or its A-Z in lower case.
            const char32_t spelling = sansCasseAscii(c);
            const QString s = spelling == c ? unit : QString(QChar(spelling));
            for (QString &prefix : out)
                prefix += s;
            continue;
        }
        if (out.size() * several->size() > limite) {
            *entier = false;
            return out;
        }
        QStringList next;
        next.reserve(out.size() * several->size());
        for (const QString &prefix : std::as_const(out))
            for (char32_t spelling : *several)
                next << prefix + QString::fromUcs4(&spelling, 1);
        out = std::move(next);
    }
    return out;
}

} // namespace priceimport
