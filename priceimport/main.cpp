// tariffeed: imports article prices into the parameter database. Started by
// the suite's main application through the hand-over file (section
// "Interfaces"), or with a price file's full path as its argument.
//
// The program is its start-up window: the shared child start-up, then the
// price import, then the unload path that signals the main application.
#include "datalayer/startup/Folders.h"
#include "datalayer/parameters/ParameterDatabase.h"
#include "datalayer/startup/ProgramVariant.h"
#include "datalayer/startup/Startup.h"
#include "datalayer/startup/SystemDatabase.h"
#include "framework/forms/frmInterface.h"
#include "platform/db/JetDatabase.h"
#include "platform/os/PendingEvents.h"
#include "platform/os/ProgramStart.h"
#include "priceimport/Tariffeed.h"

#include <QApplication>
#include <QElapsedTimer>

int main(int argc, char **argv)
{
    platform::prepareProgramStart();
    platform::useDesktopFilesFromOneThread();
    // Qt would take options such as "-style" out of the price file's path.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    datalayer::setProgramVariant(datalayer::Program::Tariffeed);
    framework::ProgrammeEnfant programme;
    programme.numeroInterface = 8;
    programme.initialiser = [] { datalayer::z_InitApplication(13); };
    programme.nomInterface = [](int number) { return datalayer::sys_InterfaceNom(number); };
    programme.traiter = [&arguments](framework::frmInterface &form) {
        QElapsedTimer sinceEvents;
        sinceEvents.start();
        priceimport::ContexteTariffeed contexte;
        contexte.ligneCommande = arguments.join(QLatin1Char(' '));
        contexte.dossierTransfert = datalayer::CheminTrf;
        contexte.dossierTemporaire = datalayer::CheminTmp;
        contexte.ouvrirParametres = [] {
            datalayer::par_OpenDB();
            return datalayer::DbParametres;
        };
        // Window events run often enough to keep the window alive without
        // repainting 100,000 times, and the panel takes the current record's
        // reference then: a text set in between would not be painted (only a
        // message box stopping the run there would show it), and setting it
        // at every record cost 4% of an import. The empty text that ends the
        // run is set at once.
        contexte.afficher = [&form, &sinceEvents](const QString &text) {
            if (text.isEmpty()) {
                form.setPanneau(1, text);
            } else if (sinceEvents.elapsed() >= 40) {
                form.setPanneau(1, text);
                platform::processPendingEvents(1);
                sinceEvents.restart();
            }
        };
        if (!priceimport::TraiterFichier(contexte))
            form.signalerEchec();
    };
    programme.fermer = [] {
        if (datalayer::DbParametres)
            datalayer::DbParametres->close();
        datalayer::sys_CloseDB();
    };
    framework::frmInterface form(programme);
    return form.executer();
}
