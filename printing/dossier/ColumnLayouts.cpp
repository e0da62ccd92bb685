// The column layouts of the detail and fabrication tables; see
// ColumnLayouts.h. Each layout is a table of plain data, declared by one
// routine.
#include "printing/dossier/ColumnLayouts.h"

#include "framework/Translation.h"
#include "printing/dossier/DossierJob.h"

#include <initializer_list>
#include <span>

namespace printing {

namespace {

// The values are stored as plain integers in the column's AlignH, so the numbers matter as well as
// the names.
enum Alignement { Gauche = 0, Droite = 1, Centre = 2 };

// One column of a layout with its widths for both orientations; declarer picks one of them when
// the layout is applied, so a later change of orientation needs the layout declared again.
struct Colonne {
    const char *caption; // translated; "" stays empty
    int portrait;        // twips
    int paysage;
    int alignH;
    bool sansRetour;
};

// Writes a layout into the job's shared column table, replacing the one before it. Entries past
// the new count keep their old contents: after a nine-column layout, a two-column one leaves
// columns 3 to 9 filled, and NbColonnes alone tells that they are out of use. The count is not
// checked here, so a layout must fit the column array; the longest below has 11 columns.
void declarer(DossierJob &job, std::span<const Colonne> colonnes)
{
    int i = 0;
    for (const Colonne &c : colonnes) {
        // The increment comes first, so columns are numbered from 1 and entry 0 is never written.
        // After the loop `i` is therefore the column count.
        ColonneTableau &colonne = job.ColonnesTableau.Colonnes[++i];
        const QString caption = QString::fromLatin1(c.caption);
        // An empty caption is not sent to the translation, so a column without a heading stays
        // without one in each language.
        colonne.Caption = caption.isEmpty() ? QString() : framework::trd_Traduire(caption);
        colonne.Largeur = job.OrientationPortrait ? c.portrait : c.paysage;
        colonne.AlignH = c.alignH;
        colonne.AlignV = 1;
        colonne.SansRetour = c.sansRetour;
    }
    job.ColonnesTableau.NbColonnes = i;
    job.ColonnesTableau.EnteteGras = true;
    job.ColonnesTableau.CorpsGras = false;
}

// Lets a layout be written as a braced list, from which a span parameter cannot be built directly.
// The span only borrows the list, which lives until the call returns; declarer copies what it
// needs before then.
void declarer(DossierJob &job, std::initializer_list<Colonne> colonnes)
{
    declarer(job, std::span(colonnes.begin(), colonnes.size()));
}

} // namespace

// Both variants share one table, and the short one is its first 7 entries. The two price columns
// must therefore stay last, and the counts 9 and 7 must follow any column added or removed. In
// portrait the widths add up to 8800 twips, or 10200 with prices.
void ColonnesArticles(DossierJob &job, bool avecPrix)
{
    static const Colonne colonnes[] = {
        {"Reference", 2500, 3000, Gauche, false}, {"Description", 2500, 3500, Gauche, false},
        {"Decor", 1000, 1200, Gauche, false},     {"Qte", 700, 1000, Droite, true},
        {"Dimension", 700, 1000, Droite, true},   {"Angle 1", 700, 700, Droite, true},
        {"Angle 2", 700, 700, Droite, true},      {"Prix Achat", 700, 1000, Droite, false},
        {"Prix", 700, 1000, Droite, true}};
    declarer(job, std::span(colonnes).first(avecPrix ? 9 : 7));
}

// The remark text is the only left-aligned column. Landscape widens the table from 9300 to 15500
// twips, mostly in the five narrow columns.
void ColonnesRemarques(DossierJob &job)
{
    declarer(job, {{"remarques", 4000, 5500, Gauche, false},
                   {"Prix Achat", 1000, 2000, Droite, false},
                   {"Prix", 1000, 2000, Droite, false},
                   {"Imprimer ?", 1300, 2000, Droite, false},
                   {"Cumuler ?", 1000, 2000, Droite, false},
                   {"Apres ?", 1000, 2000, Droite, false}});
}

// The longest layout, with 11 columns. Nine of them share one width, 850 twips in portrait and
// 1000 in landscape, for totals of 10850 and 13000.
void ColonnesTarifs(DossierJob &job)
{
    declarer(job, {{"Reference", 1300, 2000, Gauche, false},
                   {"Description", 1900, 2000, Gauche, false},
                   {"Largeur", 850, 1000, Droite, true},
                   {"Hauteur", 850, 1000, Droite, false},
                   {"Marge", 850, 1000, Droite, true},
                   {"Remise", 850, 1000, Droite, true},
                   {"Prix Achat", 850, 1000, Droite, true},
                   {"Prix public", 850, 1000, Droite, true},
                   {"Imprimer ?", 850, 1000, Droite, true},
                   {"Cumuler", 850, 1000, Droite, true},
                   {"Apres ?", 850, 1000, Droite, true}});
}

// Each measure is followed directly by its reduction, so columns 3 and 4 form one pair and 5 and 6
// the other. Columns are known only by number; reordering them means changing the code that fills
// the cells too.
void ColonnesEnsembles(DossierJob &job)
{
    declarer(job, {{"Reference", 3500, 5000, Gauche, false},
                   {"Qte", 1000, 1200, Droite, false},
                   {"Mes.1", 1000, 1200, Gauche, false},
                   {"Red.1", 700, 1000, Droite, true},
                   {"Mes.2", 1000, 1200, Gauche, false},
                   {"Red.2", 700, 1000, Droite, true},
                   {"Decor", 1000, 1000, Droite, true},
                   {"Decor Int", 1000, 1000, Droite, true}});
}

// Only the two text columns grow in landscape; quantity, sizes and surface keep their widths. The
// quantity comes third here, whereas ColonnesRemplissages puts it last.
void ColonnesDetailsRemplissages(DossierJob &job)
{
    declarer(job, {{"Reference", 2000, 3000, Gauche, false},
                   {"Description", 3000, 4500, Gauche, false},
                   {"Qte", 700, 700, Droite, false},
                   {"Largeur", 950, 950, Droite, false},
                   {"Hauteur", 950, 950, Droite, false},
                   {"Surface", 950, 950, Centre, false}});
}

// The four amounts share one width, so they stay evenly spaced after the label: 1500 twips each in
// portrait, 2000 in landscape.
void ColonnesSynthesePrix(DossierJob &job)
{
    declarer(job, {{"Prixcalcules", 2000, 2500, Gauche, false},
                   {"Prix Revient", 1500, 2000, Droite, false},
                   {"Prix Vente", 1500, 2000, Droite, false},
                   {"Prix Net", 1500, 2000, Droite, false},
                   {"Prix impose", 1500, 2000, Droite, false}});
}

// Columns 7 and 9 have no caption but do count: each extends the angle column before it, and
// NbColonnes is 9. Portrait widths add up to 10700 twips, landscape to 14800.
void ColonnesProfilesRenforts(DossierJob &job)
{
    declarer(job, {{"Reference", 2000, 3000, Gauche, false},
                   {"Decor", 1200, 1500, Gauche, false},
                   {"Description", 3000, 4500, Gauche, false},
                   {"Dimension", 1000, 1500, Droite, false},
                   {"Qte", 700, 700, Droite, false},
                   {"Angle1 TXT", 700, 900, Droite, true},
                   {"", 700, 900, Droite, false},
                   {"Angle2 TXT", 700, 900, Droite, true},
                   {"", 700, 900, Droite, true}});
}

// Starts with the same three columns and widths as ColonnesProfilesRenforts, but then puts the
// quantity before the dimension. Code that fills both tables cannot share column numbers beyond
// the third.
void ColonnesJointsAccessoires(DossierJob &job)
{
    declarer(job, {{"Reference", 2000, 3000, Gauche, false},
                   {"Decor", 1200, 1500, Gauche, false},
                   {"Description", 3000, 4500, Gauche, false},
                   {"Qte", 700, 700, Droite, true},
                   {"Dimension", 1000, 1500, Droite, true}});
}

// Landscape adds its 1000 twips to the reference alone, taking the table from 7000 to 8000.
void ColonnesRemplissages(DossierJob &job)
{
    declarer(job, {{"Reference", 3000, 4000, Gauche, false},
                   {"Largeur", 1000, 1000, Droite, false},
                   {"Hauteur", 1000, 1000, Droite, false},
                   {"Surface", 1000, 1000, Centre, false},
                   {"Qte", 1000, 1000, Droite, false}});
}

// Totals 4750 twips in portrait and 5500 in landscape.
void ColonnesMainOeuvre(DossierJob &job)
{
    declarer(job, {{"Poste", 3500, 4000, Gauche, false}, {"Unites", 1250, 1500, Droite, true}});
}

// Same widths and alignments as ColonnesMainOeuvre, so the two tables have matching columns; a
// width changed in one has to be changed in the other to keep that.
void ColonnesInformations(DossierJob &job)
{
    declarer(job, {{"Donnees", 3500, 4000, Gauche, false}, {"Valeur", 1250, 1500, Droite, true}});
}

} // namespace printing
