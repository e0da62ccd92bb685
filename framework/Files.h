// File and folder utilities used by the start-up, the print engine, the
// exports and the price import.
//
// Paths use "/" and folder paths end with "/". Names are found without regard
// to case (through platform::resolveNoCase), as the installations these
// programs share were laid out on a case-insensitive file system. Where a
// rule says that errors are ignored, the operation reports nothing and the
// caller tests the result (vs_DossierExiste after vs_CreerChemin, for one).
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace framework {

// "" for a blank path; else the path ending with exactly its own "/" added
// when it had none.
QString vs_AjouterSlash(const QString &path);
// "" for a blank path; else the path without its trailing "/".
QString vs_RetirerSlash(const QString &path);
// The last component of the path ("c" for "/a/b/c" and for "/a/b/c/").
QString vs_NomFichier(const QString &path);

// True when the path names an existing file (not a folder).
bool vs_FichierExiste(const QString &path);
// True when the folder exists; when it does not and create is set, creates its
// whole path first and tests again.
bool vs_DossierExiste(const QString &path, bool create = false);
// Creates every missing folder of the path; errors are ignored.
void vs_CreerChemin(const QString &path);

// Copies, replacing the target; true when no error.
bool vs_CopierFichier(const QString &source, const QString &target);
// Moves; true with an empty description, or false with the error's text in
// description. An existing target is an error.
bool vs_DeplacerFichier(const QString &source, const QString &target, QString &description);
// Deletes the file, read-only ones too; true when no error.
bool vs_SupprimerFichier(const QString &path);
// Deletes the folder with its content, read-only files too, without following
// symbolic links; errors are ignored.
void vs_SupprimerDossier(const QString &path);

// Deletes every file of the folder and every subfolder with its content,
// leaving hidden entries (names beginning with "."), then the folder itself
// when removeFolder is set and it is empty. Each entry is visited once, so an
// entry that cannot be deleted never makes it loop, and a symbolic link is
// deleted as a link, never followed.
void dv_ViderDossier(const QString &path, bool removeFolder);

// Files below the folder (recursively, symbolic links to folders not followed)
// whose name ends, in upper case, with the given three upper-case letters
// ("PDF"). 0 when the folder does not exist.
int vs_CompterFichiers(const QString &folder, const QString &extension);

// Copies the files of the list (a name may hold wildcards in its last
// component) into the target folder, or to the target file for one source.
// Silent is kept for callers; no progress window is shown either way.
bool vs_CopierFichiers(const QStringList &from, const QString &to, QWidget *ownerWindow, bool silent);

// Runs the program with its arguments (never through a shell), lets window
// events run while it works, and returns its exit code once it has ended; -1
// when it could not be started or crashed.
int vs_ShellAttendre(const QString &program, const QStringList &arguments);

// The name without trailing blanks when it is a valid file name, else "".
// Valid: under 256 characters, no device name (CON, LPT1...), first character
// from "A" to "z" in code order or a digit, none of \ / | : ' " ? * < >, no
// control character, and every character above "~" a letter with case.
QString dv_NomFichierValide(const QString &name);

} // namespace framework
