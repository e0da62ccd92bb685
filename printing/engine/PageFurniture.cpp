// The page furniture of a job (see PageFurniture.h).
#include "printing/engine/PageFurniture.h"

#include "datalayer/startup/Folders.h"
#include "platform/os/FileNames.h"
#include "printing/engine/PrintJob.h"
#include "printing/engine/PrintTables.h"
#include "printing/engine/RunSettings.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <cmath>

namespace printing {
namespace {

// The file is looked up once for the job: logoLu is set before the attempt, so a missing or
// unreadable picture is not tried again at each page. imaLOGO then fills logoFichier, which later
// calls return as it is.
platform::Picture logo(PrintJob &job)
{
    if (!job.logoLu) {
        job.logoLu = true;
        const QString chemin = platform::resolveNoCase(datalayer::CheminProgramme + QStringLiteral("Logo.WMF"));
        if (QFile::exists(chemin))
            job.logoFichier = platform::Picture::fromFile(chemin);
        if (job.logoFichier.isNull())
            job.logoFichier = imaLOGO();
    }
    return job.logoFichier;
}

} // namespace

platform::Picture imaLOGO()
{
    // The alpha channel keeps the corners outside the rounded rectangle transparent.
    QImage image(300, 100, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1F, 0x3A, 0x68));
    p.drawRoundedRect(QRectF(2, 2, 296, 96), 14, 14);
    QFont font(QStringLiteral("Arial"));
    // Sized in pixels, not points, so that the letters fit the 100-pixel height whatever the
    // screen resolution.
    font.setPixelSize(64);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 300, 100), Qt::AlignCenter, QStringLiteral("NOX"));
    // The painter must let go of the image before it is read below.
    p.end();
    return platform::Picture::fromImage(image);
}

// The handlers hold the job by reference, so it must stay at its address as long as its document
// can raise events. Calling this again simply replaces them.
void BrancherEvenementsPage(PrintJob &job)
{
    platform::PrintEvents &e = job.ControleImpression.events;
    e.pageStarted = [&job] { SurBandeauPage(job); };
    // A report has no header or footer, and its page no logo: the report's
    // own margins would bring the logo, drawn a centimetre above the top
    // margin, onto the page.
    if (job.ModeRapport) {
        // Cleared explicitly, as the same job may have been set up earlier as an ordinary
        // document.
        e.beforeHeader = nullptr;
        e.afterHeader = nullptr;
        e.beforeFooter = nullptr;
    } else {
        e.beforeHeader = [&job] { SurLogoEntete(job); };
        e.afterHeader = [&job] { SurRetablirMarge(job); };
        e.beforeFooter = [&job] { SurPoliceEntete(job); };
    }
    e.documentEnded = [&job] { SurFinDocument(job); };
    e.beforeTableCell = [&job](int ligne, int colonne, bool &fait) { SurStyleCellule(job, ligne, colonne, fait); };
}

// A page can start in the middle of the caller's text or table, so the font, border and bold flags
// changed for the strip are saved first and put back at the end.
void SurBandeauPage(PrintJob &job)
{
    // Set even when there is no strip to draw.
    job.NouvellePageCommencee = true;
    if (job.NbCellulesBandeau <= 0)
        return;
    platform::PrintDocument &doc = job.ControleImpression;
    TableauColonnes &t = job.ColonnesTableau;
    const double taille = std::round(doc.fontSize());
    const QString police = doc.fontName();
    const bool gras = doc.fontBold(), souligne = doc.fontUnderline();
    const int bordure = doc.tableBorder();
    const bool enteteGras = t.EnteteGras, corpsGras = t.CorpsGras;

    // Equal columns across the body: a width of 11906 with margins of 567 and three cells gives
    // 10772 / 3, rounded to 3591.
    const int largeur = qRound((doc.pageWidth() - doc.marginLeft() - doc.marginRight()) / job.NbCellulesBandeau);
    QStringList format, cellules;
    for (int i = 0; i < job.NbCellulesBandeau; ++i) {
        format << QStringLiteral("^+%1").arg(largeur);
        cellules << job.CellulesBandeau.value(i);
    }
    doc.setFontSize(10);
    doc.setFontBold(true);
    doc.setFontUnderline(false);
    doc.setTableBorder(4);
    // SurStyleCellule passes this shared table state to the cell styling, so the strip sets its
    // own flags here.
    t.EnteteGras = false;
    t.CorpsGras = true;
    doc.addTable(format.join(QLatin1Char('|')) + QLatin1Char(';'), {}, cellules, platform::ColorWhite,
                 platform::ColorWhite, true);
    // One millimetre of space, at 567 twips to the centimetre.
    doc.setCurrentY(doc.currentY() + 56.7);

    doc.setFontSize(taille);
    doc.setFontName(police);
    doc.setFontBold(gras);
    doc.setFontUnderline(souligne);
    doc.setTableBorder(bordure);
    t.EnteteGras = enteteGras;
    t.CorpsGras = corpsGras;
}

void SurLogoEntete(PrintJob &job)
{
    platform::PrintDocument &doc = job.ControleImpression;
    // Saved before any change below, for SurRetablirMarge to put back.
    job.margeGaucheSauvee = doc.marginLeft();
    if (job.MargesParametrees) {
        doc.setMarginLeft(567 * job.MargesDocument.MargeGauche);
        doc.setMarginRight(567 * job.MargesDocument.MargeDroite);
    }
    // The size PreparerPage chose so that the header texts fit; SurPoliceEntete returns to 9 for
    // the footer.
    doc.setHeaderFontSize(job.TaillePoliceEntete);
    const platform::Picture image = logo(job);
    const QSizeF naturelle = image.naturalSize();
    // A picture without height has no proportions to keep: it is not drawn.
    if (naturelle.height() <= 0)
        return;
    // 0.75 cm high, starting 1 cm above the top margin, so it ends 0.25 cm above the body. A
    // picture three times as wide as high becomes 1275.75 wide.
    const double hauteur = 425.25;
    doc.drawPicture(image, doc.marginLeft(), doc.marginTop() - 567, hauteur * naturelle.width() / naturelle.height(),
                    hauteur);
}

void SurRetablirMarge(PrintJob &job)
{
    job.ControleImpression.setMarginLeft(job.margeGaucheSauvee);
}

// PreparerPage measures the footer at size 9 to find the smallest bottom margin, so the footer
// must be drawn at that size too.
void SurPoliceEntete(PrintJob &job)
{
    job.ControleImpression.setHeaderFontSize(9);
}

// Raised by endDoc in TerminerDocument, before the PDF files are written, so they carry the page
// numbers.
void SurFinDocument(PrintJob &job)
{
    if (!job.ModeRapport)
        NumeroterPages(job);
}

void SurStyleCellule(PrintJob &job, int ligne, int colonne, bool &fait)
{
    AppliquerStyleCellule(job.ColonnesTableau, job.ControleImpression, ligne, colonne);
    fait = true;
}

// Runs on the finished document, because the total is not known while pages are still being
// composed.
void NumeroterPages(PrintJob &job)
{
    platform::PrintDocument &doc = job.ControleImpression;
    const int n = doc.pageCount();
    const double b = doc.marginBottom();
    // 200 twips below the body: a height of 16838 and a margin of 1134 give 15904.
    const double y = std::round(doc.pageHeight() - b + 200);
    // That position lies inside the bottom margin; at -1 the body reaches just past the sheet and
    // takes it in. The real margin returns after the loop.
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

} // namespace printing
