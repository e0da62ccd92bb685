-- Price source database of the price import (any ".MDB" file, or a server
-- reached through a data-link file): the pending price rows and the error rows
-- that the import adds for references it could not match.

CREATE TABLE tbl_ImportPrixArticles (
    Id_OdreImportPrixArticles INTEGER PRIMARY KEY,
    bReady BIT DEFAULT 0,
    Reference TEXT(50) COLLATE NOCASE,
    ReferenceFournisseur TEXT(100) COLLATE NOCASE,
    Description TEXT(255) COLLATE NOCASE,
    Decor TEXT(50) COLLATE NOCASE,
    Classe TEXT(50) COLLATE NOCASE,
    Prix TEXT(20) COLLATE NOCASE,
    PrixForfaitaire TEXT(5) COLLATE NOCASE
);

CREATE TABLE tbl_Error_PrixArticle (
    ID INTEGER PRIMARY KEY,
    Erreur LONG,
    daDate DATETIME,
    Description MEMO COLLATE NOCASE
);
