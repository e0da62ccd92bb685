// Statements opened through kav_DATA for the data layer; see ProjectQueries.h.
#include "datalayer/project/ProjectQueries.h"

#include "datalayer/project/DataValues.h"

#include "framework/data/kav_DATA.h"

namespace datalayer {

namespace {

// kav_DATA's cursor codes.
constexpr int CurseurDefilementAvant = 0;
constexpr int CurseurKeyset = 3;

} // namespace

platform::RecordsetPtr ouvrirLecture(const platform::DatabasePtr &cn, const QString &sql)
{
    return framework::kavData().OpenRecordset(cn, sql, CurseurDefilementAvant, false, true);
}

platform::RecordsetPtr ouvrirModifiable(const platform::DatabasePtr &cn, const QString &sql)
{
    return framework::kavData().OpenRecordset(cn, sql, CurseurKeyset, true, true);
}

platform::RecordsetPtr ouvrirModifiable(const platform::DatabasePtr &cn, const QString &sql, const QVariantList &values)
{
    // The statement is the data layer's own, its values bound: nothing for
    // kav_DATA's cleaning of statement text to remove.
    return platform::Recordset::open(cn, sql, true, platform::CursorType::Keyset, platform::LockType::Optimistic,
                                     values);
}

void fermer(platform::RecordsetPtr &rs)
{
    framework::kavData().CloseRecordset(rs);
}

QVariant premiereValeur(const platform::DatabasePtr &cn, const QString &sql, const QString &field, bool *found)
{
    platform::RecordsetPtr rs = ouvrirLecture(cn, sql);
    // A row whose field is Null still sets `found` to true; only a statement without rows sets it
    // to false. The field is read only when a row is there, because at eof there is no current row
    // to read from.
    const bool present = !rs->eof();
    const QVariant value = present ? rs->value(field) : QVariant();
    // The value is held in its own QVariant before the recordset is released, so the cursor never
    // stays open past the return.
    fermer(rs);
    if (found)
        *found = present;
    return value;
}

QVariant premiereValeur(const platform::DatabasePtr &cn, const QString &sql, const QVariantList &values,
                        const QString &field, bool *found)
{
    // This overload opens through openPrepared and not through kav_DATA, which is why it closes
    // the recordset itself below instead of calling fermer.
    platform::RecordsetPtr rs = platform::Recordset::openPrepared(cn, sql, values);
    const bool present = !rs->eof();
    const QVariant value = present ? rs->value(field) : QVariant();
    rs->close();
    if (found)
        *found = present;
    return value;
}

bool existeLignes(const platform::DatabasePtr &cn, const QString &fromWhere)
{
    return framework::kavData().RecordCount(cn, QStringLiteral("SELECT * ") + fromWhere) > 0;
}

qint32 maximumPlusUn(const platform::DatabasePtr &cn, const QString &sql)
{
    // The statement must name its aggregate Maximum, as the field is looked up under that name. A
    // Max over no rows still gives one row holding Null, which counts as 0: an empty table gives
    // 1, and a highest id of 41 gives 42.
    return entierDe(premiereValeur(cn, sql, QStringLiteral("Maximum"))) + 1;
}

} // namespace datalayer
