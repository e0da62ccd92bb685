// How the price import compares texts (references, supplier references,
// decor and price-class names): whole, and without case as
// QString::toCaseFolded() folds it, which covers every script.
//
// The parameter file's text columns and their indexes compare with SQLite's
// NOCASE, which folds only A-Z. To find rows through such an index without
// changing what matches, a text is looked up under each of its NOCASE
// spellings: the texts that NOCASE tells apart but that fold to the same key
// ("é" and "É", "k" and the Kelvin sign). Most keys have one spelling.
#pragma once

#include <QString>
#include <QStringList>

namespace priceimport {

// The key a text is compared by.
QString cleTexte(const QString &text);

// The NOCASE spellings of every text whose key is that of `text`, one text
// for each set of texts that NOCASE finds equal. When there would be more than `limite` of them, the
// spellings of the longest prefix of `text` that stays within `limite`
// instead (so a lookup scans that prefix's range), and *entier is false.
QStringList ecrituresSansCasse(const QString &text, int limite, bool *entier);

} // namespace priceimport
