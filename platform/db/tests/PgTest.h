// Test helper: the local PostgreSQL test server that scripts/pgtest starts
// (role, database and password "nox_test" on 127.0.0.1), reached through
// psqlODBC, and a scratch database of its own for each test.
//
//   platform::testing::PgScratch pg;   // in a test body
//   NOX_REQUIRE_PG(pg);                // skips, or fails under NOX_PGTEST=1
//   pg.odbcString();                   // "DRIVER={PostgreSQL Unicode};..."
//   pg.udlText();                      // a .UDL body naming the scratch database
//
// The scratch database is created on construction and dropped on destruction,
// so tests of several folders can run at the same time without meeting.
#pragma once

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QUuid>
#include <cstdlib>
#include <gtest/gtest.h>

namespace platform::testing {

inline QString pgPort()
{
    const char *port = std::getenv("NOX_PGPORT");
    return port && *port ? QString::fromLatin1(port) : QStringLiteral("5432");
}

inline QString pgOdbcString(const QString &database)
{
    return QStringLiteral("DRIVER={PostgreSQL Unicode};Server=127.0.0.1;Port=%1;Database=%2;Uid=nox_test;Pwd=nox_test")
        .arg(pgPort(), database);
}

// True when NOX_PGTEST=1: an unreachable server is then a failure.
inline bool pgRequired()
{
    const char *v = std::getenv("NOX_PGTEST");
    return v && QByteArray(v) == "1";
}

class PgScratch
{
public:
    PgScratch()
    {
        m_database = "nox_t_" + QUuid::createUuid().toString(QUuid::Id128).left(16);
        m_admin = "pgadmin-" + m_database;
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_admin);
        db.setDatabaseName(pgOdbcString(QStringLiteral("nox_test")));
        if (!db.open()) {
            m_error = db.lastError().text();
            return;
        }
        QSqlQuery q(db);
        if (!q.exec("CREATE DATABASE " + m_database)) {
            m_error = q.lastError().text();
            return;
        }
        m_created = true;
    }

    ~PgScratch()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_admin, false);
            if (m_created && db.isOpen()) {
                QSqlQuery q(db);
                q.exec("DROP DATABASE IF EXISTS " + m_database + " WITH (FORCE)");
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(m_admin);
    }

    PgScratch(const PgScratch &) = delete;
    PgScratch &operator=(const PgScratch &) = delete;

    bool ready() const { return m_created; }
    QString error() const { return m_error; }
    QString database() const { return m_database; }
    QString odbcString() const { return pgOdbcString(m_database); }
    // A data-link file's body (8-bit form) naming the scratch database through ODBC.
    QString udlText() const
    {
        return "[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n"
               "Provider=MSDASQL.1;Persist Security Info=True;Extended Properties=\"" +
               odbcString() + "\"\r\n";
    }

private:
    QString m_database;
    QString m_admin;
    QString m_error;
    bool m_created = false;
};

} // namespace platform::testing

// Skips the test when the server is unreachable, or fails it under NOX_PGTEST=1.
#define NOX_REQUIRE_PG(scratch)                                                                                        \
    do {                                                                                                               \
        if (!(scratch).ready()) {                                                                                      \
            if (platform::testing::pgRequired())                                                                       \
                FAIL() << "PostgreSQL test server unreachable: " << (scratch).error().toStdString();                   \
            GTEST_SKIP() << "PostgreSQL test server unreachable: " << (scratch).error().toStdString();                 \
        }                                                                                                              \
    } while (0)
