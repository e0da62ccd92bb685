// Folders and files of the installation, resolved once by the start-up.
//
// z_InitApplication (Startup.h) calls the steps below in a fixed order; every
// other module takes its paths from these globals and never builds a folder
// itself. Every folder global ends with "/"; a file global is a full path.
// The folders the framework reads (CheminSysteme, CheminMdb, CheminAide,
// CheminDataUser, CheminTmp, CheminReports) are the framework's own globals, brought into
// this namespace by using-declarations, so both layers see one value.
//
// Layout below the program folder: "System/" (with "Mdb/", "Reports/",
// "Convert/", "doc/"), "Trf/Diff_REC/", and the per-user "DataUser/", "Tmp/"
// and "Trf/" (under a terminal-server user's folder in that mode). The data
// folder comes from the station flag "S_Log_CheminBD" and must exist.
#pragma once

#include "framework/data/DataLayerLink.h"

#include <QString>

namespace datalayer {

using framework::CheminAide;
using framework::CheminDataUser;
using framework::CheminMdb;
using framework::CheminReports; // "System/Reports/", or the data folder's "Reports/" when it holds a file
using framework::CheminSysteme;
using framework::CheminTmp;

// The program folder: where the running program file lies, with a final "/".
// The start-up fills it from the executable's location unless a caller (a
// test, a tool working on another installation) set it before.
extern QString CheminProgramme;

// Fixed folders.
extern QString CheminConvert; // "System/Convert/"
extern QString CheminDiffRec; // "Trf/Diff_REC/" of the program folder, also under a terminal server

// Per-user folders and the files named from them.
extern QString CheminUtilisateurTS; // terminal-server user's folder; empty in normal mode
extern QString CheminTrf;
extern QString FichierUser;          // station settings "USERnox.dat"
extern QString FichierVarEnvStation; // "VarENV_Station.dat"
extern QString FichierTmp;           // "TmpNOX.tmp", in the temporary folder before any imposed one
extern QString FichierLockStation;   // "_LOCK.LCK" in the final temporary folder
extern QString FichierCopie;         // "CopyNOX.MDB" in the transfer folder
extern QString FichierBibli;         // "BibliNOX.MDB" in the transfer folder

// Data folder and its subfolders.
extern QString CheminData;
extern QString CheminImages;
extern QString CheminStyles;
extern QString CheminScenarios;
extern QString CheminTarifs;
extern QString CheminConfig;
extern QString CheminCnc;
extern QString CheminSuivi;
extern QString CheminWord;
extern QString CheminCoupesWMF;

// Files of the configuration folder.
extern QString FichierSoc;           // company settings "SOCnox.dat"
extern QString FichierConfigEx;      // "ConfigEx.dat"
extern QString FichierVarEnvSociete; // "VarENV_Societe.dat"
extern QString FichierDroits;        // "Rights.NOX"
extern QString FichierCompteurs;     // "Compteurs.DAT"

// Folders and files named by station flags.
extern QString CheminArchive;
extern QString FichierArchive; // "ARCHNOX.MDB" in the archive folder
extern QString CheminPDF;      // empty: no PDF folder
extern QString FichierUDL;     // empty: the project database is the desktop file

// Terminal-server state, decided by the first start-up step.
extern QString UtilisateurTS; // terminal-server user (trimmed, upper case); empty in normal mode
extern QString RacineTS;      // terminal-server root folder

// Folder steps of the start-up, in their order; each ends the program after
// its message when the installation cannot be used (see Startup.h).
void z_SetCheminsFixe();
void z_SetCheminData();
void z_SetCheminCoupesWMF();
QString z_GetCheminTMP(); // the final temporary folder
void z_SetCheminData_SubFolders();
void z_SetCheminArchive();
void z_SetCheminPDF();
void z_SetCheminUDL();

// The terminal-server user that "TSNAME" gives: the value trimmed and in
// upper case when it is not empty and either the system runs terminal
// services or the value is exactly "§VK"; otherwise empty (normal mode).
QString terminalServerUser(const QString &tsname, bool terminalServices);

// Empties every global above (tests).
void resetFolders();

} // namespace datalayer
