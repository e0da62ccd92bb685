// Rows of the system database; see SystemRows.h. The object kinds are coded
// group x 100 + type; the start-up looks them up by their French names, so the
// names are exactly those the programs ask for.
#include "tools/noxinstall/SystemRows.h"

#include "datalayer/schema/DatabaseWriter.h"

namespace noxinstall {

// The list is built on the first call and the same object is returned afterwards, so callers may
// keep the reference. writeSystemRows() stores the entries in this order, station flags first.
const QList<FlagDefinition> &flagDefinitions()
{
    // Defaults are kept as text whatever the type letter says, because both the database column
    // and the settings file take them as written. A number such as 1.5 therefore needs a decimal
    // point here, and an empty string stands for a text flag that starts blank.
    static const QList<FlagDefinition> flags = {
        // Station flags.
        {"S_Log_CheminBD", true, "T", ""},
        {"S_Log_FichierUDL", true, "T", ""},
        {"S_Log_CheminPDF", true, "T", ""},
        {"S_Log_CheminARCHIVE", true, "T", ""},
        {"S_Log_NomProgBRENK_MR", true, "T", ""},
        {"S_Log_NomProgBRENK_3D", true, "T", ""},
        {"S_Log_LangueEcran", true, "O", "1"},
        {"S_Log_ToucheTABgridCell", true, "B", "0"},
        {"S_Log_BD_EnLocal", true, "B", "0"},
        {"S_Imp_Glo_AffichageParPreference", true, "O", "3"},
        // Company flags.
        {"E_Divers_IdSite", false, "O", "0"},
        {"E_Divers_NomSite", false, "T", ""},
        {"E_Divers_DescriptionSite", false, "T", ""},
        {"E_Divers_NomSociete", false, "T", ""},
        {"E_Divers_TypeSeparateurCSV", false, "O", "1"},
        {"E_Divers_TypeEncadrementCSV", false, "O", "0"},
        {"E_Divers_SaisieFab_Int_Ext", false, "O", "0"},
        {"E_Divers_TempUniteMO", false, "S", "60"},
        {"E_Imp_Arc_idConfigDessin", false, "L", "1"},
        {"E_Imp_ARC_AvecDessin", false, "B", "-1"},
        {"E_Imp_FA_CondenserDescription", false, "B", "0"},
        {"E_Imp_Glo_Ma_Gauche", false, "S", "1.5"},
        {"E_Imp_Glo_Ma_Droite", false, "S", "1"},
        {"E_Imp_Glo_Ma_Haut", false, "S", "1.5"},
        {"E_Imp_Glo_Ma_Bas", false, "S", "1"},
        {"E_Imp_Glo_FontName", false, "T", "Arial"},
        {"E_Imp_CP_PrecisionDetail", false, "I", "2"},
        {"E_Imp_CP_PrecisionTotaux", false, "I", "2"},
        {"E_Imp_CV_PrecisionDetail", false, "I", "2"},
        {"E_Imp_CV_PrecisionTotaux", false, "I", "2"},
        {"E_Imp_Cdes_PrecisionDetail", false, "I", "2"},
        {"E_Imp_Cdes_PrecisionTotaux", false, "I", "2"},
        {"E_Imp_CM_PrecisionDetail", false, "I", "2"},
        {"E_Imp_CM_PrecisionTotaux", false, "I", "2"},
        {"E_Prix_Caclul_Precision", false, "I", "2"},
    };
    return flags;
}

// The French text is more than wording: it also forms the caption key, so "Prix non trouvé" is
// looked up as "Msg:Prix non trouvé". Rewording an entry changes that key, and anything that seeks
// the old one no longer finds it.
const QList<SystemMessage> &systemMessages()
{
    // Ids are written out rather than taken from the position, so entries can be moved without
    // renumbering a message.
    static const QList<SystemMessage> messages = {
        {1, "Profil hors barre", "Profile longer than the bar"},
        {2, "Prix non trouvé", "Price not found"},
        {3, "Décor non disponible pour cet article", "Decor not available for this article"},
        {4, "Vérifier les dimensions", "Check the dimensions"},
        {5, "Assemblage impossible", "Assembly not possible"},
        {6, "Poids du vantail trop élevé", "Sash too heavy"},
        {7, "Ferrure hors plage", "Fitting out of range"},
        {8, "Vitrage hors dimensions", "Glazing out of size"},
        {9, "Renfort obligatoire", "Reinforcement required"},
        {10, "Prévoir une pièce d'appui", "A sill is needed"},
    };
    return messages;
}

namespace {

// Group and type are kept apart because tbl_SysObjet has a column for each. The combined code
// follows from them: {3, 6} is 3 x 100 + 6 = 306. A type must stay below 100, or its code would
// run into the next group's.
struct Kind {
    int group;
    int type;
    const char *name;
};

// Object groups and their types; the 63 names the start-up loads are all here.
const Kind kObjects[] = {
    {1, 0, "Dormants frappe"},
    {2, 0, "Dormants coulissant"},
    {3, 0, "Traverses dormant"},
    {3, 1, "Dor Trav normal"},
    {3, 2, "Dor trav sans feuillure"},
    {3, 3, "Dor Trav disymetrique"},
    {3, 4, "Dor trav renforce INT"},
    {3, 5, "Dor trav renforce EXT"},
    {3, 6, "Dor trav volet integre"},
    {4, 0, "Ouvrants frappe"},
    {5, 0, "Ouvrants coulissant"},
    {5, 1, "Ouv montant de tete"},
    {5, 2, "Ouv traverse haute basse"},
    {6, 0, "Traverses ouvrant"},
    {6, 1, "Ouv trav normal"},
    {6, 2, "Ouv trav coulissant"},
    {6, 3, "Ouv Trav disymetrique"},
    {7, 0, "Intermediaires"},
    {8, 0, "Habillages"},
    {9, 0, "BTC"},
    {10, 0, "Profils complementaires"},
    {10, 1, "Profil comp"},
    {10, 2, "Profil liaison"},
    {11, 0, "Profils accessoires"},
    {11, 1, "Profil acc"},
    {11, 2, "Seuil"},
    {11, 3, "Chicane"},
    {11, 4, "Reducteur"},
    {11, 5, "Epine"},
    {11, 6, "Isolateur"},
    {11, 7, "Serreur"},
    {11, 8, "Capot"},
    {12, 0, "Parcl. et Elarg."},
    {12, 1, "Clips"},
    {13, 0, "Joints"},
    {14, 0, "Remplissages"},
    {14, 1, "Remp vitrage"},
    {14, 2, "Remp panneau"},
    {15, 0, "Accessoires"},
    {15, 1, "Accessoire"},
    {15, 2, "Accessoire avec dim"},
    {15, 3, "Aerateur"},
    {16, 0, "Renforts"},
    {16, 1, "Renfort"},
    {16, 2, "Renfort Exterieur"},
    {16, 3, "Renfort Interieur"},
    {17, 0, "Profils Mur rideau"},
    {18, 0, "Poteaux"},
    {18, 1, "ObjetPoteauFictif"},
    {19, 0, "Profiles volet"},
    {19, 1, "Coffre"},
    {19, 2, "Coulisse simple"},
    {19, 3, "Coulisse double"},
    {19, 4, "Coffre volet integre"},
    {19, 5, "Lame"},
    {19, 6, "Lame Finale"},
    {20, 0, "Profiles remplissage"},
    {20, 1, "Latte"},
    {20, 2, "Lame jalousie"},
    {21, 0, "Structures"},
    {22, 0, "PTB"},
    {22, 1, "Profil PTB"},
    {22, 2, "Profil PTB Cadre"},
};

// One row of tbl_SysFeuillure, numbered by group and type like the object kinds, but in a
// numbering of its own: {1, 0} here is unrelated to {1, 0} in kObjects.
struct Rebate {
    int group;
    int type;
    const char *name;
    bool hideTitle;
};

// Type 0 carries the name of the group itself and the higher types are its members, so {2, 0}
// heads {2, 1} and {2, 2}. Only {3, 0} sets hideTitle.
const Rebate kRebates[] = {
    {1, 0, "Feuillures dormant", false}, {1, 1, "Feuillure de frappe", false},   {1, 2, "Feuillure de vitrage", false},
    {2, 0, "Feuillures ouvrant", false}, {2, 1, "Feuillure de parclose", false}, {2, 2, "Feuillure de panneau", false},
    {3, 0, "Feuillures volet", true},    {3, 1, "Feuillure de coffre", false},
};

// The id is stored as given, so the order of the entries carries no meaning and the gaps between
// ids are harmless.
struct Interface {
    int id;
    const char *name;
};

// Interface names shown after " : " in the programs' captions.
const Interface kInterfaces[] = {{999, "Foliopress"}, {43, "Lotcourier"}, {8, "Tariffeed"}};

// The fields follow the column order of the tbl_ProtocolCN insert below, where parameterKind goes
// to oTypeParametrage and folder to tDirName.
struct Protocol {
    int id;
    const char *name;
    const char *type;
    int parameterKind;
    const char *extension;
    const char *folder;
};

// The extension is stored without a dot and the folder as a bare name without a separator, so a
// new entry should keep to the same form.
const Protocol kProtocols[] = {
    {1, "Scie de coupe", "U", 1, "CSV", "Scie"},
    {2, "Centre d'usinage", "U", 1, "NC", "Usinage"},
    {3, "Soudeuse", "S", 0, "TXT", "Soudure"},
};

} // namespace

// Fills six tables one after the other and stops at the first insert that fails. Rows written
// before the failure are not undone here, which is why the caller's transaction matters: rolling
// it back is what removes a half-filled set. Nothing is deleted or looked up first, so the
// function expects tables that do not hold these rows yet.
bool writeSystemRows(schema::DatabaseWriter &writer)
{
    for (const FlagDefinition &flag : flagDefinitions()) {
        // Column names and values are matched by position, so a column added to one list needs its
        // value at the same place in the other.
        if (!writer.insert(QStringLiteral("tbl_FlagDefinition"),
                           {QStringLiteral("tNomFlag"), QStringLiteral("bFlagStation"), QStringLiteral("tTypeFlag"),
                            QStringLiteral("tValeurParDefaut")},
                           {QString::fromUtf8(flag.name), flag.station, QString::fromUtf8(flag.type),
                            QString::fromUtf8(flag.defaultValue)}))
            return false;
    }
    // Headings (type 0) and their members are written alike, as separate rows; only the type
    // number tells them apart.
    for (const Kind &kind : kObjects) {
        if (!writer.insert(QStringLiteral("tbl_SysObjet"),
                           {QStringLiteral("iIdGroupeObjet"), QStringLiteral("oIdTypeObjet"), QStringLiteral("tNom")},
                           {kind.group, kind.type, QString::fromUtf8(kind.name)}))
            return false;
    }
    // hideTitle is passed as a bool beside the numbers and the name, so this list mixes value
    // types and relies on each converting to a variant.
    for (const Rebate &rebate : kRebates) {
        if (!writer.insert(QStringLiteral("tbl_SysFeuillure"),
                           {QStringLiteral("oIdGroupeFeuillure"), QStringLiteral("oIdTypeFeuillure"),
                            QStringLiteral("tNom"), QStringLiteral("bHideTitle")},
                           {rebate.group, rebate.type, QString::fromUtf8(rebate.name), rebate.hideTitle}))
            return false;
    }
    for (const Interface &entry : kInterfaces) {
        if (!writer.insert(QStringLiteral("tbl_Interfaces"), {QStringLiteral("IdInterface"), QStringLiteral("tNom")},
                           {entry.id, QString::fromUtf8(entry.name)}))
            return false;
    }
    // Only the id and the French text go into this table; the English wording in the same entry is
    // left out, as it serves the captions.
    for (const SystemMessage &message : systemMessages()) {
        // The texts hold accented letters, so they must be decoded as UTF-8: read as Latin-1, the
        // "é" of "trouvé" would be stored as two wrong characters.
        if (!writer.insert(QStringLiteral("tbl_MessageKAV"), {QStringLiteral("IdMessage"), QStringLiteral("TMessage")},
                           {message.id, QString::fromUtf8(message.text)}))
            return false;
    }
    for (const Protocol &protocol : kProtocols) {
        if (!writer.insert(
                QStringLiteral("tbl_ProtocolCN"),
                {QStringLiteral("IdProtocol"), QStringLiteral("tNom"), QStringLiteral("tType"),
                 QStringLiteral("oTypeParametrage"), QStringLiteral("tFileExtension"), QStringLiteral("tDirName")},
                {protocol.id, QString::fromUtf8(protocol.name), QString::fromUtf8(protocol.type),
                 protocol.parameterKind, QString::fromUtf8(protocol.extension), QString::fromUtf8(protocol.folder)}))
            return false;
    }
    // Reached only when every insert of all six tables has succeeded.
    return true;
}

} // namespace noxinstall
