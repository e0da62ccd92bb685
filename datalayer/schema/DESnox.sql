-- Profile drawing database "DESnox.mdb" (data folder): the drawn section of each
-- profile, keyed by profile id and name (the keys that the placement records of
-- a stored item drawing carry). Each bin column is one drawing layer in the
-- suite's compressed form. The Jet index "PrimaryKey" is the PRIMARY KEY clause.

CREATE TABLE sys_KAV (
    iVersion SHORT,
    oRevision BYTE
);

CREATE TABLE Tbl_Dessins_Profils (
    IdProfil LONG NOT NULL,
    tNomProfil TEXT(50) COLLATE NOCASE NOT NULL,
    binPrimaire LONGBINARY,
    binPointAccroche LONGBINARY,
    binTrait LONGBINARY,
    binConge LONGBINARY,
    binTexte LONGBINARY,
    binCote LONGBINARY,
    binPointCote LONGBINARY,
    binHachure LONGBINARY,
    binPointHachure LONGBINARY,
    binMotif LONGBINARY,
    binDessinIma LONGBINARY,
    PRIMARY KEY (IdProfil, tNomProfil)
);

CREATE TABLE Tbl_Rubriques (
    IdRubrique LONG NOT NULL,
    tNom TEXT(50) COLLATE NOCASE,
    PRIMARY KEY (IdRubrique)
);

CREATE TABLE Tbl_Familles (
    IdFamille LONG NOT NULL,
    PtrIdRubrique LONG,
    tNom TEXT(50) COLLATE NOCASE,
    PRIMARY KEY (IdFamille)
);
CREATE INDEX IndexRubrique ON Tbl_Familles (PtrIdRubrique);

CREATE TABLE Tbl_FamillesProfils (
    PtrIdFamille LONG NOT NULL,
    IdProfil LONG NOT NULL,
    tNomProfil TEXT(50) COLLATE NOCASE
);
CREATE INDEX IndexFamille ON Tbl_FamillesProfils (PtrIdFamille);

CREATE TABLE tbl_DescId (
    tOrigine TEXT(2) COLLATE NOCASE NOT NULL,
    Id LONG NOT NULL,
    IdLigne LONG NOT NULL DEFAULT 0,
    oLangue BYTE NOT NULL DEFAULT 0,
    oLangueCreation BYTE,
    tDescription TEXT(255) COLLATE NOCASE,
    PRIMARY KEY (tOrigine, Id, IdLigne, oLangue)
);
