// The suite's vocabulary: the label routines that turn the small numeric
// codes stored in the databases (kinds, states, types) into the text shown to
// the user.
//
// Each routine maps its code to a French caption key and passes the key
// through trd_Traduire, so the user sees it in the screen language. The keys
// are kept exactly as the captions database knows them, misspellings
// included: changing one silently loses its translations. A code a table does
// not list gives the empty text unless the routine names another fallback.
// Codes are bytes in the databases; flags are "not 0" tests.
//
// Callers: the item sheet (service, opening kind) and the messages table
// (opening kind); the other routines belong to the shared library.
#pragma once

#include <QString>
#include <QStringList>

namespace datalayer {

QString sai_ServiceLibelle(int service);
// Unknown states show "Etat " and the code, untranslated.
QString sai_EtatLibelle(int etat);
// shortForm not 0: the short key where the table has one.
QString par_TypeOuvertureLibelle(int typeOuverture, int shortForm);
QString par_TypeChassisLibelle(int typeChassis);
// withCategory not 0: the category text and ": " before the label.
QString par_TypeCalculLibelle(int typeCalcul, int withCategory);
// plural not 0: the plural key.
QString par_FamilleArticleLibelle(int famille, int plural);
QString par_CategorieElementLibelle(int categorie);
QString par_NiveauVarEnvLibelle(int niveau);
// An unknown type is a programming error of the caller: a message naming the
// routine, then the program ends.
QString TexteTypeVar(int typeVar);
QString TexteTypeVarUser(int typeVarUser);
QString par_AssemblagePtbLibelle(int assemblage);
// withBrackets not 0: "[" + translated "Aucun" + "]" for tariff type 0.
QString div_TypeTarifNom(int typeTarif, int withBrackets);
QString par_TypeNumerotationLibelle(int code);
QString par_TypeIntegreLibelle(int code);
QString par_TypeVoletLibelle(int code);
QString par_SensOuvertureLibelle(int code);
QString par_TypePoseLibelle(int code);
QString par_TypeMainOeuvreLibelle(int code);
QString par_TypeElementLibelle(int code);

// The name of a level: the "VE" description of 250000 + level, else the
// translated "Niveau", a space and the level.
QString par_NiveauLibelle(int niveau);

// Splits a packed code 100 + 10 x tens + units; a code of 9 or less gives
// units = tens = code. Codes 10 to 99 are outside the packed form: the
// formula then gives a negative tens value, which is passed on as is.
void par_DecomposeCode(int code, int &units, int &tens);

// Every caption key the routines of this module and of the member sides
// (MemberSides.h) hand to trd_Traduire, for the check that the installation's
// captions database holds them all.
QStringList vocabularyCaptionKeys();

} // namespace datalayer
