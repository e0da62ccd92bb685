// Jet SQL text made runnable on SQLite, and the date text both share.
//
// The programs write their statements in the desktop engine's dialect; before
// one runs on a desktop (SQLite) connection it goes through `rewriteJetSql`, a
// small tokenizer that never changes the inside of a string literal:
//   #m/d/yyyy# and #m/d/yyyy h:n:s#  ->  'yyyy-mm-dd' and 'yyyy-mm-dd hh:mm:ss'
//   True, False                      ->  -1, 0
//   DELETE * FROM                    ->  DELETE FROM
//   "text" (a Jet string literal)    ->  'text'
//   a & b (text concatenation)       ->  jet_concat(a, b): Null counts as ""
//   Left( / Right(                   ->  jet_left( / jet_right( (keywords on SQLite)
// Bracketed names ([tbl_X]) are copied as they are: SQLite reads them.
// Statements sent to a server (ODBC) are not rewritten.
#pragma once

#include <QDateTime>
#include <QString>

namespace platform {

QString rewriteJetSql(const QString &sql);

// Removes every character of `chars` that stands outside a string literal
// ('...' or "..."); a value inside a literal keeps them.
QString removeOutsideLiterals(const QString &sql, const QString &chars);

// The stored text of a date: "yyyy-MM-dd", or "yyyy-MM-dd HH:mm:ss" when the
// time is not midnight. Literals and stored values use the same form so that
// "=" compares them as the desktop engine compares dates.
QString jetDateText(const QDateTime &value);

// Reads a stored date text (either form above, also with a "T" separator);
// an invalid QDateTime when the text is not one.
QDateTime parseJetDateText(const QString &text);

} // namespace platform
