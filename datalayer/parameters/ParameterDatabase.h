// The parameter database "PARnox.MDB" and its indexed table recordsets, shared
// by the parameter lookups, the environment variables, Foliopress's messages
// and Tariffeed's price updates for the whole run.
//
// par_OpenDB opens the database shared, writable for the program that writes
// prices (Tariffeed) and read-only for the others (ProgramVariant), and then the table-type recordsets in a fixed order, each on its index.
// Foliopress opens all nineteen; Lotcourier and Tariffeed (ProgramVariant)
// stop after the fourteenth and have neither RsCPConfig nor RsMessage. The
// later opens of tbl_Gamme, tbl_Serie and tbl_Objet replace the first ones,
// so one live recordset per table remains. A recordset stays where the last
// seek left it: readers never rely on a previous position. There is no close
// routine: a program closes DbParametres itself.
#pragma once

#include "platform/db/JetDatabase.h"
#include "platform/db/Recordset.h"

#include <QString>

namespace datalayer {

extern platform::DatabasePtr DbParametres;
extern platform::RecordsetPtr RsRefSociete;      // tbl_RefSociete, Cle_IdRefSoc
extern platform::RecordsetPtr RsArtPrix;         // tbl_ArtPrix, Cle_ArtPrix
extern platform::RecordsetPtr RsArticle;         // tbl_Article, Cle_Article
extern platform::RecordsetPtr RsClsPrixBicolore; // tbl_ClsPrixBicolore, Cle_ClsPrixBicolore
extern platform::RecordsetPtr RsDecor;           // tbl_Decor, Cle_Decor
extern platform::RecordsetPtr RsClsPrix;         // tbl_ClsPrix, Cle_ClsPrix
extern platform::RecordsetPtr RsVarENV;          // tbl_VarENV, Cle_IdVarENV
extern platform::RecordsetPtr RsFournisseur;     // tbl_Fournisseur, Cle_IdFournisseur
extern platform::RecordsetPtr RsDevise;          // tbl_Devise, Cle_Devise
extern platform::RecordsetPtr RsArtRefFourn;     // tbl_ArtRefFourn, Cle_ArtRefFourn
extern platform::RecordsetPtr RsObjet;           // tbl_Objet, Cle_Objet
extern platform::RecordsetPtr RsGamme;           // tbl_Gamme, Cle_Gamme
extern platform::RecordsetPtr RsSerie;           // tbl_Serie, Cle_Serie
extern platform::RecordsetPtr RsRempTec;         // tbl_RempTec, Cle_RempTec
extern platform::RecordsetPtr RsCPConfig;        // tbl_CP_Config, Cle_CpConfig (Foliopress)
extern platform::RecordsetPtr RsMessage;         // tbl_Message, Cle_Message (Foliopress)

// The folder of a local copy of the data folder; none of the programs sets
// it, so the parameter and miscellaneous databases stay in CheminData.
extern QString CheminLocal;

// Opens DbParametres and its recordsets; any failure shows the database-open
// error with the file's path and ends the program.
void par_OpenDB();

// The folder holding the parameter and miscellaneous databases.
QString parametersFolder();

// Forgets the database and its recordsets (tests).
void resetParameterDatabase();

} // namespace datalayer
