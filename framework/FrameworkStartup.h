// The framework's share of every program's start-up: the preferences file,
// twips per pixel, screen language and its fallback, help folder, software
// function letter, titles, the locale's separators and the CSV conventions.
//
// The data layer's start-up calls vs_InitKav once, after the folders, the
// settings files and the system database are ready (it reads two settings
// flags through sys_FlagGet). A locale whose decimal and thousands separators
// are the same would make every number ambiguous: the program ends.
#pragma once

#include <QString>
#include <optional>

namespace framework {

// What the locale says, as vs_LireParametresRegionaux reads it.
struct ParametresRegionaux {
    QString decimal;
    QString milliers;
    QString liste;
    QString devise;
    QString deviseInternationale;
};

// Tests replace the locale's answer (a "," decimal locale, or a locale whose
// two separators coincide, which no real locale gives); nullopt restores it.
void setParametresRegionauxTest(std::optional<ParametresRegionaux> settings);

void vs_InitKav(int programCode);
// Reads the separators and currency symbols into the start-up state; ends the
// program when the decimal and thousands separators are the same.
void vs_LireParametresRegionaux();
// TitreApplication and TitreFenetrePrincipale: "KAV" for the programs here.
void trd_SetAppTitle();

// The software-function letter of a program code (1 to 22); a null character
// for any other code.
QChar vs_LettreFonction(int programCode);

} // namespace framework
