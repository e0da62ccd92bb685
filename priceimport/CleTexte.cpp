#include "priceimport/CleTexte.h"

#include <QChar>
#include <QHash>
#include <QList>

namespace priceimport {
namespace {

char32_t sansCasseAscii(char32_t c)
{
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

// Folded code point -> its NOCASE spellings, for the keys that have more
// than one. Folding is one code point to one code point, without context,
// so a text's spellings are the product of its code points' spellings.
const QHash<char32_t, QList<char32_t>> &ecrituresPlusieurs()
{
    static const QHash<char32_t, QList<char32_t>> table = [] {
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
        QHash<char32_t, QList<char32_t>> several;
        for (auto it = all.cbegin(); it != all.cend(); ++it)
            if (it->size() > 1)
                several.insert(it.key(), *it);
        return several;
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
    const auto &table = ecrituresPlusieurs();
    QStringList out{QString()};
    *entier = true;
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
