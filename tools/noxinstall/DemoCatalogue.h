// The demo's parameter data: company references with their articles, suppliers,
// decors, price classes, prices and supplier references, environment variables,
// free fields, labour posts, messages and descriptions (parameter database);
// texts, tariffs, lot types and drawing configurations (miscellaneous database);
// the profile library (drawing database); and a price source for the price
// import. The project data (DemoProject) refers to these ids.
#pragma once

#include <QList>

namespace noxinstall {

class RowSink;

namespace demo {

// Families of company references (also tbl_FabComposant.oTypeRefSoc).
enum Family { Profile = 0, Reinforcement = 1, Gasket = 2, Accessory = 3, Filling = 4 };

struct Reference {
    int id; // IdRefSoc = IdArticle
    const char *code;
    const char *fr;
    const char *en;
    Family family;
    int supplier;
    double price; // purchase price (per metre, piece or m2)
};

const QList<Reference> &references();

// Decors (ids) and the labour posts, variables and free fields the project uses.
enum Decor { Blanc = 1, CheneDore = 3, GrisAnthracite = 4, Noir = 5 };
enum LabourPost { Debit = 1, Usinage = 2, Assemblage = 3, Ferrage = 4, Vitrage = 5 };
enum Variable { SiteSaisie = 4, CouleurJoint = 1001, PoigneeSecurisee = 1002, HauteurPoignee = 1003 };
enum FreeField { RefChantier = 2001, Delai = 2002, TypePose = 2003, PoseApplique = 2004, PoseTunnel = 2005 };
enum Information { PoidsVantail = 2010, SensOuverture = 2011, SensGauche = 2012, SensDroite = 2013 };
enum Machining { PercagePoignee = 1, FraisageCremone = 2 };
enum Tva { TvaNormale = 1, TvaReduite = 2 };
constexpr int kTariffVersion = 1000001; // destination 1, version 1
constexpr int kTariff = 1;
enum UserVariable { LongueurGrille = 1, DebitAir = 2 };
constexpr int kNomenclatureText = 1;
constexpr int kVentilationLine = 4; // the text line that takes user-variable sizes
constexpr int kDrawOnlyMessage = 4;
constexpr int kOwnMessage = 1048577; // message described in the parameter database

bool writeParametres(RowSink &rows, int extraPrices);
bool writeDivers(RowSink &rows);
bool writeDessins(RowSink &rows);
bool writePrixImport(RowSink &rows);

} // namespace demo
} // namespace noxinstall
