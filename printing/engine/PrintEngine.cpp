// The print engine's job: page set-up from the settings, composition helpers
// and the end of the job with its PDF files, preview or printing.
#include "printing/engine/PrintEngine.h"

#include "datalayer/startup/Folders.h"
#include "datalayer/startup/SettingsFlags.h"
#include "datalayer/startup/Startup.h"
#include "framework/Files.h"
#include "framework/SettingsFile.h"
#include "framework/StartupState.h"
#include "framework/Translation.h"
#include "framework/data/DataLayerLink.h"
#include "framework/forms/BusyCursor.h"
#include "framework/forms/MessageBox.h"
#include "platform/os/FileNames.h"
#include "platform/os/MessageSink.h"
#include "platform/os/ProgramEnd.h"
#include "printing/engine/JobView.h"
#include "printing/engine/PageFurniture.h"
#include "printing/engine/PrintTables.h"
#include "printing/engine/RunSettings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QTimer>
#include <cmath>

namespace printing {

namespace {

bool orientationsLues = false;
QString nomPortrait, nomPaysage;

void evenementsEnAttente()
{
    QCoreApplication::processEvents();
}

QString traduire(const char *cle)
{
    return framework::trd_Traduire(QString::fromUtf8(cle));
}

// Writes the document to a PDF file; a file that cannot be written is said
// (false).
bool ecrirePdf(const PrintJob &job, const QString &chemin)
{
    QString erreur;
    if (platform::writePdf(job.ControleImpression, chemin, ProprietesPDF(job, true), &erreur))
        return true;
    framework::frm_Message(chemin + QStringLiteral(" : ") + erreur, QString(), platform::MsgCritical);
    return false;
}

// The printer of a job that names none: the system's default, else the
// only printer there is; "" when there is no choice to make. `dire`: say
// a default that is not there and a missing choice.
QString imprimanteParDefaut(bool dire)
{
    QString absente;
    QString nom = platform::defaultPrinter(&absente);
    if (dire && !absente.isEmpty())
        framework::frm_Message(traduire("Imprimante # indisponible!"), absente, platform::MsgInformation);
    if (nom.isEmpty()) {
        const QStringList noms = platform::printerNames();
        if (noms.size() == 1)
            nom = noms.first();
    }
    if (dire && nom.isEmpty())
        framework::frm_Message(traduire("AucuneImprimanteDefinie!"), QString(), platform::MsgExclamation);
    return nom;
}

// The least room kept below the footer in a PDF, in twips (5 mm): what most
// printers cannot print on, should the file be printed later.
constexpr double BordureMinimale = 567.0 / 2;

// The room below the footer: at least 5 mm, and when the job will print,
// the unprintable border of the printer it goes to.
double bordureImprimable(const PrintJob &job)
{
    const platform::PrintDocument &doc = job.ControleImpression;
    double bordure = BordureMinimale;
    if (job.CheminPDFForce.isEmpty() && !platform::printerNames().isEmpty()) {
        const QString imprimante = doc.device().isEmpty() ? imprimanteParDefaut(false) : doc.device();
        if (!imprimante.isEmpty()) {
            const QSizeF papier(qMin(doc.pageWidth(), doc.pageHeight()), qMax(doc.pageWidth(), doc.pageHeight()));
            bordure = qMax(bordure, platform::printerBottomBorder(imprimante, papier));
        }
    }
    return bordure;
}

// The archive copy's path: below the PDF folder, in the project's folder
// (or else the lot's) when named; lot and project names make one folder name
// each, whatever they hold.
QString cheminArchive(const PrintJob &job)
{
    QString dossier = datalayer::CheminPDF;
    if (!job.NomLotArchive.isEmpty()) {
        dossier = datalayer::CheminPDF + QStringLiteral("Lots/") + platform::safeComponent(job.NomLotArchive) + '/';
        framework::vs_DossierExiste(dossier, true);
    }
    if (!job.NomProjetArchive.isEmpty()) {
        dossier =
            datalayer::CheminPDF + QStringLiteral("Dossiers/") + platform::safeComponent(job.NomProjetArchive) + '/';
        framework::vs_DossierExiste(dossier, true);
    }
    return dossier + platform::safeComponent(job.NomArchivePDF) + QStringLiteral(".PDF");
}

void attendre(int millisecondes)
{
    QEventLoop boucle;
    QTimer::singleShot(millisecondes, &boucle, &QEventLoop::quit);
    boucle.exec();
}

} // namespace

void AvantDebutDocument(PrintJob &) {}

void ApresFinDocument(PrintJob &) {}

void DebuterDocument(PrintJob &job)
{
    job.ModeRapport = false;
    LireReglagesRun();
    evenementsEnAttente();
    AvantDebutDocument(job);
    ViderColonnes(job);
    PreparerPage(job);
    evenementsEnAttente();
    platform::PrintDocument &doc = job.ControleImpression;
    doc.startDoc();
    TableauColonnes &t = job.ColonnesTableau;
    t.FormatPret = false;
    t.Format.clear();
    t.Entete.clear();
    t.Corps.clear();
    job.MargeCelluleTableau = qRound(doc.tableCellAllowance());
    t.CorpsGras = false;
    t.TrameCorps = platform::ColorWhite;
    t.EnteteGras = false;
    t.TrameEntete = platform::ColorWhite;
}

void PreparerPage(PrintJob &job)
{
    LireTextesRun();
    evenementsEnAttente();
    platform::PrintDocument &doc = job.ControleImpression;
    BrancherEvenementsPage(job);
    // A job that ends in a PDF file is never shown: it needs no window.
    if (job.CheminPDFForce.isEmpty())
        job.montrer();
    evenementsEnAttente();

    job.ImprimantePrecedente = doc.device();
    if (!job.ImprimanteDocument.isEmpty() && !doc.setDevice(job.ImprimanteDocument)) {
        framework::frm_Message(traduire("Imprimante # indisponible!"), job.ImprimanteDocument,
                               platform::MsgInformation);
        doc.setDevice(QString());
    }
    doc.setProgressTexts({TextesImpression.EnCours, TextesImpression.Annuler, TextesImpression.PageImpression,
                          TextesImpression.Imprimante});
    doc.setZoomMenu(TextesImpression.MenuZoom);
    evenementsEnAttente();
    doc.setDocName(job.NomDocument.isEmpty() ? traduire("(Inconnu)") : job.NomDocument);
    doc.setShowProgress(true);
    evenementsEnAttente();
    if (job.CopiesDocument == 0)
        job.CopiesDocument = 1;
    doc.setCopies(job.CopiesDocument);
    doc.setZoom(75);

    if (job.OrientationPaysage || job.OrientationPortrait) {
        if (job.OrientationPaysage)
            doc.setOrientation(2);
        if (job.OrientationPortrait)
            doc.setOrientation(1);
    } else {
        job.OrientationPaysage = doc.orientation() == 2;
        job.OrientationPortrait = !job.OrientationPaysage;
    }

    if (job.ModeRapport) {
        doc.setMarginBottom(0);
        doc.setMarginTop(0);
        doc.setMarginLeft(0);
        doc.setMarginRight(0);
    } else {
        if (job.MargesParametrees)
            job.MargesDocument = ReglagesMarges;
        doc.setMarginBottom(567.0f * job.MargesDocument.MargeBas);
        doc.setMarginTop(567.0f * job.MargesDocument.MargeHaut);
        doc.setMarginLeft(567.0f * job.MargesDocument.MargeGauche);
        doc.setMarginRight(567.0f * job.MargesDocument.MargeDroite);
    }

    doc.setHeaderFontName(PoliceDocument);
    doc.setHeaderFontSize(9);
    if (job.ModeRapport) {
        doc.setHeader({});
        doc.setFooter({});
        doc.setPageBorder(0);
    } else {
        const double demiLargeur = std::round((doc.pageWidth() - doc.marginLeft() - doc.marginRight()) / 2);
        doc.setFontName(PoliceDocument);
        doc.setFontBold(true);
        float taille = 8;
        for (int n = 14; n >= 9; --n) {
            doc.setFontSize(n);
            const double l = std::round(doc.textWidth(NomSociete) / 2 + doc.textWidth(doc.docName()));
            if (l <= demiLargeur) {
                taille = float(n);
                break;
            }
        }
        job.TaillePoliceEntete = taille;
        doc.setHeader({QString(), NomSociete, doc.docName()});
        const QDateTime maintenant = QDateTime::currentDateTime();
        doc.setFooter({maintenant.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') +
                           maintenant.toString(QStringLiteral("hh:mm:ss")),
                       QStringLiteral(" "),
                       doc.docName() + QStringLiteral("\r\n   (") + datalayer::VersionTexte + QLatin1Char(')')});
        // The footer stands in the bottom margin: a margin too small for it
        // and the sheet's unprintable border grows, so that no footer line
        // falls off the sheet (the page numbers follow the margin).
        const double basMinimal = std::ceil(bordureImprimable(job) + doc.footerExtent());
        if (doc.marginBottom() < basMinimal)
            doc.setMarginBottom(basMinimal);
        doc.setPageBorder(3);
    }

    evenementsEnAttente();
    doc.setPenColor(platform::ColorBlack);
    doc.setBrushColor(platform::ColorWhite);
    doc.setFontName(PoliceDocument);
    doc.setFontSize(12);
    doc.setFontBold(false);
    doc.setFontItalic(false);
    doc.setFontUnderline(false);
    evenementsEnAttente();
}

void SignalerEchecImpression(const platform::PrintError &erreur, const QString &imprimante)
{
    switch (erreur.kind) {
    case platform::PrintError::Cancelled:
        return;
    case platform::PrintError::Stopped:
        framework::frm_Message(traduire("Impression annulée!"), QString(), platform::MsgInformation);
        return;
    case platform::PrintError::Local:
        framework::frm_Message(erreur.text, QString(), platform::MsgCritical);
        return;
    case platform::PrintError::None:
    case platform::PrintError::Printer:
        break;
    }
    // The message the user knows, and the reason the print system gave,
    // which tells a refusing queue from a server that went away. Both go in
    // as the replacement, so that a "#" in them stays.
    QString texte = traduire("Imprimante # indisponible!");
    texte.replace(QLatin1Char('#'), erreur.printer.isEmpty() ? imprimante : erreur.printer);
    if (!erreur.text.isEmpty())
        texte += QStringLiteral(" (") + erreur.text + QLatin1Char(')');
    framework::frm_Message(QStringLiteral("#"), texte, platform::MsgExclamation);
}

QString FichierPDFForce(const PrintJob &job)
{
    return QString(job.CheminPDFForce).remove(QLatin1Char('*'));
}

platform::PdfProperties ProprietesPDF(const PrintJob &job, bool avecSujet)
{
    platform::PdfProperties p;
    p.creator = framework::TitreApplication;
    p.author = NomSociete;
    p.title = job.ControleImpression.docName();
    if (avecSujet)
        p.subject = job.NomLotArchive + job.NomProjetArchive;
    for (int i = 0; i < job.NbCellulesBandeau; ++i) {
        if (!p.keywords.isEmpty())
            p.keywords += QStringLiteral("; ");
        p.keywords += job.CellulesBandeau.value(i);
    }
    return p;
}

bool TerminerDocument(PrintJob &job)
{
    bool reussi = true;
    platform::PrintDocument &doc = job.ControleImpression;
    evenementsEnAttente();
    if (!job.ModeRapport)
        doc.endDoc(); // its end event numbers the pages

    if (!datalayer::CheminPDF.isEmpty() && !job.NomArchivePDF.isEmpty())
        reussi = ecrirePdf(job, cheminArchive(job)) && reussi;
    const bool pdfForce = !job.CheminPDFForce.isEmpty();
    if (pdfForce)
        reussi = ecrirePdf(job, FichierPDFForce(job)) && reussi;

    doc.setPreviewPage(1);
    doc.setZoom(75);
    doc.setZoomMode(job.ModeApercu ? ModeZoomPrefere : 3);
    AfficherNumeroPage(job);

    job.NomDocument.clear();
    job.MargesParametrees = false;
    job.MargesDocument = MargesCm{};
    job.NomArchivePDF.clear();
    job.NomLotArchive.clear();
    job.NomProjetArchive.clear();
    job.CheminPDFForce.clear();
    job.CopiesDocument = 1;
    job.CopiesMultiples = true;
    job.OrientationPortrait = false;
    job.OrientationPaysage = false;
    // A later report names its own source: none is inherited from this job.
    job.NomRapport.clear();
    job.SourceRapport.clear();

    if (JobView *vue = job.vue())
        vue->activerOutils(true);
    evenementsEnAttente();
    AfficherZoom(job);
    ApresFinDocument(job);
    if (JobView *vue = job.vue())
        vue->documentTermine();
    framework::frm_SablierReset();

    if (pdfForce) {
        // The PDF was the output: nothing is shown or printed.
    } else if (job.ModeApercu) {
        if (JobView *vue = job.vue())
            vue->rafraichir();
        // Until the user closes the preview.
        while (job.vue()) {
            attendre(100);
            evenementsEnAttente();
        }
    } else {
        // Only printing needs a printer.
        if (platform::printerNames().isEmpty()) {
            framework::frm_Message(traduire("AucuneImprimanteDefinie!"), QString(), platform::MsgExclamation);
            platform::endProgram(1);
        }
        const QString imprimante = doc.device().isEmpty() ? imprimanteParDefaut(true) : doc.device();
        if (imprimante.isEmpty()) {
            reussi = false;
        } else {
            if (JobView *vue = job.vue())
                vue->masquerApercu(true);
            doc.setDevice(imprimante);
            // Printed only once the print system took the job: a queue that
            // refuses jobs or a job the server did not create is a failure.
            // A job this machine could not prepare (no room for its file in
            // the temporary folder) is no fault of the printer's: its reason
            // is said instead.
            // A job stopped from its progress window is not printed either.
            platform::PrintError erreur;
            if (!doc.print(false, 0, 0, &erreur)) {
                SignalerEchecImpression(erreur, imprimante);
                reussi = false;
            }
            if (JobView *vue = job.vue())
                vue->masquerApercu(false);
            doc.setDevice(job.ImprimantePrecedente);
        }
    }

    evenementsEnAttente();
    job.CellulesBandeau.clear();
    job.NbCellulesBandeau = 0;
    ViderColonnes(job);
    job.fermerVue();
    return reussi;
}

void NouvellePage(PrintJob &job)
{
    evenementsEnAttente();
    job.ControleImpression.newPage();
    evenementsEnAttente();
}

void SautLigne(PrintJob &job)
{
    job.ControleImpression.paragraph(QStringLiteral(" "));
    evenementsEnAttente();
}

void EcrireTexteCadre(PrintJob &job, const QString &texte, int largeur, int hauteur, bool cadre)
{
    platform::PrintDocument &doc = job.ControleImpression;
    // A box as high as its text (a remark of any length) goes on over the
    // following pages rather than run past the page body.
    if (hauteur <= 0)
        doc.flowingTextBox(texte, doc.currentX(), largeur, cadre);
    else
        doc.textBox(texte, doc.currentX(), doc.currentY(), largeur, hauteur, true, cadre);
}

int LignesRestantes(PrintJob &job, int titre, int corps, int pied)
{
    platform::PrintDocument &doc = job.ControleImpression;
    const double taille = std::round(doc.fontSize());
    const double libre = std::round(doc.pageHeight() - doc.marginBottom() - doc.currentY());
    auto hauteurLigne = [&doc](int points) {
        doc.setFontSize(points);
        return std::round(doc.paragraphHeight(QStringLiteral("A")));
    };
    const double hTitre = titre > 0 ? hauteurLigne(titre) : 0;
    const double hPied = pied > 0 ? hauteurLigne(pied) : 0;
    const double hCorps = corps > 0 ? hauteurLigne(corps) : 1;
    doc.setFontSize(taille);
    return int(std::trunc((libre - hTitre - hPied) / hCorps));
}

void LireReglagesDocument(PrintJob &job, const QString &code, QString &imprimante, int &copies, int &orientation,
                          bool &archive)
{
    imprimante.clear();
    copies = 0;
    orientation = 0;
    if (!FichierProfilImprimante.isEmpty()) {
        const QString nom = datalayer::z_IniRead(framework::IniText, code, QStringLiteral("Imprimante"), QString(),
                                                 FichierProfilImprimante)
                                .toString();
        if (!nom.isEmpty())
            imprimante = nom;
        copies = qBound(0,
                        int(datalayer::z_IniRead(framework::IniNumber, code, QStringLiteral("Copies"),
                                                 QStringLiteral("0"), FichierProfilImprimante)
                                .toDouble()),
                        255);
        if (copies > 1)
            job.CopiesMultiples = true;
        orientation = qBound(0,
                             int(datalayer::z_IniRead(framework::IniNumber, code, QStringLiteral("Orientation"),
                                                      QStringLiteral("0"), FichierProfilImprimante)
                                     .toDouble()),
                             255);
    }
    archive = datalayer::z_SocIniRead(framework::IniBoolean, QStringLiteral("ArchivePDF"), code, QStringLiteral("0"))
                  .toBool();
}

void DebuterDessinVS(PrintJob &job)
{
    evenementsEnAttente();
    job.ModeDessinFichier = true;
    job.ControleDessin.clear();
}

void TerminerDessinVS(PrintJob &job)
{
    job.ControleDessin.clear();
    job.ModeDessinFichier = false;
}

void AfficherZoom(PrintJob &job)
{
    if (JobView *vue = job.vue())
        vue->afficherZoom(QString::number(int(job.ControleImpression.zoom())) + QStringLiteral(" %"));
}

void AfficherNumeroPage(PrintJob &job)
{
    if (JobView *vue = job.vue())
        vue->afficherPage(QStringLiteral("%1/%2")
                              .arg(job.ControleImpression.previewPage())
                              .arg(static_cast<const platform::PrintDocument &>(job.ControleImpression).pageCount()));
}

QString NomOrientation(int code)
{
    if (!orientationsLues) {
        orientationsLues = true;
        nomPortrait = traduire("Portrait");
        nomPaysage = traduire("Paysage");
    }
    return code == 1 ? nomPortrait : code == 2 ? nomPaysage : QString();
}

void resetPrintEngine()
{
    resetRunSettings();
    orientationsLues = false;
    nomPortrait.clear();
    nomPaysage.clear();
}

} // namespace printing
