// One SQLite file opened straight through the engine, without Qt's SQL layer:
// for the callers that must write or look at a file as it is stored rather
// than as the suite's databases show it. The schema's DatabaseWriter (the
// installation builder and every test fixture) writes through it; tests hold
// a file's lock or read its rows as stored with it; the price import's floor
// benchmark runs its statements on it. Its statements are RequeteSqlite, on
// handle().
//
// The side files of the file are held to the rule of SideFiles: a refusal is
// the reason erreur() gives.
//
// A connection is used from one thread (the engine takes no lock of its own
// on it) and is closed when it goes out of scope. Failures leave their reason
// in erreur(), the engine's text, which names the file when it cannot be
// opened.
#pragma once

#include <QByteArray>
#include <QString>

struct sqlite3;

namespace platform {

class ConnexionSqlite
{
public:
    enum Mode {
        Lecture,  // an existing file, read only
        Ecriture, // an existing file
        Creation, // the file, created when missing
    };

    ConnexionSqlite() = default;
    ~ConnexionSqlite();
    ConnexionSqlite(const ConnexionSqlite &) = delete;
    ConnexionSqlite &operator=(const ConnexionSqlite &) = delete;

    // Opens `path` (a connection already open is closed first); false with
    // erreur() when the engine refused.
    bool ouvrir(const QString &path, Mode mode);
    // Closes; the statements made on handle() must be gone.
    void fermer();
    bool estOuverte() const { return m_db != nullptr; }
    sqlite3 *handle() const { return m_db; }

    // How long a statement waits for another connection's lock, in ms.
    void delaiVerrou(int millisecondes);

    // Runs a script of one or more statements, no values bound; false with
    // erreur() when one failed.
    bool executer(const QByteArray &script);
    bool executer(const QString &script) { return executer(script.toUtf8()); }

    // Whether a transaction is open (BEGIN run, not yet ended).
    bool enTransaction() const;

    // The engine's text for the last failure; when not open, why it could
    // not be opened ("" before any attempt).
    QString erreur() const;

private:
    sqlite3 *m_db = nullptr;
    QString m_erreurOuverture;
};

} // namespace platform
