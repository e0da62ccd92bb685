// Lot types of the miscellaneous database; see LotTypes.h.
#include "datalayer/divers/LotTypes.h"

#include "datalayer/project/ProjectDatabases.h"
#include "datalayer/project/ProjectQueries.h"

namespace datalayer {

// Loads one lot type at a time from the miscellaneous database into the single shared
// TypeLotCourant, and builds the column names and the row test tied to lot types. A load runs in
// two layers: the row of the thousand gives the settings, then the row of the exact number
// replaces the texts and adds the display values. The readers turn a missing value into 0, false
// or an empty text, so no field needs a null test. Each load replaces the former one, so a caller
// that needs two lot types must copy the first.
TypeLot TypeLotCourant;

namespace {

// Reads one tbl_TypeLot row and hands it to `take`; false when there is none.
template <typename Take> bool readTypeLot(qint32 id, Take take)
{
    platform::RecordsetPtr rs =
        ouvrirLecture(CnDivers, QStringLiteral("SELECT * FROM tbl_TypeLot WHERE IdTypeLot = %1").arg(id));
    const bool found = !rs->eof();
    if (found)
        take(*rs);
    fermer(rs);
    return found;
}

int number(const platform::Recordset &rs, const QString &field)
{
    return rs.value(field).toInt(); // Null gives 0
}

// Any number other than 0 counts as true, so a stored -1 and a stored 1 read alike; Null reads as
// false.
bool flag(const platform::Recordset &rs, const QString &field)
{
    return rs.value(field).toInt() != 0;
}

QString text(const platform::Recordset &rs, const QString &field)
{
    return rs.value(field).toString(); // Null gives ""
}

// Leaves Id, found and the display fields alone; takeSubType may later replace the two texts set
// here.
void takeBase(const platform::Recordset &rs, TypeLot &t)
{
    t.iOrdre = number(rs, QStringLiteral("iOrdre"));
    t.tAbrege = text(rs, QStringLiteral("tAbrege"));
    t.tDescription = text(rs, QStringLiteral("tDescription"));
    t.bCloturerDossier = flag(rs, QStringLiteral("bCloturerDossier"));
    t.oActionProjet = number(rs, QStringLiteral("oActionProjet"));
    t.oActionElevation = number(rs, QStringLiteral("oActionElevation"));
    t.oTypePlanning = number(rs, QStringLiteral("oTypePlanning"));
    t.bLimiterUnSeulElement = flag(rs, QStringLiteral("bLimiterUnSeulElement"));
    t.iDocumentsAdministratifs = number(rs, QStringLiteral("iDocumentsAdministratifs"));
    t.iDocumentsAutres = number(rs, QStringLiteral("iDocumentsAutres"));
    t.iDocumentsDebit = number(rs, QStringLiteral("iDocumentsDebit"));
    t.iDocumentsLancement = number(rs, QStringLiteral("iDocumentsLancement"));
    t.iDocumentsMatiere = number(rs, QStringLiteral("iDocumentsMatiere"));
    t.iDocumentsVitrages = number(rs, QStringLiteral("iDocumentsVitrages"));
    t.iDocumentsMO = number(rs, QStringLiteral("iDocumentsMO"));
    t.iDocumentsReperes = number(rs, QStringLiteral("iDocumentsReperes"));
    t.bOptimisation = flag(rs, QStringLiteral("bOptimisation"));
    t.bPilotages = flag(rs, QStringLiteral("bPilotages"));
    t.bOrigineDossier = flag(rs, QStringLiteral("bOrigineDossier"));
    t.oOrigineDossierEtat = number(rs, QStringLiteral("oOrigineDossierEtat"));
    // Columns count from 1 and the array from 0: i = 0 reads bOrigineType1, i = 7 reads
    // bOrigineType8.
    for (int i = 0; i < 8; ++i)
        t.bOrigineType[i] = flag(rs, QStringLiteral("bOrigineType%1").arg(i + 1));
    t.bValidationCdeMat = flag(rs, QStringLiteral("bValidationCdeMat"));
    t.bValidationCdeVit = flag(rs, QStringLiteral("bValidationCdeVit"));
    t.bValidationFabInfo = flag(rs, QStringLiteral("bValidationFabInfo"));
}

// Runs after takeBase on the same object. tAbrege and tDescription are replaced even when the
// sub-type's are empty, while the order, actions, documents and validations stay those of the
// base.
void takeSubType(const platform::Recordset &rs, TypeLot &t)
{
    t.tAbrege = text(rs, QStringLiteral("tAbrege"));
    t.tDescription = text(rs, QStringLiteral("tDescription"));
    t.tFormat = text(rs, QStringLiteral("tFormat"));
    t.PtrIdSiteProduction = number(rs, QStringLiteral("PtrIdSiteProduction"));
    t.iAfficherReperes = number(rs, QStringLiteral("iAfficherReperes"));
    t.iAfficherReperesDiff = number(rs, QStringLiteral("iAfficherReperesDiff"));
    t.iAfficherReperesremp = number(rs, QStringLiteral("iAfficherReperesremp"));
    t.iAfficherCadresOuvrant = number(rs, QStringLiteral("iAfficherCadresOuvrant"));
    t.iAfficherRemplissages = number(rs, QStringLiteral("iAfficherRemplissages"));
    t.bAfficherTypeRepere = flag(rs, QStringLiteral("bAfficherTypeRepere"));
    for (int i = 0; i < 10; ++i) {
        t.lAfficherIdPosteMO[i] = number(rs, QStringLiteral("lAfficherIdPosteMO%1").arg(i + 1));
        t.iLimiterPosteMO[i] = number(rs, QStringLiteral("iLimiterPosteMO%1").arg(i + 1));
    }
    // The 0 is a fixed part of the name, which fits one-digit numbers only: i = 4 gives
    // PtrIdChariot05.
    for (int i = 0; i < 5; ++i)
        t.PtrIdChariot[i] = number(rs, QStringLiteral("PtrIdChariot0%1").arg(i + 1));
    t.oScinderExemplaire = number(rs, QStringLiteral("oScinderExemplaire"));
}

} // namespace

void div_LoadTypeLot(qint32 typeLot)
{
    // Starting from a fresh object keeps values of the previous lot type from showing through
    // where no row is read.
    TypeLotCourant = TypeLot();
    TypeLotCourant.Id = typeLot;
    const bool shorthand = typeLot >= 1 && typeLot <= 8;
    // The integer division drops the last three digits: 3 gives 3000 by the shorthand, 3002 gives
    // 3002 / 1000 * 1000 = 3000. Id keeps the number as asked, so 3 stays 3.
    const qint32 base = shorthand ? typeLot * 1000 : typeLot / 1000 * 1000;
    TypeLotCourant.found = readTypeLot(base, [](const platform::Recordset &rs) { takeBase(rs, TypeLotCourant); });
    // Without a base row the sub-type is not looked up. When only the sub-type's row is missing,
    // found turns false but the base settings remain filled in, so callers must test found first.
    // The number 3000 also comes through here and has its row read a second time for the display
    // fields.
    if (!shorthand && TypeLotCourant.found)
        TypeLotCourant.found =
            readTypeLot(typeLot, [](const platform::Recordset &rs) { takeSubType(rs, TypeLotCourant); });
}

QString div_LotTypeOrdreKey(int n)
{
    return QStringLiteral("LotType%1_iOrdre").arg(n);
}

QString div_LotTypePtrIdKey(int n)
{
    return QStringLiteral("LotType%1_PtrId").arg(n);
}

bool div_TypeLotParamExists(qint32 typeLot)
{
    return existeLignes(CnDivers, QStringLiteral("FROM tbl_TypeLotParam WHERE PtrIdTypeLot = %1").arg(typeLot));
}

} // namespace datalayer
