// Declared text widths of desktop files: a column declared TEXT(n) holds at
// most n characters, and a write of a longer value is refused with the
// desktop engine's error instead of being stored whole.
//
// SQLite keeps any length in any column, so every writable desktop
// connection gets, when it opens (JetDatabase::openFile), one pair of
// temporary triggers per table that has such columns: BEFORE INSERT and
// BEFORE UPDATE OF those columns, aborting the statement with a text that
// names the field and its width. Temporary triggers live in the connection
// only, so files that the suite did not create are covered as well and no
// file is changed. The cost at open is one query over the schema and one
// batch of CREATE statements; a write pays one length() per declared column.
// Columns declared TEXT without a width, MEMO and the others are left alone.
#pragma once

#include <QString>

struct sqlite3;

namespace platform {

// Installs the width triggers on the main tables of `db`. False, with the
// engine's text in *error, when the schema cannot be read or a trigger
// cannot be created; nothing is then left half installed.
bool installDeclaredWidths(sqlite3 *db, QString *error = nullptr);

// The engine's text for a value longer than `width` characters given to
// field `column` of `table`.
QString declaredWidthText(const QString &table, const QString &column, int width);

// True when `text` is that refusal (so the error can be given its number).
bool isDeclaredWidthText(const QString &text);

} // namespace platform
