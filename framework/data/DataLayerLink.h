// The narrow interface through which the framework takes what the data layer
// owns: the settings-flag reader, the Jet date literal, the folder paths the
// framework itself needs, and the server flags.
//
// The data layer's start-up fills these once (folders, reader, literal) and
// its project-database opening sets the server flags; they are the same
// globals the data layer uses, not copies. Until then they are empty, and
// tests fill them themselves. Folder values end with "/".
#pragma once

#include <QString>
#include <QVariant>
#include <functional>

namespace framework {

// Folders read by the framework.
extern QString CheminSysteme;  // system folder
extern QString CheminMdb;      // system folder's "Mdb/": captions database
extern QString CheminAide;     // help folder (the start-up appends the language folder)
extern QString CheminDataUser; // user data folder: the preferences file "~KAV.dat"
extern QString CheminTmp;      // temporary folder: the hand-over file "ProcNOX.tmp"
extern QString CheminReports;  // system folder's "Reports/": report layout files

// Version text of the program ("v1.2.3 dd/mm/yy hh:mm"), shown in the
// caption of a maximised MDI child.
extern QString VersionTexte;

// Server flags, set when the project database is opened on a server.
extern bool ModeServeur;
extern bool ModeOracle;

// Local-database mode: read from the hand-over file at start-up, and handed
// on by a parent to the children it starts.
extern bool ModeBdLocal;

// The settings-flag reader: a number (double), a text or a boolean by the
// flag's definition. An undefined flag ends the program inside the reader.
using FlagReader = std::function<QVariant(const QString &flagName)>;
extern FlagReader sys_FlagGet;

// The Jet date literal of a value: "#m/d/yyyy#" for a date, "" otherwise.
using DateLiteral = std::function<QString(const QVariant &value)>;
extern DateLiteral z_DateJet;

// Empties every value above (tests).
void resetDataLayerLink();

} // namespace framework
