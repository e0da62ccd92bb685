-- Fabrication database: the temporary "FabTMP.MDB" that the main application fills
-- before it starts a program, its empty template "df_Fab.MDB" and the desktop
-- "FABnox.MDB" all share this schema. Rows belong to a project and item of the
-- project database, or to a lot (references across databases, not relations).

CREATE TABLE sys_KAV (
    iVersion SHORT,
    oRevision BYTE
);

-- Components of an item: oTypeRefSoc 0 profile, 1 reinforcement, 2 gasket, 3 accessory.
CREATE TABLE tbl_FabComposant (
    PtrIdProjet LONG NOT NULL,
    iPtrIdElevation SHORT NOT NULL,
    iNoStructure SHORT,
    oTypeStructure BYTE,
    oTypeRefSoc BYTE,
    tRefSoc TEXT(50) COLLATE NOCASE,
    PtrIdRefSoc LONG,
    PtrIdDecorExt LONG,
    PtrIdDecorInt LONG,
    iNombre SHORT,
    sLongueurHT SINGLE,
    sAngle1Ext1 SINGLE,
    sAngle2Ext1 SINGLE,
    sAngle1Ext2 SINGLE,
    sAngle2Ext2 SINGLE,
    iIdComposant SHORT,
    tDecorExt TEXT(50) COLLATE NOCASE,
    tDecorINT TEXT(50) COLLATE NOCASE,
    tIdentification TEXT(50) COLLATE NOCASE,
    tCodeBarreVantail TEXT(30) COLLATE NOCASE,
    tCodePTB TEXT(30) COLLATE NOCASE
);
CREATE INDEX Cle_FabComposant ON tbl_FabComposant (PtrIdProjet, iPtrIdElevation);

-- Machining (1), messages (2) and informations (3 number, 4 list choice) of an item.
CREATE TABLE tbl_FabComposInfo (
    PtrIdProjet LONG NOT NULL,
    iPtrIdElevation SHORT NOT NULL,
    oTypeInfo BYTE,
    iPtrIdComposant SHORT,
    PtrId LONG,
    sPosition SINGLE,
    PtrIdNclCalc LONG
);
CREATE INDEX Cle_FabComposInfo ON tbl_FabComposInfo (PtrIdProjet, iPtrIdElevation);

CREATE TABLE tbl_FabCad (
    PtrIdProjet LONG NOT NULL,
    iPtrIdElevation SHORT NOT NULL
);
CREATE INDEX Cle_FabCad ON tbl_FabCad (PtrIdProjet, iPtrIdElevation);

CREATE TABLE tbl_FabCadAnnexe (
    PtrIdProjet LONG NOT NULL,
    iPtrIdElevation SHORT NOT NULL
);
CREATE INDEX Cle_FabCadAnnexe ON tbl_FabCadAnnexe (PtrIdProjet, iPtrIdElevation);

CREATE TABLE tbl_FabAssemblage (
    PtrIdProjet LONG NOT NULL,
    iPtrIdElevation SHORT NOT NULL
);
CREATE INDEX Cle_FabAssemblage ON tbl_FabAssemblage (PtrIdProjet, iPtrIdElevation);

-- Labour of an item in units of the labour post; type 0 = labour line of the item.
CREATE TABLE tbl_FabMO (
    PtrIdProjet LONG NOT NULL,
    iPtrIdElevation SHORT NOT NULL,
    oTypeRecord BYTE,
    iPtrIdElement SHORT,
    iNoStructure SHORT,
    sPrixUnite SINGLE,
    PtrIdCodeInformatique LONG,
    PtrIdPosteMo LONG,
    sUniteMO SINGLE
);
CREATE INDEX Cle_FabMO ON tbl_FabMO (PtrIdProjet, iPtrIdElevation);

CREATE TABLE tbl_FabCadProf (
    PtrIdProjet LONG NOT NULL,
    iPtrIdElevation SHORT NOT NULL
);
CREATE INDEX Cle_FabCadProf ON tbl_FabCadProf (PtrIdProjet, iPtrIdElevation);

CREATE TABLE tbl_FabChamp (
    PtrIdProjet LONG NOT NULL,
    iPtrIdElevation SHORT NOT NULL
);
CREATE INDEX Cle_FabChamp ON tbl_FabChamp (PtrIdProjet, iPtrIdElevation);

CREATE TABLE tbl_FabDescExt (
    PtrIdProjet LONG NOT NULL
);
CREATE INDEX Cle_FabDescExt ON tbl_FabDescExt (PtrIdProjet);

CREATE TABLE tbl_FabPoteau (
    PtrIdProjet LONG NOT NULL,
    iPtrIdElevation SHORT NOT NULL
);
CREATE INDEX Cle_FabPoteau ON tbl_FabPoteau (PtrIdProjet, iPtrIdElevation);

CREATE TABLE tbl_FabProfil (
    PtrIdProjet LONG NOT NULL,
    iPtrIdElevation SHORT NOT NULL,
    iPtrIdComposant SHORT,
    sRayon SINGLE
);
CREATE INDEX Cle_FabProfil ON tbl_FabProfil (PtrIdProjet, iPtrIdElevation);

-- Fillings (glazing, panels) of an item.
CREATE TABLE tbl_FabRemplissage (
    PtrIdProjet LONG NOT NULL,
    iPtrIdElevation SHORT NOT NULL,
    PtrIdRefSoc LONG,
    tRefSoc TEXT(50) COLLATE NOCASE,
    sLargeur SINGLE,
    sHauteur SINGLE,
    tRefFournisseur TEXT(100) COLLATE NOCASE,
    PtrIdFournisseur LONG,
    sSurface SINGLE,
    oContour BYTE,
    curPrixChute CURRENCY,
    bForfait BIT DEFAULT 0,
    tCodeRemplissage TEXT(30) COLLATE NOCASE
);
CREATE INDEX Cle_FabRemplissage ON tbl_FabRemplissage (PtrIdProjet, iPtrIdElevation);

-- Items of a lot being fabricated.
CREATE TABLE tbl_FabLotsEnCours (
    PtrIdLot LONG NOT NULL,
    PtrIdProjet LONG,
    PtrIdElevation LONG,
    iQuantiteReperes SHORT
);
CREATE INDEX Cle_FabLotsEnCours ON tbl_FabLotsEnCours (PtrIdLot);

CREATE TABLE tbl_FabCadDetail (
    PtrIdLot LONG NOT NULL
);
CREATE INDEX Cle_FabCadDetail ON tbl_FabCadDetail (PtrIdLot);

CREATE TABLE tbl_FabComposDetail (
    PtrIdLot LONG NOT NULL
);
CREATE INDEX Cle_FabComposDetail ON tbl_FabComposDetail (PtrIdLot);

CREATE TABLE tbl_FabDebit (
    PtrIdLot LONG NOT NULL
);
CREATE INDEX Cle_FabDebit ON tbl_FabDebit (PtrIdLot);

CREATE TABLE tbl_FabOptimisation (
    PtrIdLot LONG NOT NULL
);
CREATE INDEX Cle_FabOptimisation ON tbl_FabOptimisation (PtrIdLot);

CREATE TABLE tbl_FabOpti (
    PtrIdLot LONG NOT NULL
);
CREATE INDEX Cle_FabOpti ON tbl_FabOpti (PtrIdLot);

-- Prices of the company references of a lot, per decor pair.
CREATE TABLE tbl_FabPrix (
    PtrIdLot LONG NOT NULL,
    tRefSoc TEXT(50) COLLATE NOCASE,
    PtrIdDecorInt LONG,
    PtrIdDecorExt LONG,
    curPrixRemise CURRENCY,
    curPrixChute CURRENCY,
    sChute SINGLE,
    PtrIdMessagePrix LONG,
    tRefFournisseur TEXT(100) COLLATE NOCASE,
    PtrIdFournisseur LONG
);
CREATE INDEX Cle_FabPrix ON tbl_FabPrix (PtrIdLot);

CREATE TABLE tbl_FabUsinage (
    PtrIdLot LONG NOT NULL,
    tOutil TEXT(30) COLLATE NOCASE,
    tCode1 TEXT(30) COLLATE NOCASE,
    tCode2 TEXT(30) COLLATE NOCASE,
    tCode3 TEXT(30) COLLATE NOCASE,
    tCode4 TEXT(30) COLLATE NOCASE,
    tCode5 TEXT(30) COLLATE NOCASE,
    tCode6 TEXT(30) COLLATE NOCASE,
    tCode7 TEXT(30) COLLATE NOCASE,
    tCode8 TEXT(30) COLLATE NOCASE
);
CREATE INDEX Cle_FabUsinage ON tbl_FabUsinage (PtrIdLot);

CREATE TABLE tbl_FabInfoRangement (
    PtrIdLot LONG NOT NULL
);
CREATE INDEX Cle_FabInfoRangement ON tbl_FabInfoRangement (PtrIdLot);

CREATE TABLE tbl_FabRempDetail (
    PtrIdLot LONG NOT NULL
);
CREATE INDEX Cle_FabRempDetail ON tbl_FabRempDetail (PtrIdLot);
