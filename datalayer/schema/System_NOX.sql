-- System database "System_NOX.mdb": the constants of the software (settings flag
-- definitions, object and rebate kinds, numbered messages, interface names,
-- machine protocols). Shipped read-only in the system folder's "Mdb" folder.
-- Column types are Jet types; text compares without case like Jet.

-- One definition per settings flag; the reader ends the program on a flag
-- without a row, so every flag the programs read must be defined here.
CREATE TABLE tbl_FlagDefinition (
    tNomFlag TEXT(64) COLLATE NOCASE NOT NULL,
    bFlagStation BIT DEFAULT 0,
    tTypeFlag TEXT(1) COLLATE NOCASE,
    tValeurParDefaut TEXT(255) COLLATE NOCASE,
    PRIMARY KEY (tNomFlag)
);
CREATE UNIQUE INDEX Cle_Flag ON tbl_FlagDefinition (tNomFlag);

CREATE TABLE tbl_Interfaces (
    IdInterface LONG NOT NULL,
    tNom TEXT(50) COLLATE NOCASE,
    PRIMARY KEY (IdInterface)
);

CREATE TABLE tbl_MessageKAV (
    IdMessage LONG NOT NULL,
    TMessage TEXT(255) COLLATE NOCASE,
    PRIMARY KEY (IdMessage)
);
CREATE UNIQUE INDEX Cle_IdMessage ON tbl_MessageKAV (IdMessage);
CREATE INDEX Cle_Message ON tbl_MessageKAV (TMessage);

CREATE TABLE tbl_ProtocolCN (
    IdProtocol LONG NOT NULL,
    tNom TEXT(50) COLLATE NOCASE,
    tType TEXT(1) COLLATE NOCASE,
    oTypeParametrage BYTE DEFAULT 0,
    tFileExtension TEXT(10) COLLATE NOCASE,
    tDirName TEXT(64) COLLATE NOCASE,
    PRIMARY KEY (IdProtocol)
);
CREATE UNIQUE INDEX Cle_Protocol_Id ON tbl_ProtocolCN (IdProtocol);

-- Rebate kinds: code = 100 x group + type; the group's own row has type 0.
CREATE TABLE tbl_SysFeuillure (
    oIdGroupeFeuillure BYTE NOT NULL,
    oIdTypeFeuillure BYTE NOT NULL DEFAULT 0,
    tNom TEXT(64) COLLATE NOCASE,
    bHideTitle BIT DEFAULT 0,
    PRIMARY KEY (oIdGroupeFeuillure, oIdTypeFeuillure)
);
CREATE UNIQUE INDEX Cle_SysFeuillure ON tbl_SysFeuillure (oIdGroupeFeuillure, oIdTypeFeuillure);
CREATE INDEX Cle_NomFeuillure ON tbl_SysFeuillure (tNom);

-- Object kinds: code = 100 x group + type; the group's own row has type 0.
CREATE TABLE tbl_SysObjet (
    iIdGroupeObjet SHORT NOT NULL,
    oIdTypeObjet SHORT NOT NULL DEFAULT 0,
    tNom TEXT(64) COLLATE NOCASE,
    PRIMARY KEY (iIdGroupeObjet, oIdTypeObjet)
);
CREATE UNIQUE INDEX Cle_SysObjet ON tbl_SysObjet (iIdGroupeObjet, oIdTypeObjet);
CREATE INDEX Cle_NomObjet ON tbl_SysObjet (tNom);

CREATE TABLE sys_KAV (
    iVersion SHORT,
    oRevision BYTE
);

-- System variables: opened at start-up, read by none of the programs.
CREATE TABLE tbl_Variables (
    Id LONG NOT NULL,
    tNom TEXT(64) COLLATE NOCASE,
    tValeur TEXT(255) COLLATE NOCASE,
    PRIMARY KEY (Id)
);
CREATE UNIQUE INDEX Par_Id ON tbl_Variables (Id);
