// Holds a desktop connection to reading: an authorizer on the engine's
// handle that lets statements read tables, views and table-valued functions
// (json_each...) and call functions, and refuses everything else when the
// statement is prepared: every write, ATTACH and DETACH, transactions, every
// pragma (as a statement or as a "pragma_" table), and the few functions
// that reach into the engine itself rather than compute a value
// (load_extension loads code; fts3_tokenizer gives the address of the
// engine's tokenizer and registers new ones; fts5 hands out the engine's
// interface; optimize rewrites a full-text index). A connection opened
// read-only still lets "ATTACH" create a file; this closes that door for
// statements that come from outside (report templates). VACUUM never reaches
// an authorizer: checkReadingStatement also refuses a statement that the
// engine says writes, and one that only explains another.
//
// Callers: the report templates of the print engine, right after opening
// their source.
#pragma once

#include "platform/db/DbErrors.h"
#include "platform/db/JetDatabase.h"

#include <QByteArray>
#include <QString>

namespace platform {

// Installs the authorizer on the desktop connection (false for a server
// connection, which is left alone). The last refusal is kept for
// takeReadingRefusal.
bool allowReadingOnly(JetDatabase &db);

// What the authorizer last refused on a connection, and why; forgotten once
// taken, so that a later failure is never blamed on it. A refusal fails the
// statement being prepared, or the step of one that reads a "pragma_" table.
struct ReadingRefusal {
    enum Kind {
        None,
        Write,          // what: "ATTACH <file>", "DELETE <table>", "TRANSACTION"...
        Pragma,         // what: the pragma's name
        EngineFunction, // what: the function's name
    };
    Kind kind = None;
    QString what;
};
ReadingRefusal takeReadingRefusal(const JetDatabase &db);

// Whether `sql` (UTF-8, in the connection's own dialect) is one statement
// that reads and runs, prepared on the desktop connection `db` (with its
// authorizer, if any) and left unrun. What follows the statement may only
// be blanks, ";" and comments.
struct ReadingStatement {
    enum Verdict {
        Reads,    // statement: its text, without what follows it
        Failed,   // the engine refused it (syntax, the authorizer): error
        Empty,    // no statement at all
        Writes,   // a statement that writes (VACUUM...)
        Explains, // EXPLAIN of another statement
        Several,  // more than one statement
    };
    Verdict verdict = Failed;
    QByteArray statement;
    DbError error;
};
ReadingStatement checkReadingStatement(const JetDatabase &db, const QByteArray &sql);

} // namespace platform
