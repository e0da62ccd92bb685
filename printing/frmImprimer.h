// The print window: it carries the print engine's print document and drawing
// surface, shows the preview with its toolbar (page navigation, zoom, print,
// save as PDF, close), and its handlers of the document's events draw what
// recurs on every page: the title strip, the logo, the header and footer
// sizes, the cell styles and, once the document is complete, the page
// numbers.
//
// Like a form that loads when first named, the window is created by
// instance() and destroyed by unload(); GFbLoaded tells whether it is loaded.
// Sizes of the design are in twips, turned into pixels by the screen's twips
// per pixel.
#pragma once

#include "platform/print/DrawingSurface.h"
#include "platform/print/Picture.h"
#include "platform/print/PrintDocument.h"
#include "platform/print/PrintPreview.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QToolBar;

namespace printing {

class frmImprimer : public QWidget
{
    Q_OBJECT
public:
    // The loaded window, loading it first when needed.
    static frmImprimer *instance();
    static bool isLoaded();
    // Unloads the loaded window, if any.
    static void unload();

    // Controls.
    QWidget *picContainer = nullptr;
    platform::PrintPreview *vspImpression = nullptr; // shows `document`; deleted before it
    platform::PrintDocument document;                // the print document
    platform::DrawingSurface VSDrawing;
    platform::Picture imaLOGO; // built-in logo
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

    // Enables or disables every tool of the toolbar.
    void activerOutils(bool enabled);
    // Sets the text of the zoom combo and of the page label.
    void afficherZoom(const QString &text);
    void afficherPage(const QString &text);

    // Handlers.
    void SurCommandeOutil(const QString &identifiant);
    void SurChoixZoom(const QString &identifiant);
    void SurBandeauPage();
    void SurLogoEntete();
    void SurRetablirMarge();
    void SurPoliceEntete();
    void SurFinDocument();
    void SurZoomChange(bool miseAJour);
    void SurNumeroPageA();
    void SurNumeroPageB();
    void SurStyleCellule(int ligne, int colonne, bool &fait);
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
    platform::Picture logo();

    double margeGaucheSauvee_ = 0;
    platform::Picture logoFichier_;
    bool logoLu_ = false;
    int handlers_ = 0; // handlers running: unload then waits for them to return
};

} // namespace printing
