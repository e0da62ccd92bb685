-- Miscellaneous database "DIVnox.MDB" (data folder): drawing configurations,
-- texts and their descriptions, tariffs, lot types and free settings. Writers
-- stamp sys_KAV.daLastModification after each change.

CREATE TABLE sys_KAV (
    iVersion SHORT,
    oRevision BYTE,
    daLastModification DATETIME
);

-- Drawing configurations: 1 to 4 built in, users' own above 4.
CREATE TABLE tbl_ConfigDessin (
    Id_ConfigDessin LONG NOT NULL,
    tNomConfigDessin TEXT(32) COLLATE NOCASE,
    bCoteDormant BIT DEFAULT 0,
    bCoteTravDormant BIT DEFAULT 0,
    bPosTraverseDor BIT DEFAULT 0,
    bPosTraverseOuv BIT DEFAULT 0,
    tPoliceCote TEXT(32) COLLATE NOCASE,
    tPolicePosTrav TEXT(32) COLLATE NOCASE,
    tPoliceNumTrou TEXT(32) COLLATE NOCASE,
    tPoliceRefRemp TEXT(32) COLLATE NOCASE,
    sPoliceTailleCote SINGLE,
    sPoliceTaillePosTrav SINGLE,
    sPoliceTailleNumTrou SINGLE,
    sPoliceTailleRefRemp SINGLE,
    bPoliceGrasCote BIT DEFAULT 0,
    bPoliceItalCote BIT DEFAULT 0,
    bPoliceGrasPosTrav BIT DEFAULT 0,
    bPoliceItalPosTrav BIT DEFAULT 0,
    bPoliceGrasNumTrou BIT DEFAULT 0,
    bPoliceItalNumTrou BIT DEFAULT 0,
    oPosCote BYTE,
    sDistCote SINGLE,
    oTypeSymbole BYTE,
    sTailleSymbole SINGLE,
    bTraitRappel BIT DEFAULT 0,
    sLngTraitRappel SINGLE,
    bTraitCoupe BIT DEFAULT 0,
    bNumTrou BIT DEFAULT 0,
    bRepVitrage BIT DEFAULT 0,
    bRefRemp BIT DEFAULT 0,
    bTraitThermique BIT DEFAULT 0,
    bRemEnCouleur BIT DEFAULT 0,
    bDessinEnCouleur BIT DEFAULT 0,
    bResultFab BIT DEFAULT 0,
    sEpaisseurTrait SINGLE,
    sEchelle SINGLE,
    sLargeur SINGLE,
    sHauteur SINGLE,
    PRIMARY KEY (Id_ConfigDessin)
);

-- Descriptions by id and language ("DV" tariff versions, "TN"/"TD" tariffs).
CREATE TABLE tbl_DescId (
    tOrigine TEXT(2) COLLATE NOCASE NOT NULL,
    Id LONG NOT NULL,
    IdLigne LONG NOT NULL DEFAULT 0,
    oLangue BYTE NOT NULL DEFAULT 0,
    oLangueCreation BYTE,
    tDescription TEXT(255) COLLATE NOCASE
);
CREATE UNIQUE INDEX Cle_DescId ON tbl_DescId (tOrigine, Id, IdLigne, oLangue);

-- Free settings, one row per key.
CREATE TABLE tbl_Divers (
    tType TEXT(50) COLLATE NOCASE NOT NULL,
    lValeur LONG,
    tValeur TEXT(255) COLLATE NOCASE,
    PRIMARY KEY (tType)
);

CREATE TABLE tbl_Grp (
    IdGrp LONG NOT NULL,
    PRIMARY KEY (IdGrp)
);

CREATE TABLE tbl_Id (
    Id LONG NOT NULL,
    tOrigine TEXT(2) COLLATE NOCASE,
    oTypeId BYTE,
    PtrIdOwner LONG
);
CREATE INDEX Cle_Id ON tbl_Id (Id, tOrigine, oTypeId);
CREATE INDEX Cle_IdOwner ON tbl_Id (tOrigine, PtrIdOwner);

-- Tariff destinations (ids below 1000) and their versions (destination x 1000000 + n).
CREATE TABLE tbl_Tarifs_DestinationsVersions (
    IdDestinationVersion LONG NOT NULL,
    oValidite BYTE,
    PtrAPartirDe LONG,
    PRIMARY KEY (IdDestinationVersion)
);

CREATE TABLE tbl_Tarifs (
    IdTarif LONG NOT NULL,
    PtrIdVersion LONG NOT NULL,
    tNom TEXT(50) COLLATE NOCASE,
    oType BYTE,
    PRIMARY KEY (PtrIdVersion, IdTarif)
);

-- Price grid of a tariff: one cell per height and width.
CREATE TABLE tbl_Tarifs_Prix (
    PtrIdVersion LONG NOT NULL,
    PtrIdTarif LONG NOT NULL,
    lHauteur LONG NOT NULL,
    lLargeur LONG NOT NULL
);
CREATE INDEX Cle_TarifsPrix ON tbl_Tarifs_Prix (PtrIdVersion, PtrIdTarif, lHauteur, lLargeur);

CREATE TABLE tbl_Tarifs_Impression (
    Id LONG NOT NULL,
    PRIMARY KEY (Id)
);

-- Texts by kind ("TVA" rates in percent, "REM" remarks, "TIT" titles, "COV" conditions).
CREATE TABLE tbl_TextesId (
    tType TEXT(3) COLLATE NOCASE NOT NULL,
    IdTexte LONG NOT NULL,
    sValeur SINGLE,
    sValeurBis SINGLE,
    iDivers SHORT,
    bImprimer BIT DEFAULT 0,
    bCumuler BIT DEFAULT 0,
    bApres BIT DEFAULT 0,
    PRIMARY KEY (tType, IdTexte)
);

CREATE TABLE tbl_TextesDesc (
    tType TEXT(3) COLLATE NOCASE NOT NULL,
    PtrIdTexte LONG NOT NULL,
    oLangue BYTE NOT NULL,
    tDescription TEXT(255) COLLATE NOCASE
);
CREATE INDEX Cle_TextesDesc ON tbl_TextesDesc (tType, PtrIdTexte, oLangue);

CREATE TABLE tbl_TextesDevis (
    IdTexte LONG NOT NULL,
    tNom TEXT(50) COLLATE NOCASE,
    PRIMARY KEY (IdTexte)
);

CREATE TABLE tbl_TextesDevis_SousTextes (
    IdSousTexte LONG NOT NULL,
    tNomSousTexte TEXT(50) COLLATE NOCASE,
    PRIMARY KEY (IdSousTexte)
);

-- Lot types: base types 1000 to 8000 and their sub-types (3001, 3002...).
CREATE TABLE tbl_TypeLot (
    IdTypeLot LONG NOT NULL,
    iOrdre SHORT,
    tAbrege TEXT(20) COLLATE NOCASE,
    tDescription TEXT(255) COLLATE NOCASE,
    tFormat TEXT(50) COLLATE NOCASE,
    PtrIdSiteProduction LONG,
    oTypePlanning LONG,
    oActionProjet BYTE,
    oActionElevation BYTE,
    bCloturerDossier BIT DEFAULT 0,
    iDocumentsAdministratifs SHORT,
    iDocumentsDebit SHORT,
    iDocumentsLancement SHORT,
    iDocumentsMatiere SHORT,
    iDocumentsVitrages SHORT,
    iDocumentsMO SHORT,
    iDocumentsReperes SHORT,
    iDocumentsAutres SHORT,
    bOptimisation BIT DEFAULT 0,
    bPilotages BIT DEFAULT 0,
    bValidationCdeVit BIT DEFAULT 0,
    bValidationCdeMat BIT DEFAULT 0,
    bValidationFabInfo BIT DEFAULT 0,
    bOrigineDossier BIT DEFAULT 0,
    oOrigineDossierEtat BYTE,
    bOrigineType1 BIT DEFAULT 0,
    bOrigineType2 BIT DEFAULT 0,
    bOrigineType3 BIT DEFAULT 0,
    bOrigineType4 BIT DEFAULT 0,
    bOrigineType5 BIT DEFAULT 0,
    bOrigineType6 BIT DEFAULT 0,
    bOrigineType7 BIT DEFAULT 0,
    bOrigineType8 BIT DEFAULT 0,
    bLimiterUnSeulElement BIT DEFAULT 0,
    iAfficherReperes SHORT,
    iAfficherReperesDiff SHORT,
    iAfficherReperesremp SHORT,
    iAfficherCadresOuvrant SHORT,
    iAfficherRemplissages SHORT,
    bAfficherTypeRepere BIT DEFAULT 0,
    lAfficherIdPosteMO1 LONG,
    lAfficherIdPosteMO2 LONG,
    lAfficherIdPosteMO3 LONG,
    lAfficherIdPosteMO4 LONG,
    lAfficherIdPosteMO5 LONG,
    lAfficherIdPosteMO6 LONG,
    lAfficherIdPosteMO7 LONG,
    lAfficherIdPosteMO8 LONG,
    lAfficherIdPosteMO9 LONG,
    lAfficherIdPosteMO10 LONG,
    iLimiterPosteMO1 SHORT,
    iLimiterPosteMO2 SHORT,
    iLimiterPosteMO3 SHORT,
    iLimiterPosteMO4 SHORT,
    iLimiterPosteMO5 SHORT,
    iLimiterPosteMO6 SHORT,
    iLimiterPosteMO7 SHORT,
    iLimiterPosteMO8 SHORT,
    iLimiterPosteMO9 SHORT,
    iLimiterPosteMO10 SHORT,
    PtrIdChariot01 LONG,
    PtrIdChariot02 LONG,
    PtrIdChariot03 LONG,
    PtrIdChariot04 LONG,
    PtrIdChariot05 LONG,
    oScinderExemplaire BYTE,
    PRIMARY KEY (IdTypeLot)
);

CREATE TABLE tbl_TypeLotParam (
    PtrIdTypeLot LONG NOT NULL,
    FOREIGN KEY (PtrIdTypeLot) REFERENCES tbl_TypeLot (IdTypeLot) ON DELETE CASCADE ON UPDATE CASCADE
);
CREATE INDEX Cle_TypeLotParam ON tbl_TypeLotParam (PtrIdTypeLot);
