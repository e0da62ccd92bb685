// Lot types of the miscellaneous database: base types 1000, 2000, ... 8000
// with their settings, and sub-types (3001, 3002...) that carry their own
// texts and display settings on top of their base type's.
//
// div_LoadTypeLot fills the global TypeLotCourant, which keeps the last lot
// type loaded. Callers: the components table reads the names of a lot type's
// two columns in the project database.
#pragma once

#include <QString>
#include <array>

namespace datalayer {

struct TypeLot {
    qint32 Id = 0; // the lot type asked for
    int iOrdre = 0;
    bool found = false; // the lot type exists
    QString tAbrege;
    QString tDescription;
    QString tFormat;
    qint32 PtrIdSiteProduction = 0;
    qint32 oTypePlanning = 0;
    int oActionProjet = 0;
    int oActionElevation = 0;
    bool bCloturerDossier = false;
    int iDocumentsAdministratifs = 0;
    int iDocumentsDebit = 0;
    int iDocumentsLancement = 0;
    int iDocumentsMatiere = 0;
    int iDocumentsVitrages = 0;
    int iDocumentsMO = 0;
    int iDocumentsReperes = 0;
    int iDocumentsAutres = 0;
    bool bOptimisation = false;
    bool bPilotages = false;
    bool bValidationCdeVit = false;
    bool bValidationCdeMat = false;
    bool bValidationFabInfo = false;
    bool bOrigineDossier = false;
    int oOrigineDossierEtat = 0;
    std::array<bool, 8> bOrigineType{}; // bOrigineType1 .. bOrigineType8
    bool bLimiterUnSeulElement = false;
    int iAfficherReperes = 0;
    int iAfficherReperesDiff = 0;
    int iAfficherReperesremp = 0;
    int iAfficherCadresOuvrant = 0;
    int iAfficherRemplissages = 0;
    bool bAfficherTypeRepere = false;
    std::array<qint32, 10> lAfficherIdPosteMO{}; // lAfficherIdPosteMO1 .. 10
    std::array<int, 10> iLimiterPosteMO{};       // iLimiterPosteMO1 .. 10
    std::array<qint32, 5> PtrIdChariot{};        // PtrIdChariot01 .. 05
    int oScinderExemplaire = 0;
};

extern TypeLot TypeLotCourant;

// Loads a lot type into TypeLotCourant: 1 to 8 stand for the base types 1000
// to 8000; another number is a sub-type of its thousand, read on top of its
// base (found stays false when the sub-type has no row).
void div_LoadTypeLot(qint32 typeLot);

// Names of the two columns of lot type n in tbl_Elevation_Exemplaire.
QString div_LotTypeOrdreKey(int n); // "LotType<n>_iOrdre"
QString div_LotTypePtrIdKey(int n); // "LotType<n>_PtrId"

// True when tbl_TypeLotParam holds a row for the lot type.
bool div_TypeLotParamExists(qint32 typeLot);

} // namespace datalayer
