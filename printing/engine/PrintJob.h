// One print job: the print document it composes, the drawing surface of its
// pictures, the settings its composer sets before DebuterDocument, its table
// state, and the view it is shown in, if any.
//
// A program creates one job for each document (foliopress: TraiterImpression)
// and hands it down: the engine's routines (PrintEngine.h, PrintTables.h) and
// every section of a document receive it. Nothing of a job lives in a global,
// so a lower floor never reaches up for it.
//
// The job owns its document: a view (the print window) is handed the document
// only when the job shows it (JobView.h), and lets go of it when the job ends
// or is destroyed. A job that ends in a PDF file builds no view and no printer
// object.
//
// What recurs on every page (title strip, logo, header sizes, cell styles,
// page numbers) is drawn through the document's events by PageFurniture.h,
// which the engine connects at the page set-up.
#pragma once

#include "platform/print/DrawingSurface.h"
#include "platform/print/Picture.h"
#include "platform/print/PrintDocument.h"
#include "printing/engine/TableLayout.h"

#include <QString>
#include <QStringList>

namespace printing {

class JobView;

// Margins in centimetres.
struct MargesCm {
    float MargeGauche = 0;
    float MargeDroite = 0;
    float MargeHaut = 0;
    float MargeBas = 0;
};

// The paper code of a custom page and the page it stands for (portrait
// twips): what a report layout asking for a custom paper prints on.
inline constexpr int PapierPersonnalise = 256;
inline constexpr double LargeurPapierPersonnalise = 17280;
inline constexpr double HauteurPapierPersonnalise = 21546;

class PrintJob
{
public:
    PrintJob();
    ~PrintJob();
    PrintJob(const PrintJob &) = delete;
    PrintJob &operator=(const PrintJob &) = delete;

    // The print control every section and the item drawing write through.
    platform::PrintDocument ControleImpression;
    // The drawing surface of DebuterDessinVS, which the drawing export draws on.
    platform::DrawingSurface ControleDessin;
    TableauColonnes ColonnesTableau;

    // Settings the composer sets before DebuterDocument (see TerminerDocument
    // for what each becomes at the end of a job).
    QString NomDocument;
    bool ModeApercu = false;
    bool MargesParametrees = false;
    MargesCm MargesDocument;
    // Title strip at the top of each page: its first NbCellulesBandeau cells.
    QStringList CellulesBandeau;
    int NbCellulesBandeau = 0;
    QString NomArchivePDF; // archive copy's file name without extension; empty: none
    QString NomLotArchive;
    QString NomProjetArchive;
    QString CheminPDFForce; // the PDF the job must produce; empty: none
    bool ArchivePDFActive = false;
    QString ImprimanteDocument; // empty: the current printer
    int CopiesDocument = 1;     // 0 is taken as 1
    bool CopiesMultiples = true;
    bool OrientationPortrait = false;
    bool OrientationPaysage = false;
    bool ModeRapport = false;
    // The report a report job prints (ReportTemplates.h): its name, emptied
    // by ImprimerRapport, and the desktop database its query reads.
    QString NomRapport;
    QString SourceRapport;

    // State of the job while it runs.
    float TaillePoliceEntete = 9;
    QString ImprimantePrecedente;
    bool NouvellePageCommencee = false;
    int MargeCelluleTableau = 0;
    bool ModeDessinFichier = false;

    // The view showing the document; null while it is not shown (a PDF job,
    // a job not yet set up, a window the user closed).
    JobView *vue() const { return vue_; }
    // Loads and shows the view of the run, if the program registered one,
    // and hands it the document.
    void montrer();
    // The view lets go of the document and is unloaded.
    void fermerVue();
    // Called by the view when it is unloaded, by the job or by the user.
    void vueFermee() { vue_ = nullptr; }

    // Page furniture state: the left margin kept while the header is drawn,
    // and the logo file, read at the first page.
    double margeGaucheSauvee = 0;
    platform::Picture logoFichier;
    bool logoLu = false;

private:
    JobView *vue_ = nullptr;
};

} // namespace printing
