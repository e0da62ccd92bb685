// Small database fixtures for the platform tests: SQLite files made with the
// SQLite C API (independent of the code under test) and data-link files.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace testdb {

// Creates (replacing) a SQLite file and runs the statements on it; fails the
// running test on an error.
void makeSqliteFile(const QString &path, const QStringList &statements);

// Runs one query on a SQLite file and gives the first column of each row as
// text ("NULL" for Null), rows joined by "|".
QString querySqlite(const QString &path, const QString &sql);

// What a desktop open by another user said, in a child process that runs as
// `uid` when this one runs as root (as itself otherwise).
struct OpenedAs {
    bool ran = false; // the child ended and told
    bool opened = false;
    qint32 number = 0; // the error's number when not opened
    QString description;
};
OpenedAs openFileAs(unsigned uid, const QString &path, bool readOnly);

// Writes a data-link file: "[oledb]", the comment line and the init string,
// in UTF-16LE with a byte-order mark, or in 8-bit text.
void writeUdl(const QString &path, const QString &initString, bool utf16 = true);

// The ODBC data-link init string for a SQLite file through the SQLite ODBC driver.
QString sqliteOdbcInitString(const QString &file);

} // namespace testdb
