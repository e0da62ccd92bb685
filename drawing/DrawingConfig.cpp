// Loading and applying a drawing configuration (see DrawingConfig.h).
#include "drawing/DrawingConfig.h"

#include "drawing/model/DrawingModel.h"

#include "datalayer/project/DataValues.h"
#include "datalayer/divers/DrawingConfigs.h"
#include "datalayer/project/ProjectDatabases.h"
#include "datalayer/project/ProjectQueries.h"

#include <QHash>
#include <QStringList>
#include <QVariantMap>

namespace drawing {

// Shared state: ChargeConfigDessin writes it, and appliqueCalques and the restyling functions read
// it directly. A change made elsewhere reaches CalqueVisible only when appliqueCalques runs again.
ConfigurationDessin ConfigDessin;
// Filled through a lambda because an initializer list of one true would set layer 0 only and leave
// the other 22 false.
std::array<bool, NbCalques> CalqueVisible = [] {
    std::array<bool, NbCalques> tous;
    tous.fill(true);
    return tous;
}();
// Empty means not set up yet: EstPoliceAutorisee fills it on first use.
QString PolicesAutorisees;

namespace {

using C = ConfigurationDessin;

// The configuration's columns by kind, with the field each fills.
struct Texte {
    const char *colonne;
    QString C::*champ;
};
struct Reel {
    const char *colonne;
    float C::*champ;
};
struct Booleen {
    const char *colonne;
    bool C::*champ;
};
// Small numeric codes, clamped to 0 to 255 by lisLigne before they are stored.
struct Code {
    const char *colonne;
    quint8 C::*champ;
};

// These four tables drive lisLigne. A field added to ConfigurationDessin needs a row in the table
// of its kind, or it keeps its initializer whatever the database holds.
constexpr Texte Textes[] = {
    {"tPoliceCote", &C::tPoliceCote},
    {"tPolicePosTrav", &C::tPolicePosTrav},
    {"tPoliceNumTrou", &C::tPoliceNumTrou},
    {"tPoliceRefRemp", &C::tPoliceRefRemp},
};
constexpr Reel Reels[] = {
    {"sPoliceTailleCote", &C::sPoliceTailleCote},
    {"sDistCote", &C::sDistCote},
    {"sTailleSymbole", &C::sTailleSymbole},
    {"sLngTraitRappel", &C::sLngTraitRappel},
    {"sPoliceTaillePosTrav", &C::sPoliceTaillePosTrav},
    {"sPoliceTailleNumTrou", &C::sPoliceTailleNumTrou},
    {"sPoliceTailleRefRemp", &C::sPoliceTailleRefRemp},
    {"sEpaisseurTrait", &C::sEpaisseurTrait},
    {"sEchelle", &C::sEchelle},
    {"sLargeur", &C::sLargeur},
    {"sHauteur", &C::sHauteur},
};
constexpr Booleen Booleens[] = {
    {"bPoliceGrasCote", &C::bPoliceGrasCote},
    {"bPoliceItalCote", &C::bPoliceItalCote},
    {"bTraitRappel", &C::bTraitRappel},
    {"bCoteDormant", &C::bCoteDormant},
    {"bCoteTravDormant", &C::bCoteTravDormant},
    {"bPosTraverseDor", &C::bPosTraverseDor},
    {"bPosTraverseOuv", &C::bPosTraverseOuv},
    {"bPoliceGrasPosTrav", &C::bPoliceGrasPosTrav},
    {"bPoliceItalPosTrav", &C::bPoliceItalPosTrav},
    {"bTraitCoupe", &C::bTraitCoupe},
    {"bNumTrou", &C::bNumTrou},
    {"bRepVitrage", &C::bRepVitrage},
    {"bPoliceGrasNumTrou", &C::bPoliceGrasNumTrou},
    {"bPoliceItalNumTrou", &C::bPoliceItalNumTrou},
    {"bRefRemp", &C::bRefRemp},
    {"bRemEnCouleur", &C::bRemEnCouleur},
    {"bDessinEnCouleur", &C::bDessinEnCouleur},
    {"bResultFab", &C::bResultFab},
    {"bTraitThermique", &C::bTraitThermique},
};
constexpr Code Codes[] = {
    {"oPosCote", &C::oPosCote},
    {"oTypeSymbole", &C::oTypeSymbole},
};

// The row the built-in configurations' values come from for a Null column.
constexpr qint32 ConfigurationParDefaut = 1;

QString configRow(qint32 id)
{
    return QStringLiteral("SELECT * FROM tbl_ConfigDessin WHERE Id_ConfigDessin= ") + QString::number(id);
}

// The configuration of the current row; a Null (or missing) column takes the
// built-in value.
ConfigurationDessin lisLigne(const platform::RecordsetPtr &rs)
{
    const QVariantMap defauts = datalayer::div_ConfigDessinValeursDefaut(ConfigurationParDefaut);
    auto valeur = [&](const char *colonne) {
        const QString nom = QString::fromLatin1(colonne);
        // hasField is asked first, so a column absent from the table gives a null QVariant and
        // takes the same path as a stored Null.
        const QVariant v = rs->hasField(nom) ? rs->value(nom) : QVariant();
        return v.isNull() ? defauts.value(nom) : v;
    };
    // Built apart and returned whole, so an exception while reading a column leaves ConfigDessin
    // as it was.
    ConfigurationDessin config;
    for (const Texte &t : Textes)
        config.*t.champ = valeur(t.colonne).toString();
    for (const Reel &r : Reels)
        config.*r.champ = static_cast<float>(datalayer::nombreDe(valeur(r.colonne)));
    for (const Booleen &b : Booleens)
        config.*b.champ = datalayer::vraiDe(valeur(b.colonne));
    // Clamped before the cast, which would wrap: 300 becomes 255 rather than 44, and -1 becomes 0
    // rather than 255.
    for (const Code &c : Codes)
        config.*c.champ = static_cast<quint8>(qBound(0, datalayer::entierDe(valeur(c.colonne)), 255));
    return config;
}

// Derives the layer switches from ConfigDessin, so it must run after each change of configuration.
// Layers 0, 3 and 10 to 20 have no column and stay shown.
void appliqueCalques()
{
    const ConfigurationDessin &c = ConfigDessin;
    CalqueVisible.fill(true);
    CalqueVisible[1] = c.bCoteDormant;
    CalqueVisible[2] = c.bCoteTravDormant;
    CalqueVisible[4] = c.bPosTraverseDor;
    CalqueVisible[5] = c.bPosTraverseOuv;
    CalqueVisible[6] = c.bTraitCoupe;
    // Glazing marks take the place of hole numbers.
    CalqueVisible[7] = c.bNumTrou && !c.bRepVitrage;
    // With bNumTrou and bRepVitrage both set, layer 7 is hidden and layer 21 shown; with bNumTrou
    // alone, it is the reverse.
    CalqueVisible[21] = c.bRepVitrage;
    CalqueVisible[8] = c.bRefRemp;
    CalqueVisible[9] = c.bResultFab;
    CalqueVisible[22] = c.bTraitThermique;
}

// A font name as a text row keeps it: at most 32 characters.
QString police(const QString &nom)
{
    // The cut comes before the trim, so leading spaces count towards the 32 characters and a space
    // left at the cut is removed.
    return nom.left(32).trimmed();
}

quint8 drapeau(bool value)
{
    return value ? 1 : 0;
}

// Leaves Gras and Italique as the drawing stored them; layer 8 uses this form because its
// configuration has no bold or italic columns.
void styleTexte(TexteDessin &t, const QString &nom, float taille)
{
    t.Police = police(nom);
    t.Taille = taille;
}

void styleTexte(TexteDessin &t, const QString &nom, float taille, bool gras, bool italique)
{
    styleTexte(t, nom, taille);
    t.Gras = drapeau(gras);
    t.Italique = drapeau(italique);
}

// Shared by layers 7 and 21, which have one set of font columns between them.
void styleNumTrou(TexteDessin &t)
{
    const ConfigurationDessin &c = ConfigDessin;
    styleTexte(t, c.tPoliceNumTrou, c.sPoliceTailleNumTrou, c.bPoliceGrasNumTrou, c.bPoliceItalNumTrou);
}

// Lien is the key of the element's text in TableTextes; an element whose key is not there is left
// alone. The layer, not the Nature, chooses the font.
void restyleTexte(const Primaire &e, qint32 idProjet, qint32 numeroRepere)
{
    if (!TableTextes.contains(e.Lien))
        return;
    TexteDessin &t = TableTextes[e.Lien];
    const ConfigurationDessin &c = ConfigDessin;
    switch (e.Calque) {
    case 4:
    case 5:
        styleTexte(t, c.tPolicePosTrav, c.sPoliceTaillePosTrav, c.bPoliceGrasPosTrav, c.bPoliceItalPosTrav);
        break;
    case 8:
        styleTexte(t, c.tPoliceRefRemp, c.sPoliceTailleRefRemp);
        break;
    case 7:
        styleNumTrou(t);
        break;
    case 21: {
        // The stored text names the glazing structure whose mark replaces it.
        const qint32 structure = datalayer::entierDe(t.Texte.trimmed());
        // Runs one query per visible layer 21 text. The mark overwrites the structure number it
        // was found by (text "3" becomes the mark of structure 3), so a second pass needs a
        // freshly loaded model.
        t.Texte = LitValeurReperage(idProjet, numeroRepere, structure).left(256).trimmed();
        styleNumTrou(t);
        break;
    }
    default:
        break;
    }
}

// A dimension has two records: its text under Lien and its line settings under DebutChaine. Each
// is looked up separately, so one is restyled even when the other is absent.
void restyleCote(const Primaire &e)
{
    const ConfigurationDessin &c = ConfigDessin;
    if (TableTextes.contains(e.Lien))
        styleTexte(TableTextes[e.Lien], c.tPoliceCote, c.sPoliceTailleCote, c.bPoliceGrasCote, c.bPoliceItalCote);
    if (TableCotes.contains(e.DebutChaine)) {
        CoteDessin &cote = TableCotes[e.DebutChaine];
        cote.TypeSymbole = c.oTypeSymbole;
        cote.TailleSymbole = c.sTailleSymbole;
        cote.PositionTexte = c.oPosCote;
        cote.LongueurRappel = c.sLngTraitRappel;
        // True is stored as -1 here, unlike the 1 that drapeau gives for bold and italic.
        cote.TraitRappel = c.bTraitRappel ? -1 : 0;
    }
}

// Configurations already read, by id, with the connection they were read
// from: every item of a dossier asks for the same one, and the programs do
// not change configurations while they run.
struct ConfigLue {
    // Only compared with the current connection, never dereferenced. An entry read through another
    // connection counts as a miss and is replaced by the next successful load.
    const platform::JetDatabase *cn = nullptr;
    ConfigurationDessin config;
};
QHash<qint32, ConfigLue> &configsLues()
{
    static QHash<qint32, ConfigLue> lues;
    return lues;
}

} // namespace

bool EstCalqueVisible(qint32 calque)
{
    // The range test comes first because the index is cast to an unsigned type: -1 and 23 both
    // return false without touching the array.
    return calque >= 0 && calque < NbCalques && CalqueVisible[size_t(calque)];
}

void InitPolicesAutorisees()
{
    PolicesAutorisees = QStringLiteral("Arial|");
}

bool EstPoliceAutorisee(const QString &nom)
{
    if (PolicesAutorisees.isEmpty())
        InitPolicesAutorisees();
    // Whole names only: "IAL" is not an allowed font because "ARIAL" is.
    const QStringList noms = PolicesAutorisees.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    return noms.contains(nom.trimmed(), Qt::CaseInsensitive);
}

// Looks for the configuration in memory, then in its own row, then in row 1. The switches are set
// last, so an exception from the database leaves both ConfigDessin and CalqueVisible untouched.
void ChargeConfigDessin(qint32 id)
{
    const auto lue = configsLues().constFind(id);
    // The stored copy already has its fonts checked, so a hit only needs the layer switches set
    // again.
    if (lue != configsLues().cend() && lue->cn == datalayer::CnDivers.get()) {
        ConfigDessin = lue->config;
        appliqueCalques();
        return;
    }
    platform::RecordsetPtr rs = datalayer::ouvrirLecture(datalayer::CnDivers, configRow(id));
    // Values taken from row 1 are later stored under the requested id: if 7 has no row, the next
    // load of 7 on this connection finds them without a query.
    if (rs->eof()) {
        datalayer::fermer(rs);
        rs = datalayer::ouvrirLecture(datalayer::CnDivers, configRow(ConfigurationParDefaut));
    }
    // Noted before the recordset is closed, since the result also decides whether the
    // configuration is remembered.
    const bool lu = !rs->eof();
    if (lu)
        ConfigDessin = lisLigne(rs);
    datalayer::fermer(rs);

    // Runs even when no row was read: after a reset, the four empty names become "Arial" while the
    // sizes stay 0.
    for (QString *nom : {&ConfigDessin.tPoliceCote, &ConfigDessin.tPoliceNumTrou, &ConfigDessin.tPolicePosTrav,
                         &ConfigDessin.tPoliceRefRemp}) {
        if (!EstPoliceAutorisee(*nom))
            *nom = QStringLiteral("Arial");
    }
    // Without a row the previous values stay: they depend on what was loaded before.
    if (lu)
        configsLues().insert(id, ConfigLue{datalayer::CnDivers.get(), ConfigDessin});
    appliqueCalques();
}

// Call it after ChargeConfigDessin and once the model is loaded, as it edits the model's tables in
// place.
void AppliqueConfigDessin(qint32 idProjet, qint32 numeroRepere)
{
    for (qint32 i = 1; i <= TablePrimaires.count; ++i) {
        Primaire &e = TablePrimaires[i];
        // Hidden elements keep their stored style, and hidden layer 21 texts cost no query.
        // Showing a layer later does not restyle it.
        if (!EstCalqueVisible(e.Calque))
            continue;
        if (e.Style == 0)
            e.Largeur = ConfigDessin.sEpaisseurTrait;
        // Natures 11 and 12 lead to a text record, 21 to a dimension. Dimensions on layers other
        // than 1 and 2 keep their own settings.
        if (e.Nature == 11 || e.Nature == 12)
            restyleTexte(e, idProjet, numeroRepere);
        else if (e.Nature == 21 && (e.Calque == 1 || e.Calque == 2))
            restyleCote(e);
    }
}

QString LitValeurReperage(qint32 idProjet, qint32 numeroRepere, qint32 structure)
{
    const QString sql = QStringLiteral("SELECT tValeurReperage FROM tbl_Elevation_Details WHERE PtrIdProjet=") +
                        QString::number(idProjet) + QStringLiteral(" AND iPtrIdElevation = ") +
                        QString::number(numeroRepere) + QStringLiteral(" AND iStructure = ") +
                        QString::number(structure);
    return datalayer::premiereValeur(datalayer::CnProjet, sql, QStringLiteral("tValeurReperage")).toString();
}

void ResetDrawingConfig()
{
    // Without this, the next load could be served from memory instead of reading the database
    // again.
    configsLues().clear();
    ConfigDessin = {};
    CalqueVisible.fill(true);
    PolicesAutorisees.clear();
}

} // namespace drawing
