// Saving an item's drawing to a picture file; see ExporteElevationFichier.h.
#include "drawing/ExporteElevationFichier.h"

#include "datalayer/project/ItemPicture.h"
#include "datalayer/project/ProjectRecordsets.h"
#include "drawing/dimensions/DimensionLevels.h"
#include "drawing/DrawingConfig.h"
#include "drawing/DrawingFit.h"
#include "drawing/model/DrawingModel.h"
#include "drawing/DrawingRenderer.h"
#include "drawing/ImprimeElevation.h"
#include "drawing/stored/ProfileLibrary.h"
#include "drawing/stored/StoredDrawing.h"
#include "framework/Files.h"
#include "platform/print/DrawingSurface.h"
#include "platform/os/MessageSink.h"
#include "platform/os/ProgramInfo.h"

#include <cmath>

namespace drawing {

namespace {

void signale(const QString &chemin, const QString &raison)
{
    // Both values go into one arg call, so a path that itself contains "%2" is not mistaken for
    // the place of the reason.
    platform::showMessage(platform::programTitle(),
                          QStringLiteral("Erreur ExporteElevationFichier : %1\n%2").arg(chemin, raison));
}

// The item's stored picture copied to the file; its used size.
float copieImage(qint32 idProjet, qint32 numeroRepere, float largeurCm, const QString &chemin)
{
    // Stays 0 when no record is found, so that case ends in the same zero size as an empty
    // picture.
    qint64 octets = 0;
    platform::RecordsetPtr rs = datalayer::sai_OuvreElevationDessin(idProjet, numeroRepere, 0);
    if (rs && !rs->eof())
        octets = datalayer::sai_EcritChampBinaireFichier(rs->field(QStringLiteral("binWMF")), chemin);
    if (rs)
        rs->close();
    if (octets <= 0)
        return 0;
    // Centimetres to millimetres: a width of 12 gives 120, while 0 or 20 gives 90; 3 and 15
    // themselves are accepted.
    return 10 * (largeurCm < 3 || largeurCm > 15 ? 9.0f : largeurCm);
}

// The drawing surface bound as the output while it lives.
struct SurfaceLiee {
    // Initialised before the constructor's body redirects ControleSortie, so it holds the output
    // to give back.
    platform::PrintCanvas *avant = ControleSortie;
    platform::DrawingSurface surface;
    SurfaceLiee()
    {
        ControleSortie = &surface;
        ModeDessinFichier = true;
        surface.clear();
    }
    ~SurfaceLiee()
    {
        surface.clear();
        ModeDessinFichier = false;
        // The former output is bound again before the units are set, so that DefinitUnitesSortie
        // does not run with the dying surface bound.
        ControleSortie = avant;
        DefinitUnitesSortie();
    }
};

} // namespace

bool ExporteElevationFichier(qint32 idProjet, qint32 numeroRepere, qint32 &idConfig, float largeurCm, float hauteurCm,
                             float &echelle, float &largeurUtile, float &hauteurUtile, const QString &chemin)
{
    largeurUtile = hauteurUtile = 0;
    if (framework::vs_FichierExiste(chemin) && !framework::vs_SupprimerFichier(chemin)) {
        signale(chemin, QStringLiteral("le fichier existant ne peut pas être supprimé"));
        return false;
    }
    // This path returns before a configuration is chosen: idConfig and echelle stay as passed, and
    // a zero width gives 90 mm.
    if (datalayer::sai_OuvreDessinAssocie(idProjet, numeroRepere, numeroRepere, 4)) {
        largeurUtile = hauteurUtile = copieImage(idProjet, numeroRepere, largeurCm, chemin);
        return largeurUtile > 0;
    }
    ChoisitConfigElevation(idConfig, 1, largeurCm, hauteurCm, echelle);
    // Still zero only when the configuration's own box has a zero side; both sides then become 9
    // cm.
    if (largeurCm == 0 || hauteurCm == 0)
        largeurCm = hauteurCm = 9;

    const RepereNomme nomme(idProjet, numeroRepere);
    // Bound before the load, which sets the output units and measures texts while building the
    // model.
    SurfaceLiee liee;
    const bool present =
        ChargeEtCadreElevation(idProjet, numeroRepere, 0, 0, largeurCm, hauteurCm, echelle, largeurUtile, hauteurUtile);
    bool ecrit = false;
    if (present) {
        // Rounded up so that the last partial unit stays inside the surface: with units of 1.7619
        // twips, 90 mm is about 2895.9 units, hence 2896, at 817 units per inch.
        const double w = std::ceil(largeurUtile / MmParUnite), h = std::ceil(hauteurUtile / MmParUnite);
        liee.surface.setCoordinateSpace(QRectF(0, 0, w, h));
        liee.surface.setSize(int(w), int(h));
        liee.surface.setUnitsPerInch(int(std::lround(25.4 / MmParUnite)));
        liee.surface.clear();
        DessineElevation();
        QString erreur;
        ecrit = liee.surface.saveMetafile(chemin, &erreur);
        if (!ecrit) {
            signale(chemin, erreur);
            // A failed save reports no used size, even though the fit had computed one.
            largeurUtile = hauteurUtile = 0;
        }
    }
    // The model tables are emptied on both paths; the picture fallback below reads only the stored
    // record.
    VideTablesBin();
    InitTablesDessin();
    if (!present) {
        // Nothing to draw: the stored picture, as the dossier prints it.
        largeurUtile = hauteurUtile = copieImage(idProjet, numeroRepere, largeurCm, chemin);
        ecrit = largeurUtile > 0;
    }
    return ecrit;
}

} // namespace drawing
