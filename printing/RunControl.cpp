// Foliopress's run control (see RunControl.h).
#include "printing/RunControl.h"

#include "datalayer/parameters/ParameterDatabase.h"
#include "datalayer/startup/ProgramVariant.h"
#include "datalayer/project/ProjectDatabases.h"
#include "datalayer/project/ReadTransaction.h"
#include "datalayer/startup/Startup.h"
#include "datalayer/startup/SystemDatabase.h"
#include "drawing/stored/ProfileLibrary.h"
#include "framework/StartupState.h"
#include "framework/forms/MessageBox.h"
#include "framework/Translation.h"
#include "platform/os/MessageSink.h"
#include "platform/os/ProgramEnd.h"
#include "printing/dossier/DossierArchive.h"
#include "printing/engine/PrintEngine.h"
#include "printing/RunControlParameters.h"
#include "printing/frmImprimer.h"

#include <QFile>
#include <QFileInfo>
#include <exception>

namespace printing {

framework::ProgrammeEnfant programmeFoliopress()
{
    framework::ProgrammeEnfant programme;
    programme.numeroInterface = NumeroInterfaceFoliopress;
    programme.initialiser = [] {
        datalayer::setProgramVariant(datalayer::Program::Foliopress);
        datalayer::z_InitApplication(CodeProgrammeFoliopress);
    };
    programme.nomInterface = [](int numero) { return datalayer::sys_InterfaceNom(numero); };
    programme.traiter = [](framework::frmInterface &) { TraiterImpression(); };
    // Nothing is closed at unload: the process's end releases the databases.
    return programme;
}

void OuvrirBasesDonnees()
{
    datalayer::par_OpenDB();
    datalayer::sai_OpenDB();
    datalayer::fab_OpenDB();
    datalayer::div_OpenDB();
}

void FermerBasesDonnees()
{
    datalayer::sai_CloseDB();
    datalayer::fab_CloseDB();
    datalayer::div_CloseDB();
    if (datalayer::DbParametres)
        datalayer::DbParametres->close();
    datalayer::sys_CloseDB();
    framework::trd_CloseCaptions();
}

namespace {

// No item selected (a project without items, an item the project lacks):
// the run says so and ends as one whose output was not written.
void RienAImprimer(DossierJob &job)
{
    const ParametresDossierRun &parametres = job.ParametresDossier;
    QString quoi = QStringLiteral("IdDossier %1").arg(parametres.IdDossier);
    if (parametres.IdRepere != 0)
        quoi += QStringLiteral(", IdRepere %1").arg(parametres.IdRepere);
    framework::frm_Message(framework::trd_Traduire(QStringLiteral("Rien a imprimer : #")), quoi,
                           platform::MsgExclamation);
    // The file a caller named for this run's dossier: one left there by an
    // earlier run would pass for this run's.
    const QString pdf = FichierPDFForce(job);
    job.CheminPDFForce.clear();
    if (QFile ancien(pdf); !pdf.isEmpty() && QFileInfo::exists(pdf) && !ancien.remove())
        framework::frm_Message(pdf + QStringLiteral(" : ") + ancien.errorString(), QString(), platform::MsgCritical);
    platform::endProgram(1);
}

} // namespace

void TraiterImpression()
{
    OuvrirBasesDonnees();
    // The dossier only reads the desktop databases, and reads them often.
    const datalayer::LectureUnique lecture(
        {datalayer::CnProjet, datalayer::CnFabTmp, datalayer::CnDivers, datalayer::DbParametres});
    // Every item's drawing reads the same profile library.
    const drawing::GardeBibliothequeProfils bibliotheque;
    // The run's one job: it owns the dossier's document and carries the
    // hand-over values to every section.
    DossierJob job;
    LireParametresDossier(job.ParametresDossier);
    job.CheminPDFForce = job.ParametresDossier.NomPDF_Force;
    frmImprimer::enregistrerFenetre();
    try {
        ImprimerDossierArchive(job, 0, job.ParametresDossier.IdDossier, job.ParametresDossier.IdRepere, false);
        // An output that failed (shown by the engine) ends the run as failed,
        // through the unload path, so the parent's wait ends and it learns it.
        if (!job.DocumentDebute)
            RienAImprimer(job);
        else if (!TerminerDocument(job))
            platform::endProgram(1);
    } catch (const std::exception &error) {
        // A half-composed dossier is not written: the job is dropped and the
        // run ends as failed through its unload path, so the parent's wait
        // ends and it learns that no output was made.
        job.DocumentDebute = false;
        job.fermerVue();
        platform::showMessage(framework::TitreApplication,
                              framework::trd_Traduire(QStringLiteral("Erreur")) + QStringLiteral(" : ") +
                                  QString::fromLocal8Bit(error.what()),
                              platform::MsgOkOnly | platform::MsgCritical);
        platform::endProgram(1);
    }
}

} // namespace printing
