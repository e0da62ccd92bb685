// Test helper: a small SQLite database file made from SQL text, for the tests
// of every folder that need a desktop database with a given schema and rows.
#pragma once

#include <QString>
#include <sqlite3.h>
#include <stdexcept>
#include <string>

namespace platform::testing {

// Creates (or extends) the SQLite file at `path` by running `sql`, which may
// hold several statements. Throws on any SQL error, naming it.
inline void makeSqliteFile(const QString &path, const QString &sql)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("cannot create " + path.toStdString());
    }
    char *message = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    const std::string text = message ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        throw std::runtime_error("fixture SQL: " + text);
}

} // namespace platform::testing
