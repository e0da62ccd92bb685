// New ids of the parameter database; see ParameterIds.h.
#include "datalayer/parameters/ParameterIds.h"

#include "datalayer/parameters/ParameterDatabase.h"
#include "datalayer/project/ProjectQueries.h"
#include "platform/os/MessageSink.h"
#include "platform/os/ProgramEnd.h"
#include "platform/os/ProgramInfo.h"

#include <QHash>

namespace datalayer {

int NumeroProprietaire = 0;

namespace {

// 2048 owners of 1048576 ids each cover 0 to 2147483647, exactly the non-negative range of a
// qint32, which is why 2047 is the last owner number.
constexpr qint64 kBlock = 1048576;
constexpr int kLastOwner = 2047;

// The id field of each table that draws ids from an owner block.
const QHash<QString, QString> &idFields()
{
    // Built once, at the first call. The keys must be written in upper case because ID_PAR_AddNew
    // uppercases the name before looking it up; a key in another case would never be found. A
    // table added to the numbering needs its entry here.
    static const QHash<QString, QString> fields = {
        {QStringLiteral("TBL_REFSOCIETE"), QStringLiteral("IdRefSoc")},
        {QStringLiteral("TBL_OBJET"), QStringLiteral("IdObjet")},
        {QStringLiteral("TBL_LIAISON"), QStringLiteral("IdLiaison")},
        {QStringLiteral("TBL_SERIE"), QStringLiteral("IdSerie")},
        {QStringLiteral("TBL_DORMANT"), QStringLiteral("IdDormant")},
        {QStringLiteral("TBL_TYPEPAPROFIL"), QStringLiteral("IdTypePointAccroche")},
        {QStringLiteral("TBL_TYPEPAFEUILLURE"), QStringLiteral("IdTypePointAccroche")},
        {QStringLiteral("TBL_CHAMBRE"), QStringLiteral("IdChambre")},
        {QStringLiteral("TBL_USINAGE"), QStringLiteral("IdUsinage")},
        {QStringLiteral("TBL_DEVISE"), QStringLiteral("IdDevise")},
        {QStringLiteral("TBL_POSTEMO"), QStringLiteral("IdPosteMo")},
        {QStringLiteral("TBL_MESSAGE"), QStringLiteral("IdMessage")},
        {QStringLiteral("TBL_FEUILLURE"), QStringLiteral("IdFeuillure")},
        {QStringLiteral("TBL_POINTSAISIE"), QStringLiteral("IdPtSaisie")},
        {QStringLiteral("TBL_PCLSYSTEME"), QStringLiteral("IdPclSysteme")},
        {QStringLiteral("TBL_PCLTABLEAU"), QStringLiteral("IdPclTableau")},
        {QStringLiteral("TBL_ASSSYSTEME"), QStringLiteral("IdAssSysteme")},
        {QStringLiteral("TBL_CLSRENFORT"), QStringLiteral("IdClsRenfort")},
        {QStringLiteral("TBL_CREMONESYS"), QStringLiteral("IdCremoneSys")},
        {QStringLiteral("TBL_OUVRANT"), QStringLiteral("IdOuvrant")},
        {QStringLiteral("TBL_NCLTXT"), QStringLiteral("IdNclTxt")},
        {QStringLiteral("TBL_NCLCALC"), QStringLiteral("IdNclCalc")},
        {QStringLiteral("TBL_GRP"), QStringLiteral("IdGrp")},
        {QStringLiteral("TBL_PALETTE"), QStringLiteral("IdPalette")},
        {QStringLiteral("TBL_CLSPRIX"), QStringLiteral("IdClsPrix")},
        {QStringLiteral("TBL_ID"), QStringLiteral("Id")},
        {QStringLiteral("TBL_FOURNISSEUR"), QStringLiteral("IdFournisseur")},
        {QStringLiteral("TBL_GAMME"), QStringLiteral("IdGamme")},
        {QStringLiteral("TBL_DECOR"), QStringLiteral("IdDecor")},
        {QStringLiteral("TBL_VAREVENT"), QStringLiteral("IdVarEvent")},
        {QStringLiteral("TBL_VARENV"), QStringLiteral("IdVarENV")},
        {QStringLiteral("TBL_REMPINFO"), QStringLiteral("IdRempInfo")},
        {QStringLiteral("TBL_REMPCONFIG"), QStringLiteral("IdRempConfig")},
        {QStringLiteral("TBL_VARUSER"), QStringLiteral("IdVarUser")},
        {QStringLiteral("TBL_SCRIPT"), QStringLiteral("Id")},
        {QStringLiteral("TBL_CP_CONFIG"), QStringLiteral("IdCpOuTrt")},
    };
    return fields;
}

void plainMessage(const QString &text)
{
    platform::showMessage(platform::programTitle(), text, platform::MsgOkOnly);
}

} // namespace

qint32 ID_PAR_AddNew(const platform::RecordsetPtr &rs)
{
    // A recordset without a table name is identified by its source. If that text is not the bare
    // name of a listed table, for instance a whole SELECT, the other overload treats it as unknown
    // and ends the program.
    return ID_PAR_AddNew(rs->table().isEmpty() ? rs->source() : rs->table());
}

qint32 ID_PAR_AddNew(const QString &tableName)
{
    const QString table = tableName.trimmed().toUpper();
    const auto field = idFields().constFind(table);
    // The code below dereferences the iterator, so an unknown table must not get past this block.
    if (field == idFields().constEnd()) {
        plainMessage(QStringLiteral("Missing CASE in ID_PAR_AddNew !!!"));
        platform::endProgram(1);
    }

    const qint64 owner = NumeroProprietaire;
    qint64 low = owner * kBlock;
    // Both bounds are excluded by the query. Owner 3 has low 3145728 and high 4194304, hence ids
    // 3145729 to 4194303. For owner 2047 low + kBlock would be 2147483648, one more than a qint32
    // holds, so its bound is one lower and its last id is 2147483646.
    qint64 high = owner == kLastOwner ? low + kBlock - 1 : low + kBlock;
    // These configurations share one range, 1 to 2144337919, whatever the owner. It ends below the
    // block of owner 2047, who keeps the bounds computed above.
    if (table == QLatin1String("TBL_CP_CONFIG") && owner != kLastOwner) {
        low = 0;
        high = 2045 * kBlock;
    }

    // The table name is one of the known ones (any case), so it is safe in the statement.
    const QVariant largest =
        premiereValeur(DbParametres,
                       QStringLiteral("SELECT Max(%1) AS IdMax FROM %2 WHERE %1 > %3 AND %1 < %4")
                           .arg(*field, tableName.trimmed(), QString::number(low), QString::number(high)),
                       QStringLiteral("IdMax"));

    // Max over no rows is Null, and numbering then starts at low + 1: 1 for owner 0, 3145729 for
    // owner 3. Gaps left by deleted rows below the largest id are not reused.
    const qint64 id = largest.isNull() ? low + 1 : largest.toLongLong() + 1;
    // For owner 0, a largest id of 1048575 gives 1048576, which equals high and is refused.
    if (id >= high) {
        // Handing out the block's last id again, or the next owner's first,
        // would merge two owners' rows.
        plainMessage(
            QStringLiteral("ID_PAR_AddNew: no free id left in %1 for owner %2 !!!").arg(table, QString::number(owner)));
        return 0;
    }
    // The cast cannot overflow: id is below high, and high is at most 2147483647.
    return qint32(id);
}

void resetParameterIds()
{
    NumeroProprietaire = 0;
}

} // namespace datalayer
