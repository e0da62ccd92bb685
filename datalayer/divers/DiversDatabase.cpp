// Groups, ids, single settings and the version stamp of the miscellaneous
// database, with the helpers its other modules share; see DiversDatabase.h
// and DiversAccess.h.
#include "datalayer/divers/DiversDatabase.h"

#include "datalayer/project/DataValues.h"
#include "datalayer/divers/DiversAccess.h"
#include "datalayer/project/ProjectDatabases.h"
#include "datalayer/project/ProjectQueries.h"
#include "datalayer/project/ProjectRecordsets.h"
#include "framework/data/kav_DATA.h"

#include <QDateTime>

namespace datalayer {

using platform::RecordsetPtr;

// Most routines here build one statement and hand it to openShared, which puts the result into a
// shared recordset and reports whether it is empty. Deletes run their SQL directly and then stamp
// sys_KAV through div_TouchModification. Single settings use a recordset of their own, closed
// before returning, so they leave the shared ones as they were. Writes go through
// writeUntilUpdated, which repeats the assignment until kav_DATA accepts it.
RecordsetPtr RsTextesId;
RecordsetPtr RsTextesDesc;
RecordsetPtr RsTexteDevis;
RecordsetPtr RsSousTexte;
RecordsetPtr RsTarif;
RecordsetPtr RsTarifPrix;
RecordsetPtr RsTarifImpression;
RecordsetPtr RsGrp;
RecordsetPtr RsIdDivers;

namespace divers {

// RequeteSQL is set before the open, so it already names the statement when the open itself fails.
bool openShared(RecordsetPtr &rs, const QString &sql)
{
    // A caller still holding the previous recordset keeps it alive.
    RequeteSQL = sql;
    rs = ouvrirModifiable(CnDivers, sql);
    // The negation makes true mean "no row": the caller then has no field to read and must add a
    // row before writing.
    return !framework::kavData().RecordExist(rs);
}

// The assignment runs again in full after each failed Update, so it must set all its fields every
// time and test for the row itself instead of relying on the previous pass.
void writeUntilUpdated(const RecordsetPtr &rs, const std::function<void()> &assign)
{
    auto &kav = framework::kavData();
    do {
        assign();
    } while (!kav.Update(rs));
}

} // namespace divers

bool div_OpenGrp(qint32 idGrp)
{
    return divers::openShared(RsGrp, QStringLiteral("SELECT * FROM tbl_Grp WHERE IdGrp = %1").arg(idGrp));
}

void div_DeleteGrp(qint32 idGrp)
{
    framework::kavData().Execute(CnDivers, QStringLiteral("DELETE FROM tbl_Grp WHERE IdGrp = %1").arg(idGrp));
    div_TouchModification();
}

qint32 div_NewIdGrp()
{
    // No row is written here, so a second call made before the caller has stored its group can
    // return the same number.
    return maximumPlusUn(CnDivers, QStringLiteral("SELECT Max(IdGrp) AS Maximum FROM tbl_Grp"));
}

bool div_OpenIdParOwner(qint32 idOwner, const QString &origine)
{
    return divers::openShared(RsIdDivers, QStringLiteral("SELECT * FROM tbl_Id WHERE tOrigine = %1 AND PtrIdOwner = %2")
                                              .arg(sqlTexte(origine), QString::number(idOwner)));
}

namespace {

// Starts at FROM so that div_OpenId and div_DeleteId share one condition and select the same rows.
// The three-argument arg fills all places in one pass, so a "%3" inside the origin text is not
// taken for a placeholder.
QString idSelection(qint32 id, const QString &origine, int typeId)
{
    return QStringLiteral("FROM tbl_Id WHERE Id = %1 AND tOrigine = %2 AND oTypeId = %3")
        .arg(QString::number(id), sqlTexte(origine), QString::number(typeId));
}

QString diversSelection(const QString &key)
{
    return QStringLiteral("SELECT * FROM tbl_Divers WHERE tType = %1").arg(sqlTexte(key));
}

} // namespace

bool div_OpenId(qint32 id, const QString &origine, int typeId)
{
    return divers::openShared(RsIdDivers, QStringLiteral("SELECT * ") + idSelection(id, origine, typeId));
}

void div_DeleteId(qint32 id, const QString &origine, int typeId)
{
    framework::kavData().Execute(CnDivers, QStringLiteral("DELETE ") + idSelection(id, origine, typeId));
    div_TouchModification();
}

bool div_GetDivers(const QString &key, qint32 &number, QString &text)
{
    RecordsetPtr rs = ouvrirLecture(CnDivers, diversSelection(key));
    const bool found = !rs->eof();
    number = found ? entierDe(rs->value(QStringLiteral("lValeur"))) : 0;
    text = found ? rs->value(QStringLiteral("tValeur")).toString() : QString();
    fermer(rs);
    return found;
}

void div_SetDivers(const QString &key, qint32 number, const QString &text)
{
    auto &kav = framework::kavData();
    RecordsetPtr rs = ouvrirModifiable(CnDivers, diversSelection(key));
    // The key is set only on a new row. Number and text are both written each time, so a caller
    // changing one must pass the current value of the other.
    divers::writeUntilUpdated(rs, [&] {
        if (!kav.RecordExist(rs)) {
            kav.AddNew(rs);
            rs->setValue(QStringLiteral("tType"), key);
        }
        rs->setValue(QStringLiteral("lValeur"), number);
        rs->setValue(QStringLiteral("tValeur"), text);
    });
    fermer(rs);
}

void div_TouchModification()
{
    RecordsetPtr rs = ouvrirModifiable(CnDivers, QStringLiteral("SELECT * FROM sys_KAV"));
    if (framework::kavData().RecordExist(rs))
        divers::writeUntilUpdated(
            rs, [&] { rs->setValue(QStringLiteral("daLastModification"), QDateTime::currentDateTime()); });
    fermer(rs);
}

void resetDiversDatabase()
{
    // The list holds addresses because fermer must act on the shared variables themselves, not on
    // copies of the handles.
    for (RecordsetPtr *rs : {&RsTextesId, &RsTextesDesc, &RsTexteDevis, &RsSousTexte, &RsTarif, &RsTarifPrix,
                             &RsTarifImpression, &RsGrp, &RsIdDivers})
        fermer(*rs);
}

} // namespace datalayer
