// The demo's project, fabrication and tracking data; see DemoProject.h. Sizes
// are millimetres; amounts are plausible, not computed by any price engine.
#include "tools/noxinstall/DemoProject.h"

#include "tools/noxinstall/DemoCatalogue.h"
#include "tools/noxinstall/Metafile.h"
#include "tools/noxinstall/RowSink.h"

#include <QDate>
#include <QDateTime>
#include <QRect>

namespace noxinstall::demo {

namespace {

// One demo item as the shop would describe it. The rows of kModels fill it by position, so a new
// field belongs at the end with a default; otherwise the existing rows shift. The same values
// steer the picture, the detail lines, the prices and the fabrication rows.
struct Model {
    const char *name;
    // Sizes are in mm. leaves is the number of opening sashes; 0 means a fixed frame, which still
    // counts as one bay wherever a width is divided.
    int width, height, leaves;
    // door changes the geometry and the parts, while frenchWindow only sets bPorteFenetre and adds
    // the shutter to the prices. ItemShape does not receive frenchWindow, so code that needs it
    // goes back to modelOf.
    bool door, frenchWindow;
    bool glazedOnSite = false; // the glazier's part: no filling made or priced
    int vent = 0;              // diameter of a round vent in the glazing, mm
};

// The nine base items; further items repeat them with new numbers. F6, the
// laundry's window, carries a round vent, its glass comes from the glazier
// and its remark is a whole site brief: it comes before C1.
const Model kModels[] = {
    {"F1 Séjour", 1400, 1250, 2, false, false},
    {"F2 Cuisine", 800, 1000, 1, false, false},
    {"F3 Chambre 1", 1200, 1350, 2, false, false},
    {"F4 Chambre 2", 900, 1150, 1, false, false},
    {"F5 Salle de bain", 600, 600, 1, false, false},
    {"PF1 Terrasse", 1600, 2150, 2, false, true},
    {"P1 Porte d'entrée", 1000, 2150, 1, true, false},
    {"F6 Buanderie", 700, 900, 1, false, false, true, 125},
    {"C1 Châssis fixe", 1000, 500, 0, false, false, true},
};
// Taken from the array, so adding a model changes the repeat cycle, the name suffixes and the
// cached pictures together. The rules tied to fixed item numbers (1, 2, 3 and 5) do not move with
// it.
constexpr int kModelCount = int(sizeof(kModels) / sizeof(kModels[0]));

// Maps a 1-based item number to its base model, wrapping round: item 9 gives C1 and item 10 gives
// F1 again. The item must be at least 1, because 0 would index before the array.
const Model &modelOf(int item)
{
    return kModels[(item - 1) % kModelCount];
}

// For literals with accents, whose bytes are UTF-8. Codes and column names are plain ASCII and go
// through fromLatin1 or QStringLiteral instead.
QString utf8(const char *text)
{
    return QString::fromUtf8(text);
}

// Draws the outline, the sashes, the panes and the opening marks of one item, with y counted
// upwards from the bottom edge. F1 (1400 x 1250, two leaves) gets sashes 630 wide at x = 70 and x
// = 700, each 1110 high, with panes of 518 x 998 inside them.
QByteArray picture(const ItemShape &shape)
{
    MetafilePicture p;
    p.width = shape.width;
    p.height = shape.height;
    const int frame = 70;
    p.frames << QRect(0, 0, shape.width, shape.height);
    // A fixed frame has no leaves but still one pane; the minimum of 1 gives it that pane and
    // keeps the division below from dividing by zero.
    const int leaves = qMax(shape.leaves, 1);
    // Integer division: an odd remainder would leave a gap of a millimetre at the right edge. The
    // base models all divide evenly.
    const int leafWidth = (shape.width - 2 * frame) / leaves;
    for (int leaf = 0; leaf < leaves; ++leaf) {
        const int x = frame + leaf * leafWidth;
        // A door has no frame member at the bottom, so its sash starts at 0 instead of 70.
        const int bottom = shape.door ? 0 : frame;
        if (shape.leaves > 0)
            p.frames << QRect(x, bottom, leafWidth, shape.height - frame - bottom);
        // Width of the sash profile around the pane. Without a sash the pane reaches the frame: C1
        // gets a single pane of 860 x 360 at (70, 70).
        const int inset = shape.leaves > 0 ? 56 : 0;
        // Height left between the sash profiles. On the door this is 2150 - 70 - 0 - 112 = 1968,
        // of which only the upper 984 is drawn as a pane, starting at y = 56 + 984 = 1040; the
        // lower half stays free for the panel.
        const int paneHeight = shape.height - frame - bottom - 2 * inset;
        p.panes << QRect(x + inset, bottom + inset + (shape.door ? paneHeight / 2 : 0), leafWidth - 2 * inset,
                         shape.door ? paneHeight / 2 : paneHeight);
        // Only an opening sash gets the two lines that meet at its hinge side; a fixed frame stays
        // unmarked.
        if (shape.leaves > 0) {
            // Even leaves hinge on the left and odd ones on the right, so a pair opens from the
            // centre. On F1 the hinges are at x = 70 and x = 1330, and both leaves open at x =
            // 700.
            const int hinge = leaf % 2 == 0 ? x : x + leafWidth, open = leaf % 2 == 0 ? x + leafWidth : x;
            // Mid-height of the sash, not of the whole item: 625 on F1, but 1040 on the door,
            // whose sash runs from 0 to 2080.
            const int middle = (bottom + shape.height - frame) / 2;
            p.lines << QLine(open, bottom, hinge, middle) << QLine(hinge, middle, open, shape.height - frame);
        }
    }
    return buildMetafile(p);
}

// The fixed frames (C1) and the laundry's window (F6) are glazed on site by
// the glazier: the workshop makes and prices no filling for them.
bool glazedOnSite(int item)
{
    // Decided by the model, so the repeats follow: items 8 and 9, then 17 and 18. The answer
    // drives the remark, bPoseVitrage, the filling prices and the filling rows, which must agree
    // with each other.
    return modelOf(item).glazedOnSite;
}

// The laundry window's site brief: long enough to go on over the pages
// after its item sheet.
QString siteBrief()
{
    // Plain UTF-8 bytes, decoded by utf8 when the brief is put together.
    static const char *const points[] = {
        "Dépose soignée de l'ancien châssis acier, évacuation en déchetterie par nos soins.",
        "Contrôler l'équerrage de la baie et reprendre l'appui en mortier si le défaut dépasse 5 mm.",
        "Le vitrier pose le double vitrage feuilleté et l'aérateur rond après notre passage.",
        "Laisser libre la feuillure du vantail et fournir les cales de vitrage au vitrier.",
        "Calfeutrement par mousse imprégnée, joint silicone gris côté intérieur.",
        "La machine à laver reste branchée : prévoir une protection étanche au sol.",
        "Accès par le garage, clés chez la voisine du numéro 7, prévenir la veille.",
    };
    const int count = int(sizeof(points) / sizeof(points[0]));
    // A hundred numbered points made by cycling through the seven sentences: point 8 repeats the
    // first one and point 100 ends on the second. The number is filled in before the sentence is
    // appended, so a percent sign in a sentence is never taken for a placeholder.
    QStringList brief;
    for (int k = 0; k < 100; ++k)
        brief << QStringLiteral("%1. ").arg(k + 1) + utf8(points[k % count]);
    // Joined with spaces, which makes the brief one unbroken paragraph that has to wrap by itself.
    return brief.join(QLatin1Char(' '));
}

// The item remarks: a site note on the living-room window, a full fitting
// brief on the first bedroom's, the glazier's part on the fixed frames.
QString remarks(int item)
{
    // Tested on the item number and not on the model, so the note is not repeated on item 10,
    // which is F1 again. The same holds for item 3 below.
    if (item == 1)
        return utf8("Allège vitrée feuilletée.");
    // The only remark with line breaks in it: three paragraphs, to show that a multi-line text is
    // kept.
    if (item == 3)
        return utf8("Dépose de l'ancienne menuiserie bois avec soin : le propriétaire conserve les volets "
                    "battants existants, qui seront repeints et reposés par ses soins. Prévoir un tapis de "
                    "protection dans l'escalier et la chambre, le parquet en chêne vient d'être vitrifié.\n"
                    "Pose en rénovation sur dormant existant, calfeutrement par mousse imprégnée et joint "
                    "silicone blanc côté intérieur ; habillage extérieur par cornières aluminium laquées "
                    "7016 assorties au dormant. Vérifier l'aplomb du tableau avant la commande définitive : "
                    "un faux-aplomb de 8 mm a été relevé à gauche lors du métré.\n"
                    "La chambre est occupée par un enfant en bas âge : intervention le matin uniquement, "
                    "nettoyage complet en fin de journée et remise en place du mobilier déplacé. Contact "
                    "sur place : Mme Dupont, 06 12 34 56 78.");
    // Must come before the glazier test. F6 has a vent and is glazed on site as well, so with the
    // order reversed it would get the short glazier's note and the long brief would never be
    // written.
    if (modelOf(item).vent > 0)
        return siteBrief();
    if (glazedOnSite(item))
        return utf8("Vitrage fourni et posé sur chantier par le vitrier (commande séparée).");
    // The remaining items get a null string, which writeProjet stores in mRemarques as it is.
    return QString();
}

// One line of tbl_Elevation_Details; fields a kind does not use stay 0.
struct DetailLine {
    // The one field without a default, so each line has to name its type. writeDetails fills the
    // structure with designated initialisers, which C++ accepts only in declaration order; moving
    // a field here means reordering it there.
    const char *type;
    int desc = 0, line = 0, decorExt = 0, decorInt = 0, quantity = 0;
    double width = 0, height = 0, angle1 = 0, angle2 = 0, dimension = 0, misc1 = 0, misc2 = 0, purchase = 0, price = 0;
    QString text = QString();
    bool print = false, cumulate = false, after = false;
    int element = 0, subElement = 0, prop1 = 0, structure = 0;
    QString mark = QString();
};

// Writes one detail row with the full set of columns, whatever the type of line. The index is the
// caller's: it must be unique within the item and rise in the order in which the lines are to
// stand.
void addDetail(RowSink &rows, int item, int index, const DetailLine &d)
{
    // An empty text or mark is passed as an invalid QVariant and not as an empty string, so a line
    // without text can be told from one with a blank text. sPrixImpose is 0 on each line.
    rows.add("tbl_Elevation_Details", {{"PtrIdProjet", kProject},
                                       {"iPtrIdElevation", item},
                                       {"tType", QString::fromLatin1(d.type)},
                                       {"iIndice", index},
                                       {"PtrIdDesc", d.desc},
                                       {"PtrIdLigne", d.line},
                                       {"PtrIdDecorExt", d.decorExt},
                                       {"PtrIdDecorInt", d.decorInt},
                                       {"iQuantite", d.quantity},
                                       {"sLargeur", d.width},
                                       {"sHauteur", d.height},
                                       {"sAngle1", d.angle1},
                                       {"sAngle2", d.angle2},
                                       {"sDimension", d.dimension},
                                       {"sDivers01", d.misc1},
                                       {"sDivers02", d.misc2},
                                       {"sPrixAchat", d.purchase},
                                       {"sPrix", d.price},
                                       {"mTexte", d.text.isEmpty() ? QVariant() : QVariant(d.text)},
                                       {"bImprimer", d.print},
                                       {"bCumuler", d.cumulate},
                                       {"bApres", d.after},
                                       {"iElement", d.element},
                                       {"oSousElement", d.subElement},
                                       {"Idprop1", d.prop1},
                                       {"iStructure", d.structure},
                                       {"tValeurReperage", d.mark.isEmpty() ? QVariant() : QVariant(d.mark)},
                                       {"sPrixImpose", 0.0}});
}

// Detail lines of a real item: its company references ("R"), opening
// headers ("O") with a component ("F") and a text ("D") line, a set ("E"), an
// article ("A"), a tariff price line ("T") and a remark ("Q").
void writeDetails(RowSink &rows, int item, const ItemShape &shape)
{
    // Incremented before each line, so the calls below fix the order and the numbering has no
    // gaps. F1 ends at 16: three references, two openings, two components, a text, four lines for
    // elements 3 and 4, then the set, article, tariff and remark. A fixed frame or the door ends
    // at 10.
    int index = 0;
    // The company references are numbers 1 to 3 and are the same for each item, in white on both
    // sides.
    for (int reference : {1, 2, 3})
        addDetail(rows, item, ++index,
                  {.type = "R", .desc = reference, .decorExt = Blanc, .decorInt = Blanc, .quantity = 1});
    // One opening header per glazed structure (2, 3...), each leaf an element
    // of its own (1, 2...), carrying the mark value that replaces the
    // structure number on the drawing.
    for (int leaf = 0; leaf < qMax(shape.leaves, 1); ++leaf)
        addDetail(rows, item, ++index,
                  {.type = "O",
                   .desc = shape.leaves == 2 ? 12 : 3,
                   .line = shape.leaves == 2 ? 200 : 201,
                   .dimension = double(shape.width),
                   .element = leaf + 1,
                   .prop1 = 1,
                   .structure = leaf + 2,
                   .mark = QStringLiteral("V%1-%2").arg(item).arg(leaf + 1)});
    // One component per leaf, and one for a fixed frame, which has an opening header too although
    // it has no sash.
    addDetail(rows, item, ++index, {.type = "F", .desc = 10, .quantity = qMax(shape.leaves, 1)});
    // Opening windows get a trickle vent sized by the user: its length and
    // its airflow print after their user-variable labels.
    if (shape.leaves > 0 && !shape.door)
        addDetail(rows, item, ++index,
                  {.type = "F",
                   .desc = kNomenclatureText,
                   .line = kVentilationLine,
                   .angle1 = shape.width >= 1200 ? 45.0 : 30.0,
                   .dimension = double(shape.width - 250)});
    addDetail(rows, item, ++index, {.type = "D", .desc = kNomenclatureText, .line = 2, .angle1 = 1050.0});
    // Two-leaf items end with two identical tilt-and-turn elements, which the
    // item sheet's description condenses into one entry ("3 - 4.").
    if (shape.leaves == 2)
        for (int element : {3, 4}) {
            // Elements 3 and 4 carry on after the two leaves, which are elements 1 and 2. Their
            // lines may differ in the element number only, since a further difference would keep
            // them from being condensed into one entry. They carry no structure and no mark.
            addDetail(rows, item, ++index, {.type = "O", .desc = 3, .line = 201, .element = element});
            addDetail(rows, item, ++index, {.type = "F", .desc = kNomenclatureText, .line = 1, .element = element});
        }
    addDetail(
        rows, item, ++index,
        {.type = "E", .desc = 1, .quantity = 1, .width = -10000.0, .height = -10001.0, .angle1 = 10.0, .angle2 = 5.0});
    // The amounts of this line and of the tariff line below are added up by hand in writePrices,
    // in the three details totals.
    addDetail(
        rows, item, ++index,
        {.type = "A", .desc = 12, .decorExt = Noir, .decorInt = Blanc, .quantity = 2, .purchase = 9.9, .price = 19.8});
    // The size follows the item but the two amounts do not. The 247 is repeated as curPrixTarif in
    // writePrices.
    addDetail(rows, item, ++index,
              {.type = "T",
               .desc = kTariff,
               .quantity = 1,
               .width = double(shape.width),
               .height = double(shape.height),
               .misc1 = 30.0,
               .misc2 = 5.0,
               .purchase = 180.0,
               .price = 247.0,
               .print = true,
               .cumulate = true});
    // The only line written here with a text of its own; the others refer to their content by
    // number.
    addDetail(rows, item, ++index,
              {.type = "Q", .text = utf8("Prévoir un volet roulant en option."), .print = true, .after = true});
}

// Fills the price row of one item. factor scales the family base costs with the size, shutter adds
// the roller shutter and its fitting, and fillings set to false takes out the glass and its
// fitting. The base costs add up to 428, to 703 with a shutter and to 328 without fillings.
void writePrices(RowSink &rows, int item, double factor, bool shutter, bool fillings)
{
    // Cost, sale and computed price per family; sale = cost x 1.45, computed
    // = sale less 5 %.
    const struct {
        // The family is pasted into column names and is also compared, case included, in the tests
        // below. A changed spelling must therefore be changed in both places, or the special rule
        // silently stops applying.
        const char *family;
        double cost;
    } families[] = {{"Profils", 120},     {"Renforts", 18},   {"Joints", 9},         {"Accessoires", 46},
                    {"Remplissages", 85}, {"SupAlu", 0},      {"MOFabrication", 60}, {"MOPose", 75},
                    {"MOPoseVolet", 0},   {"MOposeRemp", 15}, {"Volet", 0}};
    // A french window carries a roller shutter and its fitting.
    const double shutterCost = shutter ? 240.0 : 0.0, shutterFitting = shutter ? 35.0 : 0.0;
    // A map is used because the column names are built at run time, and because a later insert
    // under the same key replaces the earlier value.
    QVariantMap row{{"PtrIdProjet", kProject}, {"iPtrIdElevation", item}};
    double cost = 0, sale = 0, computed = 0;
    for (const auto &f : families) {
        double base = f.cost;
        // The shutter and its fitting stand at 0 in the table and get their cost here, so that
        // without a shutter the two families still write their columns, with 0.
        if (QLatin1String(f.family) == QLatin1String("Volet"))
            base = shutterCost;
        else if (!fillings && (QLatin1String(f.family) == QLatin1String("Remplissages") ||
                               QLatin1String(f.family) == QLatin1String("MOposeRemp")))
            base = 0;
        else if (QLatin1String(f.family) == QLatin1String("MOPoseVolet"))
            base = shutterFitting;
        // For F1 the factor is 2.25: Profils costs 120 x 2.25 = 270, sells at 391.50 and is
        // computed at 371.925. Nothing is rounded here.
        const double c = base * factor, s = c * 1.45, k = s * 0.95;
        const QString name = QString::fromLatin1(f.family);
        row.insert(QStringLiteral("curPrixBrut") + name, c);
        row.insert(QStringLiteral("curPrixVente") + name, s);
        row.insert(QStringLiteral("curPrixCalcule") + name, k);
        // The totals are summed from the same values that go into the columns, so they match the
        // families exactly. F1 gives a cost of 963 and a sale price of 1396.35.
        cost += c;
        sale += s;
        computed += k;
    }
    // The zeros go in first, because the fixed fitting price of item 5 then overwrites its own
    // zero; put after that insert, this loop would wipe the 150 out. The rule goes by item number,
    // so the repeated bathroom window, item 14, has no agreed price.
    for (const char *imposed : {"Remplissages", "MOPose", "MOPoseVolet", "MOPoseRemp", "Volet", "Matiere"})
        row.insert(QStringLiteral("curPrixImpose") + QLatin1String(imposed), 0.0);
    // The bathroom window's fitting was agreed at a fixed price.
    if (item == 5)
        row.insert(QStringLiteral("curPrixImposeMOPose"), 150.0);
    row.insert("CurPrixBrut", cost);
    row.insert("CurPrixVente", sale);
    row.insert("CurPrixCalcule", computed);
    row.insert("CurPrixImpose", 0.0);
    // These three totals are constants that follow the article and tariff lines of writeDetails:
    // 9.9 + 180 = 189.9 for purchase, 19.8 + 247 = 266.8 for sale, and 266.8 less 5 %, rounded to
    // 253.5. They need adjusting by hand when those lines change.
    row.insert("curPrixBrutDetails", 189.9);
    row.insert("curPrixVenteDetails", 266.8);
    row.insert("curPrixCalculeDetails", 253.5);
    // The quoted price is the computed families plus the computed details, so the 253.5 must stay
    // equal to curPrixCalculeDetails. For F1 it is 1326.5325 + 253.5 = 1580.0325.
    row.insert("curPrixDevis", computed + 253.5);
    row.insert("curPrixTarif", 247.0);
    rows.addMap("tbl_Elevation_Prix", row);
}

} // namespace

// Lists the shapes of items 1 to count, so item n is found at index n - 1. A count of 0 gives an
// empty list. The sizes come straight from the model; only the name depends on the round.
QList<ItemShape> itemShapes(int count)
{
    QList<ItemShape> shapes;
    for (int item = 1; item <= count; ++item) {
        const Model &m = modelOf(item);
        QString name = utf8(m.name);
        // The suffix replaces the first space only, so "F5 Salle de bain" becomes "F5-2 Salle de
        // bain" for item 14, and item 19 becomes "F1-3 Séjour". Each model name needs a space
        // after its code for this to work.
        if (item > kModelCount) // "F1 Séjour" becomes "F1-2 Séjour" in the second round
            name.replace(name.indexOf(QLatin1Char(' ')), 1, QStringLiteral("-%1 ").arg((item - 1) / kModelCount + 1));
        // Filled by position, so the order must follow the fields of ItemShape.
        shapes.append({name, m.width, m.height, m.leaves, m.door, m.vent});
    }
    return shapes;
}

// Writes the client, the project, the lot and the items with all that hangs on them. items must
// stay below kProjectItem, otherwise a real item would take the number of the project-level one.
// The sink is asked for its state once, at the end, and not after each row.
bool writeProjet(RowSink &rows, int items)
{
    // The project below points to the first of these two classes through PtrIdClassement.
    rows.add("tbl_Classement", {{"Id", 1}, {"tAbrege", QStringLiteral("PART")}});
    rows.add("tbl_Classement", {{"Id", 2}, {"tAbrege", QStringLiteral("PRO")}});
    rows.add("tbl_Clients", {{"IdClient", kClient},
                             {"tNom", QStringLiteral("DUPONT")},
                             {"tNomComplet", QStringLiteral("Jean et Marie Dupont")},
                             {"oLangue", 1},
                             {"PtrIdTitre", 1},
                             {"tContact", QStringLiteral("Marie Dupont")},
                             {"tAdresse_1", QStringLiteral("12 rue des Tilleuls")},
                             {"tAdresse_2", QStringLiteral("Bâtiment B")},
                             {"tCodePostal", QStringLiteral("69003")},
                             {"tLocalite", QStringLiteral("Lyon")},
                             {"tPays", QStringLiteral("France")},
                             {"tTelephone", QStringLiteral("04 78 12 34 56")},
                             {"tTeleFax", QStringLiteral("04 78 12 34 57")},
                             {"tMobile", QStringLiteral("06 12 34 56 78")},
                             {"tEMail", QStringLiteral("dupont@example.org")},
                             {"PtrIdConditions", 1}});
    // Only the key is given, which leaves the other columns to the table; the same goes for the
    // bare tbl_Remises_Familles row further down.
    rows.add("tbl_Clients_Adresses", {{"PtrIdClient", kClient}});
    rows.add("tbl_Clients_Annexes",
             {{"PtrIdClient", kClient}, {"iTypeAnnexe", 1}, {"sValeur", 0.0}, {"mAnnexe", QStringLiteral("CLI-0042")}});
    // The dates of the project tell one consistent story: creation, quote, order, price
    // calculation and, five minutes later, the last change. The items are last changed ten minutes
    // before the calculation, so their prices count as newer than their data. Keep this order when
    // moving a date.
    const QDate created(2024, 3, 4);
    rows.add("tbl_Projet",
             {{"IdProjet", kProject},
              {"PtrIdClient", kClient},
              {"PtrIdProjetParent", 0},
              {"tNomProjet", QStringLiteral("Villa Les Tilleuls")},
              {"oTypeDossier", 1},
              {"oEtatProjet", 2},
              {"PtrIdSiteProduction", 1},
              {"tNomOriginal", QStringLiteral("Villa Les Tilleuls")},
              {"tNomDevis", QStringLiteral("DEV-2024-017")},
              {"tNomCommande", QStringLiteral("CDE-2024-031")},
              {"tReference1", QStringLiteral("Rénovation complète")},
              {"tReference2", QStringLiteral("Permis 069 123 24")},
              {"tResponsable", QStringLiteral("Paul Martin")},
              {"mRemarques", QStringLiteral("Accès chantier par le portail arrière.\nClés chez la voisine.")},
              {"dDateCreation", created},
              {"dDateModification", QDateTime(QDate(2024, 4, 2), QTime(16, 45, 0))},
              {"dDevisFait", QDate(2024, 3, 8)},
              {"dDateCalcul", QDateTime(QDate(2024, 4, 2), QTime(16, 40, 0))},
              {"dCommande", QDate(2024, 3, 29)},
              {"oSemaineLivraison", 22},
              {"iAnneeLivraison", 2024},
              {"oSemaineFabrication", 19},
              {"iAnneeFabrication", 2024},
              {"tContact", QStringLiteral("Marie Dupont")},
              {"tAdresse_1", QStringLiteral("5 chemin des Vignes")},
              {"tAdresse_2", QString()},
              {"tCodePostal", QStringLiteral("69290")},
              {"tLocalite", QStringLiteral("Craponne")},
              {"tPays", QStringLiteral("France")},
              {"tTelephone", QStringLiteral("04 78 12 34 56")},
              {"tTeleFax", QString()},
              {"tMobile", QStringLiteral("06 12 34 56 78")},
              {"tEMail", QStringLiteral("dupont@example.org")},
              {"bMOCumulFabrication", true},
              {"iMoFabrication", 1},
              {"iMoPose", 2},
              {"bMOCumulPose", false},
              {"iMoPoseVitrage", 1},
              {"bMOCumulPoseVitrage", false},
              {"PtrIdversiontarif", kTariffVersion},
              {"PtrIdDestinationTarif", 1},
              {"PtrIdSiteSaisie", 1},
              {"PtrIdTva", TvaReduite},
              {"curAcompte", 1500.0},
              {"PtrIdClassement", 1},
              {"tInitiales", QStringLiteral("PM")},
              {"tCodeSecteur", QStringLiteral("LY-O")}});
    // In the annexe tables iTypeAnnexe says what the row is about, and the value sits either in
    // sValeur or in mAnnexe: type 2 uses the number, types 3 and 4 the text.
    rows.add("tbl_Projet_Annexes",
             {{"PtrIdProjet", kProject}, {"iTypeAnnexe", 2}, {"sValeur", 6.0}, {"mAnnexe", QString()}});
    // The id of the list choice is put into the text itself after two section signs, so it follows
    // the constant if that changes.
    rows.add("tbl_Projet_Annexes", {{"PtrIdProjet", kProject},
                                    {"iTypeAnnexe", 3},
                                    {"sValeur", 0.0},
                                    {"mAnnexe", QStringLiteral("§§%1").arg(PoseTunnel)}});
    rows.add(
        "tbl_Projet_Annexes",
        {{"PtrIdProjet", kProject}, {"iTypeAnnexe", 4}, {"sValeur", 0.0}, {"mAnnexe", QStringLiteral("05/03/2024")}});
    // tType tells which table PtrId points to: C for the client and D for the project.
    // tbl_VariablesENV uses the same letters in tOrigine and adds R for an item.
    rows.add("tbl_Remises_Marges",
             {{"tType", QStringLiteral("C")}, {"PtrId", kClient}, {"sRemiseGenerale", 5.0}, {"sMargeGenerale", 30.0}});
    // Sets its own values next to those of the client, such as a general margin of 32 against 30,
    // so the two levels can be told apart in a result.
    rows.add("tbl_Remises_Marges", {{"tType", QStringLiteral("D")},
                                    {"PtrId", kProject},
                                    {"sRemiseGenerale", 3.0},
                                    {"sRemiseProfils", 2.0},
                                    {"sRemiseremplissages", 1.0},
                                    {"sMargeGenerale", 32.0},
                                    {"sMargeProfils", 35.0},
                                    {"sMargeRemplissages", 25.0}});
    rows.add("tbl_Remises_Familles", {{"PtrId", kProject}});
    // The lot that each item's copy, the lot list and the reference prices refer to. Its name and
    // description give week 19, the same as oSemaineFabrication of the project.
    rows.add("tbl_Lots", {{"IdLot", kLot},
                          {"tNom", QStringLiteral("Lot 2024-19")},
                          {"oLotType", 1},
                          {"oEtat", 20},
                          {"mDescription", QStringLiteral("Fabrication semaine 19")},
                          {"tCodeBarre", QStringLiteral("L2419")}});
    // Environment-variable values at the three levels; the item level holds
    // one value and one "inherit" marker.
    rows.add(
        "tbl_VariablesENV",
        {{"tOrigine", QStringLiteral("C")}, {"PtrId", kClient}, {"PtrIdVariableEnv", CouleurJoint}, {"dValue", 2.0}});
    rows.add("tbl_VariablesENV", {{"tOrigine", QStringLiteral("D")},
                                  {"PtrId", kProject},
                                  {"PtrIdVariableEnv", PoigneeSecurisee},
                                  {"dValue", -1.0}});
    // The same variable that the client row sets to 2.0, so CouleurJoint is present at both
    // levels.
    rows.add("tbl_VariablesENV", {{"tOrigine", QStringLiteral("D")},
                                  {"PtrId", kProject},
                                  {"PtrIdVariableEnv", CouleurJoint},
                                  {"dValue", -10000001.0}});

    // Items repeat the base models: their drawings and pictures are built once.
    const QList<ItemShape> shapes = itemShapes(items);
    // Both lists hold one entry per base model, in the order of kModels, and are indexed with
    // (item - 1) % kModelCount, the same rule as modelOf. A project of 1000 items still builds
    // only nine pictures and nine drawings.
    QList<StoredDrawing> drawings;
    QList<QByteArray> pictures;
    for (const ItemShape &shape : itemShapes(kModelCount)) {
        drawings << itemDrawing(shape);
        pictures << picture(shape);
    }
    for (int item = 1; item <= items; ++item) {
        // The shape supplies the item's own name and sizes; the model is fetched besides it for
        // frenchWindow, which the shape lacks.
        const ItemShape &shape = shapes.at(item - 1);
        const Model &model = modelOf(item);
        // The door is tested first, then the fixed frame; windows and french windows share type 1,
        // and bPorteFenetre tells them apart.
        const int typeElev = shape.door ? 4 : shape.leaves == 0 ? 5 : 1;
        // Several values here follow rules that writeFabrication repeats and must keep to: a
        // quantity of 2 on each third item, and anthracite outside on odd items against white on
        // even ones. lIdCompteur equals the item number, which leaves items + 1 free for the
        // project-level row. The sill height is set on item 1 only, together with its flag.
        rows.add("tbl_Elevation", {{"lIdCompteur", item},
                                   {"PtrIdProjet", kProject},
                                   {"iIdElevation", item},
                                   {"tNomElevation", shape.name},
                                   {"iOrdre", item},
                                   {"iQuantite", item % 3 == 0 ? 2 : 1},
                                   {"oService", 1},
                                   {"oTypeElev", typeElev},
                                   {"bBloquerModification", false},
                                   {"binWMF", pictures.at((item - 1) % kModelCount)},
                                   {"oTypeVolet", 0},
                                   {"oForme", 0},
                                   {"oEtatElev", 1},
                                   {"iVersionVE", 1},
                                   {"sLargeur", double(shape.width)},
                                   {"sHauteur", double(shape.height)},
                                   {"bUtiliseAllege", item == 1},
                                   {"sHauteurAllege", item == 1 ? 900.0 : 0.0},
                                   {"PtrIdGamme", 1},
                                   {"PtrIdSerie", 1},
                                   {"PtrIdModele", 1},
                                   {"PtrIdSysteme", 1},
                                   {"PtrIdClsRenfort", 1},
                                   {"PtrIdMethSaisieDefaut", 1},
                                   {"PtrIdAssbissectrice", 1},
                                   {"PtrIdAsscadrebutant", 2},
                                   {"PtrIdAssTraverse", 2},
                                   {"PtrIdDecorDormantExt", item % 2 ? GrisAnthracite : Blanc},
                                   {"PtrIdDecorDormantInt", Blanc},
                                   {"PtrIdModeleVolet", 0},
                                   {"PtrIdDecorouvrantExt", item % 2 ? GrisAnthracite : Blanc},
                                   {"PtrIdDecorOuvrantInt", item == 2 ? -CheneDore : Blanc},
                                   {"PtrIdDecorParcloseExt", Blanc},
                                   {"PtrIdDecorParcloseInt", Blanc},
                                   {"PtrIdDecorCoulisseS", 0},
                                   {"PtrIdDecorCoulisseD", 0},
                                   {"bPose", true},
                                   {"bPoseVitrage", !glazedOnSite(item)},
                                   {"dCreation", QDateTime(QDate(2024, 3, 4), QTime(9, 15, 0))},
                                   {"dModification", QDateTime(QDate(2024, 4, 2), QTime(16, 30, 0))},
                                   {"dPrixCalcule", QDateTime(QDate(2024, 4, 2), QTime(16, 40, 0))},
                                   {"iMoFabrication", 1},
                                   {"bMOCumulFabrication", true},
                                   {"iMoPose", 1},
                                   {"bMOCumulPose", false},
                                   {"iMoPoseVitrage", 1},
                                   {"bMOCumulPoseVitrage", false},
                                   {"sCoeffThermique", 1.3},
                                   {"PtrIdSiteProduction", 1},
                                   {"PtrIdversiontarif", kTariffVersion},
                                   {"mRemarques", remarks(item)},
                                   {"PtrIdBibliotheque", 0},
                                   {"bPorteFenetre", model.frenchWindow}});
        const StoredDrawing &drawing = drawings[(item - 1) % kModelCount];
        // The key columns come first and the drawing's own columns are merged in after them, so a
        // drawing column of the same name would replace the key.
        QVariantMap drawingRow{
            {"PtrIdProjet", kProject}, {"iPtrIdElevation", item}, {"iPtrElevationCoupe", item}, {"oTypeDessin", 4}};
        // columns and values run in parallel: the value at position k belongs to the column at
        // position k, so values must not be the shorter list.
        for (int k = 0; k < drawing.columns.size(); ++k)
            drawingRow.insert(drawing.columns.at(k), drawing.values.at(k));
        rows.addMap("tbl_DessinAssocie", drawingRow);
        writeDetails(rows, item, shape);
        // The price factor is the area in square metres plus 0.5, so that small items keep a base
        // cost: the bathroom window has 0.36 + 0.5 = 0.86. The area is multiplied as int in mm²,
        // 3440000 for the largest model, far inside its range.
        writePrices(rows, item, shape.width * shape.height / 1.0e6 + 0.5, model.frenchWindow, !glazedOnSite(item));
        rows.add("tbl_Elevation_Exemplaire", {{"PtrIdProjet", kProject},
                                              {"iPtrIdElevation", item},
                                              {"iExemplaire", 1},
                                              {"LotType1_PtrId", kLot},
                                              {"LotType1_iOrdre", item}});
        // A fixed frame has no sash and gets no row. Odd items name a model with its decors and
        // even ones leave all at 0, so both cases occur.
        if (shape.leaves > 0)
            rows.add("tbl_Elevation_PtBois", {{"PtrIdProjet", kProject},
                                              {"iPtrIdElevation", item},
                                              {"PtrIdModeleINTEGRE", item % 2 ? 1 : 0},
                                              {"PtrIdDecorINTEGRE_ext", item % 2 ? Blanc : 0},
                                              {"PtrIdDecorINTEGRE_int", item % 2 ? -Blanc : 0},
                                              {"PtrIdModeleExt", 0},
                                              {"PtrIdModeleInt", 0},
                                              {"PtrIdDecorExt", 0},
                                              {"PtrIdDecorInt", 0}});
        // The type is 1, 4 or 5 for each item of this loop, so each gets a row. The project-level
        // item has type 0 and is written after the loop, without one.
        if (typeElev == 1 || typeElev == 4 || typeElev == 5)
            rows.add("tbl_InfoInertie", {{"PtrIdProjet", kProject}, {"iPtrIdElevation", item}});
        // The number is padded to three digits, CH-007 for item 7; from 1000 on it simply grows
        // longer.
        rows.add("tbl_Elevation_Annexes", {{"PtrIdProjet", kProject},
                                           {"iPtrIdElevation", item},
                                           {"iTypeAnnexe", 1},
                                           {"sValeur", 0.0},
                                           {"mAnnexe", QStringLiteral("CH-%1").arg(item, 3, 10, QLatin1Char('0'))}});
        // The item level of the variables: PtrId is here the item number and not a project or
        // client id. The door gets 1000, the other items 1100.
        rows.add("tbl_VariablesENV", {{"tOrigine", QStringLiteral("R")},
                                      {"PtrId", item},
                                      {"PtrIdVariableEnv", HauteurPoignee},
                                      {"dValue", shape.door ? 1000.0 : 1100.0}});
    }
    rows.add("tbl_SaiNclTxt", {{"PtrIdProjet", kProject},
                               {"iPtrIdElevation", 1},
                               {"iPointeur", 1},
                               {"PtrIdNclTxt", kNomenclatureText},
                               {"bATraiter", true},
                               {"bSurFA", true},
                               {"bSurDevis", true}});
    rows.add("tbl_SaiNclTxtLigne",
             {{"PtrIdProjet", kProject}, {"iPtrIdElevation", 1}, {"iPointeur", 1}, {"lLigne", 2}});

    // The project itself as item 32767, with its project-level lines: a
    // detail article, a filling article and a remark.
    rows.add("tbl_Elevation", {{"lIdCompteur", items + 1},
                               {"PtrIdProjet", kProject},
                               {"iIdElevation", kProjectItem},
                               {"tNomElevation", QStringLiteral("Projet")},
                               {"iOrdre", kProjectItem},
                               {"iQuantite", 1},
                               {"oTypeElev", 0}});
    // No lot is given here, unlike the real items: the project-level item is not manufactured with
    // them.
    rows.add("tbl_Elevation_Exemplaire",
             {{"PtrIdProjet", kProject}, {"iPtrIdElevation", kProjectItem}, {"iExemplaire", 1}});
    // The indexes are given by hand, as these lines do not pass through writeDetails and its
    // counter.
    addDetail(rows, kProjectItem, 1, {.type = "A", .desc = 13, .quantity = 1, .purchase = 96.5, .price = 140.0});
    // A filling is priced by its size, hence the width and height that the other article does not
    // have. Article 15 is also the glass of the door in writeFabrication.
    addDetail(
        rows, kProjectItem, 2,
        {.type = "A", .desc = 15, .quantity = 2, .width = 500.0, .height = 400.0, .purchase = 15.6, .price = 24.0});
    // A priced remark without a text of its own: it points to number 1 instead, where the remark
    // of a real item carries its text.
    addDetail(rows, kProjectItem, 3,
              {.type = "Q", .desc = 1, .price = 350.0, .print = true, .cumulate = true, .after = true});
    return rows.ok();
}

// Writes the parts, fillings, labour and reference prices of the items. The shapes are rebuilt
// from items, so it must be given the same count as writeProjet, or the rows would refer to items
// that do not exist.
bool writeFabrication(RowSink &rows, int items)
{
    const QList<ItemShape> shapes = itemShapes(items);
    for (int item = 1; item <= items; ++item) {
        const ItemShape &shape = shapes.at(item - 1);
        // Same rule as PtrIdDecorDormantExt in writeProjet; the two must agree.
        const int decorExt = item % 2 ? GrisAnthracite : Blanc;
        // Numbers the parts within one item and starts again at 0 for the next, so a part is
        // identified by item and number together.
        int component = 0;
        // Writes one part and returns its number, which later rows use to refer to it. It captures
        // component by reference, so the calls below fix the numbering: on F1 the frame takes 1 to
        // 6, and the first sash starts at 7.
        auto part = [&](int structure, int structureKind, int reference, int count, double length, double angle) {
            // The reference argument is a 1-based position in the references list, while the row
            // stores the id of the entry found there.
            const Reference &r = references().at(reference - 1);
            rows.add("tbl_FabComposant", {{"PtrIdProjet", kProject},
                                          {"iPtrIdElevation", item},
                                          {"iNoStructure", structure},
                                          {"oTypeStructure", structureKind},
                                          {"oTypeRefSoc", int(r.family)},
                                          {"tRefSoc", QString::fromLatin1(r.code)},
                                          {"PtrIdRefSoc", r.id},
                                          {"PtrIdDecorExt", r.family == Profile ? decorExt : 0},
                                          {"PtrIdDecorInt", r.family == Profile ? int(Blanc) : 0},
                                          {"iNombre", count},
                                          {"sLongueurHT", length},
                                          {"sAngle1Ext1", angle},
                                          {"sAngle2Ext1", 90.0},
                                          {"sAngle1Ext2", angle},
                                          {"sAngle2Ext2", 90.0},
                                          {"iIdComposant", ++component},
                                          {"tDecorExt", r.family == Profile ? QStringLiteral("7016") : QString()},
                                          {"tDecorINT", r.family == Profile ? QStringLiteral("Blanc") : QString()}});
            // Profiles get a second row under the same part number. It has to follow the first
            // one, since that is where the counter is raised.
            if (r.family == Profile)
                rows.add("tbl_FabProfil", {{"PtrIdProjet", kProject},
                                           {"iPtrIdElevation", item},
                                           {"iPtrIdComposant", component},
                                           {"sRayon", 0.0}});
            return component;
        };
        // Frame (structure 1), then each sash; reinforcements, gaskets and
        // hardware per structure.
        part(1, 1, 1, 2, shape.width, 45);
        // The door takes reference 5 here, where the other items repeat reference 1.
        part(1, 1, shape.door ? 5 : 1, 1, shape.width, 45);
        part(1, 1, 1, 2, shape.height, 45);
        // 140 is twice the 70 mm frame width that picture draws with, so the reinforcement spans
        // the inside of the frame: 1110 on F1.
        part(1, 1, 6, 2, shape.height - 140, 90);
        // Gaskets are measured in metres and not in mm like the profiles: F1 gives 2 x (1400 +
        // 1250) / 1000 = 5.3.
        part(1, 1, 8, 1, 2.0 * (shape.width + shape.height) / 1000.0, 90);
        part(1, 1, 8, 1, 2.0 * (shape.width + shape.height - 140) / 1000.0, 90);
        // At least 1, for the leaf width, the fillings and the labour. The sash loop below runs on
        // shape.leaves instead, so a fixed frame gets no sash parts.
        const int leaves = qMax(shape.leaves, 1);
        const double leafWidth = (shape.width - 140.0) / leaves;
        for (int leaf = 0; leaf < shape.leaves; ++leaf) {
            // The frame is structure 1 and the sashes follow from 2, the same numbers as the
            // opening headers in writeDetails.
            const int structure = leaf + 2;
            // The number is kept because the handle entry below is attached to this part. On F1 it
            // is 7 for the first sash and 15 for the second, as each sash writes eight parts.
            const int sash = part(structure, 2, 2, 2, leafWidth, 45);
            part(structure, 2, 2, 2, shape.height - 140, 45);
            part(structure, 2, 7, 2, shape.height - 300, 90);
            part(structure, 2, 9, 1, 2.0 * (leafWidth + shape.height) / 1000.0, 90);
            // These parts have a structure of their own, 10 for the first leaf and 11 for the
            // second. The sash numbers start at 2, so the two series stay apart up to eight
            // leaves.
            part(10 + leaf, 7, 3, 4, leafWidth - 150, 45);
            // Hardware is counted and not cut, so its length and angle are 0. Its part number is
            // kept for the second entry below.
            const int hardware = part(structure, 2, shape.door ? 13 : 10, 1, 0, 0);
            // The door takes three of these and a window sash two.
            part(structure, 2, 11, shape.door ? 3 : 2, 0, 0);
            part(structure, 2, 12, 1, 0, 0);
            rows.add("tbl_FabComposInfo", {{"PtrIdProjet", kProject},
                                           {"iPtrIdElevation", item},
                                           {"oTypeInfo", 1},
                                           {"iPtrIdComposant", sash},
                                           {"PtrId", PercagePoignee},
                                           {"sPosition", 1050.0},
                                           {"PtrIdNclCalc", 0}});
            // Attached to the hardware part, while the entry before it is attached to the sash
            // profile. Both are of type 1, the type that refers to a part.
            rows.add("tbl_FabComposInfo", {{"PtrIdProjet", kProject},
                                           {"iPtrIdElevation", item},
                                           {"oTypeInfo", 1},
                                           {"iPtrIdComposant", hardware},
                                           {"PtrId", FraisageCremone},
                                           {"sPosition", -10000000.0},
                                           {"PtrIdNclCalc", 0}});
        }
        // Informations (number and list choice) and messages of the item.
        rows.add("tbl_FabComposInfo", {{"PtrIdProjet", kProject},
                                       {"iPtrIdElevation", item},
                                       {"oTypeInfo", 3},
                                       {"iPtrIdComposant", 0},
                                       {"PtrId", PoidsVantail},
                                       {"sPosition", shape.width * shape.height / 50000.0},
                                       {"PtrIdNclCalc", 0}});
        // A list choice keeps its answer in PtrIdNclCalc, whereas the number of type 3 above sits
        // in sPosition (35 for F1: 1400 x 1250 / 50000). Both belong to the whole item, hence part
        // 0.
        rows.add("tbl_FabComposInfo", {{"PtrIdProjet", kProject},
                                       {"iPtrIdElevation", item},
                                       {"oTypeInfo", 4},
                                       {"iPtrIdComposant", 0},
                                       {"PtrId", SensOuverture},
                                       {"sPosition", -10000000.0},
                                       {"PtrIdNclCalc", item % 2 ? SensGauche : SensDroite}});
        // Each item gets two messages: 4 on odd and 9 on even items, then 2. Item 1 has
        // kOwnMessage in place of the 2, but only while kDrawOnlyMessage is 4, the message it
        // already carries; with another value there, kOwnMessage is no longer written.
        for (int message : {item % 2 ? 4 : 9, kDrawOnlyMessage == 4 && item == 1 ? kOwnMessage : 2})
            rows.add("tbl_FabComposInfo", {{"PtrIdProjet", kProject},
                                           {"iPtrIdElevation", item},
                                           {"oTypeInfo", 2},
                                           {"iPtrIdComposant", 0},
                                           {"PtrId", message},
                                           {"sPosition", -10000000.0},
                                           {"PtrIdNclCalc", 0}});
        // Fillings: glass per leaf (a panel in the door's lower half); none
        // for a frame glazed on site.
        for (int leaf = 0; leaf < (glazedOnSite(item) ? 0 : leaves); ++leaf) {
            const int glass = shape.door ? 15 : 14;
            // 112 is twice the 56 mm sash profile, and 252 adds the two 70 mm frame members. F1
            // gets 518 x 998, the same pane as in its picture.
            const double w = leafWidth - 112, h = shape.height - 252;
            // Writes one filling, with its size in mm and its area in square metres. A flat-rate
            // filling is stored with half the reference price and the bForfait flag.
            auto filling = [&](int reference, double width, double height, bool flat) {
                const Reference &r = references().at(reference - 1);
                rows.add("tbl_FabRemplissage",
                         {{"PtrIdProjet", kProject},
                          {"iPtrIdElevation", item},
                          {"PtrIdRefSoc", r.id},
                          {"tRefSoc", QString::fromLatin1(r.code)},
                          {"sLargeur", width},
                          {"sHauteur", height},
                          {"tRefFournisseur", QStringLiteral("MC-") + QString::fromLatin1(r.code)},
                          {"PtrIdFournisseur", r.supplier},
                          {"sSurface", width * height / 1.0e6},
                          {"oContour", 0},
                          {"curPrixChute", flat ? r.price * 0.5 : r.price},
                          {"bForfait", flat}});
            };
            // Below 300000 mm², or 0.3 m², the glass goes at the flat rate. Of the base models
            // only the bathroom window does: 348 x 348 = 121104. The test takes the full height,
            // also on the door, whose glass covers only half of it.
            filling(glass, w, shape.door ? h / 2 : h, w * h < 300000);
            // The door's second filling is its panel, the same size as the glass: 748 x 949 each.
            // It is never at the flat rate.
            if (shape.door)
                filling(16, w, h / 2, false);
        }
        // Labour per post, in labour units.
        const double units[] = {0, 4.0 + leaves, 6.0 * leaves, 8.0 + 2 * leaves, 3.0 * leaves, 2.0 * leaves};
        // The post number is used directly as the index into units, so Debit to Vitrage must stay
        // consecutive and within its six entries. With two leaves these are 0, 6, 12, 12, 6 and 4;
        // a fixed frame counts as one leaf.
        for (int post = Debit; post <= Vitrage; ++post)
            rows.add("tbl_FabMO", {{"PtrIdProjet", kProject},
                                   {"iPtrIdElevation", item},
                                   {"oTypeRecord", 0},
                                   {"iPtrIdElement", 0},
                                   {"iNoStructure", 1},
                                   {"sPrixUnite", 0.75},
                                   {"PtrIdCodeInformatique", 0},
                                   {"PtrIdPosteMo", post},
                                   {"sUniteMO", units[post]}});
        // A record of the other type, tied to element 1 and without a post or units, so it adds
        // nothing to the labour of the item.
        rows.add("tbl_FabMO", {{"PtrIdProjet", kProject},
                               {"iPtrIdElevation", item},
                               {"oTypeRecord", 1},
                               {"iPtrIdElement", 1},
                               {"iNoStructure", 1},
                               {"sPrixUnite", 0.0},
                               {"PtrIdCodeInformatique", 0},
                               {"PtrIdPosteMo", 0},
                               {"sUniteMO", 0.0}});
        // The quantity repeats the iQuantite rule of writeProjet, 2 on each third item. Change
        // both or the lot and the project disagree.
        rows.add("tbl_FabLotsEnCours", {{"PtrIdLot", kLot},
                                        {"PtrIdProjet", kProject},
                                        {"PtrIdElevation", item},
                                        {"iQuantiteReperes", item % 3 == 0 ? 2 : 1}});
    }
    // Prices of the lot's references per decor pair.
    for (const Reference &r : references()) {
        const bool profile = r.family == Profile;
        // Profiles are priced in the two outside decors that the items use, white and anthracite,
        // both with white inside, so each profile part finds its pair. Other references have no
        // decor and get one row with 0. A profile priced at 10 gives curPrixRemise 9.5 in both
        // rows, and curPrixChute 10 in white and 12.5 in anthracite.
        for (int decor : profile ? QList<int>{Blanc, GrisAnthracite} : QList<int>{0})
            rows.add("tbl_FabPrix", {{"PtrIdLot", kLot},
                                     {"tRefSoc", QString::fromLatin1(r.code)},
                                     {"PtrIdDecorInt", profile ? int(Blanc) : 0},
                                     {"PtrIdDecorExt", decor},
                                     {"curPrixRemise", r.price * 0.95},
                                     {"curPrixChute", decor == GrisAnthracite ? r.price * 1.25 : r.price},
                                     {"sChute", profile ? 0.35 : 0.0},
                                     {"PtrIdMessagePrix", r.id == 5 ? 2 : 0},
                                     {"tRefFournisseur", QStringLiteral("PR-") + QString::fromLatin1(r.code)},
                                     {"PtrIdFournisseur", r.supplier}});
    }
    return rows.ok();
}

// Writes tracking data for the first two items only, which leaves the others without any. With a
// single item the minimum keeps a row for a missing item 2 from being written.
bool writeSuivi(RowSink &rows, int items)
{
    for (int item = 1; item <= qMin(items, 2); ++item) {
        rows.add("tbl_Suivi_REP", {{"PtrIdProjet", kProject}, {"iPtrIdElevation", item}});
        // The units are a fixed 6.0 for both items and do not depend on the leaves, unlike the
        // labour rows of writeFabrication.
        rows.add("tbl_MO_Calcule",
                 {{"PtrIdProjet", kProject}, {"iPtrIdElevation", item}, {"PtrIdPosteMo", Debit}, {"sUniteMO", 6.0}});
    }
    return rows.ok();
}

} // namespace noxinstall::demo
