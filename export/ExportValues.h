// Value conversions of the export files: how a database value becomes the
// text of an element, and the small computations of the export (price sums,
// labour hours and minutes, the CodePF code string, the component kinds).
//
// Texts follow the Windows regional settings the framework read at start-up
// (SeparateurDecimal): a number never carries a thousands separator, and a
// fraction uses the locale's decimal separator, so "0,21" under a French
// locale. The receiving system reads the files with those settings.
//
// Number formats ("0.00") round half away from zero on the value's decimal
// digits as they are shown (7 significant digits for a single-precision
// value, 15 for a double), so a stored 1.005 gives "1.01" and not the "1.00"
// its binary approximation would.
#pragma once

#include "framework/Montant.h"

#include <QString>
#include <QVariant>

namespace projectexport {

// The plain text of a database value: whole numbers as digits, fractions with
// the locale's separator and no trailing zeros (7 significant digits for a
// single-precision field, 15 otherwise), flags "1" and "0", texts unchanged.
// Null gives the empty text.
QString ex_TexteValeur(const QVariant &value);

// A single-precision number as plain text (see ex_TexteValeur).
QString ex_TexteSingle(float value);

// The number in the format "0", "0.0", "0.00"... with `decimals` decimals.
QString ex_Format(double value, int decimals);
QString ex_FormatSingle(float value, int decimals);

// The absolute value of a number field (a flag -1 becomes 1); Null stays Null.
QVariant ex_Abs(const QVariant &value);

// Price sums are fixed-point amounts (framework/Montant.h).
using framework::Montant;

// The item number under which a project keeps its own rows (its
// supplementary articles, its informations).
inline constexpr int RepereProjet = 32767;

// An item as messages name it: "repère 3 « Fenêtre salon »" (without the
// name when it is empty); the project's own rows by the project being
// exported: "dossier 1 « Villa »".
QString ex_NommerRepere(int idElevation, const QVariant &nom = QVariant());

// Whole hours and minutes of a labour time in seconds: the hours of the
// seconds rounded to a whole number (halves to even), the minutes of what
// remains rounded half up; 60 minutes carry into the hours.
struct HeuresMinutes {
    qint32 heures = 0;
    qint32 minutes = 0;
};
HeuresMinutes ex_HeuresMinutes(float secondes);

// The seconds of one labour unit from the company setting: the setting when
// its whole part is not 0, else 1 (the units are then seconds already).
float ex_FacteurUniteMO(float reglage);

// An information row whose name is "CODEPF" followed by a position (at least
// 7 characters, any case) is part of the code string: its trimmed value
// overwrites `code` from that position (1 to 50) on, cut at the end of the
// string. Returns true for such a row (no Information element is written for
// it), false for an ordinary information. A position outside 1 to 50 changes
// nothing.
bool ex_PlacerCodePF(QString &code, const QString &nom, const QString &valeur);
// The empty code string: 50 blanks.
QString ex_CodePFVide();

// The structural kind of a component's otypestructure; the null text for a
// value that has none (no Type element is written).
QString ex_TypeStructure(int typeStructure);

} // namespace projectexport
