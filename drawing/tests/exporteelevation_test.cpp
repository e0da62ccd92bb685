// Saving an item's drawing to a metafile: read back through the suite's
// metafile player, the file draws the texts the dossier prints and, rendered,
// the same shapes; an item without a drawing gets its stored picture copied,
// and one without either gets no file.
#include "drawing/ExporteElevationFichier.h"
#include "drawing/ImprimeElevation.h"

#include "datalayer/project/ProjectDatabases.h"
#include "datalayer/project/ProjectRecordsets.h"
#include "datalayer/schema/Fixture.h"
#include "datalayer/startup/Folders.h"
#include "drawing/DrawingConfig.h"
#include "drawing/DrawingFit.h"
#include "drawing/dimensions/DimensionLevels.h"
#include "drawing/stored/ProfileLibrary.h"
#include "drawing/stored/StoredDrawing.h"
#include "drawing/stored/StoredDrawingWriter.h"
#include "framework/StartupState.h"
#include "platform/db/JetDatabase.h"
#include "platform/os/Compression.h"
#include "platform/print/MetafileWriter.h"
#include "platform/print/Picture.h"
#include "platform/print/PrintDocument.h"
#include "platform/print/WmfPlayer.h"

#include "support/DrawingFixture.h"
#include "support/RecordingCanvas.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>
#include <tuple>

using namespace drawing;
using schema::Kind;

namespace {

// A paint device that keeps the texts painted on it.
class TextesPeints : public QPaintDevice
{
public:
    QStringList textes;
    QPaintEngine *paintEngine() const override { return &moteur; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
        case PdmHeight:
            return 4000;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 600;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 1;
        }
    }

private:
    class Moteur : public QPaintEngine
    {
    public:
        explicit Moteur(QStringList &t) : QPaintEngine(AllFeatures), textes(t) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPath(const QPainterPath &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF &, const QTextItem &item) override { textes << item.text(); }
        Type type() const override { return User; }

    private:
        QStringList &textes;
    };
    mutable Moteur moteur{textes};
};

// An image of `taille` pixels of what `dessine` paints over it.
template <typename F> QImage rendu(QSize taille, F dessine)
{
    QImage img(taille, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    dessine(p);
    return img;
}

// Share of the pixels inked in one image (darker than mid-grey) that lie
// farther than one pixel from any inked pixel of the other.
double ecart(const QImage &a, const QImage &b)
{
    auto encre = [](const QImage &i, int x, int y) {
        return x >= 0 && y >= 0 && x < i.width() && y < i.height() && qGray(i.pixel(x, y)) < 128;
    };
    int encres = 0, seules = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (!encre(a, x, y))
                continue;
            ++encres;
            bool proche = false;
            for (int dy = -1; dy <= 1 && !proche; ++dy)
                for (int dx = -1; dx <= 1 && !proche; ++dx)
                    proche = encre(b, x + dx, y + dy);
            seules += proche ? 0 : 1;
        }
    }
    return encres == 0 ? 1.0 : double(seules) / encres;
}

class Export : public ::testing::Test
{
protected:
    schema::Fixture fx;
    QString divers, projet;

    void SetUp() override
    {
        divers = fx.create(Kind::Divers);
        projet = fx.create(Kind::Projet);
        fx.create(Kind::Dessins, QStringLiteral("DATA/DESnox.mdb"));
        datalayer::CheminData = fx.dir() + QStringLiteral("DATA/");
        framework::CodeProgramme = 13;
        // Configuration 2 asks for a 7 x 5 cm box, configuration 3 for none.
        const std::tuple<int, double, double> boites[] = {{1, 9, 9}, {2, 7, 5}, {3, 0, 0}};
        for (const auto &[id, largeur, hauteur] : boites)
            fx.insert(divers, "tbl_ConfigDessin",
                      {{{"Id_ConfigDessin", id},
                        {"tNomConfigDessin", "Atelier"},
                        {"tPoliceCote", "Arial"},
                        {"sPoliceTailleCote", 3.0},
                        {"oPosCote", 1},
                        {"sDistCote", 3.5},
                        {"oTypeSymbole", 5},
                        {"sTailleSymbole", 2.0},
                        {"bTraitRappel", -1},
                        {"sLngTraitRappel", 2.0},
                        {"bCoteDormant", -1},
                        {"bCoteTravDormant", -1},
                        {"bTraitCoupe", -1},
                        {"tPolicePosTrav", "Arial"},
                        {"tPoliceNumTrou", "Arial"},
                        {"tPoliceRefRemp", "Arial"},
                        {"bDessinEnCouleur", -1},
                        {"bRemEnCouleur", -1},
                        {"sEpaisseurTrait", 0.2},
                        {"sEchelle", 1.0},
                        {"sLargeur", largeur},
                        {"sHauteur", hauteur}}});
        StoredDrawingWriter d;
        d.plume = {0x000000, 0.3f, 0};
        d.rectangle(32, 3, QRectF(0, 0, 1000, 1200), 0, QStringLiteral("2"));
        d.cercle(3, {500, 600}, 100);
        d.arc(3, {500, 600}, 250, 0, 1.5);
        d.texte(3, {0, 1260}, QStringLiteral("1000 x 1200"), -50);
        d.texte(3, {500, 300}, QStringLiteral("Imposte"), 3, 0.5f, 2);
        d.cote(1, 1, {0, -150}, {{0, 150}, {1000, 150}});
        d.cote(12, 1, {0, 0}, {{1, 0}, {1, 1200}, {1, 0}, {1, 1}});
        auto ligne = [](qint32 repere, const StoredDrawingWriter &w) {
            QVariantMap l{
                {"PtrIdProjet", 1}, {"iPtrIdElevation", repere}, {"iPtrElevationCoupe", repere}, {"oTypeDessin", 4}};
            for (const char *colonne : ColonnesDessin) {
                const QByteArray octets = w.octets(QString::fromLatin1(colonne));
                if (!octets.isEmpty())
                    l.insert(QString::fromLatin1(colonne), platform::compressBlock(octets));
            }
            return l;
        };
        // Item 4's drawing has nothing on a layer but 0; item 5's is item 1's
        // with a text column that does not uncompress.
        StoredDrawingWriter calque0;
        calque0.rectangle(32, 0, QRectF(0, 0, 500, 500));
        QVariantMap endommage = ligne(5, d);
        endommage.insert("BinTextes", QByteArray("\x10\x00\x00\x00garbage, not a deflate stream", 33));
        // Items 6 to 8 are item 1's drawing with one line more, to a point 3e38
        // mm away, 200 m away (more than a hundred times the item) and 50 m
        // away; item 10's has a text turned by an angle that is not a number.
        QList<QVariantMap> lignes{ligne(1, d), ligne(4, calque0), endommage};
        const QPointF lointains[] = {{3e38, -3e38}, {2e5, 0}, {5e4, 0}};
        for (int k = 0; k < 3; ++k) {
            StoredDrawingWriter loin = d;
            loin.polyligne(1, 3, {{0, 0}, lointains[k]});
            lignes << ligne(6 + k, loin);
        }
        StoredDrawingWriter sansAngle = d;
        sansAngle.texte(3, {500, 900}, QStringLiteral("Vitrage feuillete"), 3, std::nanf(""));
        lignes << ligne(10, sansAngle);
        // Items 11 and 12: a frame with a text inside, no dimension, which
        // fit their box at the first scale tried; item 12 has one text more,
        // inside: the same extents, so the same scale and place.
        StoredDrawingWriter interieur;
        interieur.plume = d.plume;
        interieur.rectangle(32, 3, QRectF(0, 0, 1000, 1200), 0, QStringLiteral("2"));
        interieur.texte(3, {500, 300}, QStringLiteral("Imposte"), 3, 0.5f, 2);
        lignes << ligne(11, interieur);
        interieur.texte(3, {500, 900}, QStringLiteral("Allege"), 3, 0.5f, 2);
        lignes << ligne(12, interieur);
        fx.insert(projet, "tbl_Projet", {{{"IdProjet", 1}}});
        fx.insert(projet, "tbl_DessinAssocie", lignes);
        fx.insert(projet, "tbl_Elevation",
                  {{{"lIdCompteur", 1}, {"PtrIdProjet", 1}, {"iIdElevation", 1}},
                   {{"lIdCompteur", 2}, {"PtrIdProjet", 1}, {"iIdElevation", 2}, {"binWMF", image()}},
                   {{"lIdCompteur", 3}, {"PtrIdProjet", 1}, {"iIdElevation", 3}},
                   {{"lIdCompteur", 4}, {"PtrIdProjet", 1}, {"iIdElevation", 4}, {"binWMF", image()}},
                   {{"lIdCompteur", 5},
                    {"PtrIdProjet", 1},
                    {"iIdElevation", 5},
                    {"tNomElevation", "F5 Cuisine"},
                    {"binWMF", image()}}});
        for (int repere : {6, 7, 8, 10, 11, 12})
            fx.insert(projet, "tbl_Elevation",
                      {{{"lIdCompteur", repere},
                        {"PtrIdProjet", 1},
                        {"iIdElevation", repere},
                        {"tNomElevation", QStringLiteral("F%1").arg(repere)},
                        {"sLargeur", 1000.0},
                        {"sHauteur", 1200.0},
                        {"binWMF", image()}}});
        platform::DbError error;
        datalayer::CnDivers = platform::JetDatabase::openFile(divers, false, &error);
        datalayer::CnProjet = platform::JetDatabase::openFile(projet, false, &error);
        ASSERT_TRUE(datalayer::CnDivers && datalayer::CnProjet) << error.description.toStdString();
    }
    void TearDown() override
    {
        datalayer::RsDessinAssocie.reset();
        datalayer::CnDivers.reset();
        datalayer::CnProjet.reset();
        resetProfileLibrary();
        ResetDrawingFit();
        ResetDrawingConfig();
        ResetDimensionLevels();
        datalayer::CheminData.clear();
    }
    // The stored picture of item 2: a small metafile.
    static QByteArray image()
    {
        return platform::writeMetafile({platform::LineOp{QLineF(0, 0, 100, 100), platform::PenSpec{}}},
                                       QRect(0, 0, 100, 100), 25);
    }
    QString fichier(const QString &nom) const { return fx.dir() + nom; }
};

TEST_F(Export, theSavedDrawingPlaysTheTextsAndShapesOfThePrintedOne)
{
    // The dossier's drawing.
    platform::PrintDocument doc;
    doc.startDoc();
    ControleSortie = &doc;
    qint32 config = 1;
    float echelle = 0, w = 0, h = 0;
    const qint32 x = qint32(doc.marginLeft()), y = qint32(doc.currentY());
    ImprimeElevation(1, 1, config, x, y, 9, 9, echelle, w, h, false);
    const QRectF cadre(x, y, w / MmParUnite, h / MmParUnite);
    ControleSortie = nullptr;
    doc.endDoc();
    QStringList imprimes;
    for (const platform::DrawOp &op : doc.pages().first().ops)
        if (const auto *t = std::get_if<platform::TextOp>(&op))
            imprimes << t->text;
    imprimes.sort();
    ASSERT_EQ(imprimes, (QStringList{"1000", "1000 x 1200", "1200", "Imposte"}));

    // The same drawing saved as a file, at the same size.
    const QString chemin = fichier(QStringLiteral("dessin.wmf"));
    QFile::remove(chemin);
    QFile ancien(chemin);
    ASSERT_TRUE(ancien.open(QIODevice::WriteOnly));
    ancien.write("old");
    ancien.close();
    config = 0, echelle = 0;
    float we = 0, he = 0;
    ASSERT_TRUE(ExporteElevationFichier(1, 1, config, 9, 9, echelle, we, he, chemin));
    EXPECT_EQ(config, 1);
    EXPECT_FLOAT_EQ(echelle, 1);
    EXPECT_NEAR(we, w, 0.5);
    EXPECT_NEAR(he, h, 0.5);
    EXPECT_EQ(ControleSortie, nullptr);
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray octets = f.readAll();
    platform::WmfPlayer lecteur;
    ASSERT_TRUE(lecteur.load(octets)) << qPrintable(lecteur.error());
    EXPECT_NEAR(lecteur.naturalSize().width() * 25.4 / 1440, we, 0.5);

    TextesPeints peints;
    {
        QPainter p(&peints);
        lecteur.play(p, QRectF(0, 0, 4000, 4000));
    }
    peints.textes.sort();
    EXPECT_EQ(peints.textes, imprimes);

    // Rendered at one size, the printed drawing and the played file cover the
    // same pixels: lines, arcs and fills in their places.
    const QSize taille(360, int(360 * h / w));
    const QImage imprime = rendu(taille, [&](QPainter &p) {
        p.scale(taille.width() / cadre.width(), taille.height() / cadre.height());
        p.translate(-cadre.topLeft());
        platform::renderOps(p, doc.pages().first().ops);
    });
    const QImage joue = rendu(taille, [&](QPainter &p) { lecteur.play(p, QRectF(QPointF(0, 0), taille)); });
    EXPECT_LT(ecart(imprime, joue), 0.08);
    EXPECT_LT(ecart(joue, imprime), 0.08);
}

// What the export leaves at the path, by item, box and configuration: the
// drawing, the stored picture (an item without a drawing, or whose drawing
// has nothing but layer 0 or is damaged), or nothing, a file already there
// being gone in every case.
TEST_F(Export, theFileHoldsTheDrawingThePictureOrNothingAndNeverAnOlderFile)
{
    enum Ecrit { Rien, Image, Dessin };
    struct Cas {
        const char *quoi;
        qint32 repere, config;
        float largeurCm, hauteurCm;
        bool fichierAvant;
        Ecrit ecrit;
        float utileW, utileH; // mm: exact for a picture, the box a drawing fills
    } cas[] = {
        {"picture in its box", 2, 0, 6, 6, false, Image, 60, 60},
        {"picture, box wider than 15 cm", 2, 0, 20, 6, false, Image, 90, 90},
        {"picture, box of 16 cm", 2, 0, 16, 6, false, Image, 90, 90},
        {"picture, box of 2 cm", 2, 0, 2, 6, false, Image, 90, 90},
        {"picture, box of 3 cm", 2, 0, 3, 6, false, Image, 30, 30},
        {"picture, box of 15 cm", 2, 0, 15, 6, false, Image, 150, 150},
        {"neither drawing nor picture", 3, 0, 6, 6, false, Rien, 0, 0},
        {"nothing to write, a file there", 3, 0, 6, 6, true, Rien, 0, 0},
        {"item without any row, a file there", 9, 0, 6, 6, true, Rien, 0, 0},
        {"drawing on layer 0 only", 4, 0, 6, 6, false, Image, 60, 60},
        {"damaged drawing", 5, 0, 6, 6, true, Image, 60, 60},
        {"configuration of 7 x 5 cm, box 0", 1, 2, 0, 0, true, Dessin, 70, 50},
        {"configuration without a box, box 0", 1, 3, 0, 0, false, Dessin, 90, 90},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.quoi);
        const QString chemin = fichier(QStringLiteral("export.wmf"));
        QFile::remove(chemin);
        if (c.fichierAvant) {
            QFile ancien(chemin);
            ASSERT_TRUE(ancien.open(QIODevice::WriteOnly));
            ancien.write("old");
        }
        qint32 config = c.config;
        float echelle = 0, w = -1, h = -1;
        EXPECT_EQ(ExporteElevationFichier(1, c.repere, config, c.largeurCm, c.hauteurCm, echelle, w, h, chemin),
                  c.ecrit != Rien);
        EXPECT_EQ(QFile::exists(chemin), c.ecrit != Rien);
        QFile f(chemin);
        const QByteArray octets = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        if (c.ecrit == Dessin) {
            // The drawing fills its box on one side at least.
            EXPECT_LE(w, c.utileW + 0.5);
            EXPECT_LE(h, c.utileH + 0.5);
            EXPECT_GT(std::max(w / c.utileW, h / c.utileH), 0.97) << w << " x " << h;
            platform::WmfPlayer lecteur;
            EXPECT_TRUE(lecteur.load(octets)) << qPrintable(lecteur.error());
            EXPECT_NE(octets, image());
        } else {
            EXPECT_FLOAT_EQ(w, c.utileW);
            EXPECT_FLOAT_EQ(h, c.utileH);
            EXPECT_EQ(octets, c.ecrit == Image ? image() : QByteArray());
        }
        QFile::remove(chemin);
    }
}

// Regression: a drawing with a column that does not uncompress was printed
// and saved from its other columns (profile sections only, blown up to the
// box), and the message did not say which item it was.
TEST_F(Export, aDamagedDrawingGivesTheStoredPictureAndItsMessageNamesTheItem)
{
    drawingtest::MessageRecorder messages;
    drawingtest::RecordingCanvas canvas;
    ControleSortie = &canvas;
    qint32 config = 1;
    float echelle = 0, w = 0, h = 0;
    ImprimeElevation(1, 5, config, 1440, 1440, 6, 6, echelle, w, h, false);
    ControleSortie = nullptr;
    int images = 0, autres = 0;
    for (const platform::DrawOp &op : canvas.ops)
        (std::holds_alternative<platform::PictureOp>(op) ? images : autres) += 1;
    EXPECT_EQ(images, 1);
    EXPECT_EQ(autres, 0);
    EXPECT_FLOAT_EQ(w, 60);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].startsWith(QStringLiteral("Erreur ChargeBinTextes ")))
        << qPrintable(messages.texts[0]);
    EXPECT_TRUE(messages.texts[0].endsWith(QString::fromUtf8("repère 5 « F5 Cuisine »")))
        << qPrintable(messages.texts[0]);
}

// Regression: a drawing with one point at (3e38, -3e38) printed as a speck in
// a corner of its box and nothing was said; a text turned by an angle that is
// not a number was left out without a word.
TEST_F(Export, anAbsurdDrawingOrAnUndrawableTextIsSaidNamingTheItem)
{
    const struct {
        const char *quoi;
        qint32 repere;
        bool image;
        const char *message; // the start of the one message; when null, drawn without the damage message
    } cas[] = {
        {"a point at 3e38", 6, true, "Dessin endommagé : il s'étend sur "},
        {"a point 200 m away from a 1.2 m item", 7, true, "Dessin endommagé : il s'étend sur "},
        {"a point 50 m away", 8, false, nullptr},
        {"a text at an angle that is not a number", 10, false, "Un texte du dessin a un angle"},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.quoi);
        drawingtest::MessageRecorder messages;
        drawingtest::RecordingCanvas canvas;
        ControleSortie = &canvas;
        qint32 config = 1;
        float echelle = 0, w = 0, h = 0;
        ImprimeElevation(1, c.repere, config, 1440, 1440, 6, 6, echelle, w, h, false);
        ControleSortie = nullptr;
        int images = 0;
        for (const platform::DrawOp &op : canvas.ops)
            images += std::holds_alternative<platform::PictureOp>(op);
        EXPECT_EQ(images, c.image ? 1 : 0);
        if (!c.message) {
            // Drawn, shrunk: its dimension values may be said as too crowded
            // to read, never the drawing as damaged.
            for (const QString &m : messages.texts)
                EXPECT_FALSE(m.startsWith(QString::fromUtf8("Dessin endommagé"))) << qPrintable(m);
            continue;
        }
        ASSERT_EQ(messages.texts.size(), 1);
        EXPECT_TRUE(messages.texts[0].startsWith(QString::fromUtf8(c.message))) << qPrintable(messages.texts[0]);
        EXPECT_TRUE(messages.texts[0].endsWith(QString::fromUtf8("repère %1 « F%1 »").arg(c.repere)))
            << qPrintable(messages.texts[0]);
    }
}

// The texts of one drawing, placed once for its fit and its drawing, are
// dropped with it: the next item in the same box, at the same scale and
// place, prints its own texts, never the last item's.
TEST_F(Export, anItemPrintedAfterAnotherOfTheSameSizeInTheSameBoxPrintsItsOwnTexts)
{
    auto textes = [](std::initializer_list<qint32> reperes) {
        drawingtest::RecordingCanvas canvas;
        ControleSortie = &canvas;
        QList<QStringList> parRepere;
        for (const qint32 repere : reperes) {
            const auto avant = canvas.ops.size();
            qint32 config = 1;
            float echelle = 0, w = 0, h = 0;
            ImprimeElevation(1, repere, config, 1440, 1440, 9, 9, echelle, w, h, false);
            QStringList t;
            for (auto k = avant; k < canvas.ops.size(); ++k)
                if (const auto *op = std::get_if<platform::TextOp>(&canvas.ops[k]))
                    t << QStringLiteral("%1 %2,%3").arg(op->text).arg(op->origin.x()).arg(op->origin.y());
            parRepere << t;
        }
        ControleSortie = nullptr;
        return parRepere;
    };
    const QStringList seul11 = textes({11}).first(), seul12 = textes({12}).first();
    ASSERT_TRUE(seul12.join(' ').contains(QStringLiteral("Allege")));
    ASSERT_FALSE(seul11.join(' ').contains(QStringLiteral("Allege")));
    EXPECT_EQ(textes({12, 11}), (QList<QStringList>{seul12, seul11}));
    EXPECT_EQ(textes({11, 12}), (QList<QStringList>{seul11, seul12}));
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv); // fonts
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
