// Environment variables: numbered settings of the joinery data (range,
// series, frame model, decor, assembly kinds... or any value an installation
// defines) whose value can be set for an item, for its project or for its
// client.
//
// The parameter database defines each variable once (tbl_VarENV: default,
// type, whether the default applies, the levels it is hidden at) with the
// allowed keys of list variables (tbl_VarENV_lst); the project database holds
// the values set at each level (tbl_VariablesENV, level letters "R" item, "D"
// project, "C" client).
//
// Values are doubles: a variable may hold a record id, which single precision
// would round. The stored values -10000000 (no value) and -10000001 (inherit
// from the level above) are plain numbers to VarENV_GetValeur, which returns
// them unchanged; only the cache lookup interprets them. A stored value or
// default that is not a finite number within its column's range (an infinite
// value, a text that is no number: framework/NombreChamp.h) reads as NaN,
// which the callers print or export as a value out of range, never as 0. So
// does the value of a list or yes/no variable that is not a whole number of
// a Long column (a key 4294967297 or 1e10).
//
// Callers: the printed item sheet and the export call VarENV_GetValeur for
// every variable of an item; the rest belongs to the shared library.
// Database errors are not caught here.
#pragma once

#include <QList>
#include <QString>

namespace datalayer {

inline constexpr double VarEnvSansValeur = -10000000;
inline constexpr double VarEnvHerite = -10000001;
// Entry value of the type argument that asks not to receive the type.
inline constexpr int VarEnvTypeNonDemande = -101;

// Variable types (oTypeVarENV).
enum TypeVarEnv { VarEnvLogique = 1, VarEnvNumerique = 2, VarEnvListe = 3, VarEnvIncremental = 4 };

// The value of a variable for an item: the first level holding a row (item
// when compteur > 0, project when idProjet > 0, client when idClient >= 0),
// else the default when the definition asks for it, else 0. A variable
// hidden at all three levels gives its default at once; an unknown variable
// gives -10000000 with type 0. type receives the variable's type unless it
// entered as -101.
double VarENV_GetValeur(qint32 idVar, qint32 idClient, qint32 idProjet, qint32 compteur, int &type);

// The in-memory variant over the cache of one context ("R", "D", "C" and the
// company level "S"): with inherit, an entry holding -10000001 passes to the
// level above. source receives the letter the value came from, "P" for the
// parameter default, or stays empty.
double VarENV_GetValeurCache(qint32 idVar, const QString &niveau, bool inherit, QString &source);
void VarENV_CacheSet(qint32 idVar, const QString &niveau, double value);
void VarENV_CacheRemove(qint32 idVar, const QString &niveau);
int VarENV_CacheCount();

// The default key of a list variable (0 when none).
qint32 VarENV_ValeurParam(qint32 idVar);

// The allowed keys of a variable in list order: the built-in lists of
// variables 6 and 8, nothing for the variables whose values are record ids
// (300 to 302, 500 to 507), else tbl_VarENV_lst. The first default row
// without a condition sets defaut, when defaut is still 0.
QList<qint32> par_VarEnvListeCles(qint32 idVar, qint32 &defaut);

struct VarEnvListeEntree {
    qint32 iKey = 0;
    bool bDefaut = false;
    QString mCondition;
    QString mConditionDefaut;
    qint32 PtrIdOwner = 0; // read for variables 2 and 3 only
};
QList<VarEnvListeEntree> par_VarEnvListe(qint32 idVar);

// The built-in lists: variable 6 appends its keys to `keys` (the outside
// programs found at start-up add theirs), variables 8 and 17 replace `keys`;
// any other variable leaves them as they are.
void par_VarEnvListeInterne(qint32 idVar, QList<qint32> &keys);

// The text of a value: the description of the record it names, or the text
// of the list key. joined chooses the separator of the decor variables.
QString par_VarEnvValeurDescription(qint32 idVar, double valeur, bool joined);

qint32 par_VarEnvIdParNom(const QString &nom); // 0 when none
bool par_VarEnvExistent();
// Deletes every value of one level and owner.
void VarENV_DeleteValeurs(const QString &niveau, qint32 idOwner);
// iVersionVE of the item; 0 when none.
int VarENV_VersionVE(qint32 compteur);
void VarENV_SetContexte(const QString &contexte);

// Empties the cache and the context (tests).
void resetEnvironmentVariables();

} // namespace datalayer
