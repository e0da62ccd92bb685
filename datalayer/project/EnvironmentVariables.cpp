// Environment variables; see EnvironmentVariables.h.
#include "datalayer/project/EnvironmentVariables.h"

#include "datalayer/descriptions/Descriptions.h"
#include "datalayer/parameters/ParameterDatabase.h"
#include "datalayer/project/DataValues.h"
#include "datalayer/project/ProjectDatabases.h"
#include "datalayer/project/ProjectQueries.h"
#include "datalayer/startup/ProgramVariant.h"
#include "datalayer/startup/Startup.h"
#include "framework/NombreChamp.h"
#include "framework/data/kav_DATA.h"
#include "platform/db/Recordset.h"

#include <QHash>
#include <QSqlQuery>
#include <limits>

namespace datalayer {

using platform::RecordsetPtr;

namespace {

// Finds the value of an environment variable by two separate paths: VarENV_GetValeur queries the
// project database level by level, while VarENV_GetValeurCache looks only in this map. Both first
// copy the variable's definition from the shared RsVarENV recordset and can end in defaultValue,
// which for a list variable goes through the key list. Nothing here loads the map from the
// database, so callers must fill it with VarENV_CacheSet before they use the cache lookup. Its
// keys are the level letter followed by the variable's id, such as "D300".
QHash<QString, double> cache;
QString contexte;

// A variable's definition as the lookups need it.
struct Definition {
    bool known = false;
    // With type 0 and hidden true, an unknown variable gets this value from both lookups without
    // any level being searched.
    double defaut = VarEnvSansValeur;
    int type = 0;
    bool returnDefault = false;
    bool hidden = true; // an unknown variable counts as hidden
};

// Copies all that is needed in one go, because RsVarENV is shared and any later seek on it moves
// its position.
Definition definition(qint32 idVar, bool defaultAsDouble)
{
    Definition d;
    if (!RsVarENV->seek(QStringLiteral("="), {idVar}))
        return d;
    d.known = true;
    // The lookup of a value takes the default in single precision, the cache
    // lookup in double: the stored default is a single anyway. One out of
    // its column's range reads as NaN.
    const double defaut = framework::NombreChamp::lire(*RsVarENV, QStringLiteral("sDefaut")).nombre();
    d.defaut = defaultAsDouble ? defaut : double(float(defaut));
    d.type = RsVarENV->value(QStringLiteral("oTypeVarENV")).toInt();
    d.returnDefault = vraiDe(RsVarENV->value(QStringLiteral("bReturnDefault")));
    // All three flags must be set. A variable hidden at one or two levels is still searched at
    // every level, the hidden ones included.
    d.hidden = vraiDe(RsVarENV->value(QStringLiteral("bHideElevation"))) &&
               vraiDe(RsVarENV->value(QStringLiteral("bHideProjet"))) &&
               vraiDe(RsVarENV->value(QStringLiteral("bHideClient")));
    return d;
}

// The default a variable gives: its default key for a list variable, else
// its stored default.
double defaultValue(qint32 idVar, const Definition &d)
{
    // A list variable's sDefaut is not used. Its default comes from the list rows, where key 0
    // means that none was found and so cannot itself be a default.
    if (d.type == VarEnvListe) {
        const qint32 key = VarENV_ValeurParam(idVar);
        return key == 0 ? VarEnvSansValeur : double(key);
    }
    return d.defaut;
}

// The value of one level's row, when the level holds one. An item's
// variables are read by the hundred per export: the statement is prepared
// once for the connection and run again with new values.
bool levelValue(const QString &origine, qint32 owner, qint32 idVar, double &value)
{
    static const QString sql = QStringLiteral("SELECT dValue FROM tbl_VariablesENV WHERE tOrigine = ? AND PtrId = ? "
                                              "AND PtrIdVariableEnv = ?");
    QSqlQuery &q = CnProjet->runCached(CnProjet->nativeSql(sql), {origine, owner, idVar});
    // This tells whether a row exists, not whether its number is usable: a row that reads as NaN
    // still ends the caller's search. Without a row, value stays as it was.
    const bool found = q.next();
    if (found)
        value = framework::NombreChamp::of(q.value(0), platform::FieldDouble).nombre();
    // The statement is shared and kept for the next call, so its result is released here, after
    // the value has been copied out.
    q.finish();
    return found;
}

// The value as the variable's type holds it: a list variable's key and a
// yes/no variable's -1 or 0 are whole numbers of a Long column, so a value
// that is none (4294967297, 1e10, a fraction) is out of range as such a
// column's would be, and reads as NaN.
double selonType(double value, int type)
{
    // The markers -10000000 and -10000001 are whole numbers within a Long, so they pass unchanged,
    // while 2.5 in a list variable becomes NaN.
    if ((type == VarEnvListe || type == VarEnvLogique) &&
        framework::NombreChamp::of(QVariant(value), platform::FieldLong).horsLimites())
        return std::numeric_limits<double>::quiet_NaN();
    return value;
}

// Variables whose value is a record id: they have no list of keys.
bool holdsRecordId(qint32 idVar)
{
    // The same ids have their own cases in par_VarEnvValeurDescription; a new one needs an entry
    // in both places.
    return (idVar >= 300 && idVar <= 302) || (idVar >= 500 && idVar <= 507);
}

// Variable 17 has a built-in list too but is not named here, so par_VarEnvListe and
// par_VarEnvListeCles read its keys from tbl_VarENV_lst.
bool hasBuiltInList(qint32 idVar)
{
    return idVar == 6 || idVar == 8;
}

// The rows of a variable's list, in list order.
RecordsetPtr listRows(qint32 idVar, const QString &columns)
{
    return platform::Recordset::open(DbParametres,
                                     QStringLiteral("SELECT %1 FROM tbl_VarENV_lst WHERE PtrIdVarENV = %2 "
                                                    "ORDER BY iNoOrdre")
                                         .arg(columns, QString::number(idVar)),
                                     true, platform::CursorType::ForwardOnly, platform::LockType::ReadOnly);
}

} // namespace

double VarENV_GetValeur(qint32 idVar, qint32 idClient, qint32 idProjet, qint32 compteur, int &type)
{
    const Definition d = definition(idVar, false);
    // The entry value is read as a request, so the caller must set type before the call.
    if (type != VarEnvTypeNonDemande)
        type = d.type;
    if (d.hidden)
        return selonType(defaultValue(idVar, d), d.type);

    double value = 0;
    // The short circuit keeps the order of the levels: with no row for the item and 3 for its
    // project, the result is 3 and the client is not queried. Client id 0 is searched, whereas
    // item or project id 0 is skipped.
    if ((compteur > 0 && levelValue(QStringLiteral("R"), compteur, idVar, value)) ||
        (idProjet > 0 && levelValue(QStringLiteral("D"), idProjet, idVar, value)) ||
        (idClient >= 0 && levelValue(QStringLiteral("C"), idClient, idVar, value)))
        return selonType(value, d.type);
    // Without a row or an applicable default the result is 0, where the cache lookup gives
    // -10000000.
    return d.returnDefault ? selonType(defaultValue(idVar, d), d.type) : 0;
}

double VarENV_GetValeurCache(qint32 idVar, const QString &niveau, bool inherit, QString &source)
{
    const Definition d = definition(idVar, true);
    source.clear();
    if (!d.hidden) {
        QStringList chain;
        // The company level "S" is searched alone and is not a level above "C". Any other letter
        // leaves the chain empty, so only the default rule remains.
        const QString level = niveau.toUpper();
        if (level == QLatin1String("R"))
            chain = {QStringLiteral("R"), QStringLiteral("D"), QStringLiteral("C")};
        else if (level == QLatin1String("D"))
            chain = {QStringLiteral("D"), QStringLiteral("C")};
        else if (level == QLatin1String("C") || level == QLatin1String("S"))
            chain = {level};

        bool found = false;
        double value = 0;
        for (const QString &letter : chain) {
            const auto entry = cache.constFind(letter + QString::number(idVar));
            // A level without an entry passes to the next one even when inherit is false; that
            // argument only decides about entries that hold the inherit marker.
            if (entry == cache.constEnd())
                continue;
            found = true;
            source = letter;
            value = *entry;
            // With "R300" at -10000001 and "D300" at 12, a search from "R" goes on to 12 and
            // source "D" if inherit is true. If it is false, the search stops at "R" and the test
            // below turns to the default.
            if (!(inherit && value == VarEnvHerite))
                break;
        }
        // The last entry of the chain may itself hold the inherit marker, so found alone does not
        // prove that there is a value.
        if (found && value != VarEnvHerite && value != VarEnvSansValeur)
            return value;
        if (!d.returnDefault)
            return VarEnvSansValeur;
    }
    // Reached by hidden variables at once, and by the others only when bReturnDefault is set.
    source = QStringLiteral("P");
    return defaultValue(idVar, d);
}

void VarENV_CacheSet(qint32 idVar, const QString &niveau, double value)
{
    cache.insert(niveau.toUpper() + QString::number(idVar), value);
}

void VarENV_CacheRemove(qint32 idVar, const QString &niveau)
{
    // Removing an entry is not the same as storing -10000001: a missing entry always lets the
    // search go on, the marker only with inherit.
    cache.remove(niveau.toUpper() + QString::number(idVar));
}

int VarENV_CacheCount()
{
    return int(cache.size());
}

qint32 VarENV_ValeurParam(qint32 idVar)
{
    // Must start at 0, because par_VarEnvListeCles sets the default only while it is 0. Variables
    // with a built-in list and those holding record ids leave it so.
    qint32 defaut = 0;
    par_VarEnvListeCles(idVar, defaut);
    return defaut;
}

QList<qint32> par_VarEnvListeCles(qint32 idVar, qint32 &defaut)
{
    QList<qint32> keys;
    if (hasBuiltInList(idVar)) {
        par_VarEnvListeInterne(idVar, keys);
        return keys;
    }
    if (holdsRecordId(idVar))
        return keys;
    const RecordsetPtr rs = listRows(idVar, QStringLiteral("iKey, bDefaut, mConditionDefaut"));
    for (; !rs->eof(); rs->moveNext()) {
        const qint32 key = rs->value(QStringLiteral("iKey")).toInt();
        keys << key;
        // A default under a condition is only the default when the condition
        // holds, which the list cannot tell.
        if (defaut == 0 && vraiDe(rs->value(QStringLiteral("bDefaut"))) &&
            rs->value(QStringLiteral("mConditionDefaut")).toString().isEmpty())
            defaut = key;
    }
    rs->close();
    return keys;
}

QList<VarEnvListeEntree> par_VarEnvListe(qint32 idVar)
{
    QList<VarEnvListeEntree> entries;
    if (hasBuiltInList(idVar)) {
        QList<qint32> keys;
        par_VarEnvListeInterne(idVar, keys);
        for (qint32 key : keys) {
            // Built-in keys carry no default flag, condition or owner; those fields keep their
            // initial values.
            VarEnvListeEntree entry;
            entry.iKey = key;
            entries << entry;
        }
        return entries;
    }
    if (holdsRecordId(idVar))
        return entries;
    const RecordsetPtr rs = listRows(idVar, QStringLiteral("iKey, bDefaut, mCondition, mConditionDefaut, PtrIdOwner"));
    for (; !rs->eof(); rs->moveNext()) {
        VarEnvListeEntree entry;
        entry.iKey = rs->value(QStringLiteral("iKey")).toInt();
        // The raw flag, even when a condition goes with it; unlike par_VarEnvListeCles, this list
        // leaves it to the caller to weigh mConditionDefaut.
        entry.bDefaut = vraiDe(rs->value(QStringLiteral("bDefaut")));
        entry.mCondition = rs->value(QStringLiteral("mCondition")).toString();
        entry.mConditionDefaut = rs->value(QStringLiteral("mConditionDefaut")).toString();
        if (idVar == 2 || idVar == 3)
            entry.PtrIdOwner = rs->value(QStringLiteral("PtrIdOwner")).toInt();
        entries << entry;
    }
    rs->close();
    return entries;
}

void par_VarEnvListeInterne(qint32 idVar, QList<qint32> &keys)
{
    switch (idVar) {
    case 6:
        // The keys depend on flags set elsewhere: with both set the list ends in 60, 61, 62, 63,
        // 64, 65, with neither it stops at 61.
        keys << 1 << 2 << 3 << 20 << 21 << 40 << 60 << 61;
        if (PresenceProgBRENK_MR)
            keys << 62 << 63;
        if (PresenceProgBRENK_3D)
            keys << 64 << 65;
        break;
    case 8:
        keys = {1, 3, 2};
        break;
    case 17:
        keys = {10, 20, 30, 40, 50, 60, 70, 71, 72, 100, 110, 120, 130};
        break;
    default:
        break;
    }
}

QString par_VarEnvValeurDescription(qint32 idVar, double valeur, bool joined)
{
    // Rounded, not cut off, so 11.9999 still names record 12.
    const qint32 id = qint32(qRound64(valeur));
    auto desc = [id](const char *origine) { return desc_GetDescription(QString::fromLatin1(origine), id); };
    switch (idVar) {
    case 300:
        return desc("GA");
    case 301:
        return desc("SE");
    case 302:
        return desc("MD");
    case 500:
    case 501:
        if (joined && Variant.decorJoinedIsColourOnly)
            return desc("DC");
        // Both texts are looked up with the same id. A joined pair keeps "°°" between its two
        // parts, otherwise " - " stands there.
        return desc("DC") + (joined ? QStringLiteral("°°") : QStringLiteral(" - ")) + desc("DE");
    case 502:
    case 503:
    case 504:
        return desc("AS");
    case 505:
        return desc("PS");
    case 506:
        return desc("SP");
    case 507:
        return desc("RE");
    // These variables must be caught before the default case, which would look up an "&E" text for
    // them.
    case 6:
    case 8:
    case 15:
    case 16:
    case 17:
        return QString();
    default:
        return desc_GetDescription(QStringLiteral("&E"), idVar, id);
    }
}

qint32 par_VarEnvIdParNom(const QString &nom)
{
    return entierDe(premiereValeur(
        DbParametres, QStringLiteral("SELECT IdVarENV FROM tbl_VarENV WHERE tVarEnv = %1").arg(sqlTexte(nom)),
        QStringLiteral("IdVarENV")));
}

bool par_VarEnvExistent()
{
    // An empty table counts as having no variables.
    return existeLignes(DbParametres, QStringLiteral("FROM tbl_VarENV"));
}

void VarENV_DeleteValeurs(const QString &niveau, qint32 idOwner)
{
    // Only the database rows go; entries in the cache stay until they are removed or reset. The
    // letter is compared as given, without the upper-casing that the cache routines apply.
    framework::kavData().DeleteAll(CnProjet,
                                   QStringLiteral("SELECT * FROM tbl_VariablesENV WHERE tOrigine = %1 AND PtrId = %2")
                                       .arg(sqlTexte(niveau), QString::number(idOwner)));
}

int VarENV_VersionVE(qint32 compteur)
{
    return entierDe(premiereValeur(
        CnProjet, QStringLiteral("SELECT iVersionVE FROM tbl_Elevation WHERE lIdCompteur = %1").arg(compteur),
        QStringLiteral("iVersionVE")));
}

void VarENV_SetContexte(const QString &text)
{
    contexte = text;
}

void resetEnvironmentVariables()
{
    // After this the cache lookup finds no level value and gives only defaults or -10000000 until
    // entries are set again.
    cache.clear();
    contexte.clear();
}

} // namespace datalayer
