// The suite's database kinds and the creation of empty database files from the
// embedded schemas; see Schema.h.
#include "datalayer/schema/Schema.h"

#include "datalayer/schema/DatabaseWriter.h"
#include "datalayer/schema/SchemaText.h"

#include <QFile>
#include <QSqlQuery>
#include <QVariant>
#include <map>

namespace schema {

const QList<KindInfo> &kinds()
{
    // Built on first use and kept until the program ends, so references returned by info() stay
    // valid. FabTmp, FabTemplate and Fab share the "FabTMP" schema and differ only in file name
    // and folder.
    static const QList<KindInfo> list = {
        {Kind::System, QStringLiteral("System_NOX.mdb"), QStringLiteral("System/Mdb/"), QStringLiteral("System_NOX"),
         true},
        {Kind::Captions, QStringLiteral("Captions_NOX.MDB"), QStringLiteral("System/Mdb/"),
         QStringLiteral("Captions_NOX"), true},
        {Kind::Parametres, QStringLiteral("PARnox.MDB"), QStringLiteral("DATA/"), QStringLiteral("PARnox"), true},
        {Kind::Projet, QStringLiteral("SaiNOX.MDB"), QStringLiteral("DATA/"), QStringLiteral("SaiNOX"), true},
        {Kind::Divers, QStringLiteral("DIVnox.MDB"), QStringLiteral("DATA/"), QStringLiteral("DIVnox"), true},
        {Kind::Dessins, QStringLiteral("DESnox.mdb"), QStringLiteral("DATA/"), QStringLiteral("DESnox"), true},
        {Kind::Suivi, QStringLiteral("ZAVavu.MDB"), QStringLiteral("DATA/"), QStringLiteral("ZAVavu"), true},
        {Kind::FabTmp, QStringLiteral("FabTMP.MDB"), QStringLiteral("Tmp/"), QStringLiteral("FabTMP"), true},
        {Kind::FabTemplate, QStringLiteral("df_Fab.MDB"), QStringLiteral("System/Mdb/"), QStringLiteral("FabTMP"),
         true},
        {Kind::Fab, QStringLiteral("FABnox.MDB"), QStringLiteral("DATA/"), QStringLiteral("FabTMP"), true},
        {Kind::PrixImport, QStringLiteral("ImportPrix.MDB"), QStringLiteral("Trf/"), QStringLiteral("PrixImport"),
         false},
    };
    return list;
}

const KindInfo &info(Kind kind)
{
    for (const KindInfo &entry : kinds()) {
        if (entry.kind == kind)
            return entry;
    }
    // Each Kind has an entry in the list. A new enumerator needs one too, since reaching this
    // point is undefined behaviour.
    Q_UNREACHABLE();
}

QString schemaSql(Kind kind)
{
    const QString name = info(kind).schema;
    // The match is exact, case included: KindInfo::schema must spell the embedded text's name as
    // it stands.
    for (const detail::SchemaText &text : detail::schemaTexts()) {
        if (name == QLatin1String(text.name))
            return QString::fromUtf8(text.sql);
    }
    Q_UNREACHABLE();
}

static void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

bool createDatabase(Kind kind, const QString &path, QString *error)
{
    DatabaseWriter writer;
    // Returns before the clean-up below, so a file that was already there is never removed.
    if (!writer.open(path, true)) {
        setError(error, writer.lastError());
        return false;
    }
    // Bulk mode comes before the transaction because its settings cannot change inside one. The
    // chain stops at the first failure, which leaves that step's text in lastError().
    bool ok = writer.setBulkMode() && writer.begin() && writer.exec(schemaSql(kind));
    if (ok && info(kind).versionRow)
        ok = writer.insert(QStringLiteral("sys_KAV"), {QStringLiteral("iVersion"), QStringLiteral("oRevision")},
                           {kVersion, kRevision});
    ok = ok && writer.commit();
    if (!ok) {
        // The connection is closed before the file is removed, as some systems refuse to delete an
        // open file.
        setError(error, writer.lastError());
        writer.rollback();
        writer.close();
        QFile::remove(path);
    }
    return ok;
}

// The script must not hold its own BEGIN or COMMIT. The first would fail inside the transaction
// opened here; the second would end it early and break the all-or-nothing rule.
bool runSql(const QString &path, const QString &sql, QString *error)
{
    DatabaseWriter writer;
    if (!writer.open(path)) {
        setError(error, writer.lastError());
        return false;
    }
    if (writer.begin() && writer.exec(sql) && writer.commit())
        return true;
    setError(error, writer.lastError());
    writer.rollback();
    return false;
}

static QString quoted(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QStringList indexColumns(const QSqlDatabase &db, const QString &table, const QString &jetIndex)
{
    QStringList columns;
    QSqlQuery query(db);
    if (jetIndex.compare(QLatin1String("PrimaryKey"), Qt::CaseInsensitive) == 0) {
        std::map<int, QString> byPosition;
        query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table)));
        while (query.next()) {
            // Column 5 of table_info is the column's place in the primary key, counted from 1, or
            // 0 outside the key. Rows come in table order, so the map puts them in key order: for
            // columns a, b with PRIMARY KEY (b, a), a has 2 and b has 1, which gives b, a.
            const int position = query.value(5).toInt();
            if (position > 0)
                byPosition[position] = query.value(1).toString();
        }
        for (const auto &[position, name] : byPosition)
            columns << name;
        return columns;
    }
    // The stored form for a name used on several tables: "Cle_Traduction" on tbl_ENG_GBR is looked
    // up as "tbl_ENG_GBR_Cle_Traduction" too.
    const QString prefixed = table + QLatin1Char('_') + jetIndex;
    QString found;
    // index_list covers this table's indexes only, so a name that exists on another table is not
    // found and the result is empty.
    query.exec(QStringLiteral("PRAGMA index_list(%1)").arg(quoted(table)));
    while (query.next() && found.isEmpty()) {
        const QString name = query.value(1).toString();
        if (name.compare(jetIndex, Qt::CaseInsensitive) == 0 || name.compare(prefixed, Qt::CaseInsensitive) == 0)
            found = name;
    }
    if (found.isEmpty())
        return columns;
    query.exec(QStringLiteral("PRAGMA index_info(%1)").arg(quoted(found)));
    std::map<int, QString> bySequence;
    // In index_info, column 0 is the rank within the index and column 2 the column name.
    while (query.next())
        bySequence[query.value(0).toInt()] = query.value(2).toString();
    for (const auto &[sequence, name] : bySequence)
        columns << name;
    return columns;
}

} // namespace schema
