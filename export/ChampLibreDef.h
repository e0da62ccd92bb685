// Free-field definitions: the fields a company defines for its clients,
// projects and items (label, kind, format, limits, list of choices), and the
// rules that need no database: the limits text, the list of choices, the
// sort by key, the element number and the date check.
//
// The loading from the parameter database and the export of the values live
// in ChampsLibres.h.
#pragma once

#include <QList>
#include <QString>

namespace projectexport {

struct ChampLibreDef {
    qint32 Id = 0;                    // tbl_Id.Id of the definition
    qint16 Cle = 0;                   // key number; the annex value is stored under it
    QString Nom;                      // the field's label
    quint8 Type = 0;                  // 0 text, 1 number, 2 list
    bool EstDate = false;             // the format is one of the date formats
    qint16 Taille = 0;                // size (Null as 0)
    QString Format;                   // format (Null as empty)
    float Min = 0;                    // lower limit
    float Max = 0;                    // upper limit
    bool SaisieObligatoire = false;   // a value must be entered
    bool LimiterListe = false;        // only the list's choices are allowed
    bool PreferenceNiveauSup = false; // the level above's value is preferred
    QString Liste;                    // "#id;text" per choice, joined by "|"
    bool VisibleClient = false;
    bool VisibleDossier = false;
    bool VisibleRepere = false;
    // Carried along by copies; the export does not use them.
    float sValeur = 0;
    qint32 lChoix = 0;
    QString tValeur;
};

// True for the date formats "DD/MM/YY", "DD/MM/YYYY", "DDMMYY" and "DDMMYYYY"
// (exact, upper case).
bool ex_EstFormatDate(const QString &format);

// The limits of a validity text "min|max" (numbers with "."). Both 0 give
// 0 and 99999; an empty text leaves the limits as they are. A text without
// "|" gives its number as the lower limit and 0 as the upper one (then 99999
// when the lower limit is 0 as well).
void ex_LimitesValidite(const QString &validite, float &min, float &max);

// Appends one choice (entry id and text) to a list of choices. A choice whose
// text is exactly "§§" empties the list and ends it: the function then
// returns false and no further choice is to be added.
bool ex_AjouterChoix(QString &liste, qint32 idEntree, const QString &texte);
// The finished list: one more "|" in front (an empty first choice) when the
// list is not empty and not limited to its choices.
QString ex_TerminerListe(const QString &liste, bool limiterListe);

// Copies every field of one definition into another.
void CopierDefChampLibre(const ChampLibreDef &source, ChampLibreDef &cible);

// Sorts by key ascending with an exchange sort: definitions with equal keys
// may change their relative order, as the receiving system has always seen.
void ex_TrierChampsLibres(QList<ChampLibreDef> &definitions);

// The element number of a key: keys above 20000 count from 20001.
int ex_NumeroChampLibre(int cle);

// True when `texte` is a valid date in `format` ("DD/MM/YYYY", "DDMMYY"...,
// any case); `resultat` is then the date rewritten to the format, else empty.
// Two-digit years lie in 2000 to 2099; years must lie in 1900 to 2100.
bool ValiderDateChampLibre(const QString &texte, const QString &format, QString &resultat);

} // namespace projectexport
