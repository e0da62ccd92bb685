// The floor of bench_prices: what the machine needs at least for a price
// list's lookups and writes, measured with the engine alone (statements on a
// raw connection, without Qt's SQL layer or the import's own work). For each
// record of the delimited list: the company reference through its index, the article,
// the article's prices under each supplier that holds prices, the update (or
// insert) of the price and of the description in the reference's language of
// creation; one transaction for the whole list, no savepoints, no checks.
// A reference is matched by its exact text (the column's NOCASE folds A-Z
// only), never under its other case spellings.
#pragma once

#include <QString>

// Runs over the list at `listPath` against the parameter file at `database`
// (a copy: it is changed). Seconds taken, or a negative number on failure
// (said on stderr).
double runFloor(const QString &database, const QString &listPath);
