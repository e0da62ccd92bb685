/*
 * Fills a set of global integers with codes looked up by name in the system database. One table
 * pairs each name with the address of its global, and loading, listing and resetting all walk that
 * table, so they cover the same entries in the same order. sys_Init hands the names to
 * sys_ObjetCodes as one list and stores the results by position. The globals are plain shared
 * state without a lock, so the load must finish before other code reads them.
 */
#include "datalayer/startup/ObjectCodes.h"

#include "datalayer/startup/SystemDatabase.h"

#include <QStringList>

namespace datalayer {

// A global added here also needs an entry in the table below; without one it stays 0 after
// sys_Init, and resetObjectCodes passes over it.
int CodeDormantsFrappe = 0;
int CodeDormantsCoulissant = 0;
int CodeTraversesDormant = 0;
int CodeOuvrantsFrappe = 0;
int CodeOuvrantsCoulissant = 0;
int CodeTraversesOuvrant = 0;
int CodeIntermediaires = 0;
int CodeHabillages = 0;
int CodeBTC = 0;
int CodeProfilsComplementaires = 0;
int CodeProfilsAccessoires = 0;
int CodeParclEtElarg = 0;
int CodeJoints = 0;
int CodeRemplissages = 0;
int CodeAccessoires = 0;
int CodeRenforts = 0;
int CodeProfilsMurRideau = 0;
int CodePoteaux = 0;
int CodeProfilesVolet = 0;
int CodeProfilesRemplissage = 0;
int CodeStructures = 0;
int CodePTB = 0;
int CodeDorTravNormal = 0;
int CodeDorTravSansFeuillure = 0;
int CodeDorTravDisymetrique = 0;
int CodeDorTravRenforceINT = 0;
int CodeDorTravRenforceEXT = 0;
int CodeDorTravVoletIntegre = 0;
int CodeOuvTravNormal = 0;
int CodeOuvTravCoulissant = 0;
int CodeOuvTravDisymetrique = 0;
int CodeProfilComp = 0;
int CodeProfilAcc = 0;
int CodeAccessoire = 0;
int CodeAccessoireAvecDim = 0;
int CodeRenfort = 0;
int CodeSeuil = 0;
int CodeChicane = 0;
int CodeOuvMontantDeTete = 0;
int CodeOuvTraverseHauteBasse = 0;
int CodeReducteur = 0;
int CodeEpine = 0;
int CodeClips = 0;
int CodeRenfortExterieur = 0;
int CodeRenfortInterieur = 0;
int CodeIsolateur = 0;
int CodeSerreur = 0;
int CodeCapot = 0;
int CodeCoffre = 0;
int CodeCoulisseSimple = 0;
int CodeCoulisseDouble = 0;
int CodeCoffreVoletIntegre = 0;
int CodeLame = 0;
int CodeLameFinale = 0;
int CodeAerateur = 0;
int CodeLatte = 0;
int CodeLameJalousie = 0;
int CodeRempVitrage = 0;
int CodeRempPanneau = 0;
int CodePoteauFictif = 0;
int CodeProfilLiaison = 0;
int CodeProfilPTB = 0;
int CodeProfilPTBCadre = 0;
// Tells a 0 that was loaded, for a name without a row, from the 0 that is only the start value.
bool CodesObjetsCharges = false;

namespace {

// Ties a lookup name to the global that receives its code. The pointer refers to a namespace-level
// variable, so it stays valid for the whole run and owns nothing.
struct ObjectCode {
    // Passed to the lookup exactly as spelled, so it must match the database's name; "Renfort" and
    // "Renforts" are two separate entries.
    const char *name;
    int *global;
};

// The order is the order of the lookups.
const ObjectCode Codes[] = {
    {"Dormants frappe", &CodeDormantsFrappe},
    {"Dormants coulissant", &CodeDormantsCoulissant},
    {"Traverses dormant", &CodeTraversesDormant},
    {"Ouvrants frappe", &CodeOuvrantsFrappe},
    {"Ouvrants coulissant", &CodeOuvrantsCoulissant},
    {"Traverses ouvrant", &CodeTraversesOuvrant},
    {"Intermediaires", &CodeIntermediaires},
    {"Habillages", &CodeHabillages},
    {"BTC", &CodeBTC},
    {"Profils complementaires", &CodeProfilsComplementaires},
    {"Profils accessoires", &CodeProfilsAccessoires},
    {"Parcl. et Elarg.", &CodeParclEtElarg},
    {"Joints", &CodeJoints},
    {"Remplissages", &CodeRemplissages},
    {"Accessoires", &CodeAccessoires},
    {"Renforts", &CodeRenforts},
    {"Profils Mur rideau", &CodeProfilsMurRideau},
    {"Poteaux", &CodePoteaux},
    {"Profiles volet", &CodeProfilesVolet},
    {"Profiles remplissage", &CodeProfilesRemplissage},
    {"Structures", &CodeStructures},
    {"PTB", &CodePTB},
    {"Dor Trav normal", &CodeDorTravNormal},
    {"Dor trav sans feuillure", &CodeDorTravSansFeuillure},
    {"Dor Trav disymetrique", &CodeDorTravDisymetrique},
    {"Dor trav renforce INT", &CodeDorTravRenforceINT},
    {"Dor trav renforce EXT", &CodeDorTravRenforceEXT},
    {"Dor trav volet integre", &CodeDorTravVoletIntegre},
    {"Ouv trav normal", &CodeOuvTravNormal},
    {"Ouv trav coulissant", &CodeOuvTravCoulissant},
    {"Ouv Trav disymetrique", &CodeOuvTravDisymetrique},
    {"Profil comp", &CodeProfilComp},
    {"Profil acc", &CodeProfilAcc},
    {"Accessoire", &CodeAccessoire},
    {"Accessoire avec dim", &CodeAccessoireAvecDim},
    {"Renfort", &CodeRenfort},
    {"Seuil", &CodeSeuil},
    {"Chicane", &CodeChicane},
    {"Ouv montant de tete", &CodeOuvMontantDeTete},
    {"Ouv traverse haute basse", &CodeOuvTraverseHauteBasse},
    {"Reducteur", &CodeReducteur},
    {"Epine", &CodeEpine},
    {"Clips", &CodeClips},
    {"Renfort Exterieur", &CodeRenfortExterieur},
    {"Renfort Interieur", &CodeRenfortInterieur},
    {"Isolateur", &CodeIsolateur},
    {"Serreur", &CodeSerreur},
    {"Capot", &CodeCapot},
    {"Coffre", &CodeCoffre},
    {"Coulisse simple", &CodeCoulisseSimple},
    {"Coulisse double", &CodeCoulisseDouble},
    {"Coffre volet integre", &CodeCoffreVoletIntegre},
    {"Lame", &CodeLame},
    {"Lame Finale", &CodeLameFinale},
    {"Aerateur", &CodeAerateur},
    {"Latte", &CodeLatte},
    {"Lame jalousie", &CodeLameJalousie},
    {"Remp vitrage", &CodeRempVitrage},
    {"Remp panneau", &CodeRempPanneau},
    {"ObjetPoteauFictif", &CodePoteauFictif},
    {"Profil liaison", &CodeProfilLiaison},
    {"Profil PTB", &CodeProfilPTB},
    {"Profil PTB Cadre", &CodeProfilPTBCadre},
};

} // namespace

// The flag is not tested here, so a second call looks every name up again and overwrites the
// globals.
void sys_Init()
{
    // The result must hold one code per name in the order asked, with a 0 kept in place for a
    // missing name; a dropped entry would shift the later codes onto the wrong globals.
    const QList<int> codes = sys_ObjetCodes(objectCodeNames());
    // The index links both lists: entry 2 is "Traverses dormant", so codes[2] goes to
    // CodeTraversesDormant.
    for (std::size_t i = 0; i < std::size(Codes); ++i)
        *Codes[i].global = codes[qsizetype(i)];
    // Set last, so true means that every global in the table has been assigned.
    CodesObjetsCharges = true;
}

QStringList objectCodeNames()
{
    QStringList names;
    for (const ObjectCode &code : Codes)
        names << QString::fromUtf8(code.name);
    return names;
}

// Clears the flag along with the values, so the state is again that of a program start and
// sys_Init can load afresh.
void resetObjectCodes()
{
    for (const ObjectCode &code : Codes)
        *code.global = 0;
    CodesObjetsCharges = false;
}

} // namespace datalayer
