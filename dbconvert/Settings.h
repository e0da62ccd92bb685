// Basemover's two settings, read straight from the user settings file
// (program folder + "DataUser/USERnox.dat", section "Station flags"): the data
// folder and the data-link file of the server. Also the program folder the
// other paths hang on, which tests point at an installation of their own.
#pragma once

#include <QString>

namespace dbconvert {

// The folder of the installation's programs, ending with "/".
QString CheminProgramme();
// Tests: use `folder` as the program folder (empty: the executable's folder again).
void setCheminProgramme(const QString &folder);

// The text of `key`, or `defaut` when the file, section or key is missing,
// the value is empty or it is 500 characters or longer.
QString IniLireValeur(const QString &file, const QString &section, const QString &key, const QString &defaut);

// The path with "/" added when it does not end with one.
QString AjouterSlashFinal(const QString &path);

// The data folder: "S_Log_CheminBD", else the program folder's "Data"; ends with "/".
QString GetCheminDonnees();

// The data-link file: "S_Log_FichierUDL"; when that is empty, the program
// folder's "DataUser/VivoRAD.UDL" if it exists, else empty. A path that is set
// but names no file gives a message and empty.
QString GetFichierUDL();

} // namespace dbconvert
