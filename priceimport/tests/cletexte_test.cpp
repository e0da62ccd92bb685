// The NOCASE spellings under which a key is looked up: together they must
// find every text that folds to the key and nothing else, whatever NOCASE
// (A-Z only) tells apart.
#include "priceimport/CleTexte.h"

#include <QSet>
#include <gtest/gtest.h>

using priceimport::cleTexte;
using priceimport::ecrituresSansCasse;

namespace {

// What NOCASE compares: the text with A-Z in lower case.
QString sansCasseAscii(QString text)
{
    for (QChar &c : text)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    return text;
}

} // namespace

TEST(CleTexte, spellingsCoverEveryTextOfTheKeyOnceEach)
{
    struct Case {
        QString text;
        QStringList mustFind; // texts of the same key that NOCASE tells apart
    };
    const Case cases[] = {
        {"ART-00001", {"art-00001"}},
        // The Kelvin sign and the long s fold to ASCII letters.
        {"K-s", {QString::fromUtf8("\u212A-s"), QString::fromUtf8("k-\u017F"), "k-s"}},
        {QString::fromUtf8("Échelle"), {QString::fromUtf8("échelle"), QString::fromUtf8("Échelle")}},
        // Micro sign, Greek mu and capital mu; a code point beyond 16 bits.
        {QString::fromUtf8("µ"), {QString::fromUtf8("μ"), QString::fromUtf8("Μ"), QString::fromUtf8("µ")}},
        {QString::fromUtf8("𐐀x"), {QString::fromUtf8("𐐨x"), QString::fromUtf8("𐐀X")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        bool entier = false;
        const QStringList spellings = ecrituresSansCasse(c.text, 64, &entier);
        EXPECT_TRUE(entier);
        QSet<QString> classes;
        for (const QString &s : spellings) {
            EXPECT_EQ(cleTexte(s), cleTexte(c.text)) << s.toStdString();
            classes.insert(sansCasseAscii(s));
        }
        EXPECT_EQ(classes.size(), spellings.size()) << "no two spellings that NOCASE finds equal";
        for (const QString &t : c.mustFind)
            EXPECT_TRUE(classes.contains(sansCasseAscii(t))) << t.toStdString();
    }
}

TEST(CleTexte, tooManySpellingsGiveThoseOfAPrefix)
{
    // Eight s: 2^8 spellings; within 64, those of the first six.
    bool entier = true;
    const QStringList spellings = ecrituresSansCasse("SSSSSSSS-1", 64, &entier);
    EXPECT_FALSE(entier);
    EXPECT_EQ(spellings.size(), 64);
    for (const QString &s : spellings)
        EXPECT_EQ(cleTexte(s), "ssssss");
}
