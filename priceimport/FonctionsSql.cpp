// The price import's SQL functions, registered through the engine's helper;
// see FonctionsSql.h.
#include "priceimport/FonctionsSql.h"

#include "platform/db/RequeteSqlite.h"
#include "priceimport/CleTexte.h"
#include "priceimport/PriceRecord.h"

namespace priceimport {
namespace {

QVariant fnCle(const QVariant &argument)
{
    const QString text = argument.toString();
    if (referenceVide(text))
        return {};
    // Blanks are trimmed for the emptiness test only; the key keeps those around a text.
    return cleTexte(text);
}

QVariant fnEntier(const QVariant &argument)
{
    return qint64(entier(argument));
}

QVariant fnVrai(const QVariant &argument)
{
    // Brings true values to one form: a bTypeIdClsPrix stored as -1 gives 1, which the lookup by
    // parclasse = 1 then matches.
    return qint64(vrai(argument) ? 1 : 0);
}

} // namespace

qint32 entier(const QVariant &value)
{
    return qint32(value.toLongLong());
}

bool vrai(const QVariant &value)
{
    return !value.isNull() && value.toDouble() != 0;
}

bool enregistrerFonctionsPrix(sqlite3 *db)
{
    const std::pair<const char *, platform::FonctionSql> functions[] = {
        {"nox_prix_cle", fnCle}, {"nox_prix_entier", fnEntier}, {"nox_prix_vrai", fnVrai}};
    // Stops at the first refusal and leaves the earlier functions registered; OuvrirTables() then
    // throws.
    for (const auto &[name, fn] : functions)
        if (!platform::enregistrerFonction(db, name, fn))
            return false;
    return true;
}

} // namespace priceimport
