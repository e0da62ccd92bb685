-- Captions database "Captions_NOX.MDB": one table per screen language, each
-- holding the wording of the French keys that the programs translate.
-- Every language table carries the index Cle_Traduction; SQLite wants index
-- names unique in a file, so each is stored as "<table>_Cle_Traduction" (the
-- index lookup of the schema library resolves the Jet name per table).

CREATE TABLE sys_KAV (
    iVersion SHORT,
    oRevision BYTE
);

CREATE TABLE tbl_FRA_BEL (
    tRefTraduction TEXT(64) COLLATE NOCASE NOT NULL,
    tTraduction TEXT(255) COLLATE NOCASE,
    tFonctionLogiciel TEXT(1) COLLATE NOCASE
);
CREATE UNIQUE INDEX tbl_FRA_BEL_Cle_Traduction ON tbl_FRA_BEL (tRefTraduction);

CREATE TABLE tbl_FRA_FRA (
    tRefTraduction TEXT(64) COLLATE NOCASE NOT NULL,
    tTraduction TEXT(255) COLLATE NOCASE,
    tFonctionLogiciel TEXT(1) COLLATE NOCASE
);
CREATE UNIQUE INDEX tbl_FRA_FRA_Cle_Traduction ON tbl_FRA_FRA (tRefTraduction);

CREATE TABLE tbl_NDL_BEL (
    tRefTraduction TEXT(64) COLLATE NOCASE NOT NULL,
    tTraduction TEXT(255) COLLATE NOCASE,
    tFonctionLogiciel TEXT(1) COLLATE NOCASE
);
CREATE UNIQUE INDEX tbl_NDL_BEL_Cle_Traduction ON tbl_NDL_BEL (tRefTraduction);

CREATE TABLE tbl_NDL_NDL (
    tRefTraduction TEXT(64) COLLATE NOCASE NOT NULL,
    tTraduction TEXT(255) COLLATE NOCASE,
    tFonctionLogiciel TEXT(1) COLLATE NOCASE
);
CREATE UNIQUE INDEX tbl_NDL_NDL_Cle_Traduction ON tbl_NDL_NDL (tRefTraduction);

CREATE TABLE tbl_ENG_GBR (
    tRefTraduction TEXT(64) COLLATE NOCASE NOT NULL,
    tTraduction TEXT(255) COLLATE NOCASE,
    tFonctionLogiciel TEXT(1) COLLATE NOCASE
);
CREATE UNIQUE INDEX tbl_ENG_GBR_Cle_Traduction ON tbl_ENG_GBR (tRefTraduction);

CREATE TABLE tbl_DEU_DEU (
    tRefTraduction TEXT(64) COLLATE NOCASE NOT NULL,
    tTraduction TEXT(255) COLLATE NOCASE,
    tFonctionLogiciel TEXT(1) COLLATE NOCASE
);
CREATE UNIQUE INDEX tbl_DEU_DEU_Cle_Traduction ON tbl_DEU_DEU (tRefTraduction);

CREATE TABLE tbl_ESP_ESP (
    tRefTraduction TEXT(64) COLLATE NOCASE NOT NULL,
    tTraduction TEXT(255) COLLATE NOCASE,
    tFonctionLogiciel TEXT(1) COLLATE NOCASE
);
CREATE UNIQUE INDEX tbl_ESP_ESP_Cle_Traduction ON tbl_ESP_ESP (tRefTraduction);

CREATE TABLE tbl_ITA_ITA (
    tRefTraduction TEXT(64) COLLATE NOCASE NOT NULL,
    tTraduction TEXT(255) COLLATE NOCASE,
    tFonctionLogiciel TEXT(1) COLLATE NOCASE
);
CREATE UNIQUE INDEX tbl_ITA_ITA_Cle_Traduction ON tbl_ITA_ITA (tRefTraduction);

CREATE TABLE tbl_POLONAIS (
    tRefTraduction TEXT(64) COLLATE NOCASE NOT NULL,
    tTraduction TEXT(255) COLLATE NOCASE,
    tFonctionLogiciel TEXT(1) COLLATE NOCASE
);
CREATE UNIQUE INDEX tbl_POLONAIS_Cle_Traduction ON tbl_POLONAIS (tRefTraduction);

CREATE TABLE tbl_TCHEQUE (
    tRefTraduction TEXT(64) COLLATE NOCASE NOT NULL,
    tTraduction TEXT(255) COLLATE NOCASE,
    tFonctionLogiciel TEXT(1) COLLATE NOCASE
);
CREATE UNIQUE INDEX tbl_TCHEQUE_Cle_Traduction ON tbl_TCHEQUE (tRefTraduction);

CREATE TABLE tbl_RUSSE (
    tRefTraduction TEXT(64) COLLATE NOCASE NOT NULL,
    tTraduction TEXT(255) COLLATE NOCASE,
    tFonctionLogiciel TEXT(1) COLLATE NOCASE
);
CREATE UNIQUE INDEX tbl_RUSSE_Cle_Traduction ON tbl_RUSSE (tRefTraduction);

CREATE TABLE tbl_ESP_CAT (
    tRefTraduction TEXT(64) COLLATE NOCASE NOT NULL,
    tTraduction TEXT(255) COLLATE NOCASE,
    tFonctionLogiciel TEXT(1) COLLATE NOCASE
);
CREATE UNIQUE INDEX tbl_ESP_CAT_Cle_Traduction ON tbl_ESP_CAT (tRefTraduction);

CREATE TABLE tbl_POR_POR (
    tRefTraduction TEXT(64) COLLATE NOCASE NOT NULL,
    tTraduction TEXT(255) COLLATE NOCASE,
    tFonctionLogiciel TEXT(1) COLLATE NOCASE
);
CREATE UNIQUE INDEX tbl_POR_POR_Cle_Traduction ON tbl_POR_POR (tRefTraduction);

CREATE TABLE tbl_NORVEGIEN (
    tRefTraduction TEXT(64) COLLATE NOCASE NOT NULL,
    tTraduction TEXT(255) COLLATE NOCASE,
    tFonctionLogiciel TEXT(1) COLLATE NOCASE
);
CREATE UNIQUE INDEX tbl_NORVEGIEN_Cle_Traduction ON tbl_NORVEGIEN (tRefTraduction);

CREATE TABLE tbl_SUEDOIS (
    tRefTraduction TEXT(64) COLLATE NOCASE NOT NULL,
    tTraduction TEXT(255) COLLATE NOCASE,
    tFonctionLogiciel TEXT(1) COLLATE NOCASE
);
CREATE UNIQUE INDEX tbl_SUEDOIS_Cle_Traduction ON tbl_SUEDOIS (tRefTraduction);

CREATE TABLE tbl_DANOIS (
    tRefTraduction TEXT(64) COLLATE NOCASE NOT NULL,
    tTraduction TEXT(255) COLLATE NOCASE,
    tFonctionLogiciel TEXT(1) COLLATE NOCASE
);
CREATE UNIQUE INDEX tbl_DANOIS_Cle_Traduction ON tbl_DANOIS (tRefTraduction);

CREATE TABLE tbl_FINNOIS (
    tRefTraduction TEXT(64) COLLATE NOCASE NOT NULL,
    tTraduction TEXT(255) COLLATE NOCASE,
    tFonctionLogiciel TEXT(1) COLLATE NOCASE
);
CREATE UNIQUE INDEX tbl_FINNOIS_Cle_Traduction ON tbl_FINNOIS (tRefTraduction);

CREATE TABLE tbl_FRA_CAN (
    tRefTraduction TEXT(64) COLLATE NOCASE NOT NULL,
    tTraduction TEXT(255) COLLATE NOCASE,
    tFonctionLogiciel TEXT(1) COLLATE NOCASE
);
CREATE UNIQUE INDEX tbl_FRA_CAN_Cle_Traduction ON tbl_FRA_CAN (tRefTraduction);

-- Usage record of each key and place, kept only in developer mode.
CREATE TABLE tbl_SysInfo (
    tRefTraduction TEXT(64) COLLATE NOCASE NOT NULL,
    tFonctionLogiciel TEXT(1) COLLATE NOCASE,
    tSourceForm TEXT(64) COLLATE NOCASE,
    tSourceControl TEXT(64) COLLATE NOCASE,
    tSourceControlIndex TEXT(10) COLLATE NOCASE,
    daLastAccess DATETIME
);
CREATE INDEX Cle_SysInfo ON tbl_SysInfo (tRefTraduction, tFonctionLogiciel, tSourceForm, tSourceControl, tSourceControlIndex);
