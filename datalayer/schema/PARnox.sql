-- Parameter database "PARnox.MDB" (data folder): company references, articles,
-- decors, price classes, suppliers and their prices, environment variables,
-- descriptions and the product catalogue tables. Ids of catalogue tables are
-- given by owner blocks (n x 1048576), never by an autonumber.

CREATE TABLE sys_KAV (
    iVersion SHORT,
    oRevision BYTE
);

CREATE TABLE tbl_RefSociete (
    IdRefSoc LONG NOT NULL,
    tRefSoc TEXT(50) COLLATE NOCASE,
    oTypeRefSoc BYTE DEFAULT 0,
    PtrIdFournDefaut LONG DEFAULT 0,
    PtrIdArticle LONG DEFAULT 0,
    DeriveDeIdRefSoc LONG DEFAULT 0,
    PRIMARY KEY (IdRefSoc)
);
CREATE UNIQUE INDEX Cle_IdRefSoc ON tbl_RefSociete (IdRefSoc);
CREATE INDEX Cle_RefSoc ON tbl_RefSociete (tRefSoc);

CREATE TABLE tbl_Article (
    IdArticle LONG NOT NULL,
    PtrIdDecorImpose LONG DEFAULT 0,
    PtrIdPaletteExt LONG DEFAULT 0,
    bNoPourcentageClsDerive BIT DEFAULT 0,
    bBicolore BIT DEFAULT 0,
    PRIMARY KEY (IdArticle)
);
CREATE UNIQUE INDEX Cle_Article ON tbl_Article (IdArticle);

-- Purchase prices of an article per supplier, kind, price class and packaging.
CREATE TABLE tbl_ArtPrix (
    PtrIdFournisseur LONG NOT NULL,
    PtrIdArticle LONG NOT NULL,
    oTypePrix BYTE NOT NULL DEFAULT 1,
    PtrIdClsPrix LONG NOT NULL DEFAULT 0,
    sConditionnement SINGLE NOT NULL DEFAULT 0,
    iVenduPar SHORT NOT NULL DEFAULT 0,
    PtrId LONG DEFAULT 0,
    sPrix SINGLE DEFAULT 0
);
CREATE INDEX Cle_ArtPrix ON tbl_ArtPrix (PtrIdFournisseur, PtrIdArticle, oTypePrix, PtrIdClsPrix);

-- Supplier reference texts; PtrId is a decor id, or a price class id when
-- bTypeIdClsPrix is true (0 = any, 2 = two colours).
CREATE TABLE tbl_ArtRefFourn (
    PtrIdFournisseur LONG NOT NULL,
    PtrIdArticle LONG NOT NULL,
    PtrId LONG NOT NULL DEFAULT 0,
    bTypeIdClsPrix BIT NOT NULL DEFAULT 0,
    tRefFournisseur TEXT(100) COLLATE NOCASE
);
CREATE INDEX Cle_ArtRefFourn ON tbl_ArtRefFourn (PtrIdFournisseur, PtrIdArticle, PtrId, bTypeIdClsPrix);

CREATE TABLE tbl_ClsPrix (
    IdClsPrix LONG NOT NULL,
    oTypeClsPrix BYTE DEFAULT 0,
    PtrIdClsPrixBase LONG DEFAULT 0,
    sPourcentage SINGLE DEFAULT 0,
    PRIMARY KEY (IdClsPrix)
);
CREATE UNIQUE INDEX Cle_ClsPrix ON tbl_ClsPrix (IdClsPrix);

-- Resulting price class of a pair of decor classes (first decor, second decor).
CREATE TABLE tbl_ClsPrixBicolore (
    PtrIdClsPrix1 LONG NOT NULL DEFAULT 0,
    PtrIdClsPrix2 LONG NOT NULL DEFAULT 0,
    PtrIdClsPrixRes LONG DEFAULT 0
);
CREATE INDEX Cle_ClsPrixBicolore ON tbl_ClsPrixBicolore (PtrIdClsPrix1, PtrIdClsPrix2);

CREATE TABLE tbl_CP_Config (
    IdCpOuTrt LONG NOT NULL,
    CHA_oTypeNum BYTE DEFAULT 0,
    CHA_iNbCases SHORT DEFAULT 0,
    CHA_tPrefix TEXT(20) COLLATE NOCASE,
    PRIMARY KEY (IdCpOuTrt)
);
CREATE UNIQUE INDEX Cle_CpConfig ON tbl_CP_Config (IdCpOuTrt);

CREATE TABLE tbl_Decor (
    IdDecor LONG NOT NULL,
    PtrIdClsPrix LONG DEFAULT 0,
    PRIMARY KEY (IdDecor)
);
CREATE UNIQUE INDEX Cle_Decor ON tbl_Decor (IdDecor);

-- Descriptions of things known by id, per language; oLangue 0 is the creation
-- row that records oLangueCreation.
CREATE TABLE tbl_DescId (
    tOrigine TEXT(2) COLLATE NOCASE NOT NULL,
    Id LONG NOT NULL,
    IdLigne LONG NOT NULL DEFAULT 0,
    oLangue BYTE NOT NULL DEFAULT 0,
    oLangueCreation BYTE DEFAULT 0,
    tDescription TEXT(255) COLLATE NOCASE
);
CREATE UNIQUE INDEX Cle_DescId ON tbl_DescId (tOrigine, Id, IdLigne, oLangue);

-- Descriptions of things known by a text reference, per language.
CREATE TABLE tbl_DescRef (
    tOrigine TEXT(2) COLLATE NOCASE NOT NULL,
    tReference TEXT(64) COLLATE NOCASE NOT NULL,
    oLangue BYTE NOT NULL DEFAULT 0,
    oLangueCreation BYTE DEFAULT 0,
    tDescription TEXT(255) COLLATE NOCASE
);
CREATE UNIQUE INDEX Cle_DescRef ON tbl_DescRef (tOrigine, tReference, oLangue);

CREATE TABLE tbl_Devise (
    IdDevise LONG NOT NULL,
    sCours SINGLE DEFAULT 1,
    PRIMARY KEY (IdDevise)
);
CREATE UNIQUE INDEX Cle_Devise ON tbl_Devise (IdDevise);

-- Frame models; IdDormantUtile names the model whose profiles this one uses.
CREATE TABLE tbl_Dormant (
    IdDormant LONG NOT NULL,
    IdDormantUtile LONG DEFAULT 0,
    PtrIdSerie LONG DEFAULT 0,
    PRIMARY KEY (IdDormant)
);
CREATE UNIQUE INDEX Cle_Dormant ON tbl_Dormant (IdDormant);

CREATE TABLE tbl_Fournisseur (
    IdFournisseur LONG NOT NULL,
    tNomFournisseur TEXT(50) COLLATE NOCASE,
    oTypeTrtRef BYTE DEFAULT 0,
    PtrIdDevise LONG DEFAULT 0,
    PRIMARY KEY (IdFournisseur)
);
CREATE UNIQUE INDEX Cle_IdFournisseur ON tbl_Fournisseur (IdFournisseur);

CREATE TABLE tbl_Gamme (
    IdGamme LONG NOT NULL,
    PRIMARY KEY (IdGamme)
);
CREATE UNIQUE INDEX Cle_Gamme ON tbl_Gamme (IdGamme);

-- Free-field and information definitions (origin "IF") and their list entries.
CREATE TABLE tbl_Id (
    Id LONG NOT NULL,
    tOrigine TEXT(2) COLLATE NOCASE,
    oTypeId BYTE DEFAULT 0,
    INF_iKey SHORT DEFAULT 0,
    INF_iTaille SHORT,
    INF_tFormat TEXT(20) COLLATE NOCASE,
    INF_tValidite TEXT(40) COLLATE NOCASE,
    INF_bSaisieObligatoire BIT DEFAULT 0,
    INF_bPreferenceNiveauSup BIT DEFAULT 0,
    INF_bLimiterListe BIT DEFAULT 0,
    INF_bVisibleClient BIT DEFAULT 0,
    INF_bVisibleDossier BIT DEFAULT 0,
    INF_bVisibleRepere BIT DEFAULT 0,
    PtrIdOwner LONG DEFAULT 0,
    PRIMARY KEY (Id)
);

CREATE TABLE tbl_Message (
    IdMessage LONG NOT NULL,
    bDessinOnly BIT DEFAULT 0,
    PRIMARY KEY (IdMessage)
);
CREATE UNIQUE INDEX Cle_Message ON tbl_Message (IdMessage);

-- Lines of a nomenclature text; types 9, 10 and 12 carry user variables.
CREATE TABLE tbl_NclTxtLigne (
    PtrIdNclTxt LONG NOT NULL,
    IdNclTxtLigne LONG NOT NULL,
    oTypeTxtLigne BYTE DEFAULT 0,
    iNoOrdre SHORT DEFAULT 0,
    PtrIdVarUser01 LONG DEFAULT 0,
    PtrIdVarUser02 LONG DEFAULT 0,
    PtrIdVarUser03 LONG DEFAULT 0,
    PtrIdVarUser04 LONG DEFAULT 0,
    PtrIdVarUser05 LONG DEFAULT 0,
    PRIMARY KEY (PtrIdNclTxt, IdNclTxtLigne)
);

CREATE TABLE tbl_Objet (
    IdObjet LONG NOT NULL,
    iFonction SHORT DEFAULT 0,
    PtrIdRefSoc LONG DEFAULT 0,
    PRIMARY KEY (IdObjet)
);
CREATE UNIQUE INDEX Cle_Objet ON tbl_Objet (IdObjet);

CREATE TABLE tbl_PosteMO (
    IdPosteMo LONG NOT NULL,
    tCode TEXT(20) COLLATE NOCASE,
    PRIMARY KEY (IdPosteMo)
);
CREATE UNIQUE INDEX Cle_PosteMO ON tbl_PosteMO (IdPosteMo);

-- Glazing prices per supplier and company reference (per m2 and flat rates).
CREATE TABLE tbl_RempPrix (
    PtrIdFournisseur LONG NOT NULL,
    PtrIdRefSoc LONG NOT NULL,
    sPrix1 SINGLE DEFAULT 0,
    sPrixForfait1 SINGLE DEFAULT 0,
    sSurfForfait1 SINGLE DEFAULT 0,
    sSurfForfait2 SINGLE DEFAULT 0,
    sPrixForfait2 SINGLE DEFAULT 0
);
CREATE INDEX Cle_RempPrix ON tbl_RempPrix (PtrIdFournisseur, PtrIdRefSoc);

-- Technical data of fillings, by company reference.
CREATE TABLE tbl_RempTec (
    PtrIdRefSoc LONG NOT NULL,
    PRIMARY KEY (PtrIdRefSoc)
);
CREATE UNIQUE INDEX Cle_RempTec ON tbl_RempTec (PtrIdRefSoc);

CREATE TABLE tbl_Serie (
    IdSerie LONG NOT NULL,
    PRIMARY KEY (IdSerie)
);
CREATE UNIQUE INDEX Cle_Serie ON tbl_Serie (IdSerie);

-- Environment variables: 1 yes/no, 2 number, 3 list (tbl_VarENV_lst), 4 incremental.
CREATE TABLE tbl_VarENV (
    IdVarENV LONG NOT NULL,
    oTypeVarENV BYTE DEFAULT 0,
    tVarEnv TEXT(50) COLLATE NOCASE,
    oClsVarENV BYTE DEFAULT 0,
    iOrdre SHORT DEFAULT 0,
    sDefaut SINGLE DEFAULT 0,
    bReturnDefault BIT DEFAULT 0,
    bHideClient BIT DEFAULT 0,
    bHideProjet BIT DEFAULT 0,
    bHideElevation BIT DEFAULT 0,
    PRIMARY KEY (IdVarENV)
);
CREATE UNIQUE INDEX Cle_IdVarENV ON tbl_VarENV (IdVarENV);

-- Allowed keys of a list variable, in iNoOrdre order.
CREATE TABLE tbl_VarENV_lst (
    PtrIdVarENV LONG NOT NULL,
    iKey LONG NOT NULL DEFAULT 0,
    bDefaut BIT DEFAULT 0,
    mCondition MEMO COLLATE NOCASE,
    mConditionDefaut MEMO COLLATE NOCASE,
    PtrIdOwner LONG DEFAULT 0,
    iNoOrdre SHORT DEFAULT 0,
    FOREIGN KEY (PtrIdVarENV) REFERENCES tbl_VarENV (IdVarENV) ON DELETE CASCADE ON UPDATE CASCADE
);
CREATE INDEX Cle_VarENV_lst ON tbl_VarENV_lst (PtrIdVarENV, iNoOrdre);

-- Catalogue tables whose rows the programs only number (owner-block ids);
-- their names come from tbl_DescId.
CREATE TABLE tbl_AssSysteme (
    IdAssSysteme LONG NOT NULL,
    PRIMARY KEY (IdAssSysteme)
);

CREATE TABLE tbl_Chambre (
    IdChambre LONG NOT NULL,
    PRIMARY KEY (IdChambre)
);

CREATE TABLE tbl_ClsRenfort (
    IdClsRenfort LONG NOT NULL,
    PRIMARY KEY (IdClsRenfort)
);

CREATE TABLE tbl_CremoneSys (
    IdCremoneSys LONG NOT NULL,
    PRIMARY KEY (IdCremoneSys)
);

CREATE TABLE tbl_Feuillure (
    IdFeuillure LONG NOT NULL,
    PRIMARY KEY (IdFeuillure)
);

CREATE TABLE tbl_Grp (
    IdGrp LONG NOT NULL,
    PRIMARY KEY (IdGrp)
);

CREATE TABLE tbl_Liaison (
    IdLiaison LONG NOT NULL,
    PRIMARY KEY (IdLiaison)
);

CREATE TABLE tbl_NclCalc (
    IdNclCalc LONG NOT NULL,
    PRIMARY KEY (IdNclCalc)
);

CREATE TABLE tbl_NclTxt (
    IdNclTxt LONG NOT NULL,
    PRIMARY KEY (IdNclTxt)
);

CREATE TABLE tbl_Ouvrant (
    IdOuvrant LONG NOT NULL,
    PRIMARY KEY (IdOuvrant)
);

CREATE TABLE tbl_Palette (
    IdPalette LONG NOT NULL,
    PRIMARY KEY (IdPalette)
);

CREATE TABLE tbl_PclSysteme (
    IdPclSysteme LONG NOT NULL,
    PRIMARY KEY (IdPclSysteme)
);

CREATE TABLE tbl_PclTableau (
    IdPclTableau LONG NOT NULL,
    PRIMARY KEY (IdPclTableau)
);

CREATE TABLE tbl_PointSaisie (
    IdPtSaisie LONG NOT NULL,
    PRIMARY KEY (IdPtSaisie)
);

CREATE TABLE tbl_RempConfig (
    IdRempConfig LONG NOT NULL,
    PRIMARY KEY (IdRempConfig)
);

CREATE TABLE tbl_RempInfo (
    IdRempInfo LONG NOT NULL,
    PRIMARY KEY (IdRempInfo)
);

CREATE TABLE tbl_Script (
    Id LONG NOT NULL,
    PRIMARY KEY (Id)
);

CREATE TABLE tbl_TypePaFeuillure (
    IdTypePointAccroche LONG NOT NULL,
    PRIMARY KEY (IdTypePointAccroche)
);

CREATE TABLE tbl_TypePaProfil (
    IdTypePointAccroche LONG NOT NULL,
    PRIMARY KEY (IdTypePointAccroche)
);

CREATE TABLE tbl_Usinage (
    IdUsinage LONG NOT NULL,
    PRIMARY KEY (IdUsinage)
);

CREATE TABLE tbl_VarEvent (
    IdVarEvent LONG NOT NULL,
    PRIMARY KEY (IdVarEvent)
);

CREATE TABLE tbl_VarUser (
    IdVarUser LONG NOT NULL,
    PRIMARY KEY (IdVarUser)
);
