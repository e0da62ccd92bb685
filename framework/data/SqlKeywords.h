// Finding the keywords of a statement text (FROM, ORDER BY...) as the engine
// reads them: whole words, in any case, never inside a string literal, so a
// column such as "dtFromage" or a value 'ORDER BY x' is no keyword.
//
// Used by the data-access class (row counts, DeleteAll) and the recordset
// conveniences (counting a query's rows), which build their statements from
// a caller's SELECT.
#pragma once

#include <QString>

namespace framework {

// Position of the first match of `pattern` (a regular expression for one
// keyword, e.g. "ORDER\\s+BY") as whole words outside string literals ('...'
// or "..."), or -1.
qsizetype indexOfSqlKeyword(const QString &sql, const QString &pattern);

} // namespace framework
