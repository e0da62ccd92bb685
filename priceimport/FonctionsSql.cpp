#include "priceimport/FonctionsSql.h"

#include "platform/db/RequeteSqlite.h"
#include "priceimport/CleTexte.h"
#include "priceimport/PriceRecord.h"

#include <sqlite3.h>

namespace priceimport {
namespace {

void fnCle(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const QString text = platform::valeurSqlite(argv[0]).toString();
    if (referenceVide(text))
        return sqlite3_result_null(ctx);
    const QString key = cleTexte(text);
    sqlite3_result_text16(ctx, key.utf16(), int(key.size() * sizeof(QChar)), SQLITE_TRANSIENT);
}

void fnEntier(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_result_int64(ctx, entier(platform::valeurSqlite(argv[0])));
}

void fnVrai(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_result_int(ctx, vrai(platform::valeurSqlite(argv[0])) ? 1 : 0);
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
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY;
    using Fn = void (*)(sqlite3_context *, int, sqlite3_value **);
    const std::pair<const char *, Fn> functions[] = {
        {"nox_prix_cle", fnCle}, {"nox_prix_entier", fnEntier}, {"nox_prix_vrai", fnVrai}};
    for (const auto &[name, fn] : functions)
        if (sqlite3_create_function_v2(db, name, 1, flags, nullptr, fn, nullptr, nullptr, nullptr) != SQLITE_OK)
            return false;
    return true;
}

} // namespace priceimport
