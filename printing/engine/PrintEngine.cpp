// The print engine's job: page set-up from the settings, composition helpers,
// page numbers and the end of the job with its PDF files, preview or
// printing.
#include "printing/engine/PrintEngine.h"

#include "datalayer/startup/Folders.h"
#include "datalayer/startup/SettingsFlags.h"
#include "datalayer/startup/Startup.h"
#include "framework/forms/BusyCursor.h"
#include "framework/data/DataLayerLink.h"
#include "framework/Files.h"
#include "framework/forms/MessageBox.h"
#include "framework/SettingsFile.h"
#include "framework/StartupState.h"
#include "framework/Translation.h"
#include "platform/os/FileNames.h"
#include "platform/os/MessageSink.h"
#include "platform/os/ProgramEnd.h"
#include "printing/engine/PrintTables.h"
#include "printing/engine/ReportTemplates.h"
#include "printing/frmImprimer.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QTimer>
#include <cmath>

namespace printing {

QString NomDocument;
bool ModeApercu = false;
bool MargesParametrees = false;
MargesCm MargesDocument;
QStringList CellulesBandeau;
int NbCellulesBandeau = 0;
QString NomArchivePDF;
QString NomLotArchive;
QString NomProjetArchive;
QString CheminPDFForce;
bool ArchivePDFActive = false;
QString ImprimanteDocument;
int CopiesDocument = 1;
bool CopiesMultiples = true;
bool OrientationPortrait = false;
bool OrientationPaysage = false;
bool ModeRapport = false;
float TaillePoliceEntete = 9;
QString ImprimantePrecedente;
bool NouvellePageCommencee = false;
int MargeCelluleTableau = 0;
QString FichierProfilImprimante;

MargesCm ReglagesMarges;
QString PoliceDocument;
int ModeZoomPrefere = 0;
QString NomSociete;
TextesImpressionRun TextesImpression;

platform::PrintDocument *ControleImpression = nullptr;
platform::DrawingSurface *ControleDessin = nullptr;
bool ModeDessinFichier = false;

namespace {

bool reglagesLus = false;
bool textesLus = false;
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

float flagCm(const char *nom)
{
    return float(framework::sys_FlagGet(QLatin1String(nom)).toDouble());
}

// Writes the document to a PDF file; a file that cannot be written is said
// (false).
bool ecrirePdf(const platform::PrintDocument &doc, const QString &chemin)
{
    QString erreur;
    if (platform::writePdf(doc, chemin, ProprietesPDF(doc, true), &erreur))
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
double bordureImprimable(const platform::PrintDocument &doc)
{
    double bordure = BordureMinimale;
    if (CheminPDFForce.isEmpty() && !platform::printerNames().isEmpty()) {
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
QString cheminArchive()
{
    QString dossier = datalayer::CheminPDF;
    if (!NomLotArchive.isEmpty()) {
        dossier = datalayer::CheminPDF + QStringLiteral("Lots/") + platform::safeComponent(NomLotArchive) + '/';
        framework::vs_DossierExiste(dossier, true);
    }
    if (!NomProjetArchive.isEmpty()) {
        dossier = datalayer::CheminPDF + QStringLiteral("Dossiers/") + platform::safeComponent(NomProjetArchive) + '/';
        framework::vs_DossierExiste(dossier, true);
    }
    return dossier + platform::safeComponent(NomArchivePDF) + QStringLiteral(".PDF");
}

void attendre(int millisecondes)
{
    QEventLoop boucle;
    QTimer::singleShot(millisecondes, &boucle, &QEventLoop::quit);
    boucle.exec();
}

} // namespace

void AvantDebutDocument() {}

void ApresFinDocument() {}

void DebuterDocument()
{
    ModeRapport = false;
    if (!reglagesLus) {
        reglagesLus = true;
        ReglagesMarges.MargeGauche = flagCm("E_Imp_Glo_Ma_Gauche");
        ReglagesMarges.MargeDroite = flagCm("E_Imp_Glo_Ma_Droite");
        ReglagesMarges.MargeHaut = flagCm("E_Imp_Glo_Ma_Haut");
        ReglagesMarges.MargeBas = flagCm("E_Imp_Glo_Ma_Bas");
        PoliceDocument = framework::sys_FlagGet(QStringLiteral("E_Imp_Glo_FontName")).toString();
        ModeZoomPrefere = int(framework::sys_FlagGet(QStringLiteral("S_Imp_Glo_AffichageParPreference")).toDouble());
        NomSociete = framework::sys_FlagGet(QStringLiteral("E_Divers_NomSociete")).toString();
    }
    evenementsEnAttente();
    AvantDebutDocument();
    ViderColonnes();
    PreparerPage();
    frmImprimer::instance()->activerOutils(false);
    evenementsEnAttente();
    ControleImpression = &frmImprimer::instance()->document;
    ControleImpression->startDoc();
    TableauColonnes &t = ColonnesTableau;
    t.FormatPret = false;
    t.Format.clear();
    t.Entete.clear();
    t.Corps.clear();
    MargeCelluleTableau = qRound(ControleImpression->tableCellAllowance());
    t.CorpsGras = false;
    t.TrameCorps = platform::ColorWhite;
    t.EnteteGras = false;
    t.TrameEntete = platform::ColorWhite;
}

void PreparerPage()
{
    if (!textesLus) {
        textesLus = true;
        TextesImpression.Annuler = traduire("Annuler");
        TextesImpression.PageImpression = traduire("Impression de la page %d de");
        TextesImpression.Imprimante = traduire("sur l'imprimante %s (sur %s)");
        TextesImpression.EnCours = traduire("Impression en cours ...");
        TextesImpression.Page = traduire("Page");
        TextesImpression.PageDe = traduire("PageDe");
        TextesImpression.MenuZoom = QStringList{traduire("PageEntiere"), traduire("LargeurPage"), traduire("DeuxPages"),
                                                traduire("PlusieursPages")};
    }
    evenementsEnAttente();
    frmImprimer *fenetre = frmImprimer::instance();
    fenetre->show();
    fenetre->vspImpression->show();
    platform::PrintDocument &doc = fenetre->document;
    ControleImpression = &doc;
    evenementsEnAttente();

    ImprimantePrecedente = doc.device();
    if (!ImprimanteDocument.isEmpty() && !doc.setDevice(ImprimanteDocument)) {
        framework::frm_Message(traduire("Imprimante # indisponible!"), ImprimanteDocument, platform::MsgInformation);
        doc.setDevice(QString());
    }
    doc.setProgressTexts({TextesImpression.EnCours, TextesImpression.Annuler, TextesImpression.PageImpression,
                          TextesImpression.Imprimante});
    doc.setZoomMenu(TextesImpression.MenuZoom);
    evenementsEnAttente();
    doc.setDocName(NomDocument.isEmpty() ? traduire("(Inconnu)") : NomDocument);
    doc.setShowProgress(true);
    evenementsEnAttente();
    if (CopiesDocument == 0)
        CopiesDocument = 1;
    doc.setCopies(CopiesDocument);
    doc.setZoom(75);

    if (OrientationPaysage || OrientationPortrait) {
        if (OrientationPaysage)
            doc.setOrientation(2);
        if (OrientationPortrait)
            doc.setOrientation(1);
    } else {
        OrientationPaysage = doc.orientation() == 2;
        OrientationPortrait = !OrientationPaysage;
    }

    if (ModeRapport) {
        doc.setMarginBottom(0);
        doc.setMarginTop(0);
        doc.setMarginLeft(0);
        doc.setMarginRight(0);
    } else {
        if (MargesParametrees)
            MargesDocument = ReglagesMarges;
        doc.setMarginBottom(567.0f * MargesDocument.MargeBas);
        doc.setMarginTop(567.0f * MargesDocument.MargeHaut);
        doc.setMarginLeft(567.0f * MargesDocument.MargeGauche);
        doc.setMarginRight(567.0f * MargesDocument.MargeDroite);
    }

    doc.setHeaderFontName(PoliceDocument);
    doc.setHeaderFontSize(9);
    if (ModeRapport) {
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
        TaillePoliceEntete = taille;
        doc.setHeader({QString(), NomSociete, doc.docName()});
        const QDateTime maintenant = QDateTime::currentDateTime();
        doc.setFooter({maintenant.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') +
                           maintenant.toString(QStringLiteral("hh:mm:ss")),
                       QStringLiteral(" "),
                       doc.docName() + QStringLiteral("\r\n   (") + datalayer::VersionTexte + QLatin1Char(')')});
        // The footer stands in the bottom margin: a margin too small for it
        // and the sheet's unprintable border grows, so that no footer line
        // falls off the sheet (the page numbers follow the margin).
        const double basMinimal = std::ceil(bordureImprimable(doc) + doc.footerExtent());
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
    ControleImpression = nullptr;
}

QString FichierPDFForce()
{
    return QString(CheminPDFForce).remove(QLatin1Char('*'));
}

platform::PdfProperties ProprietesPDF(const platform::PrintDocument &doc, bool avecSujet)
{
    platform::PdfProperties p;
    p.creator = framework::TitreApplication;
    p.author = NomSociete;
    p.title = doc.docName();
    if (avecSujet)
        p.subject = NomLotArchive + NomProjetArchive;
    for (int i = 0; i < NbCellulesBandeau; ++i) {
        if (!p.keywords.isEmpty())
            p.keywords += QStringLiteral("; ");
        p.keywords += CellulesBandeau.value(i);
    }
    return p;
}

bool TerminerDocument()
{
    bool reussi = true;
    frmImprimer *fenetre = frmImprimer::instance();
    platform::PrintDocument &doc = fenetre->document;
    ControleImpression = &doc;
    evenementsEnAttente();
    if (!ModeRapport)
        doc.endDoc(); // its end event numbers the pages

    if (!datalayer::CheminPDF.isEmpty() && !NomArchivePDF.isEmpty())
        reussi = ecrirePdf(doc, cheminArchive()) && reussi;
    const bool pdfForce = !CheminPDFForce.isEmpty();
    if (pdfForce) {
        reussi = ecrirePdf(doc, FichierPDFForce()) && reussi;
        fenetre->hide();
    }

    doc.setPreviewPage(1);
    doc.setZoom(75);
    doc.setZoomMode(ModeApercu ? ModeZoomPrefere : 3);
    AfficherNumeroPage();

    NomDocument.clear();
    MargesParametrees = false;
    MargesDocument = MargesCm{};
    NomArchivePDF.clear();
    NomLotArchive.clear();
    NomProjetArchive.clear();
    CheminPDFForce.clear();
    CopiesDocument = 1;
    CopiesMultiples = true;
    OrientationPortrait = false;
    OrientationPaysage = false;
    // A later report names its own source: none is inherited from this job.
    NomRapport.clear();
    SourceRapport.clear();

    fenetre->activerOutils(true);
    evenementsEnAttente();
    AfficherZoom();
    ApresFinDocument();
    fenetre->vspImpression->unsetCursor();
    framework::frm_SablierReset();

    if (pdfForce) {
        // The PDF was the output: nothing is shown or printed.
    } else if (ModeApercu) {
        fenetre->vspImpression->refresh();
        while (frmImprimer::isLoaded()) {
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
            fenetre->vspImpression->hide();
            doc.setDevice(imprimante);
            // Printed only once the print system took the job: a queue that
            // refuses jobs or a job the server did not create is a failure.
            // A job this machine could not prepare (no room for its file in
            // the temporary folder) is no fault of the printer's: its reason
            // is said instead.
            platform::PrintError erreur;
            if (!doc.print(false, 0, 0, &erreur)) {
                if (erreur.kind == platform::PrintError::Local)
                    framework::frm_Message(erreur.text, QString(), platform::MsgCritical);
                else
                    framework::frm_Message(traduire("Imprimante # indisponible!"), imprimante,
                                           platform::MsgExclamation);
                reussi = false;
            }
            fenetre->vspImpression->show();
            doc.setDevice(ImprimantePrecedente);
        }
        frmImprimer::unload();
    }

    evenementsEnAttente();
    CellulesBandeau.clear();
    NbCellulesBandeau = 0;
    ViderColonnes();
    frmImprimer::unload();
    ControleImpression = nullptr;
    return reussi;
}

void NouvellePage()
{
    evenementsEnAttente();
    ControleImpression->newPage();
    evenementsEnAttente();
}

void SautLigne()
{
    ControleImpression->paragraph(QStringLiteral(" "));
    evenementsEnAttente();
}

void EcrireTexteCadre(const QString &texte, int largeur, int hauteur, bool cadre)
{
    platform::PrintDocument &doc = *ControleImpression;
    // A box as high as its text (a remark of any length) goes on over the
    // following pages rather than run past the page body.
    if (hauteur <= 0)
        doc.flowingTextBox(texte, doc.currentX(), largeur, cadre);
    else
        doc.textBox(texte, doc.currentX(), doc.currentY(), largeur, hauteur, true, cadre);
}

int LignesRestantes(int titre, int corps, int pied)
{
    platform::PrintDocument &doc = *ControleImpression;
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

void NumeroterPages()
{
    platform::PrintDocument &doc = *ControleImpression;
    const int n = doc.pageCount();
    const double b = doc.marginBottom();
    const double y = std::round(doc.pageHeight() - b + 200);
    doc.setMarginBottom(-1);
    for (int p = 1; p <= n; ++p) {
        doc.startOverlay(p);
        doc.setFontSize(9);
        doc.setFontBold(true);
        doc.setTextAlign(1);
        doc.setCurrentY(y);
        doc.paragraph(TextesImpression.Page + QLatin1Char(' ') + QString::number(p) + QLatin1Char(' ') +
                      TextesImpression.PageDe + QLatin1Char(' ') + QString::number(n));
        doc.endOverlay();
    }
    doc.setTextAlign(0);
    doc.setMarginBottom(b);
}

void LireReglagesDocument(const QString &code, QString &imprimante, int &copies, int &orientation, bool &archive)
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
            CopiesMultiples = true;
        orientation = qBound(0,
                             int(datalayer::z_IniRead(framework::IniNumber, code, QStringLiteral("Orientation"),
                                                      QStringLiteral("0"), FichierProfilImprimante)
                                     .toDouble()),
                             255);
    }
    archive = datalayer::z_SocIniRead(framework::IniBoolean, QStringLiteral("ArchivePDF"), code, QStringLiteral("0"))
                  .toBool();
}

void DebuterDessinVS()
{
    evenementsEnAttente();
    ModeDessinFichier = true;
    ControleDessin = &frmImprimer::instance()->VSDrawing;
    ControleDessin->clear();
}

void TerminerDessinVS()
{
    if (ControleDessin)
        ControleDessin->clear();
    ControleDessin = nullptr;
    ModeDessinFichier = false;
}

void AfficherZoom()
{
    if (!frmImprimer::isLoaded())
        return;
    frmImprimer *fenetre = frmImprimer::instance();
    fenetre->afficherZoom(QString::number(int(fenetre->document.zoom())) + QStringLiteral(" %"));
}

void AfficherNumeroPage()
{
    if (!frmImprimer::isLoaded())
        return;
    frmImprimer *fenetre = frmImprimer::instance();
    fenetre->afficherPage(QStringLiteral("%1/%2")
                              .arg(fenetre->document.previewPage())
                              .arg(static_cast<const platform::PrintDocument &>(fenetre->document).pageCount()));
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
    frmImprimer::unload();
    NomDocument.clear();
    ModeApercu = false;
    MargesParametrees = false;
    MargesDocument = MargesCm{};
    CellulesBandeau.clear();
    NbCellulesBandeau = 0;
    NomArchivePDF.clear();
    NomLotArchive.clear();
    NomProjetArchive.clear();
    CheminPDFForce.clear();
    ArchivePDFActive = false;
    ImprimanteDocument.clear();
    CopiesDocument = 1;
    CopiesMultiples = true;
    OrientationPortrait = false;
    OrientationPaysage = false;
    ModeRapport = false;
    TaillePoliceEntete = 9;
    ImprimantePrecedente.clear();
    NouvellePageCommencee = false;
    MargeCelluleTableau = 0;
    FichierProfilImprimante.clear();
    ReglagesMarges = MargesCm{};
    PoliceDocument.clear();
    ModeZoomPrefere = 0;
    NomSociete.clear();
    TextesImpression = TextesImpressionRun{};
    ControleImpression = nullptr;
    ControleDessin = nullptr;
    ModeDessinFichier = false;
    reglagesLus = textesLus = orientationsLues = false;
    nomPortrait.clear();
    nomPaysage.clear();
    resetPrintTables();
}

} // namespace printing
