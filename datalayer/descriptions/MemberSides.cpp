// Side and transom codes of frame members; see MemberSides.h.
#include "datalayer/descriptions/MemberSides.h"

#include "datalayer/startup/ObjectCodes.h"
#include "framework/Angles.h"
#include "framework/Translation.h"

#include <QList>

namespace datalayer {

namespace {

// Classifies a frame member by its drawing angle and labels the resulting code. fab_PositionMembre
// picks between the side and the transom classification, and both kinds of code share one label
// table, which is possible because sides use 1 to 4 and transoms 11 to 13.
struct SideLabel {
    int code;
    const char *key;
    const char *shortKey;
};

const QList<SideLabel> &sideLabels()
{
    static const QList<SideLabel> t = {
        {CoteHaut, "Haut", "@Haut"},
        {CoteDroit, "Droite", "@Droit"},
        {CoteBas, "Bas", "@Bas"},
        {CoteGauche, "Gauche", "@Gauche"},
        {TraverseHorizontale, "Traverse Horizontal", "@Hor"},
        {TraverseVerticale, "Traverse Vertical", "@Ver"},
        {TraverseEnAngle, "Traverse en angle", "@EA"},
    };
    return t;
}

QString sideLabel(int cote, bool shortForm)
{
    for (const SideLabel &entry : sideLabels()) {
        if (entry.code == cote)
            return framework::trd_Traduire(QString::fromUtf8(shortForm ? entry.shortKey : entry.key));
    }
    return QString();
}

// k x pi / 4 rounded once to single precision.
float quarterPi(int k)
{
    return float(k * framework::PiKav / 4.0);
}

} // namespace

QString fab_CoteLibelle(int cote)
{
    return sideLabel(cote, false);
}

QString fab_CoteLibelleCourt(int cote)
{
    return sideLabel(cote, true);
}

int fab_CoteDepuisAngle(float angle)
{
    // The angle is not brought into 0 to 2 pi first, so negative values also count as bottom.
    // Bottom and top own their limits: about 0.785 and 5.498 here, 2.356 and 3.927 for the top.
    if (angle <= quarterPi(1) || angle >= quarterPi(7))
        return CoteBas;
    if (angle < quarterPi(3))
        return CoteDroit;
    if (angle <= quarterPi(5))
        return CoteHaut;
    return CoteGauche;
}

int fab_OrientationTraverse(float angle)
{
    // Equality without tolerance: 1.57 is not pi/2 in single precision and gives an angled
    // transom.
    if (angle == 0.0f || angle == quarterPi(4))
        return TraverseHorizontale;
    if (angle == quarterPi(2) || angle == quarterPi(6))
        return TraverseVerticale;
    return TraverseEnAngle;
}

int fab_PositionMembre(int codeObjet, float angle)
{
    // Integer division keeps the group: object code 1204 belongs to group 12.
    const int groupe = codeObjet / 100;
    // In the CodePTB group one single code is a transom; its other codes are classified by side.
    const bool traverse = groupe == CodeTraversesDormant || groupe == CodeTraversesOuvrant ||
                          (groupe == CodePTB && codeObjet == CodeProfilPTB);
    return traverse ? fab_OrientationTraverse(angle) : fab_CoteDepuisAngle(angle);
}

QStringList memberSideCaptionKeys()
{
    QStringList keys;
    for (const SideLabel &entry : sideLabels())
        keys << QString::fromUtf8(entry.key) << QString::fromUtf8(entry.shortKey);
    return keys;
}

} // namespace datalayer
