// Barcodes through zint's vector output (see Barcode.h): zint lays the
// symbol out in modules; each bar becomes a filled rectangle on the print
// document, so the bars stay sharp at any printer resolution.
#include "printing/engine/Barcode.h"

#include "framework/forms/MessageBox.h"
#include "printing/engine/PrintJob.h"

#include <zint.h>

#include <memory>

namespace printing {

namespace {

bool messageMontre = false;

// Width of the narrowest bar and height of the bars, twips.
constexpr double LargeurModule = 0.03 * 567;
constexpr double HauteurBarres = 0.75 * 567;

struct Symbologie {
    int numero;
    int zint;
    int option2; // check-digit option of zint for the symbology (0: its default)
    // EAN and UPC: the digit counts the symbol takes, without and with its
    // check digit. zint picks the symbol (and an add-on) from the length of
    // what it is given, so anything else would print another symbol.
    int chiffres = 0;
    int avecControle = 0;
    int autreLongueur = 0; // UPC-E also takes its number system digit in front
};

// Code 39 and Codabar take their check characters from option 2 (0 none);
// Code 11 and MSI likewise (Code 11: 0 two digits, MSI: 0 none).
constexpr Symbologie Symbologies[] = {
    {0, BARCODE_CODE39, 0},       {1, BARCODE_EXCODE39, 0},     {2, BARCODE_C25INTER, 0},
    {3, BARCODE_CODE11, 0},       {4, BARCODE_CODABAR, 0},      {5, BARCODE_MSI_PLESSEY, 0},
    {6, BARCODE_UPCA, 0, 11, 12}, {8, BARCODE_EANX, 0, 12, 13}, {9, BARCODE_UPCE, 0, 6, 8, 7},
    {10, BARCODE_EANX, 0, 7, 8},  {11, BARCODE_CODE93, 0},      {13, BARCODE_CODE128, 0},
    {16, BARCODE_GS1_128, 0},
};

const Symbologie *symbologie(int numero)
{
    for (const Symbologie &s : Symbologies)
        if (s.numero == numero)
            return &s;
    return nullptr;
}

QString texteRefus(int erreur)
{
    return QStringLiteral("Problème avec IDAuto.BarCode (IDAutomationLinear5.dll). Contacter KAV ! (%1)").arg(erreur);
}

// Characters of the data that a message quotes at most.
constexpr qsizetype CitationMax = 40;

// The data as a message quotes it: a long text only by its start, followed by
// "..." and its length, so that the message stays readable.
QString citation(const QString &data)
{
    if (data.size() <= CitationMax)
        return QLatin1Char('"') + data + QLatin1Char('"');
    // Never half of a character outside the basic plane.
    const qsizetype n = data.at(CitationMax - 1).isHighSurrogate() ? CitationMax - 1 : CitationMax;
    qsizetype caracteres = 0;
    for (const QChar c : data)
        caracteres += !c.isLowSurrogate();
    return QStringLiteral("\"%1...\" (%2 characters)").arg(data.left(n)).arg(caracteres);
}

// Data a symbology refuses is said at every call, with what was refused and
// why, so that each wrong label of a document can be found.
void refus(int erreur, int symbology, const QString &data, const QString &raison)
{
    framework::frm_Message(texteRefus(erreur) +
                           QStringLiteral("\nBarcode %1 %2: %3").arg(symbology).arg(citation(data), raison));
}

// The symbol's own digit counts (see Symbologie); "" when the data fits them.
QString longueurRefusee(const Symbologie &s, const QString &data)
{
    if (!s.chiffres)
        return {};
    for (const QChar c : data)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return QStringLiteral("digits only, no add-on");
    const qsizetype n = data.size();
    if (n == s.chiffres || n == s.avecControle || (s.autreLongueur && n == s.autreLongueur))
        return {};
    return s.autreLongueur
               ? QStringLiteral("takes %1, %2 or %3 digits").arg(s.chiffres).arg(s.autreLongueur).arg(s.avecControle)
               : QStringLiteral("takes %1 or %2 digits").arg(s.chiffres).arg(s.avecControle);
}

struct LibererSymbole {
    void operator()(zint_symbol *s) const { ZBarcode_Delete(s); }
};

} // namespace

void ImprimerCodeBarre(PrintJob &job, const QString &data, int symbology, float x, float y, float &hauteur)
{
    hauteur = 0;
    if (!job.ControleImpression.isComposing()) {
        refus(ZINT_ERROR_INVALID_OPTION, symbology, data, QStringLiteral("no document is being composed"));
        return;
    }
    const Symbologie *s = symbologie(symbology);
    if (!s) {
        refus(ZINT_ERROR_INVALID_OPTION, symbology, data, QStringLiteral("no such symbology"));
        return;
    }
    if (const QString raison = longueurRefusee(*s, data); !raison.isEmpty()) {
        refus(ZINT_ERROR_INVALID_DATA, symbology, data, raison);
        return;
    }
    std::unique_ptr<zint_symbol, LibererSymbole> symbole(ZBarcode_Create());
    if (!symbole) {
        // The encoder itself is missing: said once per run, as nothing can change within it.
        if (!messageMontre)
            framework::frm_Message(texteRefus(ZINT_ERROR_MEMORY));
        messageMontre = true;
        return;
    }
    // zint reads a full-length EAN as a longer symbol unless told that the
    // check digit is there (it then checks it).
    symbole->symbology = s->zint == BARCODE_EANX && data.size() == s->avecControle ? BARCODE_EANX_CHK : s->zint;
    // The text is Unicode: zint converts it to the character set the
    // symbology carries (ISO 8859-1 for Code 128), or refuses it.
    symbole->input_mode = UNICODE_MODE;
    symbole->option_2 = s->option2;
    symbole->show_hrt = 0;
    symbole->whitespace_width = 0;
    symbole->output_options |= BARCODE_NO_QUIET_ZONES;
    symbole->height = float(HauteurBarres / LargeurModule);
    const QByteArray octets = data.toUtf8();
    int erreur =
        ZBarcode_Encode(symbole.get(), reinterpret_cast<const unsigned char *>(octets.constData()), int(octets.size()));
    if (erreur < ZINT_ERROR)
        erreur = ZBarcode_Buffer_Vector(symbole.get(), 0);
    if (erreur >= ZINT_ERROR || !symbole->vector || symbole->width <= 0 || symbole->vector->width <= 0) {
        refus(erreur, symbology, data, QString::fromUtf8(symbole->errtxt));
        return;
    }
    // Vector units to twips: the symbol is `width` modules wide.
    const double echelle = LargeurModule * symbole->width / symbole->vector->width;
    platform::PrintDocument &doc = job.ControleImpression;
    const int pen = doc.penStyle();
    const int brush = doc.brushStyle();
    const qint32 couleur = doc.brushColor();
    doc.setPenStyle(5);
    doc.setBrushStyle(0);
    doc.setBrushColor(platform::ColorBlack);
    for (const zint_vector_rect *r = symbole->vector->rectangles; r; r = r->next) {
        const double gauche = x + r->x * echelle;
        const double haut = y + r->y * echelle;
        doc.drawRectangle(gauche, haut, gauche + r->width * echelle, haut + r->height * echelle);
    }
    doc.setPenStyle(pen);
    doc.setBrushStyle(brush);
    doc.setBrushColor(couleur);
    hauteur = float(symbole->vector->height * echelle);
}

void resetBarcode()
{
    messageMontre = false;
}

} // namespace printing
