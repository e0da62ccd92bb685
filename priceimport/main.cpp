// tariffeed: imports article prices into the parameter database. Started by
// the suite's main application through the hand-over file (section
// "Interfaces"), or with a price file's full path as its argument.
//
// The program is its start-up window: the shared child start-up, then the
// price import, then the unload path that signals the main application.
#include "datalayer/Folders.h"
#include "datalayer/ParameterDatabase.h"
#include "datalayer/ProgramVariant.h"
#include "datalayer/Startup.h"
#include "datalayer/SystemDatabase.h"
#include "framework/frmInterface.h"
#include "platform/PendingEvents.h"
#include "priceimport/Tariffeed.h"

#include <QApplication>
#include <QElapsedTimer>

int main(int argc, char **argv)
{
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
        // The reference shows at each record; window events run often enough
        // to keep the window alive without repainting 100,000 times.
        contexte.afficher = [&form, &sinceEvents](const QString &text) {
            form.setPanneau(1, text);
            if (sinceEvents.elapsed() >= 40) {
                platform::processPendingEvents(1);
                sinceEvents.restart();
            }
        };
        priceimport::TraiterFichier(contexte);
    };
    programme.fermer = [] {
        if (datalayer::DbParametres)
            datalayer::DbParametres->close();
        datalayer::sys_CloseDB();
    };
    framework::frmInterface form(programme);
    return form.executer();
}
