// Item thumbnails of the tracking screens; see TrackingThumbnail.h.
#include "datalayer/fabrication/TrackingThumbnail.h"

#include "datalayer/project/ItemPicture.h"
#include "datalayer/project/ProjectDatabases.h"
#include "datalayer/project/ProjectQueries.h"

#include "framework/data/DataLayerLink.h"

#include "platform/print/Picture.h"

#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace datalayer {

namespace {

bool charger(QLabel *controle, const QString &fichier)
{
    if (!QFileInfo(fichier).isFile())
        return false;
    const platform::Picture image = platform::Picture::fromFile(fichier);
    if (image.isNull())
        return false;
    // An empty contents rectangle would give a null pixmap, on which a QPainter cannot begin; the
    // pixmap is therefore at least 1 x 1.
    QPixmap pixmap(controle->contentsRect().size().expandedTo(QSize(1, 1)));
    // A new QPixmap has undefined content, so parts the picture does not paint would show garbage
    // without this fill.
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    image.draw(painter, QRectF(QPointF(0, 0), QSizeF(pixmap.size())));
    painter.end();
    controle->setPixmap(pixmap);
    return true;
}

} // namespace

void suivi_AfficherVignette(QLabel *controle, qint32 idProjet, int item)
{
    const QString cle = QString::number(idProjet) + QLatin1Char(';') + QString::number(item);
    // Project 12, item 3 gives "12;3". A label that never had the property yields an empty string,
    // which no key equals, so its first call goes on to read.
    if (controle->property(ProprieteTag).toString() == cle)
        return;

    bool affiche = false;
    platform::RecordsetPtr rs = ouvrirLecture(
        CnProjet, QStringLiteral("SELECT binWMF FROM tbl_Elevation WHERE PtrIdProjet=") + QString::number(idProjet) +
                      QStringLiteral(" AND iIdElevation=") + QString::number(item));
    if (!rs->eof()) {
        const QString fichier = framework::CheminTmp + QStringLiteral("~TB.WMF");
        // A picture that could not be written leaves the previous item's
        // file there: it is not shown for this one.
        affiche = sai_EcritChampBinaireFichier(rs->field(QStringLiteral("binWMF")), fichier) > 0 &&
                  charger(controle, fichier);
    }
    fermer(rs);
    if (affiche) {
        // The key is stored only once the picture is shown. After a failure the key is empty, so
        // the next call for the same item queries the database again instead of returning early.
        controle->setProperty(ProprieteTag, cle);
    } else {
        controle->clear();
        controle->setProperty(ProprieteTag, QString());
    }
}

} // namespace datalayer
