// The drawing configuration an item drawing is printed under, and the layer
// switches it sets.
//
// A configuration is one row of tbl_ConfigDessin in the miscellaneous database
// (CnDivers): fonts and sizes of the texts of each kind, dimension settings,
// layer switches, a line width, a default scale and box. ChargeConfigDessin
// loads one row into ConfigDessin and sets CalqueVisible; after the model is
// built, AppliqueConfigDessin restyles its texts, dimensions and lines. The
// printing entry calls both for each drawing; the fitting, the renderer and
// the dimension builder read ConfigDessin and CalqueVisible.
//
// Sizes are millimetres on paper unless a field says otherwise. A column that
// holds Null takes the value that the built-in configurations start with
// (datalayer's div_ConfigDessinValeursDefaut), so an incomplete row still
// draws. Layers are 0 to 22; an element on any other layer is never shown.
#pragma once

#include <QString>
#include <QtGlobal>
#include <array>

namespace drawing {

// One configuration: the columns of tbl_ConfigDessin but its key and name.
struct ConfigurationDessin {
    QString tPoliceCote; // dimension texts (layers 1 and 2)
    float sPoliceTailleCote = 0;
    bool bPoliceGrasCote = false;
    bool bPoliceItalCote = false;
    quint8 oPosCote = 0;     // value text: 0 in a gap of the line, 1 above, 2 below
    float sDistCote = 0;     // distance between two dimension levels
    quint8 oTypeSymbole = 0; // end symbol of dimension lines, 0 to 8
    float sTailleSymbole = 0;
    bool bTraitRappel = false;     // dimensions draw extension lines
    float sLngTraitRappel = 0;     // their length, drawing mm
    bool bCoteDormant = false;     // layer 1
    bool bCoteTravDormant = false; // layer 2
    bool bPosTraverseDor = false;  // layer 4
    bool bPosTraverseOuv = false;  // layer 5
    QString tPolicePosTrav;        // texts of layers 4 and 5
    float sPoliceTaillePosTrav = 0;
    bool bPoliceGrasPosTrav = false;
    bool bPoliceItalPosTrav = false;
    bool bTraitCoupe = false; // layer 6: section-cut lines and marks
    bool bNumTrou = false;    // layer 7: hole numbers, hidden by bRepVitrage
    bool bRepVitrage = false; // layer 21: glazing marks
    QString tPoliceNumTrou;   // texts of layers 7 and 21
    float sPoliceTailleNumTrou = 0;
    bool bPoliceGrasNumTrou = false;
    bool bPoliceItalNumTrou = false;
    bool bRefRemp = false;  // layer 8: filling references
    QString tPoliceRefRemp; // texts of layer 8
    float sPoliceTailleRefRemp = 0;
    bool bRemEnCouleur = false;    // fillings with a solid motif drawn filled
    bool bDessinEnCouleur = false; // false draws everything black
    bool bResultFab = false;       // layer 9: fabrication results
    bool bTraitThermique = false;  // layer 22: the thermal line
    float sEpaisseurTrait = 0;     // width of every element drawn in the solid style
    float sEchelle = 0;            // default scale divisor (0 counts as 1)
    float sLargeur = 0;            // default box, cm
    float sHauteur = 0;
};

// The current configuration; kept from one load to the next when no row can be read.
extern ConfigurationDessin ConfigDessin;

inline constexpr int NbCalques = 23; // layers 0 to 22
// Layer switches, indexed by a Primaire's Calque: true shown (all before any load).
extern std::array<bool, NbCalques> CalqueVisible;

// Whether elements of a layer are drawn; a layer outside 0 to 22 never is.
bool EstCalqueVisible(qint32 calque);

// Font names a configuration may use, each followed by "|" ("Arial|").
extern QString PolicesAutorisees;

// Loads configuration `id` (row 1 when it has none; the previous values when
// row 1 is missing too), replaces a font outside the allowed list by "Arial"
// and sets the layer switches. A database failure passes to the caller as
// platform::DbException, with the previous values kept. A configuration is
// read from the database once per connection; later loads take it as read.
void ChargeConfigDessin(qint32 id);

// Restyles the loaded model with the current configuration; the project and
// item select the mark values that replace the texts of layer 21 (read from
// CnProjet; a database failure passes to the caller as platform::DbException).
void AppliqueConfigDessin(qint32 idProjet, qint32 numeroRepere);

// The mark value of one structure of an item (tbl_Elevation_Details), "" when
// it has none.
QString LitValeurReperage(qint32 idProjet, qint32 numeroRepere, qint32 structure);

void InitPolicesAutorisees();
// True when the trimmed name, without regard to case, is one of the allowed fonts.
bool EstPoliceAutorisee(const QString &nom);

// Back to the state before any load (tests): zeros, no fonts, every layer
// shown, no configuration read.
void ResetDrawingConfig();

} // namespace drawing
