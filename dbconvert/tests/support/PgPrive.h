// Test helper: a PostgreSQL server of the test's own, so that a test can stop
// its process in the middle of an operation without touching the shared test
// server that other tests use at the same time.
//
// The cluster is made with initdb in a temporary folder (owned by the
// "postgres" user when the test runs as root, since PostgreSQL refuses to run
// as root), listens on 127.0.0.1 on a free port and on a socket in its own
// folder, and is stopped and removed when the object goes. Role and password
// are "nox_test", checked with SCRAM like the shared server.
#pragma once

#include <QString>
#include <QTemporaryDir>

namespace banc {

class PgPrive
{
public:
    PgPrive();  // initdb and start; ready() tells whether it worked
    ~PgPrive(); // stops the server (when still running) and removes the folder

    PgPrive(const PgPrive &) = delete;
    PgPrive &operator=(const PgPrive &) = delete;

    bool ready() const { return m_running; }
    // Why the server is not there: no PostgreSQL binaries, or what failed.
    QString error() const { return m_error; }
    bool binariesMissing() const { return m_binariesMissing; }

    int port() const { return m_port; }
    QString odbcString() const;
    QString udlText() const; // a .UDL body naming the server's database "nox_test"

    // Stops the server's processes at once (pg_ctl stop -m immediate):
    // open connections see the server vanish as in a crash.
    bool stop();
    // Starts it again on the same port (after stop()).
    bool start();

private:
    bool run(const QString &program, const QStringList &arguments, QString *output = nullptr);

    QTemporaryDir m_dir;
    QString m_bin; // folder of initdb, pg_ctl, psql
    int m_port = 0;
    bool m_running = false;
    bool m_binariesMissing = false;
    QString m_error;
};

} // namespace banc
