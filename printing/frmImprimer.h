// The print window: the view of a print job (engine/JobView.h). A job that
// is shown hands it its document; the window shows the preview with its
// toolbar (page navigation, zoom, print, save as PDF, close). The document
// stays the job's: the window lets go of it when it is unloaded, and tells
// the job.
//
// Like a form that loads when first named, the window is created by
// instance() and destroyed by unload(); GFbLoaded tells whether it is loaded.
// The program registers instance() as the engine's maker of views
// (enregistrerFenetre). Sizes of the design are in twips, turned into pixels
// by the screen's twips per pixel.
#pragma once

#include "platform/print/PrintPreview.h"
#include "printing/engine/JobView.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QToolBar;

namespace printing {

class frmImprimer : public QWidget, public JobView
{
    Q_OBJECT
public:
    // The loaded window, loading it first when needed.
    static frmImprimer *instance();
    static bool isLoaded();
    // Unloads the loaded window, if any.
    static void unload();
    // Makes the window the view of the run's print jobs.
    static void enregistrerFenetre();

    // Controls.
    QWidget *picContainer = nullptr;
    platform::PrintPreview *vspImpression = nullptr; // shows the job's document
    QToolBar *ssatToolbar = nullptr;
    QComboBox *cboPourcent = nullptr;
    QLabel *lblPage = nullptr;
    QTimer tmrDocuments;
    QTimer tmrDoevents;

    // Public state.
    bool GFbLoaded = false;
    bool GbModal = false;
    bool GbUnloadAfterPrint = false;
    bool GbDocumentCommandeMatiere = false;
    bool GbDocumentInventaireValorise = false;
    bool GbDocumentLivraison = false;
    bool GbDocumentStatistiques = false;
    bool GbDocumentTarif = false;
    QPointer<QWidget> ControleAppelant;

    // The file the "PDF" command writes: the folder and proposed name in,
    // the chosen path out ("" when cancelled). Replaced by tests.
    std::function<QString(const QString &folder, const QString &proposed)> choisirFichierPdf;

    // The job shown, and its document; null when none is.
    PrintJob *job() const { return job_; }
    platform::PrintDocument *document() const;

    // The view of a job (JobView.h).
    void montrer(PrintJob &job) override;
    // Enables or disables every tool of the toolbar.
    void activerOutils(bool enabled) override;
    void documentTermine() override;
    void masquerApercu(bool masque) override;
    void rafraichir() override;
    // Sets the text of the zoom combo and of the page label.
    void afficherZoom(const QString &text) override;
    void afficherPage(const QString &text) override;
    void fermer() override;

    // Handlers.
    void SurCommandeOutil(const QString &identifiant);
    void SurChoixZoom(const QString &identifiant);
    void SurZoomChange(bool miseAJour);
    void SurNumeroPageA();
    void SurNumeroPageB();
    void MajZoomSiDemande(bool miseAJour);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    frmImprimer();
    ~frmImprimer() override;
    void Form_Load();
    void Form_Unload();
    void imprimer(bool pageCourante, bool dialogue);
    void enregistrerPdf();
    void tmrDocuments_Timer();
    void tmrDoevents_Timer();
    // Lets go of the job's document and tells the job.
    void lacherJob();

    PrintJob *job_ = nullptr;
    int handlers_ = 0; // handlers running: unload then waits for them to return
};

} // namespace printing
