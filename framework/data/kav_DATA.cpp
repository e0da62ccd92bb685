/*
 * Runs statements, opens connections and recordsets, and carries out record writes for the program
 * through one shared object. Statement text is stripped of separators before it reaches the
 * engine, and values and dates are turned into literals by helpers at the top. Existence tests go
 * through the row count, which rewrites the statement into a Count(*), and table lookups go
 * through a schema list built in memory. Update, Delete and AppendChunk share one retry rule with
 * a failure counter for each operation, kept in the object across calls and recordsets. A
 * connection that cannot be opened ends the program.
 */
#include "framework/data/kav_DATA.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSql>

#include "framework/data/DataLayerLink.h"
#include "framework/data/DatabaseUtilities.h"
#include "framework/data/SqlKeywords.h"
#include "platform/db/DataLink.h"
#include "platform/db/JetSqlRewrite.h"
#include "platform/os/MessageSink.h"
#include "platform/os/NumberText.h"
#include "platform/os/PendingEvents.h"
#include "platform/os/ProgramEnd.h"
#include "platform/os/ProgramInfo.h"

namespace framework {

using platform::DbError;
using platform::DbException;

namespace {

// Table names pass through here as well as statements. "SELECT [a] FROM t;" becomes "SELECT a FROM
// t", while the semicolon in 'x;y' stays.
QString withoutStatementBreakers(const QString &sql)
{
    return platform::removeOutsideLiterals(sql, QStringLiteral(";[]"));
}

// Restores a connection's command time-out when the scope ends.
class NoCommandTimeout
{
public:
    // The old time-out is read in the initializer list, before the body overwrites it with 0.
    explicit NoCommandTimeout(const DatabasePtr &db) : m_db(db), m_saved(db->commandTimeout())
    {
        m_db->setCommandTimeout(0);
    }
    // Running in the destructor restores the time-out on an exception too, which DeleteAll relies
    // on because it catches nothing.
    ~NoCommandTimeout() { m_db->setCommandTimeout(m_saved); }

private:
    DatabasePtr m_db;
    int m_saved;
};

// The value as it stands in a statement: a number as written, a text
// between single quotes with each quote doubled.
QString valueLiteral(const QVariant &value, bool forceString)
{
    // forceString skips all number handling, for columns that hold text made of digits: the text
    // 12 gives '12' with it and 12 without it.
    if (!forceString) {
        switch (value.typeId()) {
        case QMetaType::Bool:
            // True is written as -1, the value Jet stores for a Yes/No field.
            return value.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            return value.toString();
        case QMetaType::Double:
        case QMetaType::Float:
            // The shortest form that reads back to the same number is used, always with a point as
            // decimal separator: 0.1 gives 0.1 whatever the locale.
            return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
        default:
            break;
        }
        if (value.typeId() == QMetaType::QString && platform::isNumberText(value.toString()))
            return value.toString().trimmed();
    }
    const QString text =
        value.typeId() == QMetaType::QDateTime ? platform::jetDateText(value.toDateTime()) : value.toString();
    // Doubling the quotes keeps the value inside its literal: O'Neil becomes 'O''Neil'.
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

// Types other than date-time, date and text leave d invalid, so a number or a null gives no date.
// A plain date gets midnight as its time.
std::optional<QDateTime> dateOf(const QVariant &x)
{
    QDateTime d;
    if (x.typeId() == QMetaType::QDateTime)
        d = x.toDateTime();
    else if (x.typeId() == QMetaType::QDate)
        d = QDateTime(x.toDate(), QTime(0, 0));
    else if (x.typeId() == QMetaType::QString)
        d = platform::parseJetDateText(x.toString());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

QString year4(const QDate &d)
{
    // Padding keeps four digits for early years: 987 gives "0987".
    return QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
}

QString timeText(const QTime &t)
{
    // The parts are not padded: five minutes and three seconds past nine gives "9:5:3".
    return QStringLiteral("%1:%2:%3").arg(t.hour()).arg(t.minute()).arg(t.second());
}

void showEngineError(const DbError &e)
{
    platform::showMessage(platform::programTitle(),
                          QString::number(e.number) + QStringLiteral(" -> ") + QLatin1Char('\n') + e.description);
}

} // namespace

kav_DATA &kavData()
{
    // A local static is built on the first call, so all callers share the same failure counters
    // and Oracle flag.
    static kav_DATA instance;
    return instance;
}

void kav_DATA::reset()
{
    GtErrorText.clear();
    GbClientServerOracle = false;
    m_deleteFailures = m_updateFailures = m_appendChunkFailures = 0;
}

void kav_DATA::CloseRecordset(RecordsetPtr &rs)
{
    // An unset pointer is accepted, and the caller's own variable is emptied below, so closing
    // twice does nothing the second time.
    if (!rs)
        return;
    rs->close();
    rs.reset();
}

void kav_DATA::CopieChamps(const RecordsetPtr &Origine, const RecordsetPtr &Destination)
{
    // Fields are matched by name, so the two recordsets may order them differently, unlike the
    // dv_CopierChamps functions, which go by position. Autonumber fields are not skipped.
    for (int i = 0; i < Origine->fieldCount(); ++i)
        Destination->setValue(Origine->fieldName(i), Origine->value(i));
}

bool kav_DATA::Execute(const DatabasePtr &Connection, const QString &CommandText)
{
    NoCommandTimeout noTimeout(Connection);
    try {
        Connection->execute(withoutStatementBreakers(CommandText));
    } catch (const DbException &e) {
        platform::showMessage(platform::programTitle(),
                              QString::number(e.error().number) + QStringLiteral(" -> ") + e.error().description);
        return false;
    }
    return true;
}

bool kav_DATA::DeleteAll(const DatabasePtr &Connection, const QString &CommandText)
{
    // What stands before FROM is replaced by DELETE: "SELECT a FROM t WHERE b=1;" runs as "DELETE
    // FROM t WHERE b=1". Without a FROM the whole text follows DELETE. Only semicolons are removed
    // here, so brackets stay, unlike in Execute.
    const qsizetype from = indexOfSqlKeyword(CommandText, QStringLiteral("FROM"));
    const QString statement =
        QStringLiteral("DELETE ") +
        platform::removeOutsideLiterals(from < 0 ? CommandText : CommandText.mid(from), QStringLiteral(";"));
    NoCommandTimeout noTimeout(Connection);
    Connection->execute(statement);
    return false;
}

void kav_DATA::ForceWrite(const DatabasePtr &Cn)
{
    platform::processPendingEvents();
    try {
        Cn->beginTransaction();
        platform::processPendingEvents();
        Cn->commit();
    } catch (const DbException &) {
        // Only a nudge to the engine: nothing depends on it succeeding.
    }
    platform::processPendingEvents();
}

bool kav_DATA::RecordExist(const RecordsetPtr &rs)
{
    // The pointer is tested first, so an unset recordset is never dereferenced. Either end alone
    // does not mean empty: a recordset read to its end still has records.
    return rs && !(rs->bof() && rs->eof());
}

void kav_DATA::RefreshCache(const DatabasePtr &Cn)
{
    (void)Cn;
}

bool kav_DATA::ValueExist(const DatabasePtr &Connection, const QString &Source, const QString &Cle,
                          const QVariant &Valeur, bool ForceString, const QString &Exception)
{
    // The text starts at FROM because RecordCount puts its own SELECT in front. Source "t", key
    // "Id" and value 5 give "FROM t WHERE Id=5", counted as "SELECT Count(*) as Nombre FROM t
    // WHERE Id=5".
    QString sql = QStringLiteral("FROM ") + Source + QStringLiteral(" WHERE ") + Cle + QLatin1Char('=') +
                  valueLiteral(Valeur, ForceString);
    // The extra condition is joined without parentheses, so one that contains OR must bring its
    // own.
    if (!Exception.isEmpty())
        sql += QStringLiteral(" AND ") + Exception;
    return RecordCount(Connection, sql) > 0;
}

RecordsetPtr kav_DATA::OpenRecordset(const DatabasePtr &Connection, const QString &Source, int CursorType,
                                     bool Updatable, bool SQLInstruction)
{
    platform::CursorType cursor = platform::CursorType::ForwardOnly;
    if (CursorType == 2)
        cursor = platform::CursorType::Static;
    else if (CursorType == 3)
        cursor = platform::CursorType::Keyset;
    else if (CursorType == 4)
        cursor = platform::CursorType::Dynamic;
    return platform::Recordset::open(Connection, withoutStatementBreakers(Source), SQLInstruction, cursor,
                                     Updatable ? platform::LockType::Optimistic : platform::LockType::ReadOnly);
}

bool kav_DATA::TableExists(const DatabasePtr &Cn, const QString &TableName)
{
    // The list also holds views and system tables, so their names count as existing too.
    RecordsetPtr list = TableList(Cn);
    return list->findFirst(
        QStringLiteral("TABLE_NAME = '%1'").arg(QString(TableName).replace(QLatin1Char('\''), QLatin1String("''"))));
}

bool kav_DATA::FieldExists(const RecordsetPtr &rs, const QString &FieldName)
{
    return rs->hasField(FieldName);
}

QString kav_DATA::rqt_Date(const QVariant &X, bool SQLServer)
{
    const auto d = dateOf(X);
    if (!d)
        return {};
    const QDate date = d->date();
    // On the desktop side a z_DateJet function, when set, takes precedence and receives the
    // original value, not the parsed date. Otherwise 4 March 2021 gives #3/4/2021#, month first.
    if (!SQLServer) {
        if (z_DateJet)
            return z_DateJet(X);
        return QStringLiteral("#%1/%2/%3#").arg(date.month()).arg(date.day()).arg(year4(date));
    }
    // The Oracle flag matters only for server dates. 4 March 2021 gives
    // TO_DATE('2021-3-4','YYYY-MM-DD') when it is set and '4/3/2021', day first, when it is not.
    if (GbClientServerOracle)
        return QStringLiteral("TO_DATE('%1-%2-%3','YYYY-MM-DD')").arg(year4(date)).arg(date.month()).arg(date.day());
    return QStringLiteral("'%1/%2/%3'").arg(date.day()).arg(date.month()).arg(year4(date));
}

QString kav_DATA::rqt_DateHeure(const QVariant &X, bool SQLServer)
{
    const auto d = dateOf(X);
    if (!d)
        return {};
    const QDate date = d->date();
    // Neither z_DateJet nor the Oracle flag is consulted here. 4 March 2021 at 09:05:03 gives
    // '4/3/2021 9:5:3' for a server and #3/4/2021 9:5:3# for the desktop.
    if (SQLServer)
        return QStringLiteral("'%1/%2/%3 %4'").arg(date.day()).arg(date.month()).arg(year4(date), timeText(d->time()));
    return QStringLiteral("#%1/%2/%3 %4#").arg(date.month()).arg(date.day()).arg(year4(date), timeText(d->time()));
}

template <typename Write>
bool kav_DATA::writeRule(quint8 &failures, const QString &title, const RecordsetPtr &cancelOnLock, Write write)
{
    // The attempt is counted as a failure before it runs, and the count returns to 0 only on
    // success or after a Retry answer. The counter belongs to the operation, so locked failures on
    // different recordsets add up.
    ++failures;
    try {
        write();
    } catch (const DbException &e) {
        const DbError &error = e.error();
        // Only a lock is worth repeating; any other error ends the program here, so the code below
        // deals with locks alone.
        if (!error.isLocked()) {
            platform::showMessage(platform::programTitle(), QStringLiteral("Erreur ") + error.hexNumber() +
                                                                QLatin1Char('\n') + error.description);
            platform::endProgram(1);
        }
        // Dropping the pending changes lets the caller start its sequence again from a record that
        // is not being edited.
        if (cancelOnLock)
            cancelOnLock->cancelUpdate();
        // Locked failures one to five return false silently, with the counter at 1 to 5. The sixth
        // brings it to 6 and asks the user; Retry sets it to 0, which allows five more silent
        // ones.
        if (failures > 5) {
            if (platform::showMessage(title, error.description, platform::MsgRetryCancel) == platform::AnswerCancel)
                platform::endProgram(1);
            failures = 0;
        }
        return false;
    }
    failures = 0;
    return true;
}

bool kav_DATA::Delete(const RecordsetPtr &rs)
{
    // The recordset's source serves as title of the Retry or Cancel question, and the recordset
    // itself is passed so that a lock cancels its pending changes.
    return writeRule(m_deleteFailures, rs->source(), rs, [&] { rs->deleteRecord(); });
}

RecordsetPtr kav_DATA::Clone(const RecordsetPtr &RsSource)
{
    return RsSource->clone();
}

void kav_DATA::CloseConnection(DatabasePtr &Connection)
{
    if (!Connection)
        return;
    Connection->close();
    Connection.reset();
}

void kav_DATA::DeplaceHorsLimite(const RecordsetPtr &rs)
{
    try {
        rs->moveFirst();
        rs->movePrevious();
    } catch (const DbException &) {
        // An empty recordset already stands before its first record.
    }
}

bool kav_DATA::Find(const RecordsetPtr &rs, const QString &Critere)
{
    if (!rs)
        return false;
    // Changes not yet saved on the current record are lost here, so a caller that wants them must
    // call Update first.
    CancelUpdate(rs);
    if (rs->bof() && rs->eof())
        return false;
    // The query runs again before the search, so the criterion is tested against current rows and
    // not those read when the recordset was opened.
    rs->requery();
    return rs->find(Critere);
}

bool kav_DATA::Filter(const RecordsetPtr &rs, const QString &Critere)
{
    if (!rs)
        return false;
    CancelUpdate(rs);
    rs->setFilter(Critere);
    // The filter stays set after the call; the result only tells whether a record is left under
    // it.
    return !rs->eof();
}

qint32 kav_DATA::RecordCount(const DatabasePtr &Connection, const QString &sql)
{
    const QString count = dv_RequeteComptage(sql);
    // An empty text means no FROM was found. The -1 keeps that case apart from a true count of 0,
    // and ValueExist reads both as not existing.
    if (count.isEmpty())
        return -1;
    RecordsetPtr rs = OpenRecordset(Connection, count, 0, false, true);
    const qint32 n = rs->value(QStringLiteral("Nombre")).toInt();
    CloseRecordset(rs);
    return n;
}

bool kav_DATA::AddNew(const RecordsetPtr &rs)
{
    // An edit still pending is dropped before the new record starts, so it is never saved by
    // accident.
    CancelUpdate(rs);
    rs->addNew();
    return true;
}

qint32 kav_DATA::TableCount(const DatabasePtr &Cn)
{
    RecordsetPtr list = TableList(Cn);
    // Views and system tables are filtered out, so the count covers ordinary tables only, unlike
    // the search in TableExists.
    list->setFilter(QStringLiteral("TABLE_TYPE = 'TABLE'"));
    return list->recordCount();
}

RecordsetPtr kav_DATA::TableList(const DatabasePtr &Cn)
{
    QList<QVariantList> rows;
    // The engine's own tables can be listed among ordinary ones, so they are recognised by prefix,
    // in any case: "msysObjects" is marked SYSTEM TABLE.
    auto isSystem = [](const QString &name) {
        return name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive) ||
               name.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive);
    };
    // Catalog and schema are left null in every row; they are there so that the list has all four
    // columns.
    for (const QString &name : Cn->tableNames(QSql::Tables))
        rows.append(
            {QVariant(), QVariant(), name, isSystem(name) ? QStringLiteral("SYSTEM TABLE") : QStringLiteral("TABLE")});
    for (const QString &name : Cn->tableNames(QSql::Views))
        rows.append({QVariant(), QVariant(), name, QStringLiteral("VIEW")});
    for (const QString &name : Cn->tableNames(QSql::SystemTables))
        rows.append({QVariant(), QVariant(), name, QStringLiteral("SYSTEM TABLE")});
    return platform::Recordset::fromRows({QStringLiteral("TABLE_CATALOG"), QStringLiteral("TABLE_SCHEMA"),
                                          QStringLiteral("TABLE_NAME"), QStringLiteral("TABLE_TYPE")},
                                         rows);
}

bool kav_DATA::Update(const RecordsetPtr &rs)
{
    return writeRule(m_updateFailures, rs->source(), rs, [&] { rs->update(); });
}

bool kav_DATA::AppendChunk(platform::Field fd, const QByteArray &Data)
{
    // A locked append keeps the record's pending changes: no cancel here.
    return writeRule(m_appendChunkFailures, fd.name(), nullptr, [&] { fd.appendChunk(Data); });
}

void kav_DATA::CancelUpdate(const RecordsetPtr &rs)
{
    // Nothing happens without a current record or a pending edit, which lets Find, Filter and
    // AddNew call this without checking first.
    if (!rs || rs->bof() || rs->eof() || rs->editMode() == platform::EditMode::None)
        return;
    rs->cancelUpdate();
}

DatabasePtr kav_DATA::OpenConnection(const QString &DatabaseName, quint8 DatabaseType, const QString &ServerName,
                                     int Mode, qint32 CursorLocation)
{
    (void)ServerName;
    (void)CursorLocation; // rows are always read to the client here
    GtErrorText.clear();
    // Only the two low bits of Mode count: 1 is read-only, the default 3 is not, and 17 is
    // read-only again because 17 & 3 is 1.
    const bool readOnly = (Mode & 3) == 1;
    DbError error;
    DatabasePtr db;
    if (DatabaseType == 1 || DatabaseType == 2) {
        db = platform::JetDatabase::openFile(DatabaseName, readOnly, &error);
    } else if (DatabaseType == 10) {
        // A link that cannot be read leaves db unset with the reason in error, so it ends in the
        // same failure branch as a file that cannot be opened.
        if (const auto link = platform::DataLink::read(DatabaseName, &error))
            db = link->open(&error);
    } else {
        platform::showMessage(platform::programTitle(), QStringLiteral("Fournisseur DB non supporté !"));
        // No engine call was made for an unknown type, so the error is filled in by hand for the
        // common failure branch to show.
        error = DbError{qint32(0x800A0E7A),
                        QStringLiteral("Provider cannot be found. It may not be properly installed."),
                        {},
                        {},
                        {}};
    }
    // The program ends in this branch, so callers receive an open connection and need no null
    // test.
    if (!db) {
        showEngineError(error);
        for (const QString &detail : error.details)
            platform::showMessage(platform::programTitle(), detail);
        platform::endProgram(1);
    }
    // rqt_Date reads this one flag whatever the connection, so after one Oracle connection all its
    // server dates take the TO_DATE form.
    if (platform::isOracleProvider(db->provider()))
        GbClientServerOracle = true;
    return db;
}

qint32 kav_DATA::ReadMaxField(const DatabasePtr &Connection, const QString &Table, const QString &Champ,
                              const QString &Prefixe, int Position, quint8 Lg)
{
    // The substring function is named differently by each engine: MID on the desktop, SUBSTR for
    // Oracle, SUBSTRING for other servers.
    const QString function = !ModeServeur ? QStringLiteral("MID")
                             : ModeOracle ? QStringLiteral("SUBSTR")
                                          : QStringLiteral("SUBSTRING");
    // Every candidate is read and compared as a number here: the engine's
    // Max over the texts would put "9" after "10".
    const QString sql = QStringLiteral("SELECT %1(%2,%3,%4) AS NbMax FROM %5 WHERE %2 Like %6")
                            .arg(function, Champ, QString::number(Position), QString::number(Lg), Table,
                                 valueLiteral(Prefixe + QLatin1Char('%'), true));
    RecordsetPtr rs = OpenRecordset(Connection, sql, 0, false, true);
    // Only the digits at the start count, after optional blanks and a sign: "12A" gives 12, and
    // "A12" is passed over.
    static const QRegularExpression leadingNumber(QStringLiteral(R"(^\s*([+-]?\d+))"));
    // Starting from 0 makes the result 1 when no row matches or none holds a number. With prefix
    // "FA", position 3 and length 4, the rows FA0009 and FA0010 give 9 and 10, so 11 is returned.
    qint64 largest = 0;
    for (; !rs->eof(); rs->moveNext()) {
        const QRegularExpressionMatch m = leadingNumber.match(rs->value(0).toString());
        if (m.hasMatch())
            largest = std::max(largest, m.captured(1).toLongLong());
    }
    CloseRecordset(rs);
    return qint32(largest + 1);
}

} // namespace framework
