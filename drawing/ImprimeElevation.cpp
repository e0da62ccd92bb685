// Printing one item's drawing; see ImprimeElevation.h.
#include "drawing/ImprimeElevation.h"

#include "datalayer/project/ProjectReaders.h"
#include "datalayer/project/ProjectRecordsets.h"
#include "drawing/DrawingConfig.h"
#include "drawing/DrawingErrors.h"
#include "drawing/DrawingExtents.h"
#include "drawing/DrawingFit.h"
#include "drawing/DrawingRenderer.h"
#include "drawing/DrawingTexts.h"
#include "drawing/dimensions/DimensionLevels.h"
#include "drawing/model/DrawingModel.h"
#include "drawing/model/ModelBuilder.h"
#include "drawing/stored/ProfileLibrary.h"
#include "drawing/stored/StoredDrawing.h"
#include "platform/print/Picture.h"
#include "platform/print/PrintCanvas.h"

namespace drawing {

namespace {

// Page units per centimetre of the print control (twips).
constexpr double UnitesParCm = 567;

void videTables()
{
    VideTablesBin();
    InitTablesDessin();
}

// A drawing spread far beyond any item (a damaged coordinate) would print as
// a speck in a corner of its box: it is said as damage, and the item's
// picture stands in.
bool encombrementPlausible(qint32 idProjet, qint32 numeroRepere)
{
    const std::optional<QSizeF> aberrant =
        EncombrementAberrant(datalayer::sai_ElevationTaille(idProjet, numeroRepere, 0));
    if (!aberrant)
        return true;
    AnomalieDessin(QStringLiteral("Dessin endommagé : il s'étend sur %1 x %2 mm, bien au-delà de la taille du "
                                  "repère ; l'image du repère est imprimée à sa place")
                       .arg(aberrant->width(), 0, 'g', 3)
                       .arg(aberrant->height(), 0, 'g', 3));
    return false;
}

// Drawing texts that cannot be drawn (an angle, size or place that is not a
// number), said once for the drawing with the first of them.
void signaleTextesIndessinables()
{
    const std::vector<QString> textes = TextesIndessinables();
    if (textes.empty())
        return;
    const QString premier = CiteTexteDessin(textes.front());
    AvisDessin(textes.size() == 1
                   ? QStringLiteral("Un texte du dessin a un angle, une taille ou une position qui n'est pas un "
                                    "nombre et n'est pas imprimé : %1")
                         .arg(premier)
                   : QStringLiteral("%1 textes du dessin ont un angle, une taille ou une position qui n'est pas un "
                                    "nombre et ne sont pas imprimés, dont %2")
                         .arg(textes.size())
                         .arg(premier));
}

} // namespace

void ChargeDessinElevation()
{
    VideTablesBin();
    InitTablesDessin();
    ChargeBinGroupes();
    ChargeBinDessins();
    ChargeBinPrimaires();
    ChargeBinConges();
    ChargeBinTraits();
    ChargeBinTextes();
    ChargeBinMotifs();
    ChargeBinCotes();
    ChargeBinPointsCotes();
    ChargeBinHachures();
    ChargeBinPointsHachures();
    des_OpenDB();
    TransfertPrimairesElevation();
}

bool DessinElevationPresent()
{
    if (ColonneDessinIllisible())
        return false;
    for (qint32 i = 1; i <= TablePrimaires.count; ++i)
        if (TablePrimaires[i].Calque != 0)
            return true;
    return false;
}

RepereNomme::RepereNomme(qint32 idProjet, qint32 numeroRepere)
{
    QString nom = QStringLiteral("repère %1").arg(numeroRepere);
    const QString libelle = datalayer::sai_ElevationNom(idProjet, numeroRepere, 0).trimmed();
    if (!libelle.isEmpty())
        nom += QStringLiteral(" « %1 »").arg(libelle);
    NommeDessin(nom);
}

RepereNomme::~RepereNomme()
{
    NommeDessin(QString());
}

float ImprimeImageElevation(qint32 idProjet, qint32 numeroRepere, qint32 x, qint32 y, float largeurCm)
{
    const float cote = largeurCm < 3 || largeurCm > 15 ? 9.0f : largeurCm;
    platform::RecordsetPtr rs = datalayer::sai_OuvreElevationDessin(idProjet, numeroRepere, 0);
    if (rs && !rs->eof()) {
        const QByteArray octets = rs->value(QStringLiteral("binWMF")).toByteArray();
        if (!octets.isEmpty() && ControleSortie) {
            const platform::Picture image = platform::Picture::fromData(octets);
            // Alignment 10: the picture keeps its proportions, centred in the square.
            ControleSortie->drawPicture(image, x, y, cote * UnitesParCm, cote * UnitesParCm, 10);
        }
    }
    if (rs)
        rs->close();
    return 10 * cote;
}

void ChoisitConfigElevation(qint32 &idConfig, qint32 parDefaut, float &largeurCm, float &hauteurCm, float &echelle)
{
    if (idConfig == 0)
        idConfig = parDefaut;
    ChargeConfigDessin(idConfig);
    if (largeurCm == 0 || hauteurCm == 0) {
        largeurCm = ConfigDessin.sLargeur;
        hauteurCm = ConfigDessin.sHauteur;
    }
    if (echelle == 0)
        echelle = ConfigDessin.sEchelle != 0 ? 1 / ConfigDessin.sEchelle : 1;
}

bool ChargeEtCadreElevation(qint32 idProjet, qint32 numeroRepere, qint32 x, qint32 y, float largeurCm, float hauteurCm,
                            float echelle, float &largeurUtile, float &hauteurUtile)
{
    // Placed texts are measured while the model is built, at scale 1.
    EchelleCourante = 1;
    DefinitUnitesSortie();

    ChargeDessinElevation();
    const bool present = DessinElevationPresent();
    des_CloseDB();
    CollecteNiveauxCotes();
    // Styled before the fit, which makes room for the texts in their
    // configured fonts and sizes.
    if (present)
        AppliqueConfigDessin(idProjet, numeroRepere);
    const bool plausible = present && encombrementPlausible(idProjet, numeroRepere);
    // Extents without any size, or not finite, draw the picture instead.
    return VsPRT_calculratioimpr(x, y, largeurCm, hauteurCm, echelle, largeurUtile, hauteurUtile) && plausible;
}

void ImprimeElevation(qint32 idProjet, qint32 numeroRepere, qint32 &idConfig, qint32 x, qint32 y, float largeurCm,
                      float hauteurCm, float &echelle, float &largeurUtile, float &hauteurUtile, bool mesureSeulement)
{
    if (datalayer::sai_OuvreDessinAssocie(idProjet, numeroRepere, numeroRepere, 4)) {
        if (mesureSeulement)
            largeurUtile = hauteurUtile = 10 * largeurCm;
        else
            largeurUtile = hauteurUtile = ImprimeImageElevation(idProjet, numeroRepere, x, y, largeurCm);
        return;
    }
    ChoisitConfigElevation(idConfig, ConfigDessinParDefaut, largeurCm, hauteurCm, echelle);
    const RepereNomme nomme(idProjet, numeroRepere);
    // The fit's last measure and the drawing place the texts once.
    const MemoireTextes memoire;
    const bool present =
        ChargeEtCadreElevation(idProjet, numeroRepere, x, y, largeurCm, hauteurCm, echelle, largeurUtile, hauteurUtile);

    if (!mesureSeulement) {
        if (present) {
            DessineElevation();
            signaleTextesIndessinables();
        } else {
            largeurUtile = hauteurUtile = ImprimeImageElevation(idProjet, numeroRepere, x, y, largeurCm);
        }
        videTables();
        return;
    }
    videTables();
    if (!present) {
        echelle = -echelle;
        largeurUtile = hauteurUtile = 10 * largeurCm;
    }
}

} // namespace drawing
