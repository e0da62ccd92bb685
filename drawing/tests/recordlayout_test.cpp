// Record layouts: every layout, read or written, walks exactly its record's
// size, so that a field left out or mistyped cannot shift the fields after it
// or make a column's records overlap.
#include "drawing/stored/ProfileLibrary.h"
#include "drawing/stored/RecordLayout.h"
#include "drawing/stored/StoredDrawing.h"

#include <gtest/gtest.h>

#include <functional>

using namespace drawing;

namespace {

// Runs each layout's field list once over a writer and once over a reader, and compares the bytes
// walked with the size the layout declares. The cas template ties a layout to its row type and
// wraps both walks in functions, so that one table can hold layouts of different types and the
// test can loop over it.
struct Cas {
    const char *nom;
    int taille;
    std::function<int()> ecrit, lu; // bytes walked by the writer and by the reader
};

template <typename Enr, typename Row> Cas cas(const char *nom)
{
    return {nom, Enr::taille,
            [] {
                RecordWriter w;
                // Value-initialised, so the writer reads zeros and not indeterminate fields.
                const Row row{};
                Enr::champs(w, row);
                return w.size();
            },
            [] {
                // Exactly one record long, with an explicit length because the content is zero
                // bytes.
                const QByteArray octets(Enr::taille, '\0');
                LecteurChamps lecteur(RecordReader(octets.constData(), Enr::taille));
                Row row;
                // The same champs serves both directions; the argument decides whether fields are
                // stored or fetched.
                Enr::champs(lecteur, row);
                return lecteur.position();
            }};
}

} // namespace

TEST(RecordLayout, everyLayoutWalksExactlyItsRecordSize)
{
    const Cas table[] = {
        cas<EnrGroupe, GroupeBin>("BinGroupes"),
        cas<EnrDessin, DessinBin>("BinDessins"),
        cas<EnrPrimaire, PrimaireBin>("BinPrimaires"),
        cas<EnrConge, CongeBin>("BinConges"),
        cas<EnrTrait, TraitBin>("BinTraits"),
        cas<EnrTexte, TexteBin>("BinTextes"),
        cas<EnrMotif, MotifBin>("BinMotifs"),
        cas<EnrCote, CoteBin>("BinCotes"),
        cas<EnrPoint, PointBin>("BinPoints*"),
        cas<EnrHachure, HachureBin>("BinHachures"),
        cas<EnrPrimaireProfil, PrimaireProfil>("binPrimaire"),
        cas<EnrPointAccroche, PointAccroche>("binPointAccroche"),
        cas<EnrTraitProfil, TraitProfil>("binTrait"),
        cas<EnrCongeProfil, CongeProfil>("binConge"),
        cas<EnrTexteProfil, TexteProfil>("binTexte"),
        cas<EnrCoteProfil, CoteProfil>("binCote"),
        cas<EnrPointProfil, PointProfil>("binPoint*"),
        cas<EnrHachureProfil, HachureProfil>("binHachure"),
        cas<EnrMotifProfil, MotifProfil>("binMotif"),
        cas<EnrVignette, LigneVignette>("binDessinIma"),
    };
    for (const Cas &c : table) {
        // Names the column in a failure, which otherwise shows only two numbers.
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(c.ecrit(), c.taille);
        EXPECT_EQ(c.lu(), c.taille);
    }
}
