// The demo's parameter, miscellaneous, drawing and price-source data; see
// DemoCatalogue.h. Descriptions are written as the suite keeps them: a creation
// row (language 0) naming the language of creation, then French (1) and English
// (5) wordings, and Dutch (3) where given.
#include "tools/noxinstall/DemoCatalogue.h"

#include "tools/noxinstall/ItemDrawing.h"
#include "tools/noxinstall/RowSink.h"
#include "tools/noxinstall/SystemRows.h"

#include <QString>
#include <tuple>

namespace noxinstall::demo {

// Fills four sets of demo data row by row through a RowSink: parameters, miscellaneous data,
// profile drawings and pending prices. The write functions declare most of their data as small
// local tables, loop over them and add the main rows with their descriptions; writeParametres
// splits that work over four helpers. Rows refer to each other by id, so the ids in one table,
// such as the price classes, have to agree with those used in later ones. references() feeds the
// articles and their prices, and the pending prices name some of the same codes. Each write
// function asks the sink for success once, at its end.
const QList<Reference> &references()
{
    // Each entry gives id, code, French and English names, family, supplier and price. The
    // supplier is one of the three ids that writeReferences creates, and the family decides which
    // price tables are filled. Ids have to stay below 1001, where the extra accessories begin.
    // Other rows rely on particular ids: the tbl_Objet row in writeCatalogue points at 4, the
    // TRV80 transom, so that entry cannot be renumbered alone.
    static const QList<Reference> list = {
        {1, "DOR70", "Dormant 70 mm", "Frame 70 mm", Profile, 1, 12.80},
        {2, "OUV78", "Ouvrant 78 mm", "Sash 78 mm", Profile, 1, 14.20},
        {3, "PAR22", "Parclose 22 mm", "Glazing bead 22 mm", Profile, 1, 3.10},
        {4, "TRV80", "Traverse 80 mm", "Transom 80 mm", Profile, 1, 15.60},
        {5, "SEU20", "Seuil aluminium 20 mm", "Aluminium sill 20 mm", Profile, 1, 21.40},
        {6, "REN30", "Renfort acier 30 mm", "Steel reinforcement 30 mm", Reinforcement, 1, 4.75},
        {7, "REN40", "Renfort acier 40 mm", "Steel reinforcement 40 mm", Reinforcement, 1, 5.90},
        {8, "JNT-EPDM", "Joint EPDM noir", "Black EPDM gasket", Gasket, 1, 0.85},
        {9, "JNT-VIT", "Joint de vitrage", "Glazing gasket", Gasket, 1, 0.65},
        {10, "CREM-01", "Crémone oscillo-battant", "Tilt and turn espagnolette", Accessory, 2, 38.00},
        {11, "PAUM-01", "Paumelle à visser", "Screw-on hinge", Accessory, 2, 6.40},
        {12, "POIG-01", "Poignée de fenêtre", "Window handle", Accessory, 2, 9.90},
        {13, "SERR-3P", "Serrure 3 points", "3-point lock", Accessory, 2, 96.50},
        {14, "VIT-4164", "Double vitrage 4/16/4", "Double glazing 4/16/4", Filling, 3, 42.00},
        {15, "VIT-44216", "Vitrage feuilleté 44.2/16/4", "Laminated glazing 44.2/16/4", Filling, 3, 78.00},
        {16, "PAN-24", "Panneau isolant 24 mm", "Insulated panel 24 mm", Filling, 3, 55.00},
    };
    return list;
}

namespace {

// writeDivers gives the same language codes as bare 1 and 5 in its own description table, so a
// change here has to be made there too.
constexpr int kFrench = 1, kDutch = 3, kEnglish = 5;

// A description keyed by id in a tbl_DescId table.
void describe(RowSink &rows, const char *origin, int id, const QString &fr, const QString &en = QString(), int line = 0,
              const QString &nl = QString())
{
    // Two to four rows come out of a call: the creation row and the French one are written in all
    // cases, English and Dutch only for a text that is not empty. Origin, id and line together
    // name the thing described, so the same id may be used under several origins, as 1 is for
    // "GA", "SE" and "MD".
    const QString o = QString::fromLatin1(origin);
    rows.add("tbl_DescId",
             {{"tOrigine", o}, {"Id", id}, {"IdLigne", line}, {"oLangue", 0}, {"oLangueCreation", kFrench}});
    rows.add("tbl_DescId",
             {{"tOrigine", o}, {"Id", id}, {"IdLigne", line}, {"oLangue", kFrench}, {"tDescription", fr}});
    if (!en.isEmpty())
        rows.add("tbl_DescId",
                 {{"tOrigine", o}, {"Id", id}, {"IdLigne", line}, {"oLangue", kEnglish}, {"tDescription", en}});
    if (!nl.isEmpty())
        rows.add("tbl_DescId",
                 {{"tOrigine", o}, {"Id", id}, {"IdLigne", line}, {"oLangue", kDutch}, {"tDescription", nl}});
}

QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Works from the bottom up: currencies, suppliers, price classes, decors and a palette come first,
// then the articles that refer to them. extraPrices is the number of generated accessories to add
// to the 16 fixed references; with 0 or less the last loop does not run.
void writeReferences(RowSink &rows, int extraPrices)
{
    // Suppliers and currencies; the glazier's currency has rate 0, read as 1.
    rows.add("tbl_Devise", {{"IdDevise", 1}, {"sCours", 1.0}});
    rows.add("tbl_Devise", {{"IdDevise", 2}, {"sCours", 0.0}});
    rows.add(
        "tbl_Fournisseur",
        {{"IdFournisseur", 1}, {"tNomFournisseur", text("Profilés Rhône")}, {"oTypeTrtRef", 1}, {"PtrIdDevise", 1}});
    rows.add("tbl_Fournisseur", {{"IdFournisseur", 2},
                                 {"tNomFournisseur", text("Quincaillerie Dupuis")},
                                 {"oTypeTrtRef", 2},
                                 {"PtrIdDevise", 1}});
    rows.add("tbl_Fournisseur", {{"IdFournisseur", 3},
                                 {"tNomFournisseur", text("Miroiterie du Centre")},
                                 {"oTypeTrtRef", 0},
                                 {"PtrIdDevise", 2}});

    // Price classes: 12 derives from 11 at 12.5 %; decor pairs resolve through
    // the two-colour table.
    struct Class {
        int id;
        const char *fr;
        const char *en;
        int type, base;
        double percent;
    };
    // Class 12 gets no rows in tbl_ArtPrix further down: profiles are priced in 10 and 11 only,
    // and 12 carries just its base, 11, and its percentage. The base has to be an id in this list.
    const Class classes[] = {{1, "Standard", "Standard", 0, 0, 0},
                             {2, "Bicolore", "Two colours", 0, 0, 0},
                             {10, "Blanc", "White", 0, 0, 0},
                             {11, "Plaxé", "Foiled", 0, 0, 0},
                             {12, "Laqué", "Lacquered", 1, 11, 12.5}};
    for (const Class &c : classes) {
        rows.add(
            "tbl_ClsPrix",
            {{"IdClsPrix", c.id}, {"oTypeClsPrix", c.type}, {"PtrIdClsPrixBase", c.base}, {"sPourcentage", c.percent}});
        describe(rows, "CP", c.id, text(c.fr), text(c.en));
    }
    // White with foiled gives foiled (10 and 11 give 11), and white with lacquered gives lacquered
    // (10 and 12 give 12). These pairs are stored in one order only; 11 followed by 10 has no row.
    rows.add("tbl_ClsPrixBicolore", {{"PtrIdClsPrix1", 10}, {"PtrIdClsPrix2", 11}, {"PtrIdClsPrixRes", 11}});
    rows.add("tbl_ClsPrixBicolore", {{"PtrIdClsPrix1", 10}, {"PtrIdClsPrix2", 12}, {"PtrIdClsPrixRes", 12}});
    rows.add("tbl_ClsPrixBicolore", {{"PtrIdClsPrix1", 11}, {"PtrIdClsPrix2", 0}, {"PtrIdClsPrixRes", 11}});

    // A decor's name ("DC", which price sources name it by; the screen shows
    // its first 8 characters) and its colour name ("DE").
    struct DecorRow {
        int id;
        const char *code;
        const char *fr;
        const char *en;
        int priceClass;
    };
    // The last column is the price class: Blanc is in 10, CheneDore and Noir share 11, and
    // GrisAnthracite is in the derived class 12. Profile prices are stored by class and not by
    // decor, so two decors of one class share a price row.
    const DecorRow decors[] = {{Blanc, "Blanc", "Blanc signalisation", "Traffic white", 10},
                               {CheneDore, "Chêne doré", "Chêne doré", "Golden oak", 11},
                               {GrisAnthracite, "Gris anthracite 7016", "Gris anthracite", "Anthracite grey", 12},
                               {Noir, "Noir 9005", "Noir foncé", "Jet black", 11}};
    for (const DecorRow &d : decors) {
        rows.add("tbl_Decor", {{"IdDecor", d.id}, {"PtrIdClsPrix", d.priceClass}});
        describe(rows, "DC", d.id, text(d.code), text(d.code));
        describe(rows, "DE", d.id, text(d.fr), text(d.en));
    }
    rows.add("tbl_Palette", {{"IdPalette", 1}});

    // Writes all the rows of one article, so the fixed list and the generated accessories take the
    // same path. The tbl_Article and tbl_RefSociete rows share one id, which is also the id of the
    // "RS" description, so an id may be passed once only.
    auto reference = [&](int id, const QString &code, const QString &fr, const QString &en, int family, int supplier,
                         double price) {
        const bool profile = family == Profile;
        rows.add("tbl_Article", {{"IdArticle", id},
                                 {"PtrIdDecorImpose", 0},
                                 {"PtrIdPaletteExt", profile ? 1 : 0},
                                 {"bNoPourcentageClsDerive", false},
                                 {"bBicolore", profile}});
        rows.add("tbl_RefSociete", {{"IdRefSoc", id},
                                    {"tRefSoc", code},
                                    {"oTypeRefSoc", family},
                                    {"PtrIdFournDefaut", supplier},
                                    {"PtrIdArticle", id},
                                    {"DeriveDeIdRefSoc", 0}});
        describe(rows, "RS", id, fr, en);
        // Fillings have tables of their own and leave here, so they get no tbl_ArtPrix or
        // tbl_ArtRefFourn row. The two flat prices are fractions of the full one, each beside its
        // own surface: VIT-4164 at 42.00 gets 21.00 with 0.3 and 33.60 with 0.6.
        if (family == Filling) {
            rows.add("tbl_RempTec", {{"PtrIdRefSoc", id}});
            rows.add("tbl_RempPrix", {{"PtrIdFournisseur", supplier},
                                      {"PtrIdRefSoc", id},
                                      {"sPrix1", price},
                                      {"sPrixForfait1", price * 0.5},
                                      {"sSurfForfait1", 0.3},
                                      {"sSurfForfait2", 0.6},
                                      {"sPrixForfait2", price * 0.8}});
            return;
        }
        // Profiles are priced per decor class (and refer to the supplier's
        // catalogue by decor); accessories have one price.
        const QList<int> priceClasses = profile ? QList<int>{10, 11} : QList<int>{0};
        // Class 11 costs a quarter more than class 10: DOR70 at 12.80 is stored as 12.80 for class
        // 10 and 16.00 for class 11. An article without classes keeps its price unchanged.
        for (int priceClass : priceClasses)
            rows.add("tbl_ArtPrix", {{"PtrIdFournisseur", supplier},
                                     {"PtrIdArticle", id},
                                     {"oTypePrix", 1},
                                     {"PtrIdClsPrix", priceClass},
                                     {"sConditionnement", 0.0},
                                     {"iVenduPar", 0},
                                     {"sPrix", priceClass == 11 ? price * 1.25 : price}});
        // The two rows of a profile differ in PtrId, 0 or 2, and in the pattern, where the second
        // adds [D2]. The bracketed parts are stored as they stand; nothing is filled in here.
        if (profile) {
            rows.add("tbl_ArtRefFourn", {{"PtrIdFournisseur", supplier},
                                         {"PtrIdArticle", id},
                                         {"PtrId", 0},
                                         {"bTypeIdClsPrix", false},
                                         {"tRefFournisseur", QStringLiteral("PR-[RS]-[D1]")}});
            rows.add("tbl_ArtRefFourn", {{"PtrIdFournisseur", supplier},
                                         {"PtrIdArticle", id},
                                         {"PtrId", 2},
                                         {"bTypeIdClsPrix", false},
                                         {"tRefFournisseur", QStringLiteral("PR-[RS]-[D1]/[D2]")}});
        } else {
            // The supplier's reference is fixed text here, the code behind "Q-": POIG-01 becomes
            // "Q-POIG-01". writePrixImport uses exactly that string for a pending price, so the
            // prefix has to stay the same in both places.
            rows.add("tbl_ArtRefFourn", {{"PtrIdFournisseur", supplier},
                                         {"PtrIdArticle", id},
                                         {"PtrId", 0},
                                         {"bTypeIdClsPrix", true},
                                         {"tRefFournisseur", QStringLiteral("Q-") + code}});
        }
    };
    for (const Reference &r : references())
        reference(r.id, QString::fromLatin1(r.code), text(r.fr), text(r.en), r.family, r.supplier, r.price);
    // Extra accessories for the price-list benchmarks.
    for (int k = 1; k <= extraPrices; ++k) {
        const QString code = QStringLiteral("ART-%1").arg(k, 5, 10, QLatin1Char('0'));
        // Ids start at 1001 to stay clear of the fixed references. The price climbs in steps of
        // 0.25 and starts over every 500 items: 7 costs 2.75, 499 costs 125.75 and 500 is back at
        // 1.00. As accessories of supplier 2 these follow the one-price path above, and each adds
        // seven rows, descriptions included.
        reference(1000 + k, code, QStringLiteral("Article ") + code, QStringLiteral("Item ") + code, Accessory, 2,
                  1.0 + (k % 500) * 0.25);
    }
}

void writeVariables(RowSink &rows)
{
    struct Var {
        int id, type, cls, order;
        // For a variable with a list this is the iKey of the default choice: SiteSaisie and
        // CouleurJoint have 1, and key 1 is the one flagged as default for each.
        double defaultValue;
        bool returnDefault;
        const char *name;
        const char *fr;
        const char *en;
    };
    const Var vars[] = {
        {SiteSaisie, 3, 3, 1, 1, true, "SiteSaisie", "Site de saisie", "Entry site"},
        {300, 2, 0, 2, 0, false, "Gamme", "Gamme", "Range"},
        {301, 2, 0, 3, 0, false, "Serie", "Série", "Series"},
        {500, 2, 0, 4, 0, false, "DecorExt", "Décor extérieur", "Outside decor"},
        {501, 2, 0, 5, 0, false, "DecorInt", "Décor intérieur", "Inside decor"},
        {CouleurJoint, 3, 1, 10, 1, true, "CouleurJoint", "Couleur des joints", "Gasket colour"},
        {PoigneeSecurisee, 1, 1, 11, 0, true, "PoigneeSecu", "Poignée sécurisée", "Locking handle"},
        {HauteurPoignee, 2, 2, 12, 1050, true, "HauteurPoignee", "Hauteur de poignée", "Handle height"},
    };
    for (const Var &v : vars) {
        rows.add("tbl_VarENV", {{"IdVarENV", v.id},
                                {"oTypeVarENV", v.type},
                                {"tVarEnv", QString::fromLatin1(v.name)},
                                {"oClsVarENV", v.cls},
                                {"iOrdre", v.order},
                                {"sDefaut", v.defaultValue},
                                {"bReturnDefault", v.returnDefault},
                                {"bHideClient", false},
                                {"bHideProjet", false},
                                {"bHideElevation", v.id == SiteSaisie}});
        describe(rows, "VE", v.id, text(v.fr), text(v.en));
    }
    const char *levels[][2] = {{"Client", "Client"}, {"Dossier", "Project"}, {"Repère", "Item"}};
    // These names have descriptions only and no tbl_VarENV row. They share the origin "VE" with
    // the variables, so their ids, 250000 to 250002, have to stay away from those of the
    // variables.
    for (int level = 0; level < 3; ++level)
        describe(rows, "VE", 250000 + level, text(levels[level][0]), text(levels[level][1]));
    struct Key {
        int variable, key, order;
        bool isDefault;
        const char *fr;
        const char *en;
    };
    const Key keys[] = {{SiteSaisie, 1, 1, true, "Lyon", "Lyon"},
                        {SiteSaisie, 2, 2, false, "Grenoble", "Grenoble"},
                        {CouleurJoint, 1, 1, true, "Noir", "Black"},
                        {CouleurJoint, 2, 2, false, "Gris", "Grey"},
                        {CouleurJoint, 3, 3, false, "Beige", "Beige"}};
    for (const Key &k : keys) {
        rows.add("tbl_VarENV_lst", {{"PtrIdVarENV", k.variable},
                                    {"iKey", k.key},
                                    {"bDefaut", k.isDefault},
                                    {"iNoOrdre", k.order},
                                    {"PtrIdOwner", 0}});
        describe(rows, "&E", k.variable, text(k.fr), text(k.en), k.key);
    }
}

// Writes the fields and, in the same table, the choices of the list fields. A choice is a row
// whose owner is the field: Applique and Tunnel belong to TypePose, Gauche and Droite to
// SensOuverture. Each owner stands before its choices, and both owners have type 2.
void writeFreeFields(RowSink &rows)
{
    struct Field {
        int id, type, key, size;
        const char *format;
        const char *validity;
        bool required;
        int owner;
        const char *fr;
        const char *en;
    };
    const Field fields[] = {
        {RefChantier, 0, 1, 30, "", "", false, 0, "Référence chantier", "Site reference"},
        {Delai, 1, 2, 4, "", "1/52", true, 0, "Délai (semaines)", "Lead time (weeks)"},
        {TypePose, 2, 3, 0, "", "", false, 0, "Type de pose", "Fitting type"},
        {PoseApplique, 0, 0, 0, "", "", false, TypePose, "Applique", "Face fixed"},
        {PoseTunnel, 0, 0, 0, "", "", false, TypePose, "Tunnel", "Reveal fixed"},
        {2006, 0, 4, 10, "DD/MM/YYYY", "", false, 0, "Date de métré", "Survey date"},
        {2007, 0, 20001, 12, "", "", false, 0, "Code chantier", "Site code"},
        {PoidsVantail, 1, 0, 0, "", "", false, 0, "Poids du vantail", "Sash weight"},
        {SensOuverture, 2, 0, 0, "", "", false, 0, "Sens d'ouverture", "Opening side"},
        {SensGauche, 0, 0, 0, "", "", false, SensOuverture, "Gauche", "Left"},
        {SensDroite, 0, 0, 0, "", "", false, SensOuverture, "Droite", "Right"},
    };
    for (const Field &f : fields) {
        // Visibility follows from the key. A key of 0 hides a row at all three levels, which
        // covers the choices; a key above 0 shows it, except that key 2 is left out for the
        // client. Delai, with key 2, is thus visible for the project and the item only, while
        // RefChantier, with key 1, is visible at all three.
        rows.add("tbl_Id", {{"Id", f.id},
                            {"tOrigine", QStringLiteral("IF")},
                            {"oTypeId", f.type},
                            {"INF_iKey", f.key},
                            {"INF_iTaille", f.size},
                            {"INF_tFormat", QString::fromLatin1(f.format)},
                            {"INF_tValidite", QString::fromLatin1(f.validity)},
                            {"INF_bSaisieObligatoire", f.required},
                            {"INF_bPreferenceNiveauSup", false},
                            {"INF_bLimiterListe", f.id == TypePose},
                            {"INF_bVisibleClient", f.key > 0 && f.key != 2},
                            {"INF_bVisibleDossier", f.key > 0},
                            {"INF_bVisibleRepere", f.key > 0},
                            {"PtrIdOwner", f.owner}});
        describe(rows, "IF", f.id, text(f.fr), text(f.en));
    }
}

void writeCatalogue(RowSink &rows)
{
    struct Post {
        int id;
        const char *code;
        const char *fr;
        const char *en;
    };
    const Post posts[] = {{Debit, "DEB", "Débit", "Cutting"},
                          {Usinage, "USI", "Usinage", "Machining"},
                          {Assemblage, "ASS", "Assemblage", "Assembly"},
                          {Ferrage, "FER", "Ferrage", "Hardware fitting"},
                          {Vitrage, "VIT", "Vitrage", "Glazing"}};
    for (const Post &p : posts) {
        rows.add("tbl_PosteMO", {{"IdPosteMo", p.id}, {"tCode", QString::fromLatin1(p.code)}});
        describe(rows, "MO", p.id, text(p.fr), text(p.en));
    }
    // System messages get no description here, only an id and the flag, which is true for
    // kDrawOnlyMessage alone. Their wording is written by writeCaptionRows, under "Msg:" followed
    // by the text.
    for (const SystemMessage &m : systemMessages())
        rows.add("tbl_Message", {{"IdMessage", m.id}, {"bDessinOnly", m.id == kDrawOnlyMessage}});
    rows.add("tbl_Message", {{"IdMessage", kOwnMessage}, {"bDessinOnly", false}});
    describe(rows, "MS", kOwnMessage, text("Contrôler l'équerrage"), text("Check squareness"));
    rows.add("tbl_Usinage", {{"IdUsinage", PercagePoignee}});
    rows.add("tbl_Usinage", {{"IdUsinage", FraisageCremone}});
    describe(rows, "US", PercagePoignee, text("Perçage poignée"), text("Handle drilling"));
    describe(rows, "US", FraisageCremone, text("Fraisage crémone"), text("Espagnolette milling"));

    rows.add("tbl_Gamme", {{"IdGamme", 1}});
    rows.add("tbl_Serie", {{"IdSerie", 1}});
    rows.add("tbl_Dormant", {{"IdDormant", 1}, {"IdDormantUtile", 1}, {"PtrIdSerie", 1}});
    rows.add("tbl_ClsRenfort", {{"IdClsRenfort", 1}});
    rows.add("tbl_PclSysteme", {{"IdPclSysteme", 1}});
    rows.add("tbl_AssSysteme", {{"IdAssSysteme", 1}});
    rows.add("tbl_AssSysteme", {{"IdAssSysteme", 2}});
    rows.add("tbl_PointSaisie", {{"IdPtSaisie", 1}});
    // The 0 is the line number, written out because the Dutch text comes after it in describe's
    // parameters. This is the one description here with three languages.
    describe(rows, "GA", 1, text("Gamme PVC 70"), text("PVC 70 range"), 0, text("PVC 70 gamma"));
    describe(rows, "SE", 1, text("Série Confort"), text("Comfort series"));
    describe(rows, "MD", 1, text("Dormant monobloc"), text("Monobloc frame"));
    describe(rows, "SP", 1, text("Parclose droite"), text("Square glazing bead"));
    describe(rows, "PS", 1, text("Mesures tableau"), text("Reveal sizes"));
    describe(rows, "RE", 1, text("Renfort standard"), text("Standard reinforcement"));
    describe(rows, "AS", 1, text("Coupe d'onglet"), text("Mitre cut"));
    describe(rows, "AS", 2, text("Coupe droite"), text("Butt cut"));
    describe(rows, "MV", 1, text("Volet roulant"), text("Roller shutter"));
    describe(rows, "PB", 1, text("Petit bois 26 mm"), text("Glazing bar 26 mm"));
    describe(rows, "@C", 1, text("Ensemble fenêtre et allège"), text("Window and breast set"));
    describe(rows, "OS", 200, text("Ouvrant à la française"), text("Side-hung sash"));
    describe(rows, "OS", 201, text("Oscillo-battant"), text("Tilt and turn"));

    // A nomenclature text with three lines to choose from.
    rows.add("tbl_NclTxt", {{"IdNclTxt", kNomenclatureText}});
    describe(rows, "@T", kNomenclatureText, text("Options de vitrage"), text("Glazing options"));
    const char *lines[][2] = {{"Vitrage standard", "Standard glazing"},
                              {"Vitrage sécurité", "Safety glazing"},
                              {"Vitrage phonique", "Acoustic glazing"},
                              {"Grille de ventilation", "Trickle vent"}};
    for (int line = 1; line <= 4; ++line) {
        // The ventilation line takes the sizes the user enters: its grille
        // length and its airflow.
        const bool sizes = line == kVentilationLine;
        // A line that takes sizes has type 10 and points at the two user variables written below;
        // a plain one has type 1 and two zeros. The ventilation text is the fourth in the array,
        // so kVentilationLine has to be 4 for the sizes to land on it.
        rows.add("tbl_NclTxtLigne", {{"PtrIdNclTxt", kNomenclatureText},
                                     {"IdNclTxtLigne", line},
                                     {"oTypeTxtLigne", sizes ? 10 : 1},
                                     {"iNoOrdre", line},
                                     {"PtrIdVarUser01", sizes ? LongueurGrille : 0},
                                     {"PtrIdVarUser02", sizes ? DebitAir : 0}});
        describe(rows, "@L", kNomenclatureText, text(lines[line - 1][0]), text(lines[line - 1][1]), line);
    }
    // The two tuples have to be of one type for the braces to form a list the loop can run over,
    // so both ids need the same type. int(id) makes the stored value a plain number whatever that
    // type is.
    for (const auto &[id, fr, en] : {std::tuple{LongueurGrille, "Longueur grille", "Vent length"},
                                     std::tuple{DebitAir, "Débit d'air m3/h", "Airflow m3/h"}}) {
        rows.add("tbl_VarUser", {{"IdVarUser", int(id)}});
        describe(rows, "VU", id, text(fr), text(en));
    }
    rows.add("tbl_CP_Config",
             {{"IdCpOuTrt", 1}, {"CHA_oTypeNum", 0}, {"CHA_iNbCases", 100}, {"CHA_tPrefix", QStringLiteral("CH")}});
    rows.add("tbl_Objet", {{"IdObjet", 1}, {"iFonction", 1801}, {"PtrIdRefSoc", 4}});
}

} // namespace

// No step stops the next one: all four helpers are called in turn, and the result comes from
// asking the sink at the end. That relies on the sink remembering an earlier failure.
bool writeParametres(RowSink &rows, int extraPrices)
{
    writeReferences(rows, extraPrices);
    writeVariables(rows);
    writeFreeFields(rows);
    writeCatalogue(rows);
    return rows.ok();
}

bool writeDivers(RowSink &rows)
{
    // The four built-in drawing configurations.
    const char *names[] = {"ConfigWMF", "ConfigDevisCote", "ConfigDevisSansCote", "ConfigFA"};
    // Ids run from 1 to 4 and pick the name at id - 1, so the order of the names fixes which
    // configuration has which id. The same four names are keys in captions(), where their wordings
    // are kept.
    for (int id = 1; id <= 4; ++id) {
        // Id 3 is ConfigDevisSansCote: this switches off its two dimension flags and its two
        // transom position flags, while the remaining settings are the same for all four.
        const bool dimensions = id != 3;
        rows.add("tbl_ConfigDessin", {{"Id_ConfigDessin", id},
                                      {"tNomConfigDessin", QString::fromLatin1(names[id - 1])},
                                      {"bCoteDormant", dimensions},
                                      {"bCoteTravDormant", dimensions},
                                      {"bPosTraverseDor", dimensions},
                                      {"bPosTraverseOuv", dimensions},
                                      {"tPoliceCote", "Arial"},
                                      {"tPolicePosTrav", "Arial"},
                                      {"tPoliceNumTrou", "Arial"},
                                      {"tPoliceRefRemp", "Arial"},
                                      {"sPoliceTailleCote", 3.0},
                                      {"sPoliceTaillePosTrav", 3.0},
                                      {"sPoliceTailleNumTrou", 3.0},
                                      {"sPoliceTailleRefRemp", 3.0},
                                      {"bPoliceGrasCote", false},
                                      {"bPoliceItalCote", false},
                                      {"bPoliceGrasPosTrav", false},
                                      {"bPoliceItalPosTrav", false},
                                      {"bPoliceGrasNumTrou", false},
                                      {"bPoliceItalNumTrou", false},
                                      {"oPosCote", 0},
                                      {"sDistCote", 3.5},
                                      {"oTypeSymbole", 5},
                                      {"sTailleSymbole", 3.0},
                                      {"bTraitRappel", true},
                                      {"sLngTraitRappel", 2.0},
                                      {"bTraitCoupe", true},
                                      {"bNumTrou", true},
                                      {"bRepVitrage", false},
                                      {"bRefRemp", false},
                                      {"bTraitThermique", false},
                                      {"bRemEnCouleur", true},
                                      {"bDessinEnCouleur", true},
                                      {"bResultFab", true},
                                      {"sEpaisseurTrait", 0.1},
                                      {"sEchelle", 1.0},
                                      {"sLargeur", 6.0},
                                      {"sHauteur", 6.0}});
    }
    // Texts: VAT rates, titles, conditions, a remark.
    struct Text {
        const char *type;
        int id;
        double value;
        const char *fr;
        const char *en;
    };
    // An id counts within its type only: 1 is used by "TIT", "COV" and "REM" alike. Anything that
    // refers to a text therefore needs the type as well.
    const Text texts[] = {{"TVA", TvaNormale, 20.0, "TVA 20 %", "VAT 20 %"},
                          {"TVA", TvaReduite, 5.5, "TVA 5,5 %", "VAT 5.5 %"},
                          {"TIT", 1, 0, "Monsieur", "Mr"},
                          {"TIT", 2, 0, "Madame", "Mrs"},
                          {"COV", 1, 0, "Paiement à 30 jours fin de mois", "Payment 30 days end of month"},
                          {"REM", 1, 0, "Pose comprise", "Fitting included"}};
    for (const Text &t : texts) {
        rows.add("tbl_TextesId", {{"tType", QString::fromLatin1(t.type)},
                                  {"IdTexte", t.id},
                                  {"sValeur", t.value},
                                  {"sValeurBis", 0.0},
                                  {"iDivers", 0},
                                  {"bImprimer", true},
                                  {"bCumuler", false},
                                  {"bApres", false}});
        rows.add("tbl_TextesDesc", {{"tType", QString::fromLatin1(t.type)},
                                    {"PtrIdTexte", t.id},
                                    {"oLangue", 1},
                                    {"tDescription", QString::fromUtf8(t.fr)}});
        rows.add("tbl_TextesDesc", {{"tType", QString::fromLatin1(t.type)},
                                    {"PtrIdTexte", t.id},
                                    {"oLangue", 5},
                                    {"tDescription", QString::fromUtf8(t.en)}});
    }
    rows.add("tbl_TextesDevis", {{"IdTexte", 1}, {"tNom", QStringLiteral("Devis standard")}});
    rows.add("tbl_TextesDevis_SousTextes", {{"IdSousTexte", 1}, {"tNomSousTexte", QStringLiteral("Garanties")}});

    // Tariffs: destination 1 with one valid version holding a price grid.
    rows.add("tbl_Tarifs_DestinationsVersions", {{"IdDestinationVersion", 1}, {"oValidite", 1}, {"PtrAPartirDe", 0}});
    // The version id has to lie in the block of destination 1, that is one million and something:
    // the lookups test finds 3000007 under destination 3 and 2999999 under 2. An id outside that
    // block would not be found as the valid version of destination 1.
    rows.add("tbl_Tarifs_DestinationsVersions",
             {{"IdDestinationVersion", kTariffVersion}, {"oValidite", 1}, {"PtrAPartirDe", 0}});
    rows.add("tbl_Tarifs", {{"IdTarif", kTariff},
                            {"PtrIdVersion", kTariffVersion},
                            {"tNom", QStringLiteral("Volets roulants")},
                            {"oType", 1}});
    // Three heights, 1000, 1500 and 2000, by three widths, 600, 1200 and 1800, give nine rows.
    // Both loops include their upper bound, but a step that does not divide the range evenly would
    // leave the last size out.
    for (int height = 1000; height <= 2000; height += 500)
        for (int width = 600; width <= 1800; width += 600)
            rows.add(
                "tbl_Tarifs_Prix",
                {{"PtrIdVersion", kTariffVersion}, {"PtrIdTarif", kTariff}, {"lHauteur", height}, {"lLargeur", width}});
    rows.add("tbl_Tarifs_Impression", {{"Id", 1}});
    describe(rows, "DV", kTariffVersion, QString::fromUtf8("Tarif 2024"), QStringLiteral("2024 tariff"));
    describe(rows, "TN", kTariff, QString::fromUtf8("VR-ALU"), QStringLiteral("VR-ALU"));
    describe(rows, "TD", kTariff, QString::fromUtf8("Volet roulant aluminium"),
             QStringLiteral("Aluminium roller shutter"));

    // Lot types: eight base types and two sub-types of type 3.
    const char *lotTypes[][2] = {{"FAB", "Fabrication"}, {"DEB", "Débit"},      {"VIT", "Commande vitrage"},
                                 {"LIV", "Livraison"},   {"POS", "Pose"},       {"SAV", "Service après-vente"},
                                 {"ACH", "Achats"},      {"FAC", "Facturation"}};
    // Base types get ids 1000 to 8000, which leaves the numbers between for their sub-types: 3001
    // and 3002 below belong to 3000, "Commande vitrage". bOptimisation is true for type 1 alone,
    // "Fabrication".
    for (int type = 1; type <= 8; ++type)
        rows.add("tbl_TypeLot", {{"IdTypeLot", type * 1000},
                                 {"iOrdre", type},
                                 {"tAbrege", QString::fromLatin1(lotTypes[type - 1][0])},
                                 {"tDescription", QString::fromUtf8(lotTypes[type - 1][1])},
                                 {"oTypePlanning", 0},
                                 {"bOptimisation", type == 1},
                                 {"oScinderExemplaire", 0}});
    rows.add("tbl_TypeLot", {{"IdTypeLot", 3001},
                             {"tAbrege", QStringLiteral("VIT-S")},
                             {"tDescription", QStringLiteral("Vitrage standard")},
                             {"tFormat", QStringLiteral("V%N")}});
    rows.add("tbl_TypeLot", {{"IdTypeLot", 3002},
                             {"tAbrege", QStringLiteral("VIT-F")},
                             {"tDescription", QStringLiteral("Vitrage feuilleté")},
                             {"tFormat", QStringLiteral("F%N")}});
    rows.add("tbl_TypeLotParam", {{"PtrIdTypeLot", 1000}});
    rows.add("tbl_Divers", {{"tType", QStringLiteral("DernierNumeroLot")}, {"lValeur", 1}, {"tValeur", QString()}});
    return rows.ok();
}

bool writeDessins(RowSink &rows)
{
    rows.add("Tbl_Rubriques", {{"IdRubrique", 1}, {"tNom", QStringLiteral("Profilés PVC")}});
    const char *families[] = {"Dormants", "Ouvrants", "Parcloses"};
    for (int k = 0; k < 3; ++k)
        rows.add("Tbl_Familles",
                 {{"IdFamille", k + 1}, {"PtrIdRubrique", 1}, {"tNom", QString::fromLatin1(families[k])}});
    int family = 0;
    // Sections and families are paired by order alone: the first section goes to family 1,
    // "Dormants", the second to 2 and the third to 3. A change of order in profileSections() would
    // move a profile to another family, and a fourth section would be linked to family 4, which is
    // not written here.
    for (const ProfileSection &section : profileSections()) {
        // The row is built as a map because the section itself names its further columns, which
        // are known only at run time. Columns and values are parallel lists, so values needs at
        // least as many entries as columns; one too few would be read past its end. A column named
        // like one of the first two would replace its value, as insert overwrites.
        QVariantMap row{{"IdProfil", section.id}, {"tNomProfil", section.name}};
        for (int k = 0; k < section.columns.size(); ++k)
            row.insert(section.columns.at(k), section.values.at(k));
        rows.addMap("Tbl_Dessins_Profils", row);
        rows.add("Tbl_FamillesProfils",
                 {{"PtrIdFamille", ++family}, {"IdProfil", section.id}, {"tNomProfil", section.name}});
    }
    return rows.ok();
}

bool writePrixImport(RowSink &rows)
{
    struct Pending {
        bool ready;
        const char *reference, *supplierReference, *description, *decor, *priceClass, *price, *flatRate;
    };
    // The first five are ready, the last is not. Against the catalogue, DOR70 in decor "Blanc"
    // (class 10) goes from 12.80 to 13.10, and OUV78 in class "Plaxé" from 17.75, which is 14.20
    // times 1.25, to 18.45. The third names its article by "Q-POIG-01", the supplier's reference
    // built in writeReferences. XYZ-999 is not in references(), so it stands for a price without
    // an article.
    const Pending pending[] = {
        {true, "DOR70", "", "Dormant 70 mm", "Blanc", "", "13.10", ""},
        {true, "OUV78", "", "Ouvrant 78 mm", "", "Plaxé", "18.45", ""},
        {true, "", "Q-POIG-01", "Poignée de fenêtre", "", "", "10.20", ""},
        {true, "VIT-4164", "VITRAGE", "Double vitrage 4/16/4", "", "", "44.00", "1"},
        {true, "XYZ-999", "", "Référence inconnue", "", "", "1.00", ""},
        {false, "SERR-3P", "", "Serrure 3 points", "", "", "99.00", ""},
    };
    for (const Pending &p : pending)
        rows.add("tbl_ImportPrixArticles", {{"bReady", p.ready},
                                            {"Reference", QString::fromUtf8(p.reference)},
                                            {"ReferenceFournisseur", QString::fromUtf8(p.supplierReference)},
                                            {"Description", QString::fromUtf8(p.description)},
                                            {"Decor", QString::fromUtf8(p.decor)},
                                            {"Classe", QString::fromUtf8(p.priceClass)},
                                            {"Prix", QString::fromUtf8(p.price)},
                                            {"PrixForfaitaire", QString::fromUtf8(p.flatRate)}});
    return rows.ok();
}

} // namespace noxinstall::demo
