-- Tracking database "ZAVavu.MDB" (data folder): production tracking of items and
-- the computed labour copied from the fabrication database.

CREATE TABLE sys_KAV (
    iVersion SHORT,
    oRevision BYTE
);

CREATE TABLE tbl_Trace_REP (
    PtrIdProjet LONG NOT NULL,
    iPtrIdElevation SHORT NOT NULL
);
CREATE INDEX Cle_Trace_REP ON tbl_Trace_REP (PtrIdProjet, iPtrIdElevation);

CREATE TABLE tbl_Suivi_REP (
    PtrIdProjet LONG NOT NULL,
    iPtrIdElevation SHORT NOT NULL
);
CREATE INDEX Cle_Suivi_REP ON tbl_Suivi_REP (PtrIdProjet, iPtrIdElevation);

CREATE TABLE tbl_SAV (
    PtrIdProjet LONG NOT NULL,
    iPtrIdElevation SHORT NOT NULL
);
CREATE INDEX Cle_SAV ON tbl_SAV (PtrIdProjet, iPtrIdElevation);

CREATE TABLE tbl_Suivi_VIT (
    PtrIdProjet LONG NOT NULL,
    iPtrIdElevation SHORT NOT NULL
);
CREATE INDEX Cle_Suivi_VIT ON tbl_Suivi_VIT (PtrIdProjet, iPtrIdElevation);

-- Computed labour of items: the fabrication labour rows copied by field name.
CREATE TABLE tbl_MO_Calcule (
    PtrIdProjet LONG NOT NULL,
    iPtrIdElevation SHORT NOT NULL,
    PtrIdPosteMo LONG,
    sUniteMO SINGLE
);
CREATE INDEX Cle_MO_Calcule ON tbl_MO_Calcule (PtrIdProjet, iPtrIdElevation);
