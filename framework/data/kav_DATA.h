// kav_DATA: the database-access class every access to the project, temporary
// fabrication, miscellaneous and tracking databases goes through (the
// parameter, system, captions and profile databases use platform::Recordset
// directly, as DAO).
//
// Connections are platform::JetDatabase (a desktop SQLite file, or a server
// through a data-link file and ODBC) and recordsets platform::Recordset;
// callers own both and close them through CloseConnection and
// CloseRecordset. One instance serves the whole run: kavData().
//
// The write rule (Update, Delete, AppendChunk): a write refused because
// another connection holds a lock returns false (Update and Delete cancel the
// pending changes first) and the caller repeats its whole sequence; the sixth
// consecutive locked failure of one operation asks Retry or Cancel, Cancel
// ending the program; any other failure shows "Erreur " + the error number in
// hexadecimal and ends the program.
//
// Statements lose ";", "[" and "]" outside their string literals before they
// run; a quoted value keeps them. OpenRecordset, RecordCount, DeleteAll,
// Find, Filter and the schema members let database errors pass to the caller
// as platform::DbException.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include "platform/db/JetDatabase.h"
#include "platform/db/Recordset.h"

namespace framework {

using platform::DatabasePtr;
using platform::RecordsetPtr;

class kav_DATA
{
public:
    // Emptied at each OpenConnection; nothing else writes it.
    QString GtErrorText;
    // Set when an opened connection's provider names Oracle; never cleared.
    bool GbClientServerOracle = false;

    void CloseRecordset(RecordsetPtr &rs);
    // Each field of Origine, in order, into the field of the same name of Destination.
    void CopieChamps(const RecordsetPtr &Origine, const RecordsetPtr &Destination);
    // Runs a statement; a failure is shown (number " -> " description) and gives false.
    bool Execute(const DatabasePtr &Connection, const QString &CommandText);
    // Deletes the rows a SELECT statement selects; always false (callers ignore it).
    bool DeleteAll(const DatabasePtr &Connection, const QString &CommandText);
    // Lets pending events run around an empty transaction; errors ignored.
    void ForceWrite(const DatabasePtr &Cn);
    // False only for a recordset that is empty (BOF and EOF together) or unset.
    bool RecordExist(const RecordsetPtr &rs);
    // Nothing to do here: every statement reads the file's committed state.
    void RefreshCache(const DatabasePtr &Cn);
    // Whether Source holds a row whose Cle equals Valeur (and Exception holds).
    bool ValueExist(const DatabasePtr &Connection, const QString &Source, const QString &Cle, const QVariant &Valeur,
                    bool ForceString = false, const QString &Exception = QString());
    // CursorType: 2 static, 3 keyset, 4 dynamic, other forward-only. Updatable:
    // optimistic locking, else read-only. SQLInstruction: Source is a statement,
    // else a table name.
    RecordsetPtr OpenRecordset(const DatabasePtr &Connection, const QString &Source, int CursorType = 0,
                               bool Updatable = false, bool SQLInstruction = true);
    bool TableExists(const DatabasePtr &Cn, const QString &TableName);
    bool FieldExists(const RecordsetPtr &rs, const QString &FieldName);
    // Date literal of the engine: #m/d/yyyy# (desktop), 'd/m/yyyy' (SQL
    // Server), TO_DATE('yyyy-m-d','YYYY-MM-DD') (Oracle); "" for a non-date.
    QString rqt_Date(const QVariant &X, bool SQLServer);
    QString rqt_DateHeure(const QVariant &X, bool SQLServer);
    bool Delete(const RecordsetPtr &rs);
    RecordsetPtr Clone(const RecordsetPtr &RsSource);
    void CloseConnection(DatabasePtr &Connection);
    // Before the first record; errors ignored.
    void DeplaceHorsLimite(const RecordsetPtr &rs);
    bool Find(const RecordsetPtr &rs, const QString &Critere);
    bool Filter(const RecordsetPtr &rs, const QString &Critere);
    // Rows a SELECT statement gives (counted by the engine); -1 without FROM.
    qint32 RecordCount(const DatabasePtr &Connection, const QString &sql);
    bool AddNew(const RecordsetPtr &rs);
    qint32 TableCount(const DatabasePtr &Cn);
    // The table schema: TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, TABLE_TYPE
    // ("TABLE", "VIEW" or "SYSTEM TABLE"), one row per table.
    RecordsetPtr TableList(const DatabasePtr &Cn);
    bool Update(const RecordsetPtr &rs);
    bool AppendChunk(platform::Field fd, const QByteArray &Data);
    void CancelUpdate(const RecordsetPtr &rs);
    // DatabaseType: 1 and 2 a desktop file path, 10 a data-link file path.
    // Mode 1 (read) opens read-only. A failure is shown and ends the program.
    DatabasePtr OpenConnection(const QString &DatabaseName, quint8 DatabaseType, const QString &ServerName = QString(),
                               int Mode = 3, qint32 CursorLocation = 2);
    // The next number after the largest one that the characters Position..
    // Position+Lg-1 of Champ spell among the rows whose Champ begins with Prefixe.
    qint32 ReadMaxField(const DatabasePtr &Connection, const QString &Table, const QString &Champ,
                        const QString &Prefixe, int Position, quint8 Lg);

    // Back to the state of a new instance (tests).
    void reset();

private:
    template <typename Write>
    bool writeRule(quint8 &failures, const QString &title, const RecordsetPtr &cancelOnLock, Write write);

    quint8 m_deleteFailures = 0;
    quint8 m_updateFailures = 0;
    quint8 m_appendChunkFailures = 0;
};

// The shared instance, created on first use.
kav_DATA &kavData();

} // namespace framework
