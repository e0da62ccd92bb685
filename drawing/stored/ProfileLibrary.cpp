// The profile section library: opening "DESnox.mdb", loading one profile's
// ten layers and the point transform; see ProfileLibrary.h.
#include "drawing/stored/ProfileLibrary.h"

#include <array>
#include <cmath>
#include <map>

#include "datalayer/parameters/ParameterDatabase.h"
#include "drawing/model/DrawingModel.h"
#include "drawing/stored/RecordLayout.h"
#include "framework/FrameworkMessages.h"
#include "framework/StartupState.h"
#include "platform/os/FileNames.h"
#include "platform/os/PendingEvents.h"
#include "platform/os/ProgramEnd.h"

namespace drawing {

// Keeps one profile's cross-section in ten global tables and converts its points to drawing
// coordinates. des_OpenDB must come first; des_ChargeProfil then seeks the row, or takes its bytes
// from the ProfilsLus cache, and hands each column's bytes to the loader of that name in Couches.
// Loading replaces the previous profile, so its layers must be used before the next load.
// des_TransformPoint combines the loaded hook points with the shared scale, hook number and
// insertion row, which must be set beforehand.
DrawingTable<PrimaireProfil> binPrimaire;
DrawingTable<PointAccroche> binPointAccroche;
DrawingTable<TraitProfil> binTrait;
DrawingTable<CongeProfil> binConge;
DrawingTable<TexteProfil> binTexte;
DrawingTable<CoteProfil> binCote;
DrawingTable<PointProfil> binPointCote;
DrawingTable<HachureProfil> binHachure;
DrawingTable<PointProfil> binPointHachure;
DrawingTable<MotifProfil> binMotif;

float ProfilAngle = 0;
float ProfilEchelle = 1;
qint16 ProfilMiroir = 0;
qint16 ProfilPointAccroche = 0;
bool BaseProfilsOuverte = false;
namespace {
int GardesBibliotheque = 0; // GardeBibliothequeProfils alive
}

platform::DatabasePtr g_DbDes;
platform::RecordsetPtr RsDessinsProfils;

namespace {

constexpr qint32 PasCroissance = 100;
constexpr double Pi = 3.1415926535;

// Recordsets opened with the library and read by no step; kept open as long
// as it is.
platform::RecordsetPtr RsDescId, RsRubriques, RsFamilles, RsFamillesProfils;

// Lookup is by name, so the row order is free, but each name must match its database column and
// its entry in ColonnesProfil. The numbers are the starting highest index and the growth step.
const ChargeurColonne Couches[] = {
    {"binPrimaire",
     [](const QByteArray &o) { chargeEnregistrements<EnrPrimaireProfil>(binPrimaire, 300, PasCroissance, o); }},
    {"binTrait", [](const QByteArray &o) { chargeEnregistrements<EnrTraitProfil>(binTrait, 50, PasCroissance, o); }},
    {"binConge", [](const QByteArray &o) { chargeEnregistrements<EnrCongeProfil>(binConge, 50, PasCroissance, o); }},
    {"binPointAccroche",
     [](const QByteArray &o) { chargeEnregistrements<EnrPointAccroche>(binPointAccroche, 150, PasCroissance, o); }},
    {"binTexte", [](const QByteArray &o) { chargeEnregistrements<EnrTexteProfil>(binTexte, 10, PasCroissance, o); }},
    {"binCote", [](const QByteArray &o) { chargeEnregistrements<EnrCoteProfil>(binCote, 10, PasCroissance, o); }},
    {"binPointCote",
     [](const QByteArray &o) { chargeEnregistrements<EnrPointProfil>(binPointCote, 10, PasCroissance, o); }},
    {"binHachure",
     [](const QByteArray &o) { chargeEnregistrements<EnrHachureProfil>(binHachure, 10, PasCroissance, o); }},
    {"binPointHachure",
     [](const QByteArray &o) { chargeEnregistrements<EnrPointProfil>(binPointHachure, 10, PasCroissance, o); }},
    {"binMotif", [](const QByteArray &o) { chargeEnregistrements<EnrMotifProfil>(binMotif, 10, PasCroissance, o); }},
};

void chargerCouche(const char *nom)
{
    const QString colonne = QString::fromLatin1(nom);
    // nom must be a name in Couches, because the lookup result is used without a null test; the
    // row read is the one RsDessinsProfils stands on.
    chargeurNomme(Couches, colonne)
        ->charger(lireColonneDessin(RsDessinsProfils, colonne, QStringLiteral("des_LoadProfil")));
}

// The layers' bytes of the profiles des_ChargeProfil read whole, by (id,
// name), in ColonnesProfil's order; emptied when the library closes.
std::map<std::pair<qint32, QString>, std::array<QByteArray, 10>> ProfilsLus;

// Two decimals, halves to the even hundredth.
float deuxDecimales(double value)
{
    // In the default rounding mode 0.125 gives 12.5, then 12, then 0.12, while 0.375 gives 37.5,
    // then 38, then 0.38.
    return float(std::nearbyint(value * 100.0) / 100.0);
}

platform::RecordsetPtr ouvrirTable(const char *table, const char *index, bool readOnly)
{
    platform::RecordsetPtr rs = platform::Recordset::openTable(g_DbDes, QString::fromLatin1(table), readOnly);
    rs->setIndex(QString::fromLatin1(index));
    return rs;
}

} // namespace

void des_OpenDB()
{
    // Returning here leaves scale and hook point as they are, which is why des_CloseDB resets them
    // itself when a guard keeps the library open.
    if (BaseProfilsOuverte)
        return;
    const QString path = platform::resolveNoCase(datalayer::parametersFolder() + QStringLiteral("DESnox.mdb"));
    const bool readOnly = framework::CodeProgramme != 3;
    platform::DbError error;
    g_DbDes = platform::JetDatabase::openFile(path, readOnly, &error);
    if (g_DbDes) {
        try {
            RsDescId = ouvrirTable("tbl_DescId", "PrimaryKey", true);
            // Set as soon as one table is open, before RsDessinsProfils is; des_SeekProfil and
            // des_ChargeProfil therefore test that pointer as well.
            BaseProfilsOuverte = true;
            RsRubriques = ouvrirTable("Tbl_Rubriques", "PrimaryKey", readOnly);
            RsFamilles = ouvrirTable("Tbl_Familles", "IndexRubrique", readOnly);
            RsFamillesProfils = ouvrirTable("Tbl_FamillesProfils", "IndexFamille", readOnly);
            RsDessinsProfils = ouvrirTable("Tbl_Dessins_Profils", "PrimaryKey", readOnly);
            ProfilEchelle = 1;
            ProfilPointAccroche = 0;
            return;
        } catch (const platform::DbException &e) {
            error = e.error();
        }
    }
    // Reached both when openFile gives no database and when opening a table throws, in which case
    // error comes from the exception.
    framework::frm_MsgErreurOuvertureBase(path, error.number, error.description);
    platform::endProgram(1);
}

void des_CloseDB()
{
    if (!BaseProfilsOuverte)
        return;
    if (GardesBibliotheque > 0) {
        // Kept open: the next drawing starts as on a library just opened.
        ProfilEchelle = 1;
        ProfilPointAccroche = 0;
        return;
    }
    // Recordsets go before the database they were opened on, and the cached bytes go too, so a
    // later opening reads the file afresh.
    for (platform::RecordsetPtr *rs : {&RsDescId, &RsRubriques, &RsFamilles, &RsFamillesProfils, &RsDessinsProfils})
        rs->reset();
    ProfilsLus.clear();
    g_DbDes->close();
    // Cleared before the pending events run, so code they call finds the library marked closed.
    BaseProfilsOuverte = false;
    g_DbDes.reset();
    platform::processPendingEvents(1);
}

GardeBibliothequeProfils::GardeBibliothequeProfils()
{
    ++GardesBibliotheque;
}

GardeBibliothequeProfils::~GardeBibliothequeProfils()
{
    // The count drops before the call, since des_CloseDB closes nothing while it is above zero.
    if (--GardesBibliotheque == 0)
        des_CloseDB();
}

bool des_SeekProfil(qint32 idProfil, const QString &nom)
{
    if (!BaseProfilsOuverte || !RsDessinsProfils)
        return false;
    RsDessinsProfils->seek(QStringLiteral("="), {idProfil, nom});
    return !RsDessinsProfils->noMatch();
}

bool des_ChargeProfil(qint32 idProfil, const QString &nom)
{
    if (!BaseProfilsOuverte || !RsDessinsProfils) {
        des_ResetProfil();
        return false;
    }
    const std::pair<qint32, QString> cle{idProfil, nom};
    auto lu = ProfilsLus.find(cle);
    // A hit skips the seek, so RsDessinsProfils may stand on another profile's row afterwards. A
    // row that is not found is not cached and is sought again on the next call.
    if (lu == ProfilsLus.end()) {
        if (!des_SeekProfil(idProfil, nom)) {
            des_ResetProfil();
            return false;
        }
        // Read as des_LoadProfil reads; a layer that cannot be read is said
        // there, and the profile read again the next time.
        std::array<QByteArray, 10> couches;
        bool illisible = false;
        for (size_t k = 0; k < couches.size(); ++k)
            couches[k] = lireColonneDessin(RsDessinsProfils, QString::fromLatin1(ColonnesProfil[k]),
                                           QStringLiteral("des_LoadProfil"), &illisible);
        // One unreadable layer keeps the whole profile out of the cache, yet the bytes obtained
        // are loaded and the result is true, because the row exists.
        if (illisible) {
            des_ResetProfil();
            for (size_t k = 0; k < couches.size(); ++k)
                chargeCoucheProfil(QString::fromLatin1(ColonnesProfil[k]), couches[k]);
            return true;
        }
        lu = ProfilsLus.emplace(cle, std::move(couches)).first;
    }
    des_ResetProfil();
    for (size_t k = 0; k < lu->second.size(); ++k)
        chargeCoucheProfil(QString::fromLatin1(ColonnesProfil[k]), lu->second[k]);
    return true;
}

void des_ResetProfil()
{
    // Loading empty bytes empties a table, so the reset goes through the same loaders as a real
    // profile.
    for (const ChargeurColonne &c : Couches)
        c.charger(QByteArray());
    binPointAccroche[0] = PointAccroche{};
}

void des_LoadProfil(const QString &nom)
{
    // The name selects nothing: the caller must already have placed RsDessinsProfils, for example
    // with des_SeekProfil.
    Q_UNUSED(nom);
    des_ResetProfil();
    des_LoadPrimaire();
    des_LoadTrait();
    des_LoadConge();
    des_LoadPointAccroche();
    des_LoadTexte();
    des_LoadCote();
    des_LoadPointCote();
    des_LoadHachure();
    des_LoadPointHachure();
    des_LoadMotif();
}

void des_LoadPrimaire()
{
    chargerCouche("binPrimaire");
}
void des_LoadPointAccroche()
{
    chargerCouche("binPointAccroche");
}
void des_LoadTrait()
{
    chargerCouche("binTrait");
}
void des_LoadConge()
{
    chargerCouche("binConge");
}
void des_LoadTexte()
{
    chargerCouche("binTexte");
}
void des_LoadCote()
{
    chargerCouche("binCote");
}
void des_LoadPointCote()
{
    chargerCouche("binPointCote");
}
void des_LoadHachure()
{
    chargerCouche("binHachure");
}
void des_LoadPointHachure()
{
    chargerCouche("binPointHachure");
}
void des_LoadMotif()
{
    chargerCouche("binMotif");
}

bool chargeCoucheProfil(const QString &colonne, const QByteArray &octets)
{
    const ChargeurColonne *c = chargeurNomme(Couches, colonne);
    if (!c)
        return false;
    c->charger(octets);
    return true;
}

void des_TransformPoint(float &x, float &y, float angle, qint16 miroir)
{
    // With hook (10, 5), angle 90, no mirror, scale 0.5 and insertion (100, 200), the point (30,
    // 5) becomes (20, 0), then (0, 20), then (0, 10), and ends at (100, 210). A hook number out of
    // range subtracts nothing.
    const qint32 k = ProfilPointAccroche;
    if (k > 0 && k <= binPointAccroche.highestIndex()) {
        x -= binPointAccroche[k].X;
        y -= binPointAccroche[k].Y;
    }
    // This call rounds to two decimals before the scale applies, and the result is rounded again
    // at the end; scaling first could change the last digits.
    des_RotatePoint(x, y, angle, miroir);
    const float echelle = std::fabs(ProfilEchelle);
    x *= echelle;
    y *= echelle;
    const PointPlacement insertion = TablePlacements.highestIndex() >= 1 ? TablePlacements[1] : PointPlacement{};
    x = deuxDecimales(double(x + insertion.X));
    y = deuxDecimales(double(y + insertion.Y));
}

void des_RotatePoint(float &x, float &y, float angle, qint16 miroir)
{
    // Only -90 and one full turn are brought back to the exact cases: 450 becomes 90, while -180
    // takes the sine and cosine branch.
    if (angle == -90)
        angle = 270;
    else if (angle >= 360)
        angle -= 360;
    // Copies are needed because x is overwritten before y is computed from it.
    const float x0 = x, y0 = y;
    if (angle == 0) {
    } else if (angle == 90) {
        x = -y0;
        y = x0;
    } else if (angle == 180) {
        x = -x0;
        y = -y0;
    } else if (angle == 270) {
        x = y0;
        y = -x0;
    } else {
        const double r = double(angle) * Pi / 180;
        x = float(x0 * std::cos(r) - y0 * std::sin(r));
        y = float(x0 * std::sin(r) + y0 * std::cos(r));
    }
    // Mirroring follows the turn: (0, 10) at 90 degrees becomes (-10, 0), then (10, 0); mirroring
    // first would give (-10, 0).
    if (miroir == 1)
        x = -x;
    x = deuxDecimales(x);
    y = deuxDecimales(y);
}

void des_Swap(float &a, float &b)
{
    std::swap(a, b);
}

double des_Angle(float x1, float x2, float y1, float y2)
{
    constexpr double DeuxPi = 2 * Pi;
    double a;
    if (x1 == x2) {
        // Two identical points also land here and give 3 pi / 2. Taking equal x apart keeps the
        // division below from having a zero divisor.
        a = y2 > y1 ? Pi / 2 : 3 * Pi / 2;
    } else if (y1 == y2) {
        a = x2 > x1 ? 0 : Pi;
    } else {
        // atan covers only the right half-plane: from the origin towards (-1, 1) it gives -pi / 4,
        // and adding pi makes 3 pi / 4; towards (1, -1) the negative angle gains 2 pi and becomes
        // 7 pi / 4.
        a = std::atan(double(y2 - y1) / double(x2 - x1));
        if (x2 < x1)
            a += Pi;
        a = std::fmod(a, DeuxPi);
        if (a < 0)
            a += DeuxPi;
    }
    // An angle just under 2 pi counts as 0 too, so nearly horizontal lines do not split between
    // the two ends of the range.
    if (std::fabs(a) < 0.001 || std::fabs(a - DeuxPi) < 0.001)
        return 0;
    for (const double quart : {Pi / 2, Pi, 3 * Pi / 2})
        if (std::fabs(a - quart) < 0.001)
            return quart;
    return a;
}

void resetProfileLibrary()
{
    // Releases the library whatever guards are alive and leaves their count alone, so a living
    // guard goes on holding a library opened afterwards.
    for (platform::RecordsetPtr *rs : {&RsDescId, &RsRubriques, &RsFamilles, &RsFamillesProfils, &RsDessinsProfils})
        rs->reset();
    ProfilsLus.clear();
    g_DbDes.reset();
    BaseProfilsOuverte = false;
    ProfilAngle = 0;
    ProfilEchelle = 1;
    ProfilMiroir = 0;
    ProfilPointAccroche = 0;
    des_ResetProfil();
}

} // namespace drawing
