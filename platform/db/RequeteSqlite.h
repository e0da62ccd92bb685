// One statement run straight on a desktop file's SQLite handle: prepared,
// bound by index, stepped, read by column and finalized when it goes out of
// scope, without Qt's SQL layer between (its per-call cost was most of the
// price import's time). The one place outside the engine's own files where
// the prepare / bind / step / finalize cycle is written.
//
// Values read back convert as the Qt SQLite driver converts them (integer,
// double, text, Null as an empty text), so that a row reads the same here as
// through a QSqlQuery. Failures carry the suite's DbError, mapped by the same
// rule as every other desktop error (lock, declared width, engine); made on a
// JetDatabase's handle, they are the ones that database reports (its secret
// kept out of the text). How a QVariant is bound stays the caller's choice:
// the typed overloads are the means.
//
// Beside the statement, what else a caller above the engine needs of a raw
// handle, so that none of them speaks to the engine itself: a script run
// whole (executerScript), a scalar function of the caller's registered
// (enregistrerFonction), and the cause of a failure (causeSqlite). A whole
// connection of its own is ConnexionSqlite.
#pragma once

#include "platform/db/DbErrors.h"
#include "platform/db/JetDatabase.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

namespace platform {

class RequeteSqlite
{
public:
    // Prepares `sql`; throws DbException when the engine refuses it.
    RequeteSqlite(sqlite3 *db, const char *sql);
    // The same on `db`'s own handle; errors are those `db` reports.
    RequeteSqlite(const JetDatabase &db, const QString &sql);
    // The first statement of `sql` (UTF-8, the engine's own dialect) on
    // `db`'s handle; `*fin` receives where it ends in `sql`, what follows
    // being left unread. Text holding no statement (blanks, comments) gives
    // an empty one (vide()).
    RequeteSqlite(const JetDatabase &db, const QByteArray &sql, qsizetype *fin);
    ~RequeteSqlite();
    RequeteSqlite(const RequeteSqlite &) = delete;
    RequeteSqlite &operator=(const RequeteSqlite &) = delete;

    // Values of the "?" from 1, kept until the next binding: true when the
    // engine took it (false for an index out of range, a value too big).
    bool lier(int index, qint64 value);
    bool lier(int index, double value);
    // A null QString binds Null.
    bool lier(int index, const QString &value);
    bool lierUtf8(int index, const QByteArray &value);
    bool lierOctets(int index, const QByteArray &value);
    bool lierNul(int index);
    // Integers, Booleans and doubles as numbers, anything else as its text.
    bool lier(int index, const QVariant &value);

    // Runs the statement, or moves to its next row: true while a row is
    // there, false when it is done. A failure leaves the statement reset and
    // is returned by erreur(); `echec` is then true.
    bool suivant(bool *echec = nullptr);
    // The error of the last failed step.
    const DbError &erreur() const { return m_erreur; }
    // Ends the current run (the statement can run again).
    void terminer();

    // Columns of the current row, from 0, of nombreColonnes().
    int nombreColonnes() const;
    QVariant valeur(int column) const;
    qint32 entier(int column) const;
    double reel(int column) const;
    QString texte(int column) const;

    // What the statement is: none (vide), one that writes nothing
    // (lectureSeule), an EXPLAIN of another (explique).
    bool vide() const { return m_statement == nullptr; }
    bool lectureSeule() const;
    bool explique() const;

    // A column's storage class in the current row, its bytes when it is a
    // text (UTF-8) or binary value (0 otherwise: a number is never turned
    // into text to be measured), and its declared type ("" for an expression).
    enum Type { Entier, Reel, Texte, Octets, Nul };
    Type type(int column) const;
    qint64 octets(int column) const;
    QString typeDeclare(int column) const;

    qint64 dernierRowid() const;
    // The error the engine reports now, code `rc` (0: the engine's own code),
    // e.g. after a binding it refused.
    DbError erreurMoteur(int rc) const;

private:
    sqlite3 *m_db;
    const JetDatabase *m_source = nullptr;
    sqlite3_stmt *m_statement = nullptr;
    DbError m_erreur;
};

// A value as the Qt SQLite driver would give it.
QVariant valeurSqlite(sqlite3_value *value);

// The DbError of the engine's current error on `db` (code `rc`).
DbError erreurSqlite(sqlite3 *db, int rc);

// Runs a script of one or more statements, no values bound, on `db`: false
// when one failed, with its error in `erreur` (erreurSqlite) when given.
bool executerScript(sqlite3 *db, const char *script, DbError *erreur = nullptr);

// A scalar function of one argument, for the caller's statements on `db`:
// given the argument as valeurSqlite reads it, it returns Null (a null
// QVariant), an integer (Int, LongLong, Bool), a double, bytes or a text.
// Registered deterministic and for the program's own statements only (never
// called from the file's views or triggers). False when the engine refused.
using FonctionSql = QVariant (*)(const QVariant &argument);
bool enregistrerFonction(sqlite3 *db, const char *nom, FonctionSql fonction);

// What stopped a statement, for the callers that tell one of their bounds
// from a fault: a value past the connection's length limit, the statement
// interrupted (a time limit), the engine out of memory (a memory bound), or
// anything else.
enum class CauseSqlite { Autre, TropLong, Interrompu, MemoireEpuisee };
CauseSqlite causeSqlite(const DbError &erreur);

} // namespace platform
