// Stored item drawing: each record format read back from the writer field by
// field, loading through the drawing row, table growth, lookups, and damaged
// columns (cut records, empty, not compressed, random bytes).
#include "drawing/stored/StoredDrawing.h"
#include "drawing/stored/StoredDrawingWriter.h"
#include "drawing/tests/support/DrawingFixture.h"

#include "datalayer/project/ProjectRecordsets.h"
#include "platform/os/Compression.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <cmath>
#include <limits>

using namespace drawing;
using drawingtest::MessageRecorder;

namespace {

// One drawing with every kind of record.
StoredDrawingWriter everyKind()
{
    // The calls number the primaries in order: rectangle 1, text 2, dimension 3, hatch 4. The
    // placement and the group go to their own columns and take no primary.
    StoredDrawingWriter w;
    // The pen stays set for what follows, so its colour, width and style are expected again in the
    // segments, fillets, dimension and hatch.
    w.plume = {0x112233, 0.35f, 2};
    // The radius of 5 gives four fillets beside the four sides, and the name gives one motif.
    w.rectangle(32, 3, QRectF(0, 0, 1000, 800), 5, QStringLiteral("1 Cadre"));
    w.styleTexte = {QStringLiteral("Arial"), true, false, true, false};
    w.texte(7, {500, 40}, QString::fromUtf8("Fenêtre 5 €"), -40, 0.5f, 2);
    // Back to the default style before the dimension, which writes a text record of its own.
    w.styleTexte = {};
    w.styleCote.gardeTexte = -1;
    w.styleCote.typeSymbole = 4;
    w.cote(1, 1, {0, -120}, {{0, 120}, {1000, 120}}, QStringLiteral("1000"));
    w.hachure(10, {10, 20}, {{0, 0}, {50, 50}});
    w.placement(12, QStringLiteral("PVC 70"), {100, 50}, 90, 1.5f, -1, 4);
    // The group record is written byte by byte with alternating 0 and 1, and must be exactly
    // TailleGroupe bytes long to count as one record.
    RecordWriter &groupe = w.enregistrements(QStringLiteral("BinGroupes"));
    for (int k = 0; k < TailleGroupe; ++k)
        groupe.b(k % 2);
    return w;
}

void loadColumn(const StoredDrawingWriter &w, const char *column)
{
    chargeColonne(QString::fromLatin1(column), w.octets(QString::fromLatin1(column)));
}

} // namespace

TEST(StoredDrawing, everyRecordFormatReadsBackFieldByField)
{
    const StoredDrawingWriter w = everyKind();
    // Feeds the raw bytes straight to the tables; the recordset and the compression are covered by
    // the loader test.
    drawingtest::load(w);

    ASSERT_EQ(BinPrimaires.count, 4);
    // Tables start at row 1, so row 2 is the second primary written, the text.
    const PrimaireBin &p = BinPrimaires[2];
    EXPECT_EQ(p.Id, 2);
    EXPECT_EQ(p.Reference, 2);
    EXPECT_FLOAT_EQ(p.X, 500);
    EXPECT_FLOAT_EQ(p.Y, 40);
    EXPECT_EQ(p.Type, 11);
    EXPECT_EQ(p.Calque, 7);

    ASSERT_EQ(BinTraits.count, 4);
    // The second side of the 1000 by 800 rectangle, held as an offset from the previous corner: 0
    // across, 800 along y. IdConge 2 links it to its own fillet.
    const TraitBin &t = BinTraits[2];
    EXPECT_EQ(t.IdChaine, 1);
    EXPECT_EQ(t.IdConge, 2);
    EXPECT_EQ(t.Couleur, 0x112233);
    EXPECT_FLOAT_EQ(t.Dx, 0);
    EXPECT_FLOAT_EQ(t.Dy, 800);
    EXPECT_FLOAT_EQ(t.Largeur, 0.35f);
    EXPECT_EQ(t.Style, 2);

    ASSERT_EQ(BinConges.count, 4);
    const CongeBin &c = BinConges[1];
    EXPECT_EQ(c.Id, 1);
    EXPECT_EQ(c.Couleur, 0x112233);
    // Fillet points are relative to the corner, here (1000, 0): the arc starts 5 back along the
    // first side, ends 5 up the second, and both lie 5 from the centre (-5, 5).
    EXPECT_FLOAT_EQ(c.DebutX, -5);
    EXPECT_FLOAT_EQ(c.DebutY, 0);
    EXPECT_FLOAT_EQ(c.FinX, 0);
    EXPECT_FLOAT_EQ(c.FinY, 5);
    EXPECT_FLOAT_EQ(c.CentreX, -5);
    EXPECT_FLOAT_EQ(c.CentreY, 5);
    EXPECT_FLOAT_EQ(c.Largeur, 0.35f);
    EXPECT_EQ(c.Style, 2);

    ASSERT_EQ(BinMotifs.count, 1);
    EXPECT_EQ(BinMotifs[1].Id, 1);
    EXPECT_EQ(BinMotifs[1].Nom, QStringLiteral("1 Cadre"));

    // One record for the written text and one for the dimension's value.
    ASSERT_EQ(BinTextes.count, 2);
    const TexteBin &x = BinTextes[1];
    EXPECT_EQ(x.Id, 2);
    EXPECT_EQ(x.Couleur, 0x112233);
    // The sign of a height must survive storage.
    EXPECT_FLOAT_EQ(x.Hauteur, -40);
    EXPECT_FLOAT_EQ(x.Angle, 0.5f);
    EXPECT_EQ(x.Gras, 1);
    EXPECT_EQ(x.Souligne, 0);
    EXPECT_EQ(x.Italique, 1);
    EXPECT_EQ(x.Barre, 0);
    EXPECT_EQ(x.Alignement, 2);
    // Space-filled fixed texts come back trimmed, accents through the ANSI code page.
    EXPECT_EQ(x.Police, QStringLiteral("Arial"));
    EXPECT_EQ(x.Texte, QString::fromUtf8("Fenêtre 5 €"));

    ASSERT_EQ(BinCotes.count, 1);
    const CoteBin &d = BinCotes[1];
    EXPECT_EQ(d.Id, 3);
    EXPECT_EQ(d.IdPoints, 3);
    EXPECT_EQ(d.Couleur, 0x112233);
    EXPECT_FLOAT_EQ(d.TailleSymbole, 3);
    EXPECT_FLOAT_EQ(d.LongueurRappel, 2);
    EXPECT_FLOAT_EQ(d.Epaisseur, 0.35f);
    EXPECT_EQ(d.PositionTexte, 0);
    EXPECT_EQ(d.TypeSymbole, 4);
    EXPECT_EQ(d.TypeCote, 1);
    EXPECT_EQ(d.TraitRappel, 1);
    EXPECT_EQ(d.AfficheUnite, 0);
    EXPECT_EQ(d.GardeTexte, -1);
    EXPECT_EQ(d.TexteAuPoint, 0);
    ASSERT_EQ(BinPointsCotes.count, 2);
    EXPECT_FLOAT_EQ(BinPointsCotes[2].X, 1000);
    EXPECT_FLOAT_EQ(BinPointsCotes[2].Y, 120);
    // Points carry the id of their dimension, which is how a shared point column is divided among
    // dimensions.
    EXPECT_EQ(BinPointsCotes[2].IdPoints, 3);

    ASSERT_EQ(BinHachures.count, 1);
    EXPECT_EQ(BinHachures[1].Id, 4);
    EXPECT_EQ(BinHachures[1].IdPoints, 4);
    EXPECT_EQ(BinHachures[1].Couleur, 0x112233);
    EXPECT_FLOAT_EQ(BinHachures[1].Largeur, 0.35f);
    EXPECT_EQ(BinHachures[1].Style, 2);
    ASSERT_EQ(BinPointsHachures.count, 2);
    EXPECT_FLOAT_EQ(BinPointsHachures[2].X, 50);
    EXPECT_EQ(BinPointsHachures[2].IdPoints, 4);

    ASSERT_EQ(BinDessins.count, 1);
    const DessinBin &pl = BinDessins[1];
    EXPECT_EQ(pl.IdProfil, 12);
    EXPECT_FLOAT_EQ(pl.X, 100);
    EXPECT_FLOAT_EQ(pl.Y, 50);
    EXPECT_FLOAT_EQ(pl.Rotation, 90);
    EXPECT_FLOAT_EQ(pl.Echelle, 1.5f);
    EXPECT_EQ(pl.Miroir, -1);
    EXPECT_EQ(pl.Calque, 4);
    EXPECT_EQ(pl.NomProfil, QStringLiteral("PVC 70"));

    ASSERT_EQ(BinGroupes.count, 1);
    // Octets is indexed from 0, unlike the tables, so byte 1 holds 1 % 2 = 1.
    EXPECT_EQ(BinGroupes[1].Octets[1], 1);
}

TEST(StoredDrawing, theLoadersReadTheCurrentDrawingRowAndADamagedDrawingShowsOneMessage)
{
    const StoredDrawingWriter w = everyKind();
    // The row follows the order of ColonnesDessin, which lets later steps damage a column by its
    // position.
    QStringList names;
    QVariantList row;
    for (const char *column : ColonnesDessin) {
        names << QString::fromLatin1(column);
        row << w.colonneStockee(QString::fromLatin1(column));
    }
    datalayer::RsDessinAssocie = platform::Recordset::fromRows(names, {row});
    void (*const loaders[])() = {ChargeBinGroupes,     ChargeBinDessins,  ChargeBinPrimaires,     ChargeBinConges,
                                 ChargeBinTraits,      ChargeBinTextes,   ChargeBinMotifs,        ChargeBinCotes,
                                 ChargeBinPointsCotes, ChargeBinHachures, ChargeBinPointsHachures};
    // Must exist before the loaders run, because it replaces the message sink only while alive.
    MessageRecorder messages;
    VideTablesBin();
    for (auto loader : loaders)
        loader();
    EXPECT_EQ(BinPrimaires.count, 4);
    EXPECT_EQ(BinTraits.count, 4);
    EXPECT_EQ(BinTextes[1].Texte, QString::fromUtf8("Fenêtre 5 €"));
    EXPECT_EQ(BinPointsHachures.count, 2);
    EXPECT_EQ(BinGroupes.count, 1);
    EXPECT_TRUE(messages.texts.isEmpty());

    // Two columns that do not uncompress: both load empty, the others load,
    // and the drawing shows one message.
    row[2] = QByteArray("\x10\x00\x00\x00garbage, not a deflate stream", 33);
    // Positions 2 and 4 are BinPrimaires and BinTraits. The first array above needs its explicit
    // length of 33, since the text would otherwise end at its first zero byte.
    row[4] = QByteArray(40, '\xff');
    // The earlier recordset was built from a copy of the row, so a changed row needs a new
    // recordset.
    datalayer::RsDessinAssocie = platform::Recordset::fromRows(names, {row});
    VideTablesBin();
    for (auto loader : loaders)
        loader();
    EXPECT_EQ(BinPrimaires.count, 0);
    EXPECT_EQ(BinTraits.count, 0);
    EXPECT_EQ(BinTextes.count, 2);
    // Two columns fail but only one message appears, and it names BinPrimaires, the first of them
    // to load.
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].startsWith(QStringLiteral("Erreur ChargeBinPrimaires ")))
        << qPrintable(messages.texts[0]);

    // Regression: a column ending in a part record lost that record without
    // a word. Its whole records load, and the drawing says so once.
    row = QVariantList();
    for (const char *column : ColonnesDessin) {
        const QString name = QString::fromLatin1(column);
        QByteArray bytes = w.octets(name);
        // Cutting happens before compression, so the column uncompresses properly and only its
        // length is wrong. Four segments of 26 bytes make 104; 99 remain, which is three whole
        // records and 21 bytes over.
        if (name == QLatin1String("BinTraits") || name == QLatin1String("BinCotes"))
            bytes.chop(5);
        // An empty column is stored as null and not as a compressed empty block.
        row << (bytes.isEmpty() ? QVariant() : QVariant(platform::compressBlock(bytes)));
    }
    datalayer::RsDessinAssocie = platform::Recordset::fromRows(names, {row});
    // Cleared so that the count below covers this round alone.
    messages.texts.clear();
    VideTablesBin();
    for (auto loader : loaders)
        loader();
    EXPECT_EQ(BinTraits.count, 3);
    EXPECT_EQ(BinPrimaires.count, 4);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].contains(QStringLiteral("BinTraits"))) << qPrintable(messages.texts[0]);

    // Null columns and no current row load nothing and say nothing.
    datalayer::RsDessinAssocie = platform::Recordset::fromRows(names, {QVariantList(names.size())});
    VideTablesBin();
    ChargeBinPrimaires();
    EXPECT_EQ(BinPrimaires.count, 0);
    datalayer::RsDessinAssocie = platform::Recordset::fromRows(names, {});
    ChargeBinTextes();
    EXPECT_EQ(BinTextes.count, 0);
    // Still the message of the previous round: null columns and a missing row added none.
    EXPECT_EQ(messages.texts.size(), 1);

    // A row without some of the columns loads the others.
    datalayer::RsDessinAssocie = platform::Recordset::fromRows({QStringLiteral("BinPrimaires")},
                                                               {{w.colonneStockee(QStringLiteral("BinPrimaires"))}});
    VideTablesBin();
    for (auto loader : loaders)
        loader();
    EXPECT_EQ(BinPrimaires.count, 4);
    EXPECT_EQ(BinTextes.count, 0);
    // The recordset is a global, so it is released here to keep later tests from reading this row.
    datalayer::RsDessinAssocie.reset();
}

// A column that is not a whole number of records keeps its whole records:
// the trailing part record is dropped, never read past the column's end.
TEST(StoredDrawing, onlyWholeRecordsLoad)
{
    StoredDrawingWriter w;
    // Four points make three segments; the polyline is not closed.
    w.polyligne(2, 3, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    const QByteArray traits = w.octets(QStringLiteral("BinTraits"));
    ASSERT_EQ(traits.size(), 3 * TailleTrait);
    const struct {
        qsizetype bytes;
        qint32 count;
    } cases[] = {{0, 0}, {25, 0}, {26, 1}, {51, 1}, {52, 2}, {77, 2}, {78, 3}};
    for (const auto &c : cases) {
        chargeColonne(QStringLiteral("BinTraits"), traits.left(c.bytes));
        EXPECT_EQ(BinTraits.count, c.count) << c.bytes;
        // The row after the last record is a zero row.
        EXPECT_EQ(BinTraits[BinTraits.count + 1].IdChaine, 0);
        EXPECT_FLOAT_EQ(BinTraits[BinTraits.count + 1].Dx, 0);
    }
    // Relies on the last case being the full 78 bytes. The third segment runs from (10, 10) to (0,
    // 10), hence -10.
    EXPECT_FLOAT_EQ(BinTraits[3].Dx, -10);
}

// Every column cut in the middle of its last record, or emptied, loads one
// record fewer, or none, and leaves the other columns as they were.
TEST(StoredDrawing, everyColumnCutInARecordOrEmptiedLoadsItsWholeRecordsOnly)
{
    const StoredDrawingWriter w = everyKind();
    // The counts must be listed in the order of ColonnesDessin, because the loop below uses one
    // index for both.
    const auto counts = [] {
        return QList<qint32>{BinGroupes.count,     BinDessins.count,  BinPrimaires.count,     BinConges.count,
                             BinTraits.count,      BinTextes.count,   BinMotifs.count,        BinCotes.count,
                             BinPointsCotes.count, BinHachures.count, BinPointsHachures.count};
    };
    drawingtest::load(w);
    const QList<qint32> whole = counts();
    for (int k = 0; k < int(std::size(ColonnesDessin)); ++k) {
        const QString column = QString::fromLatin1(ColonnesDessin[k]);
        const QByteArray bytes = w.octets(column);
        // One byte short is enough to lose the last record. This needs at least one record in each
        // column, which everyKind provides; otherwise the expected count would be -1.
        for (const qsizetype cut : {bytes.size() - 1, qsizetype(0)}) {
            // Reloads everything so that the column cut in the previous pass is whole again.
            drawingtest::load(w);
            chargeColonne(column, bytes.left(cut));
            QList<qint32> expected = whole;
            expected[k] = cut == 0 ? 0 : whole[k] - 1;
            // Compares all the counts together: a cut BinTraits must go from 4 to 3 while the
            // other ten stay as they were.
            EXPECT_EQ(counts(), expected) << qPrintable(column) << " cut at " << cut;
        }
    }
}

TEST(StoredDrawing, tablesGrowByAHundredWhenARecordReachesTheirHighestIndex)
{
    const struct {
        int records;
        // Growth comes when a record lands on the highest index, not when it passes it: 199
        // records leave 200, the 200th makes it 300. A free row therefore remains after the last
        // record.
        qint32 highest;
    } cases[] = {{0, 200}, {199, 200}, {200, 300}, {201, 300}, {299, 300}, {300, 400}};
    for (const auto &c : cases) {
        StoredDrawingWriter w;
        for (int k = 0; k < c.records; ++k)
            w.texte(3, {double(k), 0}, QString(), 2);
        chargeColonne(QStringLiteral("BinPrimaires"), w.octets(QStringLiteral("BinPrimaires")));
        EXPECT_EQ(BinPrimaires.count, c.records);
        EXPECT_EQ(BinPrimaires.highestIndex(), c.highest) << c.records;
    }
    // Emptying also brings back the starting sizes: BinPrimaires has grown to 400 by now and is
    // expected at 200 again.
    VideTablesBin();
    const std::pair<const char *, qint32> initial[] = {
        {"BinConges", BinConges.highestIndex()},       {"BinCotes", BinCotes.highestIndex()},
        {"BinDessins", BinDessins.highestIndex()},     {"BinGroupes", BinGroupes.highestIndex()},
        {"BinMotifs", BinMotifs.highestIndex()},       {"BinPointsCotes", BinPointsCotes.highestIndex()},
        {"BinHachures", BinHachures.highestIndex()},   {"BinPointsHachures", BinPointsHachures.highestIndex()},
        {"BinPrimaires", BinPrimaires.highestIndex()}, {"BinTextes", BinTextes.highestIndex()},
        {"BinTraits", BinTraits.highestIndex()}};
    // In the order of the list above, which is not the column order; a new entry must go to the
    // same place in both.
    const qint32 expected[] = {100, 50, 50, 5, 100, 400, 10, 50, 200, 50, 500};
    for (size_t k = 0; k < std::size(initial); ++k)
        EXPECT_EQ(initial[k].second, expected[k]) << initial[k].first;
}

TEST(StoredDrawing, lookupsFindTheFirstRecordOfAnIdOrMinusOne)
{
    StoredDrawingWriter w;
    w.texte(3, {0, 0}, QStringLiteral("first"), 2);
    w.polyligne(2, 3, {{0, 0}, {10, 0}, {10, 10}});
    w.texte(3, {0, 0}, QStringLiteral("other"), 2);
    // A second text record with id 1.
    w.enregistrements(QStringLiteral("BinTextes"))
        .l(1)
        .reserved(4)
        .l(0)
        .f(2)
        .f(0)
        .b(false)
        .b(false)
        .b(false)
        .b(false)
        .i(0)
        .t(QStringLiteral("Arial"), 32)
        .t(QStringLiteral("second"), 256);
    drawingtest::load(w);
    // Rows 1 and 3 both carry id 1, and the earlier row wins.
    EXPECT_EQ(IndexTexte(1), 1);
    EXPECT_EQ(IndexTexte(3), 2);
    // Id 2 belongs to the polyline, so it exists as a primary but has no text.
    EXPECT_EQ(IndexTexte(2), -1);
    // Both segments carry the id of their chain; the lookup returns the first.
    EXPECT_EQ(IndexTrait(2), 1);
    EXPECT_EQ(IndexTrait(1), -1);
    for (qint32 id : {0, 1, 2, -1, 50})
        EXPECT_EQ(IndexCote(id), -1) << id;
    EXPECT_EQ(IndexConge(0), -1);
    EXPECT_EQ(IndexHachure(1), -1);
    EXPECT_EQ(IndexMotif(2), -1);
    EXPECT_EQ(IndexPointCote(1), -1);
    EXPECT_EQ(IndexPointHachure(1), -1);

    // After a new loading the lookups answer for the new records.
    StoredDrawingWriter v;
    v.texte(3, {0, 0}, QStringLiteral("x"), 2);
    v.texte(3, {0, 0}, QStringLiteral("y"), 2);
    v.texte(3, {0, 0}, QStringLiteral("z"), 2);
    drawingtest::load(v);
    // The same id was in row 2 before the reload, so an answer remembered from the old records
    // would show here.
    EXPECT_EQ(IndexTexte(3), 3);
    EXPECT_EQ(IndexTrait(2), -1);
}

// Damaged columns never crash and never load more than their bytes hold.
TEST(StoredDrawing, randomAndAbsurdBytesLoadAsWholeRecordsOnly)
{
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    QRandomGenerator random(20);
    for (int round = 0; round < 200; ++round) {
        // The upper bound is excluded, so lengths run from 0 to 1999 and include columns shorter
        // than one record.
        QByteArray bytes(random.bounded(0, 2000), Qt::Uninitialized);
        for (char &b : bytes)
            b = char(random.bounded(256));
        for (const char *column : ColonnesDessin) {
            chargeColonne(QString::fromLatin1(column), bytes);
        }
        // The count depends on the length alone: no content, however absurd, may add or drop a
        // record.
        EXPECT_EQ(BinTextes.count, bytes.size() / TailleTexte);
        EXPECT_EQ(BinPointsCotes.count, bytes.size() / TaillePoint);
        // The text field is 256 bytes wide, so no content can yield a longer string.
        EXPECT_LE(BinTextes[BinTextes.count].Texte.size(), 256);
    }
    // NaN and infinite coordinates are kept as they are: the model decides.
    StoredDrawingWriter w;
    w.texte(3, {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}, QString(), 2);
    loadColumn(w, "BinPrimaires");
    EXPECT_TRUE(std::isnan(BinPrimaires[1].X));
    EXPECT_TRUE(std::isinf(BinPrimaires[1].Y));
}
