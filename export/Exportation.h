// Lotcourier's run: the driver TraiterExportation that the start-up window
// calls once it is up, the databases it opens, and the state kept for the run.
//
// The job comes from the section "Interfaces" of the hand-over file: the
// project id "IdDossier", the lot "IdLot" and the item "IdRepere" (read and
// kept; the whole project is exported whatever they hold, so a value of
// theirs that is no id is taken as 0, where one of "IdDossier" ends the run
// with status 1 after saying so) and the output
// folder "Path", used as a plain prefix of every file name (so it ends with
// "/"). In that folder the run writes, in this order, the input file
// "LGN_<project>.xml" with one drawing file "DES_<counter>.wmf" per item
// (InputFile.h), then the components-and-charges file "DT_<project>.xml"
// (ComponentsFile.h). Existing files of the same names are replaced. The
// project name enters the file names as one safe path component only.
//
// The folder the files go to (Path itself, or the folder that holds it when
// Path does not end with "/") is opened once, through a link of its own name
// only when that link is this user's or root's (followed once, there), and
// every file of the run, with its temporary file, is made,
// written, named and removed relative to that open folder: a folder renamed
// away and replaced by a link during the run still gets all the files, and
// the folder linked to none.
//
// Every file of the run, the drawing files and both XML files, is written
// under a temporary name, and they take their names together at the end,
// the drawings first, then the input file, then the components file: a run
// that fails or is cut short leaves the previous run's files (or the new
// ones, when killed in the instant of the renames). When a file cannot take
// its name (a folder or an immutable file in its place), those named before
// it get their previous files back.
//
// A value with no figure in the files (an amount beyond the currency range,
// a number that is not finite or too wide for its field) refuses the run:
// the message says which item and element hold it and that no file of the
// export is written, and the output folder stays as it was.
//
// A missing output folder or project, or a file that cannot be written whole
// is said in a message, no XML file takes its name, and the run is failed;
// a database that cannot be opened ends the program after its message.
// Every way out goes through the window's unload path (FermerBasesExport),
// so the parent's wait always ends.
#pragma once

#include "platform/db/Recordset.h"
#include "platform/os/SaveFile.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace projectexport {

// Kept for the run.
extern qint32 IdLot;
extern qint32 IdDossier;
extern qint32 IdRepere;
extern int IdElevationCourante;          // the item being written
extern QString CheminExport;             // the output folder, a plain prefix
extern int DossierExport;                // the folder open for the run's files (-1 outside a run)
extern QString NomProjetExport;          // the project name used in both files
extern platform::RecordsetPtr RsPosteMO; // tbl_PosteMO on its index Cle_PosteMO
extern bool DessinsIncomplets;           // a drawing file could not be written

// The run's drawing files: each is written under a temporary name and takes
// its name with the two XML files, only once the whole export succeeded;
// the previous drawing of an item that has no picture any more is removed
// then. A run that fails leaves the output folder as it was.
struct DessinsExport {
    std::vector<std::unique_ptr<platform::SaveFile>> fichiers;
    QStringList sansImage; // names in DossierExport
    void clear()
    {
        fichiers.clear();
        sansImage.clear();
    }
};
extern DessinsExport Dessins;

// Section of the hand-over file that holds the job.
inline constexpr const char *SectionInterfaces = "Interfaces";

// The whole job; returns when the program is to unload: true when both XML
// files and the drawing files were written, false after the message that
// says why not.
bool TraiterExportation();

// Opens the parameter database (with the labour posts), the project, the
// miscellaneous and the temporary fabrication databases.
void OuvrirBasesExport();

// The closings of the unload path: the project and parameter databases and
// the system database.
void FermerBasesExport();

// The path of an output file: the output folder, the prefix, the project
// name and the extension. The name changes only where it cannot stand in a
// file name (a separator, a control character), so the receiving system
// finds the names it expects ("LGN_.xml" for an empty name).
QString ex_CheminFichier(const QString &prefixe, const QString &nomProjet, const QString &extension);

// The name in DossierExport of an output file's path (CheminExport + its
// name): Path's last part, when Path does not end with "/", and the name.
QString ex_NomDansDossier(const QString &chemin);

// Back to the state before a run (tests).
void resetExportation();

} // namespace projectexport
