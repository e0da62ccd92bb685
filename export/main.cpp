// Lotcourier: exports one project to the files of a customer's system (see
// Exportation.h). Started by the main application, which hands it the job
// through the hand-over file; the command line is ignored.
#include "datalayer/startup/ProgramVariant.h"
#include "datalayer/startup/Startup.h"
#include "datalayer/startup/SystemDatabase.h"
#include "export/Exportation.h"
#include "framework/forms/frmInterface.h"
#include "platform/db/JetDatabase.h"
#include "platform/os/ProgramStart.h"

#include <QApplication>

int main(int argc, char **argv)
{
    platform::prepareProgramStart();
    platform::useDesktopFilesFromOneThread();
    QApplication app(argc, argv);
    datalayer::setProgramVariant(datalayer::Program::Lotcourier);
    framework::ProgrammeEnfant programme;
    programme.numeroInterface = 43;
    programme.initialiser = [] { datalayer::z_InitApplication(13); };
    programme.nomInterface = [](int numero) { return datalayer::sys_InterfaceNom(numero); };
    programme.traiter = [](framework::frmInterface &form) {
        if (!projectexport::TraiterExportation())
            form.signalerEchec();
    };
    programme.fermer = [] { projectexport::FermerBasesExport(); };
    framework::frmInterface form(programme);
    return form.executer();
}
