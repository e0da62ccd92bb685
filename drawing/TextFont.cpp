// Font of a drawing text; see TextFont.h.
#include "drawing/TextFont.h"

#include <QFont>
#include <QFontInfo>
#include <QHash>
#include <cmath>

#include "drawing/DrawingFit.h"
#include "drawing/model/DrawingModel.h"
#include "drawing/model/PlaneGeometry.h"
#include "platform/print/PrintCanvas.h"

namespace drawing {

namespace {

// Empty unless DefinitMesureTexte has set it; MesureTexte then asks the control itself.
FonctionMesure mesureTests;

// The largest font size the print control takes; larger sizes become 10 mm.
constexpr double TaillePoliceMax = 32000;

// QFontInfo reports the family actually matched, which can differ from the one requested.
QString familleResolue(const QString &nom)
{
    return QFontInfo(QFont(nom)).family();
}

// The control's text angle, tenths of a degree in one turn.
int dixiemesDegre(double angle)
{
    return int(std::nearbyint(10.0 * double(AngleEnDegres(angle))));
}

} // namespace

// 1800 tenths of a degree make PiDessin: 900 tenths give PiDessin / 2. The rounding is the one
// AppliquePoliceTexte uses for the control, so both angles agree.
double AngleTexteImprime(double angle)
{
    return dixiemesDegre(angle) * PiDessin / 1800;
}

// Each trimmed name is resolved once and then served from the cache.
QString PoliceDisponible(const QString &nom)
{
    static QHash<QString, QString> cache;
    const QString cle = nom.trimmed();
    const auto it = cache.constFind(cle);
    if (it != cache.constEnd())
        return *it;
    // What fontconfig gives for a name it knows nothing about: the default face.
    static const QString parDefaut = familleResolue(QStringLiteral("NoxNoSuchFontFamily"));
    const QString famille = cle.isEmpty() ? QString() : familleResolue(cle);
    // Resolving to the default face means the name is unknown, unless it is the default face's own
    // name; an empty name counts as unknown.
    const bool inconnue =
        famille.isEmpty() || (famille == parDefaut && cle.compare(parDefaut, Qt::CaseInsensitive) != 0);
    // A known name is returned as stored, not as the family it resolves to.
    const QString resultat = inconnue ? QStringLiteral("Liberation Sans") : cle;
    cache.insert(cle, resultat);
    return resultat;
}

double TailleTexteMm(qint32 texte)
{
    if (!TableTextes.contains(texte))
        return 0;
    const TexteDessin &t = TableTextes[texte];
    // With EchelleCourante at 0.5, a stored -3 gives 1.5 mm, while a stored 3 stays 3 mm at any
    // scale.
    return t.Taille < 0 ? double(std::abs(t.Taille)) * EchelleCourante : double(t.Taille);
}

bool AppliquePoliceTexte(double angle, qint32 texte, double facteur)
{
    platform::PrintCanvas *c = ControleSortie;
    if (!c || !TableTextes.contains(texte))
        return false;
    const TexteDessin &t = TableTextes[texte];
    const double tailleMm = TailleTexteMm(texte);
    double points = tailleMm / MmParPoint;
    if (facteur != 1)
        points *= facteur;
    // Tested before the first setter, so a false return leaves the control's font untouched.
    if (!std::isfinite(points))
        return false;
    // The limit applies to the size after `facteur`, and the 10 mm that replace it are not scaled
    // again.
    if (points > TaillePoliceMax)
        points = 10 / MmParPoint;
    const int dixiemes = dixiemesDegre(angle);
    const QString police = PoliceDisponible(t.Police);
    if (c->fontName() != police)
        c->setFontName(police);
    if (c->fontSize() != points)
        c->setFontSize(points);
    if (c->fontBold() != (t.Gras != 0))
        c->setFontBold(t.Gras != 0);
    if (c->fontItalic() != (t.Italique != 0))
        c->setFontItalic(t.Italique != 0);
    if (c->fontUnderline() != (t.Souligne != 0))
        c->setFontUnderline(t.Souligne != 0);
    if (c->fontStrikethru() != (t.Barre != 0))
        c->setFontStrikethru(t.Barre != 0);
    if (c->textAngle() != dixiemes)
        c->setTextAngle(dixiemes);
    return true;
}

// Measures in whatever font the control holds, so AppliquePoliceTexte has to come first; without a
// control the size is invalid, even with a replacement set.
QSizeF MesureTexte(const QString &texte)
{
    if (!ControleSortie)
        return {};
    if (mesureTests)
        return mesureTests(*ControleSortie, texte);
    return ControleSortie->textSize(texte);
}

void DefinitMesureTexte(FonctionMesure mesure)
{
    mesureTests = std::move(mesure);
}

} // namespace drawing
