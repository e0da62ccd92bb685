// Saving an item's drawing to a metafile: read back through the suite's
// metafile player, the file draws the texts the dossier prints and, rendered,
// the same shapes; an item without a drawing gets its stored picture copied,
// and one without either gets no file.
#include "drawing/ExporteElevationFichier.h"
#include "drawing/ImprimeElevation.h"

#include "datalayer/startup/Folders.h"
#include "datalayer/project/ProjectDatabases.h"
#include "datalayer/project/ProjectRecordsets.h"
#include "datalayer/schema/Fixture.h"
#include "drawing/dimensions/DimensionLevels.h"
#include "drawing/DrawingConfig.h"
#include "drawing/DrawingFit.h"
#include "drawing/stored/ProfileLibrary.h"
#include "drawing/stored/StoredDrawing.h"
#include "drawing/stored/StoredDrawingWriter.h"
#include "framework/StartupState.h"
#include "platform/os/Compression.h"
#include "platform/db/JetDatabase.h"
#include "platform/print/MetafileWriter.h"
#include "platform/print/Picture.h"
#include "platform/print/PrintDocument.h"
#include "platform/print/WmfPlayer.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <gtest/gtest.h>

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
        fx.insert(divers, "tbl_ConfigDessin",
                  {{{"Id_ConfigDessin", 1},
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
                    {"sLargeur", 9.0},
                    {"sHauteur", 9.0}}});
        StoredDrawingWriter d;
        d.plume = {0x000000, 0.3f, 0};
        d.rectangle(32, 3, QRectF(0, 0, 1000, 1200), 0, QStringLiteral("2"));
        d.cercle(3, {500, 600}, 100);
        d.arc(3, {500, 600}, 250, 0, 1.5);
        d.texte(3, {0, 1260}, QStringLiteral("1000 x 1200"), -50);
        d.texte(3, {500, 300}, QStringLiteral("Imposte"), 3, 0.5f, 2);
        d.cote(1, 1, {0, -150}, {{0, 150}, {1000, 150}});
        d.cote(12, 1, {0, 0}, {{1, 0}, {1, 1200}, {1, 0}, {1, 1}});
        QVariantMap ligne{{"PtrIdProjet", 1}, {"iPtrIdElevation", 1}, {"iPtrElevationCoupe", 1}, {"oTypeDessin", 4}};
        for (const char *colonne : ColonnesDessin) {
            const QByteArray octets = d.octets(QString::fromLatin1(colonne));
            if (!octets.isEmpty())
                ligne.insert(QString::fromLatin1(colonne), platform::compressBlock(octets));
        }
        fx.insert(projet, "tbl_Projet", {{{"IdProjet", 1}}});
        fx.insert(projet, "tbl_DessinAssocie", {ligne});
        fx.insert(projet, "tbl_Elevation",
                  {{{"lIdCompteur", 1}, {"PtrIdProjet", 1}, {"iIdElevation", 1}},
                   {{"lIdCompteur", 2}, {"PtrIdProjet", 1}, {"iIdElevation", 2}, {"binWMF", image()}},
                   {{"lIdCompteur", 3}, {"PtrIdProjet", 1}, {"iIdElevation", 3}}});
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

TEST_F(Export, withoutADrawingTheStoredPictureIsCopiedAndWithoutOneNoFileIsWritten)
{
    struct Cas {
        qint32 repere;
        float largeurCm;
        bool fichier;
        float utile;
    } cas[] = {{2, 6, true, 60}, {2, 20, true, 90}, {3, 6, false, 0}};
    for (const Cas &c : cas) {
        const QString chemin = fichier(QStringLiteral("image%1.wmf").arg(c.repere));
        qint32 config = 0;
        float echelle = 0, w = -1, h = -1;
        EXPECT_EQ(ExporteElevationFichier(1, c.repere, config, c.largeurCm, 6, echelle, w, h, chemin), c.fichier);
        EXPECT_FLOAT_EQ(w, c.utile);
        EXPECT_FLOAT_EQ(h, c.utile);
        EXPECT_EQ(QFile::exists(chemin), c.fichier);
        if (c.fichier) {
            QFile f(chemin);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), image());
        }
        QFile::remove(chemin);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv); // fonts
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
