/*
 * Opens the parameter database and publishes it, with its table recordsets, as globals on which
 * lookups seek directly. par_OpenDB walks the Opens list, as far as the program variant allows,
 * and must run before a lookup; a local folder in CheminLocal counts only if set earlier. Each
 * recordset is one shared cursor, so a seek moves the current row for everybody who reads it. A
 * failure on the file or on a table ends the program, and resetParameterDatabase puts the globals
 * back to their unopened state.
 */
#include "datalayer/parameters/ParameterDatabase.h"

#include "datalayer/startup/Folders.h"
#include "datalayer/startup/ProgramVariant.h"

#include "framework/FrameworkMessages.h"
#include "platform/os/FileNames.h"
#include "platform/os/ProgramEnd.h"

namespace datalayer {

platform::DatabasePtr DbParametres;
platform::RecordsetPtr RsRefSociete;
platform::RecordsetPtr RsArtPrix;
platform::RecordsetPtr RsArticle;
platform::RecordsetPtr RsClsPrixBicolore;
platform::RecordsetPtr RsDecor;
platform::RecordsetPtr RsClsPrix;
platform::RecordsetPtr RsVarENV;
platform::RecordsetPtr RsFournisseur;
platform::RecordsetPtr RsDevise;
platform::RecordsetPtr RsArtRefFourn;
platform::RecordsetPtr RsObjet;
platform::RecordsetPtr RsGamme;
platform::RecordsetPtr RsSerie;
platform::RecordsetPtr RsRempTec;
platform::RecordsetPtr RsCPConfig;
platform::RecordsetPtr RsMessage;
QString CheminLocal;

namespace {

// Holds the address of the global rather than the recordset itself, so that one loop can assign
// the globals and another can reset them.
struct TableOpen {
    platform::RecordsetPtr *recordset;
    const char *table;
    const char *index;
};

// In the order of opening; Lotcourier and Tariffeed stop after the 14th.
const TableOpen Opens[] = {
    {&RsRefSociete, "tbl_RefSociete", "Cle_IdRefSoc"},
    {&RsArtPrix, "tbl_ArtPrix", "Cle_ArtPrix"},
    {&RsArticle, "tbl_Article", "Cle_Article"},
    {&RsClsPrixBicolore, "tbl_ClsPrixBicolore", "Cle_ClsPrixBicolore"},
    {&RsDecor, "tbl_Decor", "Cle_Decor"},
    {&RsClsPrix, "tbl_ClsPrix", "Cle_ClsPrix"},
    {&RsVarENV, "tbl_VarENV", "Cle_IdVarENV"},
    {&RsFournisseur, "tbl_Fournisseur", "Cle_IdFournisseur"},
    {&RsDevise, "tbl_Devise", "Cle_Devise"},
    {&RsArtRefFourn, "tbl_ArtRefFourn", "Cle_ArtRefFourn"},
    {&RsObjet, "tbl_Objet", "Cle_Objet"},
    {&RsGamme, "tbl_Gamme", "Cle_Gamme"},
    {&RsSerie, "tbl_Serie", "Cle_Serie"},
    {&RsRempTec, "tbl_RempTec", "Cle_RempTec"},
    {&RsCPConfig, "tbl_CP_Config", "Cle_CpConfig"},
    {&RsGamme, "tbl_Gamme", "Cle_Gamme"},
    {&RsSerie, "tbl_Serie", "Cle_Serie"},
    {&RsObjet, "tbl_Objet", "Cle_Objet"},
    {&RsMessage, "tbl_Message", "Cle_Message"},
};

} // namespace

QString parametersFolder()
{
    return CheminLocal.isEmpty() ? CheminData : CheminLocal;
}

void par_OpenDB()
{
    const QString path = platform::resolveNoCase(parametersFolder() + QStringLiteral("PARnox.MDB"));
    platform::DbError error;
    DbParametres = platform::JetDatabase::openFile(path, !Variant.writesDatabases, &error);
    if (DbParametres) {
        try {
            // The smaller of the two counts bounds the loop, so a variant asking for more tables
            // than the list holds cannot read past its end. With 14, the loop ends at tbl_RempTec
            // and the repeated entries are not reached.
            const int count = qMin<int>(Variant.parameterTables, std::size(Opens));
            for (int i = 0; i < count; ++i) {
                const TableOpen &open = Opens[i];
                // A second open of a table replaces the first recordset.
                if (*open.recordset)
                    (*open.recordset)->close();
                *open.recordset = platform::Recordset::openTable(DbParametres, QString::fromLatin1(open.table));
                (*open.recordset)->setIndex(QString::fromLatin1(open.index));
            }
            return;
        } catch (const platform::DbException &e) {
            // An exception from a table or an index lands on the same message as a file that did
            // not open, with its own number and description.
            error = e.error();
        }
    }
    framework::frm_MsgErreurOuvertureBase(path, error.number, error.description);
    platform::endProgram(1);
}

void resetParameterDatabase()
{
    // Tables listed twice are reset twice, which does nothing the second time. The recordsets are
    // released before the database they were opened on.
    for (const TableOpen &open : Opens)
        open.recordset->reset();
    DbParametres.reset();
    CheminLocal.clear();
}

} // namespace datalayer
