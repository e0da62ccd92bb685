// The print window: construction of its controls, load and unload, the job
// it shows, the toolbar commands and the preview's events.
#include "printing/frmImprimer.h"

#include "datalayer/startup/Folders.h"
#include "framework/StartupState.h"
#include "framework/Translation.h"
#include "framework/forms/BusyCursor.h"
#include "framework/forms/FormTranslation.h"
#include "framework/forms/MessageBox.h"
#include "platform/os/FileNames.h"
#include "platform/os/MessageSink.h"
#include "platform/os/ProgramInfo.h"
#include "printing/engine/PrintEngine.h"
#include "printing/engine/PrintJob.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace printing {
namespace {

// The single loaded window. instance() sets it, unload() clears it before tearing anything down,
// and the destructor clears it if it still points to the dying object, so a null here means "not
// loaded or already unloading".
frmImprimer *loadedWindow = nullptr;

// Design sizes in twips.
constexpr int LargeurMinimale = 6810, HauteurMinimale = 4845;

// Integer division, so fractions of a pixel are dropped. When the screen's value is zero or
// negative, 15 twips per pixel stands in: 6690 twips then give 446 pixels.
int pixelsX(int twips)
{
    return twips / qMax(1, framework::TwipsParPixelEcranX > 0 ? framework::TwipsParPixelEcranX : 15);
}

int pixelsY(int twips)
{
    return twips / qMax(1, framework::TwipsParPixelEcranY > 0 ? framework::TwipsParPixelEcranY : 15);
}

// Counts the window's handlers on the stack, so that a handler that unloads
// the window does not delete it under itself.
struct HandlerScope {
    // Refers to the window's own counter, so the window must outlive the scope: the destructor
    // writes to it after the handler's last statement.
    int &depth;
    explicit HandlerScope(int &d) : depth(d) { ++depth; }
    ~HandlerScope() { --depth; }
};

} // namespace

// The pointer is set before Form_Load runs, so a call back into instance() during loading gets
// this same window and does not build a second one. Nothing is shown yet; montrer() does that.
frmImprimer *frmImprimer::instance()
{
    if (!loadedWindow) {
        loadedWindow = new frmImprimer;
        loadedWindow->Form_Load();
    }
    return loadedWindow;
}

bool frmImprimer::isLoaded()
{
    return loadedWindow != nullptr;
}

// The pointer is cleared first, so a nested unload() during the steps below finds nothing and
// returns. The job is released after Form_Unload has stopped the timers, and the object itself
// goes last.
void frmImprimer::unload()
{
    frmImprimer *window = loadedWindow;
    if (!window)
        return;
    loadedWindow = nullptr;
    window->Form_Unload();
    window->lacherJob();
    window->hide();
    // With a handler still on the stack, an immediate delete would leave it running on a destroyed
    // object and its HandlerScope counting down in freed memory. deleteLater() waits until control
    // is back in the event loop.
    if (window->handlers_ > 0)
        window->deleteLater();
    else
        delete window;
}

void frmImprimer::enregistrerFenetre()
{
    // Registering builds no window; the first call of this function by the engine does.
    setFabriqueVue([]() -> JobView * { return instance(); });
}

frmImprimer::frmImprimer() : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmImprimer"));
    setWindowTitle(QStringLiteral("Impression"));
    // At 15 twips per pixel this is 446 x 295, below the 454 x 323 minimum, so resizeEvent()
    // enlarges the window when its first resize event arrives.
    setGeometry(pixelsX(2520), pixelsY(1695), pixelsX(6690), pixelsY(4425));

    ssatToolbar = new QToolBar(this);
    ssatToolbar->setObjectName(QStringLiteral("ssatToolbar"));
    // The id serves twice: as object name it lets Form_Load find the action for translation, and
    // as captured copy it selects the branch in SurCommandeOutil. The caption is the key given to
    // the translation. The window is the parent, so findChildren() reaches actions that stand only
    // in a menu.
    auto outil = [this](const QString &caption, const QString &id) {
        auto *action = new QAction(caption, this);
        action->setObjectName(id);
        connect(action, &QAction::triggered, this, [this, id] { SurCommandeOutil(id); });
        return action;
    };
    QAction *debut = outil(QStringLiteral("PageDebut"), QStringLiteral("ID_PageDebut"));
    QAction *precedente = outil(QStringLiteral("PageUP"), QStringLiteral("ID_PageUP"));
    QAction *suivante = outil(QStringLiteral("PageDn"), QStringLiteral("ID_PageDn"));
    QAction *fin = outil(QStringLiteral("PageFin"), QStringLiteral("ID_PageFin"));
    QAction *imprimer = outil(QStringLiteral("Imprimer"), QStringLiteral("ID_Imprimer"));
    QAction *imprimerPage = outil(QStringLiteral("ImprimerPage"), QStringLiteral("ID_ImprimerPage"));
    // Same captions as the two menu actions above but other ids: the menu commands print with the
    // dialogue, the buttons without it.
    QAction *imprimerBtn = outil(QStringLiteral("Imprimer"), QStringLiteral("ID_ImprimerBtn"));
    QAction *imprimerPageBtn = outil(QStringLiteral("ImprimerPage"), QStringLiteral("ID_ImprimerPageBtn"));
    QAction *pdf = outil(QStringLiteral("PDF"), QStringLiteral("ID_PDF"));
    QAction *fermer = outil(QStringLiteral("Fermer"), QStringLiteral("ID_Fermer"));

    auto *fichier = new QMenu(QStringLiteral("Fichier"), this);
    fichier->menuAction()->setObjectName(QStringLiteral("ID_Fichier"));
    fichier->addActions({debut, precedente, suivante, fin});
    fichier->addSeparator();
    fichier->addActions({imprimer, imprimerPage, pdf});
    fichier->addSeparator();
    fichier->addAction(fermer);
    auto *affichage = new QMenu(QStringLiteral("Affichage"), this);
    affichage->menuAction()->setObjectName(QStringLiteral("ID_Affichage"));
    affichage->addAction(outil(QStringLiteral("PageEntiere"), QStringLiteral("ID_PageEntiere")));
    affichage->addAction(outil(QStringLiteral("LargeurPage"), QStringLiteral("ID_LargeurPage")));
    affichage->addAction(outil(QStringLiteral("DeuxPages"), QStringLiteral("ID_DeuxPages")));
    affichage->addAction(outil(QStringLiteral("PlusieursPages"), QStringLiteral("ID_PlusieursPages")));
    for (QMenu *menu : {fichier, affichage}) {
        ssatToolbar->addAction(menu->menuAction());
        // Opens the menu at a plain click; the default mode of a tool button would trigger the
        // action, and these two ids do nothing in SurCommandeOutil.
        if (auto *button = qobject_cast<QToolButton *>(ssatToolbar->widgetForAction(menu->menuAction())))
            button->setPopupMode(QToolButton::InstantPopup);
    }
    ssatToolbar->addSeparator();
    ssatToolbar->addActions({debut, precedente});
    lblPage = new QLabel(this);
    lblPage->setObjectName(QStringLiteral("ID_Page"));
    lblPage->setMinimumWidth(60);
    lblPage->setAlignment(Qt::AlignCenter);
    // addWidget() returns the action that wraps the label. Enabling or disabling that action does
    // the same to the widget, which is how activerOutils() reaches it.
    ssatToolbar->addWidget(lblPage)->setObjectName(QStringLiteral("ID_Page"));
    ssatToolbar->addActions({suivante, fin});
    ssatToolbar->addSeparator();
    cboPourcent = new QComboBox(this);
    cboPourcent->setObjectName(QStringLiteral("ID_cboPourcent"));
    cboPourcent->setEditable(true);
    // Typed percentages stay out of the list, so a typed value not among the items is recognised
    // in SurChoixZoom by findText() giving -1.
    cboPourcent->setInsertPolicy(QComboBox::NoInsert);
    ssatToolbar->addWidget(cboPourcent)->setObjectName(QStringLiteral("ID_cboPourcent"));
    // activated is emitted for a choice by the user, not for setCurrentIndex() or setEditText(),
    // so filling the combo or showing the current zoom does not set the zoom again. Typed text
    // comes through returnPressed.
    connect(cboPourcent, &QComboBox::activated, this, [this] { SurChoixZoom(QStringLiteral("ID_cboPourcent")); });
    connect(cboPourcent->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { SurChoixZoom(QStringLiteral("ID_cboPourcent")); });
    ssatToolbar->addSeparator();
    ssatToolbar->addActions({imprimerBtn, imprimerPageBtn, pdf});
    ssatToolbar->addSeparator();
    ssatToolbar->addAction(fermer);

    picContainer = new QWidget(this);
    picContainer->setObjectName(QStringLiteral("picContainer"));
    vspImpression = new platform::PrintPreview(picContainer);
    vspImpression->setObjectName(QStringLiteral("vspImpression"));
    vspImpression->hide();
    auto *inner = new QVBoxLayout(picContainer);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->addWidget(vspImpression);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ssatToolbar);
    layout->addWidget(picContainer, 1);

    // Page changes reach the label by two ways: this signal of the preview, and the document's
    // previewPageChanged event that montrer() hooks up.
    connect(vspImpression, &platform::PrintPreview::previewChanged, this, [this] { SurNumeroPageB(); });

    tmrDocuments.setInterval(100);
    tmrDoevents.setInterval(100);
    connect(&tmrDocuments, &QTimer::timeout, this, [this] { tmrDocuments_Timer(); });
    connect(&tmrDoevents, &QTimer::timeout, this, [this] { tmrDoevents_Timer(); });

    // An empty result means cancelled, and enregistrerPdf() then writes nothing. The default
    // suffix is added to a name typed without an extension.
    choisirFichierPdf = [this](const QString &folder, const QString &proposed) {
        QFileDialog dialog(this);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilter(QStringLiteral("Adobe Acrobat (*.pdf)"));
        dialog.setDefaultSuffix(QStringLiteral("pdf"));
        dialog.setDirectory(folder);
        dialog.selectFile(proposed);
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                       : QString();
    };
}

frmImprimer::~frmImprimer()
{
    // After unload() both this and lacherJob() find nothing left to do; they matter when the
    // object is destroyed another way.
    if (loadedWindow == this)
        loadedWindow = nullptr;
    lacherJob();
    // QWidget would delete its children only after this class's members are gone. Deleting the
    // preview here makes it go while they still exist.
    delete vspImpression;
    vspImpression = nullptr;
}

void frmImprimer::Form_Load()
{
    framework::frm_SablierOn(false);
    // Stays until documentTermine() takes it off.
    vspImpression->setCursor(Qt::WaitCursor);
    GFbLoaded = true;
    GbModal = false;
    framework::trd_TraduireForm(this);
    // Tools that stand only in the menus are not walked with the toolbar.
    for (QAction *action : findChildren<QAction *>()) {
        // Picks the actions trd_TraduireForm has not handled, such as ID_Imprimer or
        // ID_PageEntiere; one on the toolbar, such as ID_PDF, would be translated twice. The ID_
        // prefix leaves out actions that Qt's own widgets create.
        if (!ssatToolbar->actions().contains(action) && action->objectName().startsWith(QLatin1String("ID_")) &&
            !action->menu())
            action->setText(framework::trd_Traduire(action->text()));
    }
    cboPourcent->clear();
    for (const char *pourcent :
         {"400 %", "300 %", "250 %", "200 %", "150 %", "100 %", "75 %", "66 %", "50 %", "33 %", "25 %", "10 %"})
        cboPourcent->addItem(QLatin1String(pourcent));
    // The numbers 50 to 52 mark the three entries that are not percentages, so SurChoixZoom
    // recognises them in whatever language they are shown. Percentage entries carry no data, which
    // reads as 0.
    cboPourcent->addItem(framework::trd_Traduire(QStringLiteral("LargeurPage")), 50);
    cboPourcent->addItem(framework::trd_Traduire(QStringLiteral("PageEntiere")), 51);
    cboPourcent->addItem(framework::trd_Traduire(QStringLiteral("DeuxPages")), 52);
    cboPourcent->setCurrentIndex(cboPourcent->findText(QStringLiteral("75 %")));
    // No document yet: a tool used while the first job lays out its first
    // page (the job lets window events run) would close or print the window
    // under it. The engine turns the tools on once a document is shown.
    activerOutils(false);
    if (GbDocumentCommandeMatiere || GbDocumentInventaireValorise || GbDocumentLivraison || GbDocumentStatistiques ||
        GbDocumentTarif)
        tmrDocuments.start();
}

// Stops the timers because the object may live on for a while when its deletion is deferred; a
// late tick would act on an unloaded window.
void frmImprimer::Form_Unload()
{
    GFbLoaded = false;
    tmrDocuments.stop();
    tmrDoevents.stop();
    // The QPointer turns null by itself if the calling control has been destroyed meanwhile. A
    // disabled control cannot take the focus.
    if (ControleAppelant && ControleAppelant->isEnabled())
        ControleAppelant->setFocus();
    ControleAppelant = nullptr;
}

void frmImprimer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A minimized window must not be forced back to the minimum size.
    if (isMinimized())
        return;
    const int w = qMax(width(), pixelsX(LargeurMinimale)), h = qMax(height(), pixelsY(HauteurMinimale));
    // resize() leads to this handler again, but then the size already equals w and h, so it ends
    // there. At 15 twips per pixel, 400 x 500 becomes 454 x 500.
    if (w != width() || h != height())
        resize(w, h);
}

void frmImprimer::closeEvent(QCloseEvent *event)
{
    // Closed by the user: the window unloads as the close command does.
    event->ignore();
    // Makes unload() defer the deletion, since Qt still uses the widget after this handler
    // returns.
    HandlerScope scope(handlers_);
    unload();
}

platform::PrintDocument *frmImprimer::document() const
{
    // Points into the job, so it holds only until lacherJob() lets go of it.
    return job_ ? &job_->ControleImpression : nullptr;
}

void frmImprimer::montrer(PrintJob &job)
{
    // Showing the same job again keeps its hooks and document. Another job first releases the
    // previous one, which must still exist because its events are cleared and it is told. The
    // release comes before job_ is replaced, as lacherJob() works on job_.
    if (job_ != &job) {
        lacherJob();
        job_ = &job;
        platform::PrintEvents &e = job.ControleImpression.events;
        // These functions capture the window, so lacherJob() has to clear them before the window
        // goes.
        e.zoomChanged = [this](bool miseAJour) { SurZoomChange(miseAJour); };
        e.previewPageChanged = [this] { SurNumeroPageA(); };
        vspImpression->setDocument(&job.ControleImpression);
    }
    // Off until the document is complete: a print or close while the job
    // composes would act on half a document, or close the window under it.
    activerOutils(false);
    show();
    vspImpression->show();
}

void frmImprimer::lacherJob()
{
    PrintJob *job = job_;
    if (!job)
        return;
    // Cleared before the rest, so that events raised while the preview loses its document find no
    // job, and a nested call returns at once.
    job_ = nullptr;
    vspImpression->setDocument(nullptr);
    job->ControleImpression.events.zoomChanged = nullptr;
    job->ControleImpression.events.previewPageChanged = nullptr;
    // Last, when the preview and the events no longer refer to the job; nothing here touches the
    // job afterwards.
    job->vueFermee();
}

void frmImprimer::fermer()
{
    // When unload() is already under way the pointer is null, and only the job is left to release.
    // After unload() this object may be deleted, so no member may be used.
    if (loadedWindow == this)
        unload();
    else
        lacherJob();
}

void frmImprimer::documentTermine()
{
    vspImpression->unsetCursor();
}

void frmImprimer::masquerApercu(bool masque)
{
    vspImpression->setVisible(!masque);
}

void frmImprimer::rafraichir()
{
    vspImpression->refresh();
}

void frmImprimer::activerOutils(bool enabled)
{
    for (QAction *action : ssatToolbar->actions())
        action->setEnabled(enabled);
    // Reaches the actions that stand only in the menus, such as ID_Imprimer or ID_DeuxPages, which
    // the toolbar's list does not contain.
    for (QAction *action : findChildren<QAction *>())
        action->setEnabled(enabled);
}

void frmImprimer::afficherZoom(const QString &text)
{
    cboPourcent->setEditText(text);
}

void frmImprimer::afficherPage(const QString &text)
{
    lblPage->setText(text);
}

// --- toolbar -------------------------------------------------------------------

void frmImprimer::SurCommandeOutil(const QString &identifiant)
{
    // The close command unloads the window from inside its own action's signal, so the deletion
    // must wait for the return.
    HandlerScope scope(handlers_);
    const QString id = identifiant.toLower();
    if (id == QLatin1String("id_fichier") || id == QLatin1String("id_affichage"))
        return;
    if (id == QLatin1String("id_imprimer"))
        return imprimer(false, true);
    if (id == QLatin1String("id_imprimerpage"))
        return imprimer(true, true);
    if (id == QLatin1String("id_imprimerbtn"))
        return imprimer(false, false);
    if (id == QLatin1String("id_imprimerpagebtn"))
        return imprimer(true, false);
    if (id == QLatin1String("id_pdf"))
        return enregistrerPdf();
    if (id == QLatin1String("id_fermer"))
        return unload();
    if (id == QLatin1String("id_pagedn") || id == QLatin1String("id_pageup") || id == QLatin1String("id_pagedebut") ||
        id == QLatin1String("id_pagefin")) {
        if (!job_)
            return;
        platform::PrintDocument &document = job_->ControleImpression;
        framework::frm_SablierOn();
        // Both are read once, before any move. On page 3 of 5, PageDn goes to 4 and PageFin to 5;
        // on page 5 neither does anything. With no pages, page < last is false and nothing moves
        // forward.
        const int page = document.previewPage(), last = document.pageCount();
        if (id == QLatin1String("id_pagedn") && page < last)
            document.setPreviewPage(page + 1);
        else if (id == QLatin1String("id_pageup") && page > 1)
            document.setPreviewPage(page - 1);
        else if (id == QLatin1String("id_pagedebut") && page > 1)
            document.setPreviewPage(1);
        else if (id == QLatin1String("id_pagefin") && page < last)
            document.setPreviewPage(last);
        AfficherNumeroPage(*job_);
        framework::frm_SablierOff();
        return;
    }
    // The same mode numbers as in SurChoixZoom, in lower case ids because the identifier was
    // lowered above.
    const struct {
        const char *id;
        int mode;
    } zooms[] = {{"id_pageentiere", 3}, {"id_largeurpage", 4}, {"id_deuxpages", 2}, {"id_plusieurspages", 1}};
    for (const auto &z : zooms) {
        if (id == QLatin1String(z.id)) {
            if (job_) {
                job_->ControleImpression.setZoomMode(z.mode);
                AfficherZoom(*job_);
            }
            return;
        }
    }
    // An id that no branch knows is shown to the user in its lowered form.
    platform::showMessage(platform::programTitle(), id);
}

void frmImprimer::imprimer(bool pageCourante, bool dialogue)
{
    if (!job_)
        return;
    platform::PrintDocument &document = job_->ControleImpression;
    // Only printing needs a printer.
    if (platform::printerNames().isEmpty()) {
        framework::frm_Message(framework::trd_Traduire(QStringLiteral("AucuneImprimanteDefinie!")), QString(),
                               platform::MsgExclamation);
        return;
    }
    // Read before the device is set and put back after it, so the number of copies holds whatever
    // the change of device does to it.
    const int copies = document.copies();
    // Hidden for the whole of the printing and shown again whether or not it succeeded; the early
    // returns stand before this line so that they cannot leave it hidden.
    vspImpression->hide();
    // If the job's printer is refused, a second call without a name follows, and printing goes on
    // with the device that results.
    if (!document.setDevice(job_->ImprimanteDocument))
        document.setDevice(QString());
    document.setCopies(copies);
    const int page = document.previewPage();
    platform::PrintError erreur;
    const bool fait =
        pageCourante ? document.print(dialogue, page, page, &erreur) : document.print(dialogue, 0, 0, &erreur);
    vspImpression->show();
    if (!fait)
        SignalerEchecImpression(erreur, document.device());
}

void frmImprimer::enregistrerPdf()
{
    if (!job_)
        return;
    // Day, month, two-digit year, then the time to the second on a 24-hour clock. Two proposals
    // within the same second are the same name.
    const QString propose =
        QDateTime::currentDateTime().toString(QStringLiteral("ddMMyyhhmmss")) + QStringLiteral(".PDF");
    const QString chemin = choisirFichierPdf ? choisirFichierPdf(datalayer::CheminTrf, propose) : QString();
    if (chemin.isEmpty())
        return;
    QString erreur;
    if (!platform::writePdf(job_->ControleImpression, chemin, ProprietesPDF(*job_, false), &erreur))
        framework::frm_Message(chemin + QStringLiteral(" : ") + erreur, QString(), platform::MsgCritical);
}

void frmImprimer::SurChoixZoom(const QString &identifiant)
{
    if (identifiant.toLower() != QLatin1String("id_cbopourcent") || !job_)
        return;
    platform::PrintDocument &document = job_->ControleImpression;
    framework::frm_SablierOn();
    const QString texte = cboPourcent->currentText();
    // Looks up the text rather than the current index, since the user may have typed over the
    // entry chosen before.
    const int index = cboPourcent->findText(texte);
    const int donnee = index >= 0 ? cboPourcent->itemData(index).toInt() : 0;
    if (donnee == 50) {
        document.setZoomMode(4);
    } else if (donnee == 51) {
        document.setZoomMode(3);
    } else if (donnee == 52) {
        document.setZoomMode(2);
    } else if (!texte.isEmpty()) {
        // The last character is cut off as the percent sign: "75 %" leaves "75 ", trimmed to 75.
        // Text that is not a number gives 0, and then only the mode is set and the zoom value
        // stays.
        const double valeur = std::round(texte.left(texte.size() - 1).trimmed().toDouble());
        document.setZoomMode(0);
        if (valeur > 0)
            document.setZoom(valeur);
    }
    AfficherZoom(*job_);
    framework::frm_SablierOff();
}

// --- timers ------------------------------------------------------------------------

void frmImprimer::tmrDocuments_Timer()
{
    HandlerScope scope(handlers_);
    // Makes the repeating timer fire once per start, and comes before unload(), which may end the
    // window's life.
    tmrDocuments.stop();
    GbModal = true;
    if (GbUnloadAfterPrint)
        unload();
}

void frmImprimer::tmrDoevents_Timer()
{
    // Counted before the events run: one of them may unload the window, and the object must
    // survive for GFbLoaded to be read below.
    HandlerScope scope(handlers_);
    QCoreApplication::processEvents();
    if (!GFbLoaded) {
        tmrDoevents.stop();
        unload();
        QCoreApplication::processEvents();
    }
}

// --- document events ---------------------------------------------------------------

void frmImprimer::SurZoomChange(bool miseAJour)
{
    MajZoomSiDemande(miseAJour);
}

void frmImprimer::MajZoomSiDemande(bool miseAJour)
{
    // The job is tested as well as the flag, because the window can be without one when an event
    // arrives.
    if (miseAJour && job_)
        AfficherZoom(*job_);
}

void frmImprimer::SurNumeroPageA()
{
    if (job_)
        AfficherNumeroPage(*job_);
}

void frmImprimer::SurNumeroPageB()
{
    if (job_)
        AfficherNumeroPage(*job_);
}

} // namespace printing
