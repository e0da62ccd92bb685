// Server schema statements for SQL Server and Oracle.
//
// Null and default clauses are decided in steps, a later step overriding an
// earlier one: required fields are NOT NULL; a default value makes the column
// NOT NULL with that default; a Yes/No field without default gets DEFAULT 0
// NOT NULL; a text or memo field that refuses zero-length values is NOT NULL;
// on SQL Server a memo is NULL; on Oracle, which stores '' as Null, a column
// whose default is '' is NULL; a fixed list of code columns is always NULL.
// A numeric field that is not required stays NULL, so a row holding Null
// there is copied as it is.
//
// Oracle: texts are declared in characters (VarChar2(n CHAR)), so an accented
// text of the declared length fits whatever the database's character set; a
// relation that does not cascade has no ON DELETE clause (Oracle knows no
// "NO ACTION" there); names are checked as they are made: two desktop names
// that come to one Oracle name stop the operation before the statement runs.
#include "dbconvert/ServerSchema.h"

#include "dbconvert/Operation.h"
#include "platform/os/MessageSink.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

using platform::FieldDef;

namespace dbconvert {

namespace {

// Columns that hold optional codes: NULL whatever their properties.
bool toujoursNull(const QString &table, const QString &colonne)
{
    static const QSet<QString> noms = {"tcodesecteur",     "tinitiales", "tdiverskav",      "tcodebarrevantail",
                                       "tcoderemplissage", "tcodeptb",   "tidentification", "toutil",
                                       "tcode1",           "tcode2",     "tcode3",          "tcode4",
                                       "tcode5",           "tcode6",     "tcode7",          "tcode8"};
    const QString c = colonne.toLower();
    if (noms.contains(c))
        return true;
    return table.toLower() == QLatin1String("tbl_fabremplissage") &&
           (c == QLatin1String("treffournisseur") || c == QLatin1String("trefsoc"));
}

// The Oracle names made since the last reset, by kind ("T" tables, "I" indexes
// and primary keys, "K" constraints, "C:" + table for its columns): the Oracle
// name and the desktop name it was made from.
QHash<QString, QString> &nomsOracle()
{
    static QHash<QString, QString> noms;
    return noms;
}

// Records that `bureau` becomes `oracle`; stops when another name already did.
void noterNomOracle(const QString &genre, const QString &oracle, const QString &bureau)
{
    const QString cle = genre + '|' + oracle;
    const auto it = nomsOracle().constFind(cle);
    if (it != nomsOracle().constEnd() && it.value().compare(bureau, Qt::CaseInsensitive) != 0)
        throw OperationStopped{"Noms identiques sur Oracle : " + it.value() + " et " + bureau + " (" + oracle + ")"};
    nomsOracle().insert(cle, bureau);
}

// An index on one of these columns is not created on the server.
bool indexIgnore(const platform::IndexDef &index)
{
    for (const platform::IndexField &f : index.fields) {
        const QString c = f.name.toLower();
        if (c == QLatin1String("tnomcommande") || c == QLatin1String("tnomdevis") || c == QLatin1String("tnomoriginal"))
            return true;
    }
    return false;
}

void creerTable(Cible cible, const platform::TableDef &table, const ExecuteDbFn &executeDb, const QString &suffix)
{
    const QString nom = nomTableServeur(table.name, suffix);
    const QString cite = identifiant(cible, nom);
    const bool oracle = cible == Cible::Oracle;
    if (oracle)
        noterNomOracle(QStringLiteral("T"), nomOracle(nom), table.name);
    QStringList colonnes;
    for (const FieldDef &field : table.fields) {
        if (oracle)
            noterNomOracle("C:" + nomOracle(nom), nomOracle(field.name), field.name);
        colonnes << texteColonne(cible, table.name, field);
    }
    executeDb("CREATE TABLE " + cite + " (" + colonnes.join(QLatin1String(", ")) + ")");

    int n = 0;
    for (const platform::IndexDef &index : table.indexes) {
        if (index.primary) {
            QStringList champs;
            for (const platform::IndexField &f : index.fields)
                champs << ' ' + identifiant(cible, f.name);
            // The primary key's index takes the constraint's name.
            if (oracle) {
                noterNomOracle(QStringLiteral("I"), nomClePrimaire(cible, nom), "PK_" + nom);
                noterNomOracle(QStringLiteral("K"), nomClePrimaire(cible, nom), "PK_" + nom);
            }
            executeDb("ALTER TABLE " + cite + " ADD CONSTRAINT " + identifiant(cible, nomClePrimaire(cible, nom)) +
                      " PRIMARY KEY (" + champs.join(QLatin1String(", ")) + ")");
            continue;
        }
        if (index.foreign || index.ignoreNulls)
            continue;
        ++n; // an index left out below still uses its number
        if (indexIgnore(index))
            continue;
        QStringList champs;
        for (const platform::IndexField &f : index.fields)
            champs << identifiant(cible, f.name) + (f.descending ? " DESC" : " ASC");
        if (oracle)
            noterNomOracle(QStringLiteral("I"), nomIndex(cible, nom, n), "IX_" + nom + "_" + QString::number(n));
        executeDb("CREATE " + QString(index.unique ? " UNIQUE " : "") + "INDEX " +
                  identifiant(cible, nomIndex(cible, nom, n)) + " ON " + cite + " (" +
                  champs.join(QLatin1String(", ")) + ")");
    }
}

void creerRelations(Cible cible, const platform::DatabaseSchema &schema, const ExecuteDbFn &executeDb,
                    const QString &suffix)
{
    for (const platform::RelationDef &relation : schema.relations) {
        if (relation.attributes & platform::RelationDontEnforce)
            continue;
        const QString table = nomTableServeur(relation.table, suffix);
        const QString foreign = nomTableServeur(relation.foreignTable, suffix);
        QStringList champs, references;
        for (const platform::RelationField &f : relation.fields) {
            champs << identifiant(cible, f.foreignName);
            references << identifiant(cible, f.name);
        }
        const bool cascade = relation.attributes & platform::RelationDeleteCascade;
        QString sql = "ALTER TABLE " + identifiant(cible, foreign) + " ADD CONSTRAINT " +
                      identifiant(cible, nomCleEtrangere(cible, foreign, table)) + " FOREIGN KEY (" +
                      champs.join(QLatin1String(", ")) + ") REFERENCES " + identifiant(cible, table) + " (" +
                      references.join(QLatin1String(", ")) + ")";
        if (cible == Cible::SqlServer) {
            sql += QString(" ON DELETE") + (cascade ? " CASCADE" : " NO ACTION") + " ON UPDATE" +
                   (relation.attributes & platform::RelationUpdateCascade ? " CASCADE" : " NO ACTION");
        } else {
            // Oracle: no clause is its "no action"; it has no ON UPDATE clause.
            noterNomOracle(QStringLiteral("K"), nomCleEtrangere(cible, foreign, table), "FK_" + foreign + "_" + table);
            if (cascade)
                sql += " ON DELETE CASCADE";
        }
        executeDb(sql);
    }
}

} // namespace

QString typeServeur(Cible cible, const FieldDef &field)
{
    const bool sql = cible == Cible::SqlServer;
    switch (field.type) {
    case platform::FieldBoolean:
        return sql ? "Bit" : "Number(1,0)";
    case platform::FieldByte:
        return sql ? "TinyInt" : "Number(3,0)";
    case platform::FieldInteger:
        return sql ? "SmallInt" : "Number(5,0)";
    case platform::FieldLong:
        return sql ? "Integer" : "Number(11,0)";
    case platform::FieldCurrency:
        // Jet's currency: 15 digits before the point, 4 after.
        return sql ? "Money" : "Number(19,4)";
    case platform::FieldSingle:
        return sql ? "Real" : "Float(126)";
    case platform::FieldDouble:
        return sql ? "Float(53)" : "Float(126)";
    case platform::FieldDate:
        return sql ? "DateTime" : "Date";
    case platform::FieldText:
        return sql ? "nVarChar (" + QString::number(field.size) + ")"
                   : "VarChar2(" + QString::number(field.size) + " CHAR)";
    case platform::FieldLongBinary:
        return sql ? "IMAGE" : "Blob";
    case platform::FieldMemo:
        return sql ? "nText" : "Clob";
    default:
        return {};
    }
}

std::optional<QString> defautServeur(Cible cible, const QString &jet)
{
    const QString texte = jet.trimmed();
    static const QRegularExpression nombre(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (nombre.match(texte).hasMatch())
        return texte;
    auto est = [&](const char *mot) { return texte.compare(QLatin1String(mot), Qt::CaseInsensitive) == 0; };
    if (est("False") || est("No"))
        return QStringLiteral("0");
    if (est("True") || est("Yes"))
        return QStringLiteral("1");
    if (est("Date()") || est("Now()"))
        return cible == Cible::SqlServer ? QStringLiteral("GetDate()") : QStringLiteral("SysDate");
    // A text literal in Jet's double quotes or in single quotes, its own
    // quote doubled inside; anything else around it makes it an expression.
    for (const QChar q : {QChar('"'), QChar('\'')}) {
        if (texte.size() < 2 || !texte.startsWith(q) || !texte.endsWith(q))
            continue;
        const QString dedans = texte.mid(1, texte.size() - 2);
        QString valeur;
        for (qsizetype i = 0; i < dedans.size(); ++i) {
            if (dedans[i] == q) {
                if (i + 1 >= dedans.size() || dedans[i + 1] != q)
                    return std::nullopt;
                ++i;
            }
            valeur += dedans[i];
        }
        return '\'' + valeur.replace('\'', QLatin1String("''")) + '\'';
    }
    return std::nullopt;
}

QString texteColonne(Cible cible, const QString &table, const FieldDef &field)
{
    const QString type = typeServeur(cible, field);
    if (type.isEmpty())
        throw OperationStopped{"Type de champ sans équivalent sur le serveur : " + table + "." + field.name + " (" +
                               field.declaredType + ")"};
    QString nul = field.required ? " NOT NULL" : " NULL";
    QString defaut;
    if (!field.defaultValue.isEmpty()) {
        if (const auto valeur = defautServeur(cible, field.defaultValue)) {
            defaut = " DEFAULT " + *valeur;
            nul = " NOT NULL";
        } else {
            message("Valeur par défaut refusée pour " + table + "." + field.name + " : " + field.defaultValue);
        }
    }
    if (field.type == platform::FieldBoolean && field.defaultValue.isEmpty()) {
        defaut = " DEFAULT 0";
        nul = " NOT NULL";
    }
    if ((field.type == platform::FieldText || field.type == platform::FieldMemo) && !field.allowZeroLength)
        nul = " NOT NULL";
    if (cible == Cible::SqlServer && field.type == platform::FieldMemo)
        nul = " NULL";
    if (cible == Cible::Oracle && defaut == QLatin1String(" DEFAULT ''"))
        nul = " NULL";
    if (toujoursNull(table, field.name))
        nul = " NULL";

    if (cible == Cible::Oracle && field.name.size() > LongueurNomOracle)
        message(field.name + " : Trop long");
    const QString nom = identifiant(cible, field.name);
    if (cible == Cible::SqlServer)
        return nom + " " + type + nul + " " + defaut;
    return nom + " " + type + defaut + " " + nul;
}

void resetNomsOracle()
{
    nomsOracle().clear();
}

void CreerTableSQLServer(const platform::TableDef &table, const ExecuteDbFn &executeDb, const QString &suffix)
{
    creerTable(Cible::SqlServer, table, executeDb, suffix);
}

void CreerTableORACLE(const platform::TableDef &table, const ExecuteDbFn &executeDb, const QString &suffix)
{
    creerTable(Cible::Oracle, table, executeDb, suffix);
}

void CreerRelationsSQLServer(const platform::DatabaseSchema &schema, const ExecuteDbFn &executeDb,
                             const QString &suffix)
{
    creerRelations(Cible::SqlServer, schema, executeDb, suffix);
}

void CreerRelationsORACLE(const platform::DatabaseSchema &schema, const ExecuteDbFn &executeDb, const QString &suffix)
{
    creerRelations(Cible::Oracle, schema, executeDb, suffix);
}

} // namespace dbconvert
