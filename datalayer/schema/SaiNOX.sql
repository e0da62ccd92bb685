-- Project database "SaiNOX.MDB" (data folder; a server may hold the same tables):
-- clients, projects, items ("elevations") with their details, prices, copies,
-- drawings and free-field values, lots and environment-variable values.
-- Client and project ids come from the site's id block, item counters from
-- Max + 1: none is an autonumber. Item number 32767 stands for the project.
-- Rows owned by a project or client go with it (cascading relations).

CREATE TABLE sys_KAV (
    iVersion SHORT,
    oRevision BYTE
);

CREATE TABLE tbl_Clients (
    IdClient LONG NOT NULL,
    tNom TEXT(50) COLLATE NOCASE,
    tNomComplet TEXT(100) COLLATE NOCASE,
    oLangue BYTE,
    PtrIdTitre LONG,
    tContact TEXT(50) COLLATE NOCASE,
    tAdresse_1 TEXT(50) COLLATE NOCASE,
    tAdresse_2 TEXT(50) COLLATE NOCASE,
    tCodePostal TEXT(10) COLLATE NOCASE,
    tLocalite TEXT(50) COLLATE NOCASE,
    tPays TEXT(50) COLLATE NOCASE,
    tTelephone TEXT(20) COLLATE NOCASE,
    tTeleFax TEXT(20) COLLATE NOCASE,
    tMobile TEXT(20) COLLATE NOCASE,
    tEMail TEXT(100) COLLATE NOCASE,
    PtrIdConditions LONG,
    PRIMARY KEY (IdClient)
);
CREATE INDEX Cle_NomClient ON tbl_Clients (tNom);

CREATE TABLE tbl_Clients_Adresses (
    PtrIdClient LONG NOT NULL,
    FOREIGN KEY (PtrIdClient) REFERENCES tbl_Clients (IdClient) ON DELETE CASCADE ON UPDATE CASCADE
);
CREATE INDEX Cle_ClientsAdresses ON tbl_Clients_Adresses (PtrIdClient);

-- Free-field values of level 0 (client); "§§" + number in mAnnexe refers to a list entry.
CREATE TABLE tbl_Clients_Annexes (
    PtrIdClient LONG NOT NULL,
    iTypeAnnexe SHORT NOT NULL,
    sValeur SINGLE,
    mAnnexe MEMO COLLATE NOCASE,
    FOREIGN KEY (PtrIdClient) REFERENCES tbl_Clients (IdClient) ON DELETE CASCADE ON UPDATE CASCADE
);
CREATE INDEX Cle_ClientsAnnexes ON tbl_Clients_Annexes (PtrIdClient, iTypeAnnexe);

CREATE TABLE tbl_Classement (
    Id LONG NOT NULL,
    tAbrege TEXT(20) COLLATE NOCASE,
    PRIMARY KEY (Id)
);

CREATE TABLE tbl_Projet (
    IdProjet LONG NOT NULL,
    PtrIdClient LONG,
    PtrIdProjetParent LONG,
    tNomProjet TEXT(50) COLLATE NOCASE,
    oTypeDossier BYTE,
    oEtatProjet BYTE,
    PtrIdSiteProduction LONG,
    tNomOriginal TEXT(50) COLLATE NOCASE,
    tNomDevis TEXT(50) COLLATE NOCASE,
    tNomCommande TEXT(50) COLLATE NOCASE,
    tReference1 TEXT(50) COLLATE NOCASE,
    tReference2 TEXT(50) COLLATE NOCASE,
    tResponsable TEXT(50) COLLATE NOCASE,
    mRemarques MEMO COLLATE NOCASE,
    dDateCreation DATETIME,
    dDateModification DATETIME,
    dDevisFait DATETIME,
    dDateCalcul DATETIME,
    dCommande DATETIME,
    oSemaineLivraison BYTE,
    iAnneeLivraison SHORT,
    oSemaineFabrication BYTE,
    iAnneeFabrication SHORT,
    tContact TEXT(50) COLLATE NOCASE,
    tAdresse_1 TEXT(50) COLLATE NOCASE,
    tAdresse_2 TEXT(50) COLLATE NOCASE,
    tCodePostal TEXT(10) COLLATE NOCASE,
    tLocalite TEXT(50) COLLATE NOCASE,
    tPays TEXT(50) COLLATE NOCASE,
    tTelephone TEXT(20) COLLATE NOCASE,
    tTeleFax TEXT(20) COLLATE NOCASE,
    tMobile TEXT(20) COLLATE NOCASE,
    tEMail TEXT(100) COLLATE NOCASE,
    bMOCumulFabrication BIT DEFAULT 0,
    iMoFabrication SHORT,
    iMoPose SHORT,
    bMOCumulPose BIT DEFAULT 0,
    iMoPoseVitrage SHORT,
    bMOCumulPoseVitrage BIT DEFAULT 0,
    PtrIdversiontarif LONG,
    PtrIdDestinationTarif LONG,
    PtrIdSiteSaisie LONG,
    PtrIdTva LONG,
    curAcompte CURRENCY,
    PtrIdClassement LONG,
    tInitiales TEXT(10) COLLATE NOCASE,
    tCodeSecteur TEXT(10) COLLATE NOCASE,
    PRIMARY KEY (IdProjet)
);
CREATE INDEX Cle_NomProjet ON tbl_Projet (tNomProjet);
CREATE INDEX Cle_ProjetClient ON tbl_Projet (PtrIdClient);
CREATE INDEX Cle_NomDevis ON tbl_Projet (tNomDevis);

-- Free-field values of level 1 (project).
CREATE TABLE tbl_Projet_Annexes (
    PtrIdProjet LONG NOT NULL,
    iTypeAnnexe SHORT NOT NULL,
    sValeur SINGLE,
    mAnnexe MEMO COLLATE NOCASE,
    FOREIGN KEY (PtrIdProjet) REFERENCES tbl_Projet (IdProjet) ON DELETE CASCADE ON UPDATE CASCADE
);
CREATE INDEX Cle_ProjetAnnexes ON tbl_Projet_Annexes (PtrIdProjet, iTypeAnnexe);

-- Items of a project; binWMF is the item picture (a plain Windows metafile).
CREATE TABLE tbl_Elevation (
    lIdCompteur LONG NOT NULL,
    PtrIdProjet LONG NOT NULL,
    iIdElevation SHORT NOT NULL,
    tNomElevation TEXT(50) COLLATE NOCASE,
    iOrdre SHORT,
    iQuantite SHORT,
    oService BYTE,
    oTypeElev BYTE,
    bBloquerModification BIT DEFAULT 0,
    binWMF LONGBINARY,
    oTypeVolet BYTE,
    oForme BYTE,
    oEtatElev BYTE,
    iVersionVE SHORT,
    sLargeur SINGLE,
    sHauteur SINGLE,
    bUtiliseAllege BIT DEFAULT 0,
    sHauteurAllege SINGLE,
    PtrIdGamme LONG,
    PtrIdSerie LONG,
    PtrIdModele LONG,
    PtrIdSysteme LONG,
    PtrIdClsRenfort LONG,
    PtrIdMethSaisieDefaut LONG,
    PtrIdAssbissectrice LONG,
    PtrIdAsscadrebutant LONG,
    PtrIdAssTraverse LONG,
    PtrIdDecorDormantExt LONG,
    PtrIdDecorDormantInt LONG,
    PtrIdModeleVolet LONG,
    PtrIdDecorCoffre LONG,
    PtrIdDecorTablier LONG,
    PtrIdDecorLameF LONG,
    bPose BIT DEFAULT 0,
    bPoseVitrage BIT DEFAULT 0,
    dCreation DATETIME,
    dModification DATETIME,
    dPrixCalcule DATETIME,
    PtrIdDecorouvrantExt LONG,
    PtrIdDecorOuvrantInt LONG,
    PtrIdDecorParcloseExt LONG,
    PtrIdDecorParcloseInt LONG,
    PtrIdDecorCoulisseS LONG,
    PtrIdDecorCoulisseD LONG,
    iMoFabrication SHORT,
    bMOCumulFabrication BIT DEFAULT 0,
    iMoPose SHORT,
    bMOCumulPose BIT DEFAULT 0,
    iMoPoseVitrage SHORT,
    bMOCumulPoseVitrage BIT DEFAULT 0,
    sCoeffThermique SINGLE,
    PtrIdSiteProduction LONG,
    PtrIdversiontarif LONG,
    mRemarques MEMO COLLATE NOCASE,
    PtrIdBibliotheque LONG,
    bPorteFenetre BIT DEFAULT 0,
    tDiversKAV TEXT(50) COLLATE NOCASE,
    PRIMARY KEY (lIdCompteur),
    FOREIGN KEY (PtrIdProjet) REFERENCES tbl_Projet (IdProjet) ON DELETE CASCADE ON UPDATE CASCADE
);
CREATE UNIQUE INDEX Cle_Elevation ON tbl_Elevation (PtrIdProjet, iIdElevation);
CREATE INDEX Cle_NomElevation ON tbl_Elevation (tNomElevation);

-- Free-field values of level 2 (item).
CREATE TABLE tbl_Elevation_Annexes (
    PtrIdProjet LONG NOT NULL,
    iPtrIdElevation SHORT NOT NULL,
    iTypeAnnexe SHORT NOT NULL,
    sValeur SINGLE,
    mAnnexe MEMO COLLATE NOCASE,
    FOREIGN KEY (PtrIdProjet) REFERENCES tbl_Projet (IdProjet) ON DELETE CASCADE ON UPDATE CASCADE
);
CREATE INDEX Cle_ElevationAnnexes ON tbl_Elevation_Annexes (PtrIdProjet, iPtrIdElevation);

-- Detail lines of an item (or of the project, item 32767), one letter of kind in tType.
CREATE TABLE tbl_Elevation_Details (
    PtrIdProjet LONG NOT NULL,
    iPtrIdElevation SHORT NOT NULL,
    tType TEXT(3) COLLATE NOCASE,
    iIndice SHORT,
    PtrIdDesc LONG,
    PtrIdLigne LONG,
    PtrIdDecorExt LONG,
    PtrIdDecorInt LONG,
    iQuantite SHORT,
    sLargeur SINGLE,
    sHauteur SINGLE,
    sAngle1 SINGLE,
    sAngle2 SINGLE,
    sDimension SINGLE,
    sDivers01 SINGLE,
    sDivers02 SINGLE,
    sPrixAchat SINGLE,
    sPrix SINGLE,
    mTexte MEMO COLLATE NOCASE,
    bImprimer BIT DEFAULT 0,
    bCumuler BIT DEFAULT 0,
    bApres BIT DEFAULT 0,
    iElement SHORT,
    oSousElement BYTE,
    Idprop1 LONG,
    iStructure SHORT,
    tValeurReperage TEXT(20) COLLATE NOCASE,
    sPrixImpose SINGLE,
    FOREIGN KEY (PtrIdProjet) REFERENCES tbl_Projet (IdProjet) ON DELETE CASCADE ON UPDATE CASCADE
);
CREATE INDEX Cle_ElevationDetails ON tbl_Elevation_Details (PtrIdProjet, iPtrIdElevation);

CREATE TABLE tbl_Elevation_Element (
    PtrIdProjet LONG NOT NULL,
    iPtrIdElevation SHORT NOT NULL,
    FOREIGN KEY (PtrIdProjet) REFERENCES tbl_Projet (IdProjet) ON DELETE CASCADE ON UPDATE CASCADE
);
CREATE INDEX Cle_ElevationElement ON tbl_Elevation_Element (PtrIdProjet, iPtrIdElevation);

-- Copies of an item and the lot of each of the eight lot types that holds them.
CREATE TABLE tbl_Elevation_Exemplaire (
    PtrIdProjet LONG NOT NULL,
    iPtrIdElevation SHORT NOT NULL,
    iExemplaire SHORT,
    LotType1_PtrId LONG,
    LotType1_iOrdre SHORT,
    LotType2_PtrId LONG,
    LotType2_iOrdre SHORT,
    LotType3_PtrId LONG,
    LotType3_iOrdre SHORT,
    LotType4_PtrId LONG,
    LotType4_iOrdre SHORT,
    LotType5_PtrId LONG,
    LotType5_iOrdre SHORT,
    LotType6_PtrId LONG,
    LotType6_iOrdre SHORT,
    LotType7_PtrId LONG,
    LotType7_iOrdre SHORT,
    LotType8_PtrId LONG,
    LotType8_iOrdre SHORT,
    FOREIGN KEY (PtrIdProjet) REFERENCES tbl_Projet (IdProjet) ON DELETE CASCADE ON UPDATE CASCADE
);
CREATE INDEX Cle_ElevationExemplaire ON tbl_Elevation_Exemplaire (PtrIdProjet, iPtrIdElevation);

CREATE TABLE tbl_Elevation_Facette (
    PtrIdProjet LONG NOT NULL,
    iPtrIdElevation SHORT NOT NULL,
    FOREIGN KEY (PtrIdProjet) REFERENCES tbl_Projet (IdProjet) ON DELETE CASCADE ON UPDATE CASCADE
);
CREATE INDEX Cle_ElevationFacette ON tbl_Elevation_Facette (PtrIdProjet, iPtrIdElevation);

CREATE TABLE tbl_Elevation_Import (
    PtrIdProjet LONG NOT NULL,
    FOREIGN KEY (PtrIdProjet) REFERENCES tbl_Projet (IdProjet) ON DELETE CASCADE ON UPDATE CASCADE
);
CREATE INDEX Cle_ElevationImport ON tbl_Elevation_Import (PtrIdProjet);

-- Price synthesis of an item: cost, sale and computed price per family.
CREATE TABLE tbl_Elevation_Prix (
    PtrIdProjet LONG NOT NULL,
    iPtrIdElevation SHORT NOT NULL,
    curPrixBrutProfils CURRENCY,
    curPrixVenteProfils CURRENCY,
    curPrixCalculeProfils CURRENCY,
    curPrixBrutRenforts CURRENCY,
    curPrixVenteRenforts CURRENCY,
    curPrixCalculeRenforts CURRENCY,
    curPrixBrutJoints CURRENCY,
    curPrixVenteJoints CURRENCY,
    curPrixCalculeJoints CURRENCY,
    curPrixBrutAccessoires CURRENCY,
    curPrixVenteAccessoires CURRENCY,
    curPrixCalculeAccessoires CURRENCY,
    curPrixBrutRemplissages CURRENCY,
    curPrixVenteRemplissages CURRENCY,
    curPrixCalculeRemplissages CURRENCY,
    curPrixImposeRemplissages CURRENCY,
    CurPrixBrutSupAlu CURRENCY,
    curPrixVenteSupAlu CURRENCY,
    curPrixCalculeSupAlu CURRENCY,
    curPrixBrutMOFabrication CURRENCY,
    curPrixVenteMOFabrication CURRENCY,
    curPrixCalculeMOFabrication CURRENCY,
    curPrixBrutMOPose CURRENCY,
    curPrixVenteMOPose CURRENCY,
    curPrixCalculeMOPose CURRENCY,
    curPrixImposeMOPose CURRENCY,
    CurPrixBrutMOPoseVolet CURRENCY,
    curPrixVenteMOPoseVolet CURRENCY,
    curPrixCalculeMOPoseVolet CURRENCY,
    curPrixImposeMOPoseVolet CURRENCY,
    curPrixBrutMOposeRemp CURRENCY,
    curPrixVenteMOposeRemp CURRENCY,
    curPrixCalculeMOposeRemp CURRENCY,
    curPrixImposeMOPoseRemp CURRENCY,
    curPrixBrutVolet CURRENCY,
    curPrixVenteVolet CURRENCY,
    curPrixCalculeVolet CURRENCY,
    curPrixImposeVolet CURRENCY,
    CurPrixBrut CURRENCY,
    curPrixBrutDetails CURRENCY,
    CurPrixVente CURRENCY,
    curPrixVenteDetails CURRENCY,
    CurPrixCalcule CURRENCY,
    curPrixCalculeDetails CURRENCY,
    CurPrixImpose CURRENCY,
    curPrixImposeMatiere CURRENCY,
    curPrixDevis CURRENCY,
    curPrixTarif CURRENCY,
    FOREIGN KEY (PtrIdProjet) REFERENCES tbl_Projet (IdProjet) ON DELETE CASCADE ON UPDATE CASCADE
);
CREATE UNIQUE INDEX Cle_ElevationPrix ON tbl_Elevation_Prix (PtrIdProjet, iPtrIdElevation);

-- Glazing bars of an item.
CREATE TABLE tbl_Elevation_PtBois (
    PtrIdProjet LONG NOT NULL,
    iPtrIdElevation SHORT NOT NULL,
    PtrIdModeleINTEGRE LONG,
    PtrIdDecorINTEGRE_ext LONG,
    PtrIdDecorINTEGRE_int LONG,
    PtrIdModeleExt LONG,
    PtrIdModeleInt LONG,
    PtrIdDecorExt LONG,
    PtrIdDecorInt LONG,
    FOREIGN KEY (PtrIdProjet) REFERENCES tbl_Projet (IdProjet) ON DELETE CASCADE ON UPDATE CASCADE
);
CREATE INDEX Cle_ElevationPtBois ON tbl_Elevation_PtBois (PtrIdProjet, iPtrIdElevation);

CREATE TABLE tbl_Elevation_Traverse (
    PtrIdProjet LONG NOT NULL,
    iPtrIdElevation SHORT NOT NULL,
    FOREIGN KEY (PtrIdProjet) REFERENCES tbl_Projet (IdProjet) ON DELETE CASCADE ON UPDATE CASCADE
);
CREATE INDEX Cle_ElevationTraverse ON tbl_Elevation_Traverse (PtrIdProjet, iPtrIdElevation);

CREATE TABLE tbl_Coupe (
    PtrIdProjet LONG NOT NULL,
    iPtrIdElevation SHORT NOT NULL,
    FOREIGN KEY (PtrIdProjet) REFERENCES tbl_Projet (IdProjet) ON DELETE CASCADE ON UPDATE CASCADE
);
CREATE INDEX Cle_Coupe ON tbl_Coupe (PtrIdProjet, iPtrIdElevation);

CREATE TABLE tbl_DecorImpose (
    PtrIdProjet LONG NOT NULL,
    iPtrIdElevation SHORT NOT NULL,
    FOREIGN KEY (PtrIdProjet) REFERENCES tbl_Projet (IdProjet) ON DELETE CASCADE ON UPDATE CASCADE
);
CREATE INDEX Cle_DecorImpose ON tbl_DecorImpose (PtrIdProjet, iPtrIdElevation);

-- Stored drawings of an item (type 4: the vector drawing); each Bin column holds
-- fixed-size little-endian records in the suite's compressed form.
CREATE TABLE tbl_DessinAssocie (
    PtrIdProjet LONG NOT NULL,
    iPtrIdElevation SHORT NOT NULL,
    iPtrElevationCoupe SHORT NOT NULL,
    oTypeDessin BYTE NOT NULL,
    BinGroupes LONGBINARY,
    BinDessins LONGBINARY,
    BinPrimaires LONGBINARY,
    BinConges LONGBINARY,
    BinTraits LONGBINARY,
    BinTextes LONGBINARY,
    BinMotifs LONGBINARY,
    BinCotes LONGBINARY,
    BinPointsCotes LONGBINARY,
    BinHachures LONGBINARY,
    BinPointsHachures LONGBINARY,
    PRIMARY KEY (PtrIdProjet, iPtrIdElevation, iPtrElevationCoupe, oTypeDessin),
    FOREIGN KEY (PtrIdProjet) REFERENCES tbl_Projet (IdProjet) ON DELETE CASCADE ON UPDATE CASCADE
);

CREATE TABLE tbl_InfoInertie (
    PtrIdProjet LONG NOT NULL,
    iPtrIdElevation SHORT NOT NULL,
    FOREIGN KEY (PtrIdProjet) REFERENCES tbl_Projet (IdProjet) ON DELETE CASCADE ON UPDATE CASCADE
);
CREATE INDEX Cle_InfoInertie ON tbl_InfoInertie (PtrIdProjet, iPtrIdElevation);

CREATE TABLE tbl_Thermique (
    PtrIdProjet LONG NOT NULL,
    iPtrIdElevation SHORT NOT NULL,
    FOREIGN KEY (PtrIdProjet) REFERENCES tbl_Projet (IdProjet) ON DELETE CASCADE ON UPDATE CASCADE
);
CREATE INDEX Cle_Thermique ON tbl_Thermique (PtrIdProjet, iPtrIdElevation);

-- Lots; ids from 9000000 up are reserved.
CREATE TABLE tbl_Lots (
    IdLot LONG NOT NULL,
    tNom TEXT(50) COLLATE NOCASE,
    oLotType BYTE,
    oEtat BYTE,
    mDescription MEMO COLLATE NOCASE,
    tCodeBarre TEXT(30) COLLATE NOCASE,
    PRIMARY KEY (IdLot)
);
CREATE INDEX Cle_NomLot ON tbl_Lots (tNom, oLotType);

-- Rebates and margins of an owner (kind tType, id PtrId).
CREATE TABLE tbl_Remises_Marges (
    tType TEXT(3) COLLATE NOCASE NOT NULL,
    PtrId LONG NOT NULL,
    sRemiseGenerale SINGLE,
    sRemiseProfils SINGLE,
    sRemiseRenforts SINGLE,
    sRemiseJoints SINGLE,
    sRemiseAccessoires SINGLE,
    sRemiseremplissages SINGLE,
    sRemiseTarifs SINGLE,
    sRemiseMOFabrication SINGLE,
    sRemiseMOPoseMatiere SINGLE,
    sRemiseMOPoseRemplissage SINGLE,
    sMargeGenerale SINGLE,
    sMargeProfils SINGLE,
    sMargeRenforts SINGLE,
    sMargeJoints SINGLE,
    sMargeAccessoires SINGLE,
    sMargeRemplissages SINGLE,
    sMargeTarifs SINGLE,
    sMargeMOFabrication SINGLE,
    sMargeMOPoseMatiere SINGLE,
    sMargeMOPoseRemplissage SINGLE
);
CREATE INDEX Cle_RemisesMarges ON tbl_Remises_Marges (tType, PtrId);

CREATE TABLE tbl_Remises_Familles (
    PtrId LONG NOT NULL
);
CREATE INDEX Cle_RemisesFamilles ON tbl_Remises_Familles (PtrId);

-- Nomenclature texts chosen for an item, and their chosen lines.
CREATE TABLE tbl_SaiNclTxt (
    PtrIdProjet LONG NOT NULL,
    iPtrIdElevation SHORT NOT NULL,
    iPointeur SHORT NOT NULL,
    PtrIdNclTxt LONG,
    bATraiter BIT DEFAULT 0,
    bSurFA BIT DEFAULT 0,
    bSurDevis BIT DEFAULT 0,
    FOREIGN KEY (PtrIdProjet) REFERENCES tbl_Projet (IdProjet) ON DELETE CASCADE ON UPDATE CASCADE
);
CREATE INDEX Cle_SaiNclTxt ON tbl_SaiNclTxt (PtrIdProjet, iPtrIdElevation, iPointeur);

CREATE TABLE tbl_SaiNclTxtLigne (
    PtrIdProjet LONG NOT NULL,
    iPtrIdElevation SHORT NOT NULL,
    iPointeur SHORT NOT NULL,
    lLigne LONG,
    FOREIGN KEY (PtrIdProjet) REFERENCES tbl_Projet (IdProjet) ON DELETE CASCADE ON UPDATE CASCADE
);
CREATE INDEX Cle_SaiNclTxtLigne ON tbl_SaiNclTxtLigne (PtrIdProjet, iPtrIdElevation, iPointeur);

-- Environment-variable values by level: "C" client, "D" project, "R" item (PtrId =
-- item counter). -10000000 = no value, -10000001 = inherit from the level above.
CREATE TABLE tbl_VariablesENV (
    tOrigine TEXT(1) COLLATE NOCASE NOT NULL,
    PtrId LONG NOT NULL,
    PtrIdVariableEnv LONG NOT NULL,
    dValue DOUBLE
);
CREATE INDEX Cle_VariablesENV ON tbl_VariablesENV (tOrigine, PtrId, PtrIdVariableEnv);
