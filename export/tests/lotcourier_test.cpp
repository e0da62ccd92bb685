// Lotcourier end to end: the stand-in parent hands the export of the demo
// project to the real program on a demo installation, under a French locale
// (decimal comma); the test reads both XML files and the drawing files back
// and compares them with the installation's rows. The demo data is extended
// with the cases the demo lacks: code-string informations, an item numbered
// 1000, a component without kind, a labour post that does not exist, labour
// of another project with the same item numbers, prices with Null and large
// amounts, markup and control characters, and dates in free fields.
#include "platform/os/ProgramInfo.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>
#include <iostream>
#include <limits>
#include <poll.h>
#include <pugixml.hpp>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "platform/os/tests/FileSizeLimit.h"
#include "platform/os/tests/QtPrinters.h"
#include "platform/os/tests/StoppedChild.h"

namespace {

const QString kBin = QStringLiteral(NOX_BIN_DIR);

struct Sortie {
    int exitCode = -1;
    QString errors;
};

Sortie lancer(const QString &program, const QStringList &args, const QStringList &extraEnv = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("NOX_MESSAGES"), QStringLiteral("stderr"));
    env.remove(QStringLiteral("GtCheminTmp"));
    for (const QString &kv : extraEnv)
        env.insert(kv.section('=', 0, 0), kv.section('=', 1));
    p.setProcessEnvironment(env);
    p.start(program, args);
    Sortie r;
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.errors = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Statements or a query on one database file, through a connection of its own.
QList<QVariantList> sql(const QString &path, const QString &statements)
{
    const QString name = QUuid::createUuid().toString();
    QList<QVariantList> rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            throw std::runtime_error(db.lastError().text().toStdString());
        for (const QString &statement : statements.split(';', Qt::SkipEmptyParts)) {
            if (statement.trimmed().isEmpty())
                continue;
            QSqlQuery q(db);
            if (!q.exec(statement))
                throw std::runtime_error((q.lastError().text() + QStringLiteral(" in ") + statement).toStdString());
            while (q.next()) {
                QVariantList row;
                for (int i = 0; i < q.record().count(); ++i)
                    row << q.value(i);
                rows << row;
            }
        }
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

QStringList childNames(const pugi::xml_node &node)
{
    QStringList names;
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element)
            names << QString::fromUtf8(c.name());
    return names;
}

QString text(const pugi::xml_node &node, const char *child)
{
    return QString::fromUtf8(node.child(child).text().get());
}

QList<pugi::xml_node> children(const pugi::xml_node &node, const char *name)
{
    QList<pugi::xml_node> list;
    for (pugi::xml_node c = node.child(name); c; c = c.next_sibling(name))
        list << c;
    return list;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The hidden entries of a folder (temporary and kept files).
QStringList hidden(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral(".*")}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Every entry of a folder, hidden ones included, with its bytes.
QMap<QString, QByteArray> contents(const QString &folder)
{
    QMap<QString, QByteArray> files;
    for (const QString &name : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        files.insert(name, readAll(folder + name));
    return files;
}

void put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A stopped program is killed when the test leaves, whatever happened.
struct Arrete {
    pid_t pid = 0;
    ~Arrete()
    {
        if (pid != 0)
            ::kill(pid, SIGKILL);
    }
};

// Free fields as "number=name=value" texts.
QStringList champsLibres(const pugi::xml_node &parent)
{
    QStringList out;
    for (const pugi::xml_node &c : children(parent.child("ChampsLibres"), "ChampLibre"))
        out << text(c, "Numero") + '=' + text(c, "Nom") + '=' + text(c, "Valeur");
    return out;
}

const QStringList kClientElements = {
    "Code", "Nom",       "PtrNomClient", "Titre",  "Contact", "Adresse_1",  "Adresse_2",     "CodePostal",  "Localite",
    "Pays", "Telephone", "Telefax",      "Mobile", "Email",   "Conditions", "PtrConditions", "ChampsLibres"};
const QStringList kDossierElements = {"NomDossier",
                                      "Reference1",
                                      "Reference2",
                                      "NomClient",
                                      "PtrNomClient",
                                      "Responsable",
                                      "CodeSecteur",
                                      "TVA",
                                      "PtrTVA",
                                      "Classement",
                                      "PtrClassement",
                                      "Remarques",
                                      "Contact",
                                      "Adresse_1",
                                      "Adresse_2",
                                      "CodePostal",
                                      "Localite",
                                      "Pays",
                                      "Telephone",
                                      "Telefax",
                                      "Mobile",
                                      "Email",
                                      "SemaineLivraison",
                                      "AnneeLivraison",
                                      "SemaineFabrication",
                                      "AnneeFabrication",
                                      "Acompte",
                                      "Etat",
                                      "ChampsLibres",
                                      "Reperes"};
const QStringList kPrix = {"PrixRevient", "PrixVente", "PrixCalcule", "PrixImpose", "PrixDevis", "PrixTarif"};
const QStringList kProprietes = {"Hauteur",
                                 "Largeur",
                                 "Quantite",
                                 "PoseRepere",
                                 "PoseRemplissage",
                                 "Commentaires",
                                 "DecorDormantExterieur",
                                 "PtrDecorDormantExterieur",
                                 "DecorDormantInterieur",
                                 "PtrDecorDormantInterieur",
                                 "DecorOuvrantExterieur",
                                 "PtrDecorOuvrantExterieur",
                                 "DecorOuvrantInterieur",
                                 "PtrDecorOuvrantInterieur",
                                 "DecorParcloseExterieur",
                                 "PtrDecorParcloseExterieur",
                                 "DecorParcloseInterieur",
                                 "PtrDecorParcloseInterieur",
                                 "HauteurAllege",
                                 "PorteFenetre",
                                 "Gamme",
                                 "PtrGamme",
                                 "Serie",
                                 "PtrSerie",
                                 "Modele",
                                 "PtrModele",
                                 "SystemeParclose",
                                 "PtrSystemeParclose",
                                 "MethodePriseMesure",
                                 "PtrMethodePriseMesure",
                                 "AssemblageBissectrice",
                                 "PtrAssemblageBissectrice",
                                 "AssemblageCadreButant",
                                 "PtrAssemblageCadreButant",
                                 "AssemblageTraverse",
                                 "PtrAssemblageTraverse",
                                 "ChampsLibres"};

class Lotcourier : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        install = dir.filePath(QStringLiteral("install")) + '/';
        out = dir.filePath(QStringLiteral("out")) + '/';
        const Sortie built = lancer(kBin + QStringLiteral("/noxinstall"), {install, QStringLiteral("--demo")});
        ASSERT_EQ(built.exitCode, 0) << built.errors.toStdString();
        ASSERT_TRUE(QFile::exists(install + QStringLiteral("lotcourier"))) << "lotcourier is not built";
        ASSERT_TRUE(QDir().mkpath(out));
        sai = install + QStringLiteral("DATA/SaiNOX.MDB");
        par = install + QStringLiteral("DATA/PARnox.MDB");
        fab = platform::userTemporaryFolder(install) + QStringLiteral("FabTMP.MDB");
    }

    QStringList arguments(const QStringList &sets) const
    {
        QStringList args{QStringLiteral("--section"), QStringLiteral("Interfaces")};
        for (const QString &s : sets)
            args << QStringLiteral("--set") << s;
        return args << install + QStringLiteral("lotcourier");
    }

    Sortie exporter(const QStringList &sets)
    {
        return lancer(kBin + QStringLiteral("/noxparent"), arguments(sets), {QStringLiteral("LC_ALL=fr_FR.UTF-8")});
    }

    // The export of project 1 to `out`, started and left running; the
    // program stops itself once it began the file `stopAt`.
    void demarrer(QProcess &parent, const QString &stopAt)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("NOX_MESSAGES"), QStringLiteral("stderr"));
        env.insert(QStringLiteral("NOX_TEST_STOP_AT"), stopAt);
        env.remove(QStringLiteral("GtCheminTmp"));
        parent.setProcessEnvironment(env);
        parent.start(kBin + QStringLiteral("/noxparent"),
                     arguments({QStringLiteral("IdDossier=1"), QStringLiteral("Path=") + out}));
        ASSERT_TRUE(parent.waitForStarted());
    }

    const QString lgn = QStringLiteral("LGN_Villa Les Tilleuls.xml");
    const QString dt = QStringLiteral("DT_Villa Les Tilleuls.xml");

    QTemporaryDir dir;
    QString install, out, sai, par, fab;
};

TEST_F(Lotcourier, exportsTheDemoProjectRowByRow)
{
    // Cases the demo lacks.
    sql(par, QString::fromUtf8(
                 "INSERT INTO tbl_Id (Id, tOrigine, oTypeId) VALUES (3001, 'IF', 0), (3002, 'IF', 0), (3003, 'IF', 0);"
                 "INSERT INTO tbl_DescId (tOrigine, Id, IdLigne, oLangue, oLangueCreation, tDescription) VALUES "
                 "('IF', 3001, 0, 1, 0, ' CODEPF3 '), ('IF', 3002, 0, 1, 0, 'codepf10'), "
                 "('IF', 3003, 0, 1, 0, 'CODEPF'), ('RS', 14, 0, 255, 0, '%m2')"));
    sql(fab,
        QString::fromUtf8(
            "INSERT INTO tbl_FabComposInfo (PtrIdProjet, iPtrIdElevation, oTypeInfo, iPtrIdComposant, PtrId, "
            "sPosition, PtrIdNclCalc) VALUES (1, 1, 3, 0, 3001, 12.34, 0), (1, 1, 3, 0, 3002, 7, 0), "
            "(1, 1, 3, 0, 3003, 5, 0);"
            // Another project's labour on item 1, and a post that does not exist.
            "INSERT INTO tbl_FabLotsEnCours (PtrIdLot, PtrIdProjet, PtrIdElevation, iQuantiteReperes) VALUES "
            "(1, 2, 1, 1);"
            "INSERT INTO tbl_FabMO (PtrIdProjet, iPtrIdElevation, oTypeRecord, PtrIdPosteMo, sUniteMO, sPrixUnite) "
            "VALUES (2, 1, 0, 1, 100, 9), (1, 1, 0, 99, 50, 1), (1, 2, 0, 1, 1, 2);"
            "INSERT INTO tbl_FabComposant (PtrIdProjet, iPtrIdElevation, oTypeStructure, tRefSoc, PtrIdRefSoc, "
            "iNombre, sLongueurHT, iIdComposant) VALUES (1, 1, 4, 'ZZ-NOKIND', 77, 3, 12.5, 99)"));
    sql(sai,
        QString::fromUtf8(
            "UPDATE tbl_Projet SET tReference2 = 'A<B & C>' || char(1) || 'D';"
            "UPDATE tbl_Elevation_Prix SET CurPrixBrut = 9999999.99, curPrixBrutDetails = 0.02, "
            "curPrixBrutVolet = NULL WHERE iPtrIdElevation = 2;"
            "DELETE FROM tbl_Elevation_Prix WHERE iPtrIdElevation = 3;"
            "UPDATE tbl_Elevation_Prix SET CurPrixImpose = 0, curPrixImposeMatiere = 10, curPrixImposeVolet = 5.5 "
            "WHERE iPtrIdElevation = 4;"
            "UPDATE tbl_Elevation_Prix SET CurPrixImpose = 100, curPrixImposeMatiere = 7 WHERE iPtrIdElevation = 5;"
            "INSERT INTO tbl_VariablesENV (tOrigine, PtrId, PtrIdVariableEnv, dValue) VALUES ('R', 2, 1001, 2), "
            "('R', 2, 1002, 0);"
            "UPDATE tbl_Elevation_Details SET sHauteur = 0 WHERE iPtrIdElevation = 32767 AND PtrIdDesc = 15;"
            "INSERT INTO tbl_Elevation (lIdCompteur, PtrIdProjet, iIdElevation, tNomElevation, iOrdre, iQuantite) "
            "VALUES (100, 1, 1000, 'Hors fabrication', 10, 1);"
            "INSERT INTO tbl_Elevation_Annexes (PtrIdProjet, iPtrIdElevation, iTypeAnnexe, sValeur, mAnnexe) VALUES "
            "(1, 1, 4, 0, '29/02/2024'), (1, 2, 4, 0, '31/04/2024'), (1, 3, 3, 0, 'Applique libre')"));
    // Files of an earlier export are replaced.
    for (const char *old : {"LGN_Villa Les Tilleuls.xml", "DT_Villa Les Tilleuls.xml", "DES_1.wmf"}) {
        QFile f(out + QLatin1String(old));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(70000, 'x'));
    }

    const Sortie r = exporter({QStringLiteral("IdDossier=1"), QStringLiteral("IdLot=7"), QStringLiteral("IdRepere=3"),
                               QStringLiteral("Path=") + out});
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    const QString lgn = out + QStringLiteral("LGN_Villa Les Tilleuls.xml");
    const QString dt = out + QStringLiteral("DT_Villa Les Tilleuls.xml");

    // Both files are well-formed for a validating reader too, UTF-8 without
    // declaration or byte-order mark.
    if (!QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty()) {
        EXPECT_EQ(lancer(QStringLiteral("xmllint"), {QStringLiteral("--noout"), lgn, dt}).exitCode, 0);
    }
    const QByteArray raw = readAll(lgn);
    ASSERT_TRUE(raw.startsWith("<ExportationSaisieFerlinNOX><Clients><Client><Code>DUPONT</Code>"))
        << raw.left(80).toStdString();
    EXPECT_FALSE(raw.contains('\x01'));
    EXPECT_TRUE(raw.contains("<Reference2>A&lt;B &amp; C&gt;D</Reference2>"));

    pugi::xml_document input, components;
    ASSERT_TRUE(input.load_buffer(raw.constData(), raw.size()));
    const QByteArray rawDt = readAll(dt);
    ASSERT_TRUE(components.load_buffer(rawDt.constData(), rawDt.size()));

    // Client.
    const pugi::xml_node root = input.child("ExportationSaisieFerlinNOX");
    EXPECT_EQ(childNames(root), (QStringList{"Clients", "Dossiers"}));
    const pugi::xml_node client = root.child("Clients").child("Client");
    EXPECT_EQ(childNames(client), kClientElements);
    EXPECT_EQ(text(client, "Nom"), QStringLiteral("Jean et Marie Dupont"));
    EXPECT_EQ(text(client, "Adresse_2"), QString::fromUtf8("Bâtiment B"));
    EXPECT_EQ(text(client, "PtrNomClient"), QStringLiteral("1"));
    EXPECT_EQ(champsLibres(client), (QStringList{QString::fromUtf8("1=Référence chantier=CLI-0042"), "3=Type de pose=",
                                                 QString::fromUtf8("4=Date de métré="), "1=Code chantier="}));

    // Project.
    const pugi::xml_node dossier = root.child("Dossiers").child("Dossier");
    EXPECT_EQ(childNames(dossier), kDossierElements);
    EXPECT_EQ(text(dossier, "NomDossier"), QStringLiteral("Villa Les Tilleuls"));
    EXPECT_EQ(text(dossier, "TVA"), QStringLiteral("0,055"));
    EXPECT_EQ(text(dossier, "Classement"), QStringLiteral("PART"));
    EXPECT_EQ(text(dossier, "Contact"), QStringLiteral("Paul Martin"));
    EXPECT_EQ(text(dossier, "Telefax"), QString());
    EXPECT_EQ(text(dossier, "Acompte"), QStringLiteral("1500"));
    EXPECT_EQ(
        champsLibres(dossier),
        (QStringList{QString::fromUtf8("1=Référence chantier="), QString::fromUtf8("2=Délai (semaines)=6"),
                     "3=Type de pose=Tunnel", QString::fromUtf8("4=Date de métré=05/03/2024"), "1=Code chantier="}));

    // Items: every item of the project in ascending order, 32767 last.
    const QList<QVariantList> items =
        sql(sai, QStringLiteral("SELECT iIdElevation, tNomElevation, iOrdre, lIdCompteur, binWMF FROM tbl_Elevation "
                                "WHERE PtrIdProjet=1 ORDER BY iOrdre"));
    const QList<pugi::xml_node> reperes = children(dossier.child("Reperes"), "Repere");
    ASSERT_EQ(reperes.size(), items.size());
    ASSERT_EQ(items.size(), 11);
    for (int i = 0; i < items.size(); ++i) {
        const pugi::xml_node rep = reperes.at(i);
        const int item = items[i][0].toInt();
        const QString counter = items[i][3].toString();
        SCOPED_TRACE("item " + std::to_string(item));
        EXPECT_EQ(text(rep, "NomRepere"), items[i][1].toString());
        EXPECT_EQ(text(rep, "IdRepere"), QString::number(item));
        EXPECT_EQ(text(rep, "Ordre"), items[i][2].toString());
        EXPECT_EQ(text(rep, "NomDessin"), "CHA_" + counter + ".wmf");
        // The drawing file is the stored picture byte for byte; none without one.
        const QByteArray picture = items[i][4].toByteArray();
        EXPECT_EQ(QFile::exists(out + "DES_" + counter + ".wmf"), !picture.isEmpty());
        if (!picture.isEmpty()) {
            EXPECT_EQ(readAll(out + "DES_" + counter + ".wmf"), picture);
        }

        const bool priced = item >= 1 && item <= 9 && item != 3;
        QStringList expected{"NomRepere", "Ordre", "IdRepere", "NomBibliotheque", "NomDessin"};
        if (priced)
            expected += kPrix;
        expected += QStringList{"VariablesEnvironnement", "Informations", "CodePF"};
        expected +=
            item == 32767 ? QStringList{"ArticlesSupplementaires"} : QStringList{"Dialogues", "ProprietesGenerales"};
        EXPECT_EQ(childNames(rep), expected);
        if (item != 32767) {
            EXPECT_EQ(childNames(rep.child("ProprietesGenerales")), kProprietes);
        }
    }

    // Item 1: prices, variables (the project's "inherit" value of the gasket
    // colour writes nothing), informations with the code string, free fields.
    const pugi::xml_node item1 = reperes.at(0);
    QStringList prices;
    for (const QString &p : kPrix)
        prices << text(item1, p.toLatin1().constData());
    EXPECT_EQ(prices, (QStringList{"1152,90", "1663,15", "1580,03", "0,00", "1580,03", "247,00"}));
    QStringList variables;
    for (const pugi::xml_node &v : children(item1.child("VariablesEnvironnement"), "VariableEnvironnement"))
        variables << text(v, "NomEnv") + '=' + text(v, "NomSaisi") + '=' + text(v, "Valeur");
    EXPECT_EQ(variables, (QStringList{QString::fromUtf8("PoigneeSecu=Poignée sécurisée=OUI"),
                                      QString::fromUtf8("HauteurPoignee=Hauteur de poignée=1100")}));
    QStringList informations;
    for (const pugi::xml_node &info : children(item1.child("Informations"), "Information"))
        informations << text(info, "Nom") + '=' + text(info, "Valeur");
    EXPECT_EQ(informations, (QStringList{"Poids du vantail=35,0", "Sens d'ouverture=Gauche", "CODEPF=5,0"}));
    EXPECT_EQ(text(item1, "CodePF"), QStringLiteral("  12,3   7,0"));
    EXPECT_EQ(champsLibres(item1.child("ProprietesGenerales")),
              (QStringList{QString::fromUtf8("1=Référence chantier=CH-001"), QString::fromUtf8("2=Délai (semaines)=0"),
                           "3=Type de pose=", QString::fromUtf8("4=Date de métré=29/02/2024"), "1=Code chantier="}));
    const pugi::xml_node props1 = item1.child("ProprietesGenerales");
    EXPECT_EQ(text(props1, "PoseRepere"), QStringLiteral("1"));
    EXPECT_EQ(text(props1, "PorteFenetre"), QStringLiteral("0"));
    EXPECT_EQ(text(props1, "Commentaires"), QString::fromUtf8("Allège vitrée feuilletée."));
    EXPECT_EQ(text(reperes.at(5).child("ProprietesGenerales"), "PorteFenetre"), QStringLiteral("1"));
    EXPECT_EQ(children(item1.child("Dialogues"), "Dialogue").size(), 1);

    // Item 2: the sum of large amounts keeps its cent, a Null counts 0; an
    // invalid date is written empty; its own variable values win.
    EXPECT_EQ(text(reperes.at(1), "PrixRevient"), QStringLiteral("10000000,01"));
    variables.clear();
    for (const pugi::xml_node &v : children(reperes.at(1).child("VariablesEnvironnement"), "VariableEnvironnement"))
        variables << text(v, "NomEnv") + '=' + text(v, "Valeur");
    EXPECT_EQ(variables, (QStringList{"CouleurJoint=Gris", "PoigneeSecu=NON", "HauteurPoignee=1100"}));
    // Imposed prices: the sum of the imposed parts only when the whole is 0.
    EXPECT_EQ(text(reperes.at(3), "PrixImpose"), QStringLiteral("15,50"));
    EXPECT_EQ(text(reperes.at(4), "PrixImpose"), QStringLiteral("100,00"));
    // A list value stored as text, not as a choice, is written as stored.
    EXPECT_TRUE(champsLibres(reperes.at(2).child("ProprietesGenerales")).contains("3=Type de pose=Applique libre"));
    EXPECT_TRUE(
        champsLibres(reperes.at(1).child("ProprietesGenerales")).contains(QString::fromUtf8("4=Date de métré=")));

    // Item 32767: the project's articles.
    const pugi::xml_node projet = reperes.last();
    const QList<pugi::xml_node> articles = children(projet.child("ArticlesSupplementaires"), "ArticleSupplementaire");
    ASSERT_EQ(articles.size(), 2);
    EXPECT_EQ(childNames(articles.at(0)), (QStringList{"ReferenceSociete", "PtrReferenceSociete", "Hauteur", "Largeur",
                                                       "Quantite", "Dimension", "DecorExterieur", "PtrDecorExterieur",
                                                       "DecorInterieur", "PtrDecorInterieur", "Prix", "PrixImpose"}));
    EXPECT_EQ(text(articles.at(0), "PtrReferenceSociete"), QStringLiteral("13"));
    EXPECT_EQ(text(articles.at(0), "Prix"), QStringLiteral("140"));
    EXPECT_EQ(text(articles.at(1), "Dimension"), QStringLiteral("500")); // the width when the height is 0
    EXPECT_EQ(text(articles.at(1), "Quantite"), QStringLiteral("2"));

    // Components-and-charges file: items below 1000, in the input file's order.
    const pugi::xml_node dtRoot = components.child("ExportationComposantsChargesFerlinNOX");
    EXPECT_EQ(childNames(dtRoot), QStringList{"Reperes"});
    const QList<pugi::xml_node> dtItems = children(dtRoot.child("Reperes"), "Repere");
    ASSERT_EQ(dtItems.size(), 9);
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE("components of item " + std::to_string(i + 1));
        const pugi::xml_node rep = dtItems.at(i);
        EXPECT_EQ(childNames(rep), (QStringList{"NomDossier", "IdDossier", "NomRepere", "IdRepere", "Ordre",
                                                "NomBibliotheque", "Remplissages", "Charges", "Composants"}));
        EXPECT_EQ(text(rep, "NomDossier"), QStringLiteral("Villa Les Tilleuls"));
        EXPECT_EQ(text(rep, "IdRepere"), QString::number(i + 1));
        const QList<QVariantList> fillings =
            sql(fab, QStringLiteral("SELECT tRefSoc, sLargeur, sHauteur, bForfait, curPrixChute, sSurface FROM "
                                    "tbl_FabRemplissage WHERE PtrIdProjet=1 AND iPtrIdElevation=%1 ORDER BY tRefSoc, "
                                    "sLargeur, sHauteur")
                         .arg(i + 1));
        const QList<pugi::xml_node> rem = children(rep.child("Remplissages"), "Remplissage");
        ASSERT_EQ(rem.size(), fillings.size());
        for (int k = 0; k < rem.size(); ++k) {
            EXPECT_EQ(text(rem[k], "ReferenceSociete"), fillings[k][0].toString());
            const double price =
                fillings[k][3].toInt() != 0
                    ? fillings[k][4].toDouble()
                    : std::round(float(fillings[k][5].toDouble()) * fillings[k][4].toDouble() * 100) / 100;
            EXPECT_EQ(text(rem[k], "Prix"), QString::number(price, 'f', 2).replace('.', ','));
            // Glass (reference 14) is counted by its surface, rounded up.
            const double surface =
                std::ceil(fillings[k][1].toDouble() * fillings[k][2].toDouble() / 10000 - 1e-4) / 100;
            EXPECT_EQ(text(rem[k], "Quantite"), fillings[k][0].toString() == QLatin1String("VIT-4164")
                                                    ? QString::number(surface, 'f', 2).replace('.', ',')
                                                    : QStringLiteral("1"));
        }
        const qsizetype parts =
            sql(fab, QStringLiteral("SELECT COUNT(*) FROM tbl_FabComposant WHERE PtrIdProjet=1 AND iPtrIdElevation=%1")
                         .arg(i + 1))[0][0]
                .toInt();
        EXPECT_EQ(children(rep.child("Composants"), "Composant").size(), parts);
    }
    // Item 1's labour: this project's rows only; the unknown post is dropped.
    QStringList charges;
    for (const pugi::xml_node &c : children(dtItems.at(0).child("Charges"), "Charge"))
        charges << QStringList{text(c, "code"),    text(c, "Poste"), text(c, "Heures"),
                               text(c, "Minutes"), text(c, "Unite"), text(c, "Cout")}
                       .join('|');
    EXPECT_EQ(charges,
              (QStringList{QString::fromUtf8("DEB|Débit|0|6|6|0,750"), "USI|Usinage|0|12|12|0,750",
                           "ASS|Assemblage|0|12|12|0,750", "FER|Ferrage|0|6|6|0,750", "VIT|Vitrage|0|4|4|0,750"}));
    // Item 2: a post that comes back after others starts a new charge.
    QStringList codes2;
    for (const pugi::xml_node &c : children(dtItems.at(1).child("Charges"), "Charge"))
        codes2 << text(c, "code");
    EXPECT_EQ(codes2, (QStringList{"DEB", "USI", "ASS", "FER", "VIT", "DEB"}));
    // Components carry their kind, except a kind that has none.
    const QList<pugi::xml_node> parts1 = children(dtItems.at(0).child("Composants"), "Composant");
    int withoutKind = 0;
    for (const pugi::xml_node &c : parts1) {
        if (text(c, "ReferenceSociete") == QLatin1String("ZZ-NOKIND")) {
            ++withoutKind;
            EXPECT_EQ(childNames(c),
                      (QStringList{"ReferenceSociete", "PtrReferenceSociete", "DecorExterieur", "PtrDecorExterieur",
                                   "DecorInterieur", "PtrDecorInterieur", "Quantite", "Dimension", "Rayon"}));
            EXPECT_EQ(text(c, "Dimension"), QStringLiteral("12,5"));
        } else {
            EXPECT_FALSE(text(c, "Type").isEmpty());
        }
    }
    EXPECT_EQ(withoutKind, 1);
}

// Each of these runs wrote nothing and yet ended with status 0; a folder that
// takes no file was said once per file.
TEST_F(Lotcourier, missingFolderOrProjectIsSaidAndTheParentStillHearsTheEnd)
{
    const struct {
        const char *name;
        QStringList sets;
        QString said;
    } cases[] = {
        {"missing folder",
         {QStringLiteral("IdDossier=1"), QStringLiteral("Path=") + out + "missing/"},
         QStringLiteral("Chemin ") + out + QStringLiteral("missing/ n'existe pas !")},
        {"missing project", {QStringLiteral("IdDossier=42"), QStringLiteral("Path=") + out}, QStringLiteral("42")},
        {"folder that takes no file",
         {QStringLiteral("IdDossier=1"), QStringLiteral("Path=/proc/")},
         QStringLiteral("Impossible d'écrire le fichier /proc/LGN_")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Sortie r = exporter(c.sets);
        // noxparent: the child signalled its end; its own status says it
        // failed, and so does noxparent's.
        EXPECT_EQ(r.exitCode, 1) << r.errors.toStdString();
        EXPECT_FALSE(r.errors.contains(QLatin1String("did not signal"))) << r.errors.toStdString();
        EXPECT_TRUE(r.errors.contains(QLatin1String("ended with status 1"))) << r.errors.toStdString();
        EXPECT_EQ(r.errors.count(c.said), 1) << r.errors.toStdString();
        EXPECT_FALSE(r.errors.contains(QLatin1String("DES_"))) << r.errors.toStdString();
        EXPECT_TRUE(QDir(out).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
}

// A project id that is not a whole number ("1x", "inf", "1e400") was read as
// some other project (1, or 0): it is said, naming the key and its value,
// and nothing is written. The item and lot ids select nothing (the whole
// project is exported): any value of theirs is taken and the export is made.
TEST_F(Lotcourier, anIdThatIsNotAWholeNumberIsSaidAndNothingIsWritten)
{
    const struct {
        const char *key;
        const char *value;
        bool refused;
    } cases[] = {{"IdDossier", "1x", true},  {"IdDossier", "inf", true}, {"IdDossier", "1e400", true},
                 {"IdRepere", "abc", false}, {"IdRepere", "nan", false}, {"IdLot", "12x", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.key) + '=' + c.value);
        QDir(out).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(out));
        QStringList sets{QStringLiteral("Path=") + out, QLatin1String(c.key) + '=' + QLatin1String(c.value)};
        if (QLatin1String(c.key) != QLatin1String("IdDossier"))
            sets << QStringLiteral("IdDossier=1");
        const Sortie r = exporter(sets);
        EXPECT_FALSE(r.errors.contains(QLatin1String("did not signal"))) << r.errors.toStdString();
        const bool said = r.errors.contains(QStringLiteral("%1 de la section Interfaces").arg(QLatin1String(c.key))) &&
                          r.errors.contains(QStringLiteral("« %1 »").arg(QLatin1String(c.value)));
        EXPECT_EQ(said, c.refused) << r.errors.toStdString();
        if (c.refused) {
            EXPECT_EQ(r.exitCode, 1) << r.errors.toStdString();
            EXPECT_TRUE(r.errors.contains(QLatin1String("ended with status 1"))) << r.errors.toStdString();
            EXPECT_TRUE(QDir(out).entryList(QDir::Files | QDir::Hidden).isEmpty());
        } else {
            EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
            EXPECT_TRUE(QFileInfo(out + QStringLiteral("LGN_Villa Les Tilleuls.xml")).isFile() &&
                        QFileInfo(out + QStringLiteral("DT_Villa Les Tilleuls.xml")).isFile())
                << QDir(out).entryList(QDir::Files).join(' ').toStdString();
        }
    }
}

// On a full disk (a file-size limit here) the input file was cut short yet
// took its name, and the run ended with status 0 without a word. Neither
// file of a run that cannot be written whole replaces the previous pair.
TEST_F(Lotcourier, filesTheDiskCannotHoldReplaceNothingAndTheRunFails)
{
    const Sortie complete = exporter({QStringLiteral("IdDossier=1"), QStringLiteral("Path=") + out});
    ASSERT_EQ(complete.exitCode, 0) << complete.errors.toStdString();
    const QStringList xml = QDir(out).entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    ASSERT_EQ(xml.size(), 2);
    qint64 smallest = std::numeric_limits<qint64>::max();
    for (const QString &name : xml) {
        smallest = std::min(smallest, QFileInfo(out + name).size());
        QFile f(out + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("<ancien/>");
    }
    const QStringList before = QDir(out).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    Sortie r;
    {
        const FileSizeLimit limit(smallest / 2);
        r = exporter({QStringLiteral("IdDossier=1"), QStringLiteral("Path=") + out});
    }
    EXPECT_TRUE(r.errors.contains(QStringLiteral("Impossible d'écrire le fichier ") + out)) << r.errors.toStdString();
    EXPECT_TRUE(r.errors.contains(QLatin1String("ended with status 1"))) << r.errors.toStdString();
    for (const QString &name : xml)
        EXPECT_EQ(readAll(out + name), QByteArray("<ancien/>")) << name.toStdString();
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden, QDir::Name), before);
}

// The input file took its name before the components file was written: a
// kill in between left the new input file beside the previous run's
// components file. Killed once the components file is begun, a run leaves
// the previous pair, or (when the kill came too late) the new one.
TEST_F(Lotcourier, aKilledExportLeavesBothFilesOfOneRun)
{
    const Sortie first = exporter({QStringLiteral("IdDossier=1"), QStringLiteral("Path=") + out});
    ASSERT_EQ(first.exitCode, 0) << first.errors.toStdString();
    const QStringList xml = QDir(out).entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    ASSERT_EQ(xml.size(), 2);
    const QString dt = xml.at(0), lgn = xml.at(1);
    ASSERT_TRUE(dt.startsWith(QLatin1String("DT_")) && lgn.startsWith(QLatin1String("LGN_")));
    for (const QString &name : xml) {
        QFile f(out + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("<ancien/>");
    }

    const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(out).constData(), IN_CREATE | IN_MOVED_TO), 0);
    QProcess parent;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("NOX_MESSAGES"), QStringLiteral("stderr"));
    env.remove(QStringLiteral("GtCheminTmp"));
    parent.setProcessEnvironment(env);
    parent.start(kBin + QStringLiteral("/noxparent"),
                 {QStringLiteral("--section"), QStringLiteral("Interfaces"), QStringLiteral("--set"),
                  QStringLiteral("IdDossier=1"), QStringLiteral("--set"), QStringLiteral("Path=") + out,
                  install + QStringLiteral("lotcourier")});
    ASSERT_TRUE(parent.waitForStarted());
    // The export is killed as soon as the components file is begun (a file
    // whose name holds "DT_" appears) or the input file takes its name,
    // whichever comes first.
    bool killed = false;
    QElapsedTimer clock;
    clock.start();
    while (!killed && clock.elapsed() < 60000 && parent.state() == QProcess::Running) {
        pollfd p{watch, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        alignas(inotify_event) char buffer[4096];
        const ssize_t n = ::read(watch, buffer, sizeof buffer);
        for (ssize_t at = 0; at < n && !killed;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            const QByteArray name = event->len > 0 ? QByteArray(event->name) : QByteArray();
            if (name.contains("DT_") || name == QFile::encodeName(lgn)) {
                const QString children =
                    QString::fromLatin1(readAll(QStringLiteral("/proc/%1/task/%1/children").arg(parent.processId())));
                for (const QString &pid : children.split(' ', Qt::SkipEmptyParts))
                    killed = ::kill(pid.toInt(), SIGKILL) == 0 || killed;
            }
            at += sizeof(inotify_event) + event->len;
        }
    }
    ::close(watch);
    ASSERT_TRUE(parent.waitForFinished(60000));
    ASSERT_TRUE(killed) << "the components file was never begun";
    const QString said = QString::fromUtf8(parent.readAllStandardError());
    const bool oldInput = readAll(out + lgn) == "<ancien/>", oldComponents = readAll(out + dt) == "<ancien/>";
    EXPECT_EQ(oldInput, oldComponents) << said.toStdString();
}

TEST_F(Lotcourier, aProjectWithoutItemsNamesOneFileInTheOutputFolder)
{
    // A project without items, whose name would climb out of the folder.
    sql(sai, QStringLiteral("INSERT INTO tbl_Projet (IdProjet, PtrIdClient, tNomProjet, PtrIdClassement) VALUES "
                            "(2, 1, '../../evasion', 99)"));
    // No free field shows at the client's level.
    sql(par, QStringLiteral("UPDATE tbl_Id SET INF_bVisibleClient = 0"));
    const Sortie r = exporter({QStringLiteral("IdDossier=2"), QStringLiteral("Path=") + out});
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    const QStringList files = QDir(out).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 2) << files.join(' ').toStdString();
    EXPECT_TRUE(files.at(0).startsWith(QStringLiteral("DT_"))) << files.at(0).toStdString();
    EXPECT_TRUE(files.at(1).startsWith(QStringLiteral("LGN_"))) << files.at(1).toStdString();
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    pugi::xml_document input;
    const QByteArray raw = readAll(out + files.at(1));
    ASSERT_TRUE(input.load_buffer(raw.constData(), raw.size()));
    const pugi::xml_node root = input.child("ExportationSaisieFerlinNOX");
    EXPECT_EQ(childNames(root.child("Clients").child("Client")).last(), QStringLiteral("PtrConditions"));
    const pugi::xml_node dossier = root.child("Dossiers").child("Dossier");
    EXPECT_EQ(text(dossier, "NomDossier"), QStringLiteral("../../evasion"));
    // A class that does not exist is said and written empty; the export goes on.
    EXPECT_TRUE(r.errors.contains(QStringLiteral("Bad Classement ! 99"))) << r.errors.toStdString();
    EXPECT_EQ(text(dossier, "Classement"), QString());
    EXPECT_EQ(text(dossier, "PtrClassement"), QStringLiteral("99"));
    EXPECT_TRUE(childNames(dossier.child("Reperes")).isEmpty());
    EXPECT_EQ(readAll(out + files.at(0)),
              QByteArray("<ExportationComposantsChargesFerlinNOX><Reperes/></ExportationComposantsChargesFerlinNOX>"));
}

TEST_F(Lotcourier, theProjectNameFollowsThePrefixAsItIs)
{
    // The name never stands first in the file name: it once lost a leading
    // "-" and became "_" when empty, and the receiving system missed it.
    const struct {
        int id;
        const char *name;
        const char *inFileName;
    } cases[] = {{2, "-rf .x", "-rf .x"}, {3, "", ""}, {4, "../a/b", ".._a_b"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        sql(sai, QStringLiteral("INSERT INTO tbl_Projet (IdProjet, PtrIdClient, tNomProjet) VALUES (%1, 1, '%2')")
                     .arg(c.id)
                     .arg(QString::fromUtf8(c.name)));
        const QString folder = out + QString::number(c.id) + '/';
        ASSERT_TRUE(QDir().mkpath(folder));
        const Sortie r = exporter({QStringLiteral("IdDossier=%1").arg(c.id), QStringLiteral("Path=") + folder});
        ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
        const QString name = QString::fromUtf8(c.inFileName);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                  QStringList({"DT_" + name + ".xml", "LGN_" + name + ".xml"}));
    }
}

// Each drawing file was removed before its new one was written: a run killed
// at that moment, or stopped there by a full disk, lost the previous picture;
// and the killed run's temporary file stayed in the folder for good. The
// previous picture now stays until the new one is whole, and the next run
// removes what the dead run left.
TEST_F(Lotcourier, aRunCutShortWhileItWritesADrawingKeepsThePreviousOne)
{
    // The first item's picture, large enough for a file-size limit that
    // leaves the program's smaller files alone.
    sql(sai, QStringLiteral("UPDATE tbl_Elevation SET binWMF = binWMF || zeroblob(200000) WHERE lIdCompteur = 1"));
    const QByteArray picture =
        sql(sai, QStringLiteral("SELECT binWMF FROM tbl_Elevation WHERE lIdCompteur = 1"))[0][0].toByteArray();
    const QString drawing = QStringLiteral("DES_1.wmf");
    const struct {
        const char *name;
        bool killed; // else the disk is full
    } cases[] = {{"killed", true}, {"disk full", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        put(out + drawing, "ancien");
        if (c.killed) {
            QProcess parent;
            ASSERT_NO_FATAL_FAILURE(demarrer(parent, drawing));
            Arrete stopped{stoppedchild::stoppedChild(parent)};
            ASSERT_NE(stopped.pid, 0) << "the program never began " << drawing.toStdString();
            ::kill(std::exchange(stopped.pid, 0), SIGKILL);
            ASSERT_TRUE(parent.waitForFinished(60000));
            // The dead run's temporary file is there until a later run.
            EXPECT_FALSE(hidden(out).isEmpty());
        } else {
            Sortie r;
            {
                const FileSizeLimit limit(picture.size() / 2);
                r = exporter({QStringLiteral("IdDossier=1"), QStringLiteral("Path=") + out});
            }
            EXPECT_TRUE(r.errors.contains(QLatin1String("ended with status 1"))) << r.errors.toStdString();
            EXPECT_TRUE(r.errors.contains(out + drawing)) << r.errors.toStdString();
        }
        EXPECT_EQ(readAll(out + drawing), QByteArray("ancien"));
    }
    const Sortie next = exporter({QStringLiteral("IdDossier=1"), QStringLiteral("Path=") + out});
    ASSERT_EQ(next.exitCode, 0) << next.errors.toStdString();
    EXPECT_EQ(readAll(out + drawing), picture);
    EXPECT_EQ(hidden(out), QStringList());
}

// A run's temporary file is its own while the run lives: another run in the
// same folder leaves it, and the first run, continued, ends well.
TEST_F(Lotcourier, anotherRunLeavesALiveRunsTemporaryFile)
{
    QProcess first;
    ASSERT_NO_FATAL_FAILURE(demarrer(first, lgn));
    Arrete stopped{stoppedchild::stoppedChild(first)};
    ASSERT_NE(stopped.pid, 0) << "the program never began its input file";
    const QStringList itsOwn = hidden(out);
    ASSERT_EQ(itsOwn.size(), 1) << itsOwn.join(' ').toStdString();

    const Sortie second = exporter({QStringLiteral("IdDossier=1"), QStringLiteral("Path=") + out});
    EXPECT_EQ(second.exitCode, 0) << second.errors.toStdString();
    EXPECT_TRUE(QFile::exists(out + itsOwn.at(0)));

    ::kill(stopped.pid, SIGCONT);
    ASSERT_TRUE(first.waitForFinished(60000));
    stopped.pid = 0;
    const QString said = QString::fromUtf8(first.readAllStandardError());
    EXPECT_EQ(first.exitCode(), 0) << said.toStdString();
    EXPECT_FALSE(said.contains(QLatin1String("status"))) << said.toStdString();
    EXPECT_EQ(hidden(out), QStringList());
}

// The input file took its name, then the components file could not (a folder
// or an immutable file in its place): the new input file stood beside the
// previous run's components file. The previous input file is put back (none
// stays when there was none).
TEST_F(Lotcourier, aComponentsFileThatCannotTakeItsNameLeavesThePreviousInputFile)
{
    const struct {
        const char *name;
        bool previousInput;
        bool immutable; // else a folder
    } cases[] = {
        {"a folder in its place", true, false},
        {"a folder in its place, no input file before", false, false},
        {"an immutable file in its place", true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(out).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(out));
        if (c.previousInput)
            put(out + lgn, "<ancien/>");
        if (c.immutable) {
            put(out + dt, "<ancien/>");
            if (::geteuid() != 0 || lancer(QStringLiteral("chattr"), {QStringLiteral("+i"), out + dt}).exitCode != 0) {
                std::cout << "[ SKIPPED ] " << c.name << ": needs root and chattr on this file system\n";
                continue;
            }
        } else {
            ASSERT_TRUE(QDir().mkdir(out + dt));
        }
        const Sortie r = exporter({QStringLiteral("IdDossier=1"), QStringLiteral("Path=") + out});
        if (c.immutable)
            lancer(QStringLiteral("chattr"), {QStringLiteral("-i"), out + dt});
        EXPECT_TRUE(r.errors.contains(QLatin1String("ended with status 1"))) << r.errors.toStdString();
        EXPECT_TRUE(r.errors.contains(QStringLiteral("Impossible d'écrire le fichier ") + out + dt))
            << r.errors.toStdString();
        EXPECT_EQ(readAll(out + lgn), c.previousInput ? QByteArray("<ancien/>") : QByteArray());
        EXPECT_EQ(QFile::exists(out + lgn), c.previousInput);
        if (c.immutable) {
            EXPECT_EQ(readAll(out + dt), QByteArray("<ancien/>"));
        }
        EXPECT_EQ(hidden(out), QStringList());
    }
}

// An amount beyond the currency range was written "****" in a run that ended
// well, and a price that is not a number (infinite, or the text "NaN") was
// written "0.00"; so were lengths and quantities that are not numbers ("0",
// "NaN"), and a text in a price column read as 0. The run now says which
// item, field and element hold it and fails. A refused run left its drawing
// files, new ones beside the previous run's XML files that no longer matched
// them, and its message named the components file only: it now leaves the
// folder as it was, a fresh one empty, and says that nothing was written.
TEST_F(Lotcourier, anAmountBeyondTheCurrencyRangeFailsTheRunAndIsNamed)
{
    // The folder of a previous good export, and a fresh one.
    const Sortie good = exporter({QStringLiteral("IdDossier=1"), QStringLiteral("Path=") + out});
    ASSERT_EQ(good.exitCode, 0) << good.errors.toStdString();
    const QMap<QString, QByteArray> previous = contents(out);
    ASSERT_TRUE(previous.contains(QStringLiteral("DES_1.wmf")) && previous.contains(lgn) && previous.contains(dt))
        << previous.keys().join(' ').toStdString();
    const QString fresh = dir.filePath(QStringLiteral("fresh")) + '/';
    ASSERT_TRUE(QDir().mkpath(fresh));
    const struct {
        const char *name;
        QString database; // sai or fab
        QString change, undo;
        QString said;
        const char *element;
    } cases[] = {
        {"a price", sai, "UPDATE tbl_Elevation_Prix SET curPrixDevis = 1e20 WHERE iPtrIdElevation = 2",
         "UPDATE tbl_Elevation_Prix SET curPrixDevis = 0 WHERE iPtrIdElevation = 2", QString::fromUtf8("repère 2"),
         "PrixDevis"},
        {"a sum of prices", sai,
         "UPDATE tbl_Elevation_Prix SET CurPrixBrut = 9e14, curPrixBrutVolet = 9e14 WHERE iPtrIdElevation = 3",
         "UPDATE tbl_Elevation_Prix SET CurPrixBrut = 0, curPrixBrutVolet = 0 WHERE iPtrIdElevation = 3",
         QString::fromUtf8("repère 3"), "PrixRevient"},
        {"a filling's price", fab,
         "UPDATE tbl_FabRemplissage SET curPrixChute = -1e20, bForfait = -1 WHERE PtrIdProjet = 1 AND "
         "iPtrIdElevation = 1",
         "UPDATE tbl_FabRemplissage SET curPrixChute = 0 WHERE PtrIdProjet = 1 AND iPtrIdElevation = 1",
         QString::fromUtf8("repère 1, remplissage "), "Prix"},
        {"an infinite price", sai, "UPDATE tbl_Elevation_Prix SET curPrixDevis = 9e999 WHERE iPtrIdElevation = 2",
         "UPDATE tbl_Elevation_Prix SET curPrixDevis = 0 WHERE iPtrIdElevation = 2", QString::fromUtf8("repère 2"),
         "PrixDevis"},
        {"minus infinity in a sum", sai,
         "UPDATE tbl_Elevation_Prix SET curPrixBrutVolet = -9e999 WHERE iPtrIdElevation = 3",
         "UPDATE tbl_Elevation_Prix SET curPrixBrutVolet = 0 WHERE iPtrIdElevation = 3", QString::fromUtf8("repère 3"),
         "PrixRevient"},
        {"the text NaN in a sum", sai, "UPDATE tbl_Elevation_Prix SET CurPrixBrut = 'NaN' WHERE iPtrIdElevation = 3",
         "UPDATE tbl_Elevation_Prix SET CurPrixBrut = 0 WHERE iPtrIdElevation = 3", QString::fromUtf8("repère 3"),
         "PrixRevient"},
        {"the text NaN in a filling's price by its surface", fab,
         "UPDATE tbl_FabRemplissage SET curPrixChute = 'NaN', bForfait = 0 WHERE PtrIdProjet = 1 AND "
         "iPtrIdElevation = 1",
         "UPDATE tbl_FabRemplissage SET curPrixChute = 0 WHERE PtrIdProjet = 1 AND iPtrIdElevation = 1",
         QString::fromUtf8("repère 1, remplissage "), "Prix"},
        // Prices and labour held in single precision are checked as well.
        {"an infinite price of a supplementary article", sai,
         "UPDATE tbl_Elevation_Details SET sPrix = 9e999 WHERE tType = 'A' AND iPtrIdElevation = 32767",
         "UPDATE tbl_Elevation_Details SET sPrix = 0 WHERE tType = 'A' AND iPtrIdElevation = 32767",
         QString::fromUtf8("dossier 1, article "), "Prix"},
        {"the text NaN as a labour cost", fab,
         "UPDATE tbl_FabMo SET sPrixUnite = 'NaN' WHERE PtrIdProjet = 1 AND iPtrIdElevation = 1 AND PtrIdPosteMo = 1",
         "UPDATE tbl_FabMo SET sPrixUnite = 0.75 WHERE PtrIdProjet = 1 AND iPtrIdElevation = 1 AND PtrIdPosteMo = 1",
         QString::fromUtf8("repère 1, main d'oeuvre "), "Cout"},
        {"infinite labour units", fab,
         "UPDATE tbl_FabMo SET sUniteMo = -9e999 WHERE PtrIdProjet = 1 AND iPtrIdElevation = 1 AND PtrIdPosteMo = 1",
         "UPDATE tbl_FabMo SET sUniteMo = 6 WHERE PtrIdProjet = 1 AND iPtrIdElevation = 1 AND PtrIdPosteMo = 1",
         QString::fromUtf8("repère 1, main d'oeuvre "), "Heures"},
        // Texts that are not numbers read as 0, or as another price; lengths
        // and quantities were written "0" and "NaN".
        {"the text -Infinity as a filling's price", fab,
         "UPDATE tbl_FabRemplissage SET curPrixChute = '-Infinity', bForfait = -1 WHERE PtrIdProjet = 1 AND "
         "iPtrIdElevation = 1",
         "UPDATE tbl_FabRemplissage SET curPrixChute = 0 WHERE PtrIdProjet = 1 AND iPtrIdElevation = 1",
         QString::fromUtf8("repère 1, remplissage "), "Prix"},
        {"the text abc as a sale price", sai,
         "CREATE TABLE sauve AS SELECT rowid AS r, CurPrixVente AS v FROM tbl_Elevation_Prix;"
         "UPDATE tbl_Elevation_Prix SET CurPrixVente = 'abc' WHERE iPtrIdElevation = 3",
         "UPDATE tbl_Elevation_Prix SET CurPrixVente = (SELECT v FROM sauve WHERE r = tbl_Elevation_Prix.rowid);"
         "DROP TABLE sauve",
         QString::fromUtf8("repère 3"), "PrixVente"},
        {"an infinite component length", fab,
         "CREATE TABLE sauve AS SELECT rowid AS r, sLongueurHT AS l FROM tbl_FabComposant;"
         "UPDATE tbl_FabComposant SET sLongueurHT = 9e999 WHERE PtrIdProjet = 1",
         "UPDATE tbl_FabComposant SET sLongueurHT = (SELECT l FROM sauve WHERE r = tbl_FabComposant.rowid);"
         "DROP TABLE sauve",
         QString::fromUtf8(" (sLongueurHT)"), "Dimension"},
        {"the text NaN as an item's quantity", sai,
         "CREATE TABLE sauve AS SELECT rowid AS r, iQuantite AS q FROM tbl_Elevation;"
         "UPDATE tbl_Elevation SET iQuantite = 'NaN' WHERE iIdElevation = 2",
         "UPDATE tbl_Elevation SET iQuantite = (SELECT q FROM sauve WHERE r = tbl_Elevation.rowid);"
         "DROP TABLE sauve",
         QString::fromUtf8("repère 2"), "Quantite"},
        // Environment variables were written "inf", "NaN" or "NON" and an
        // information's position "nan".
        {"the text -Infinity as an item's variable", sai,
         "CREATE TABLE sauve AS SELECT rowid AS r, dValue AS v FROM tbl_VariablesENV;"
         "UPDATE tbl_VariablesENV SET dValue = '-Infinity' WHERE tOrigine = 'R' AND PtrId = 2",
         "UPDATE tbl_VariablesENV SET dValue = (SELECT v FROM sauve WHERE r = tbl_VariablesENV.rowid);"
         "DROP TABLE sauve",
         QString::fromUtf8("repère 2 « "), "Valeur"},
        {"an infinite yes/no variable of the project", sai,
         "CREATE TABLE sauve AS SELECT rowid AS r, dValue AS v FROM tbl_VariablesENV;"
         "UPDATE tbl_VariablesENV SET dValue = 9e999 WHERE tOrigine = 'D' AND dValue = -1",
         "UPDATE tbl_VariablesENV SET dValue = (SELECT v FROM sauve WHERE r = tbl_VariablesENV.rowid);"
         "DROP TABLE sauve",
         QString::fromUtf8(", variable PoigneeSecu"), "Valeur"},
        {"the text NaN as an information's position", fab,
         "CREATE TABLE sauve AS SELECT rowid AS r, sPosition AS p FROM tbl_FabComposInfo;"
         "UPDATE tbl_FabComposInfo SET sPosition = 'NaN' WHERE oTypeInfo = 3 AND iPtrIdElevation = 1",
         "UPDATE tbl_FabComposInfo SET sPosition = (SELECT p FROM sauve WHERE r = tbl_FabComposInfo.rowid);"
         "DROP TABLE sauve",
         QString::fromUtf8("repère 1, information "), "Valeur"},
        // The project's own rows were named "repère 32767".
        {"the text NaN as an information's position of the project", fab,
         "INSERT INTO tbl_FabComposInfo (PtrIdProjet, iPtrIdElevation, oTypeInfo, iPtrIdComposant, PtrId, sPosition, "
         "PtrIdNclCalc) VALUES (1, 32767, 3, 0, 20, 'NaN', 0)",
         "DELETE FROM tbl_FabComposInfo WHERE iPtrIdElevation = 32767",
         QString::fromUtf8("dossier 1 « Villa Les Tilleuls », information "), "Valeur"},
        // Labour units 'NaN' on item 3: the components file is refused after
        // every drawing was written.
        {"the text NaN as labour units of item 3", fab,
         "CREATE TABLE sauve AS SELECT rowid AS r, sUniteMO AS u FROM tbl_FabMO;"
         "UPDATE tbl_FabMO SET sUniteMO = 'NaN' WHERE iPtrIdElevation = 3",
         "UPDATE tbl_FabMO SET sUniteMO = (SELECT u FROM sauve WHERE r = tbl_FabMO.rowid);"
         "DROP TABLE sauve",
         QString::fromUtf8("repère 3, main d'oeuvre "), "Heures"},
        // A list variable's key and a yes/no too wide for a whole number of
        // their type were written empty, "NON" or as another key.
        {"a list variable of the project too wide for its key", sai,
         "UPDATE tbl_VariablesENV SET dValue = 4294967297 WHERE tOrigine = 'D' AND dValue = -10000001",
         "UPDATE tbl_VariablesENV SET dValue = -10000001 WHERE tOrigine = 'D' AND dValue = 4294967297",
         QString::fromUtf8(", variable CouleurJoint"), "Valeur"},
        {"1e10 in a list variable of the project", sai,
         "UPDATE tbl_VariablesENV SET dValue = 1e10 WHERE tOrigine = 'D' AND dValue = -10000001",
         "UPDATE tbl_VariablesENV SET dValue = -10000001 WHERE tOrigine = 'D' AND dValue = 1e10",
         QString::fromUtf8(", variable CouleurJoint"), "Valeur"},
        {"1e10 in a yes/no variable of the project", sai,
         "UPDATE tbl_VariablesENV SET dValue = 1e10 WHERE tOrigine = 'D' AND dValue = -1",
         "UPDATE tbl_VariablesENV SET dValue = -1 WHERE tOrigine = 'D' AND dValue = 1e10",
         QString::fromUtf8(", variable PoigneeSecu"), "Valeur"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        sql(c.database, c.change);
        for (const QString &folder : {out, fresh}) {
            SCOPED_TRACE(folder.toStdString());
            const Sortie r = exporter({QStringLiteral("IdDossier=1"), QStringLiteral("Path=") + folder});
            EXPECT_TRUE(r.errors.contains(QLatin1String("ended with status 1"))) << r.errors.toStdString();
            EXPECT_TRUE(r.errors.contains(c.said)) << r.errors.toStdString();
            EXPECT_TRUE(r.errors.contains(QStringLiteral(", ") + QLatin1String(c.element) + QLatin1Char('.')))
                << r.errors.toStdString();
            EXPECT_TRUE(r.errors.contains(QStringLiteral("Aucun fichier de l'exportation n'est écrit : ni ") + lgn +
                                          QStringLiteral(", ni ") + dt + QStringLiteral(", ni les dessins DES_")))
                << r.errors.toStdString();
            const QMap<QString, QByteArray> expected = folder == out ? previous : QMap<QString, QByteArray>();
            EXPECT_EQ(contents(folder), expected) << contents(folder).keys().join(' ').toStdString();
        }
        sql(c.database, c.undo);
    }
}

// The output folder renamed away once the run had begun, and a link to
// another of the user's folders put in its place: every drawing file went
// into the folder linked to, overwriting the user's own DES_7.wmf there, and
// the two XML temporary files stayed behind. The folder is opened once: the
// run writes, names and, when it fails, removes all its files in the folder
// it opened (now under its new name), and none in the folder linked to.
TEST_F(Lotcourier, anOutputFolderSwappedForALinkDuringTheRunGetsEveryFile)
{
    const QString moved = dir.filePath(QStringLiteral("moved")) + '/';
    const QString other = dir.filePath(QStringLiteral("other")) + '/';
    const struct {
        const char *name;
        bool blocked; // a folder stands in the components file's place
    } cases[] = {{"the run goes on", false}, {"the components file cannot take its name", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(dir.filePath(QStringLiteral("out"))); // the link of the previous case
        for (const QString &folder : {out, moved, other})
            QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(out) && QDir().mkpath(other));
        put(other + QStringLiteral("DES_7.wmf"), "mine");
        if (c.blocked) {
            ASSERT_TRUE(QDir().mkdir(out + dt));
        }

        QProcess parent;
        ASSERT_NO_FATAL_FAILURE(demarrer(parent, lgn));
        Arrete stopped{stoppedchild::stoppedChild(parent)};
        ASSERT_NE(stopped.pid, 0) << "the program never began its input file";
        const QByteArray named = QFile::encodeName(dir.filePath(QStringLiteral("out")));
        ASSERT_EQ(::rename(named.constData(), QFile::encodeName(dir.filePath(QStringLiteral("moved"))).constData()), 0);
        ASSERT_EQ(::symlink(QFile::encodeName(other).constData(), named.constData()), 0);
        ::kill(std::exchange(stopped.pid, 0), SIGCONT);
        ASSERT_TRUE(parent.waitForFinished(60000));
        const QString said = QString::fromUtf8(parent.readAllStandardError());

        EXPECT_EQ(QDir(other).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("DES_7.wmf")});
        EXPECT_EQ(readAll(other + QStringLiteral("DES_7.wmf")), QByteArray("mine"));
        EXPECT_EQ(hidden(moved), QStringList());
        // A run that fails names none of its files, drawings included.
        const QStringList drawings = QDir(moved).entryList({QStringLiteral("DES_*.wmf")}, QDir::Files);
        EXPECT_EQ(drawings.contains(QStringLiteral("DES_7.wmf")), !c.blocked) << drawings.join(' ').toStdString();
        if (c.blocked) {
            EXPECT_TRUE(said.contains(QLatin1String("ended with status 1"))) << said.toStdString();
            EXPECT_TRUE(said.contains(QStringLiteral("Impossible d'écrire le fichier ") + out + dt))
                << said.toStdString();
            EXPECT_FALSE(QFile::exists(moved + lgn));
        } else {
            EXPECT_EQ(parent.exitCode(), 0) << said.toStdString();
            EXPECT_TRUE(QFileInfo(moved + lgn).isFile() && QFileInfo(moved + dt).isFile()) << said.toStdString();
        }
    }
}

// An output folder named through the user's own link was refused with no
// file written. The user's (or root's) link is followed once, when the
// folder is opened, and every file lands in the folder it names; a link of
// another user stays refused and nothing is written anywhere.
TEST_F(Lotcourier, anOutputFolderNamedThroughTheUsersOwnLinkIsFollowedOnceAndAnotherUsersIsRefused)
{
    const QString real = dir.filePath(QStringLiteral("real")) + '/';
    const QString link = dir.filePath(QStringLiteral("lien"));
    const struct {
        const char *name;
        bool relative;
        uid_t owner; // 0: the link stays this user's
        bool followed;
    } cases[] = {{"own link, absolute", false, 0, true},
                 {"own link, relative", true, 0, true},
                 {"another user's link", false, 65534, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.owner != 0 && ::geteuid() != 0) {
            std::cout << "[  SKIPPED ] " << c.name << ": giving a link to another user needs root\n";
            continue;
        }
        QDir(real).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(real));
        QFile::remove(link);
        const QByteArray target = c.relative ? QByteArray("real") : QFile::encodeName(real);
        ASSERT_EQ(::symlink(target.constData(), QFile::encodeName(link).constData()), 0);
        if (c.owner != 0) {
            ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), c.owner, c.owner), 0);
        }
        const Sortie r = exporter({QStringLiteral("IdDossier=1"), QStringLiteral("Path=") + link + '/'});
        EXPECT_FALSE(r.errors.contains(QLatin1String("did not signal"))) << r.errors.toStdString();
        if (c.followed) {
            EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
            EXPECT_TRUE(QFileInfo(real + lgn).isFile() && QFileInfo(real + dt).isFile())
                << QDir(real).entryList(QDir::Files).join(' ').toStdString();
            EXPECT_EQ(hidden(real), QStringList());
        } else {
            EXPECT_EQ(r.exitCode, 1) << r.errors.toStdString();
            EXPECT_TRUE(r.errors.contains(QLatin1String("est un lien symbolique"))) << r.errors.toStdString();
            EXPECT_EQ(QDir(real).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        }
    }
}

// A co-worker gave the input file's name, in a shared sticky folder, to a
// world-writable file of the user's (a hard link): the new input file took
// that file's mode, 0666, and the co-worker could rewrite the export. A file
// with another name lends no mode; the linked file itself is left as it was.
TEST_F(Lotcourier, anInputFileNameLinkedToAWorldWritableFileLendsItNoMode)
{
    ASSERT_EQ(::chmod(QFile::encodeName(out).constData(), 01777), 0);
    const QString victim = dir.filePath(QStringLiteral("victim.xml"));
    put(victim, "<sien/>");
    ASSERT_EQ(::chmod(QFile::encodeName(victim).constData(), 0666), 0);
    ASSERT_EQ(::link(QFile::encodeName(victim).constData(), QFile::encodeName(out + lgn).constData()), 0);
    const mode_t before = ::umask(022);
    const Sortie r = exporter({QStringLiteral("IdDossier=1"), QStringLiteral("Path=") + out});
    ::umask(before);
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    struct stat exported {
    };
    ASSERT_EQ(::stat(QFile::encodeName(out + lgn).constData(), &exported), 0);
    EXPECT_EQ(exported.st_mode & 07777, mode_t(0644)) << std::oct << (exported.st_mode & 07777);
    EXPECT_EQ(exported.st_nlink, 1u);
    EXPECT_EQ(readAll(victim), QByteArray("<sien/>"));
    struct stat linked {
    };
    ASSERT_EQ(::stat(QFile::encodeName(victim).constData(), &linked), 0);
    EXPECT_EQ(linked.st_mode & 07777, mode_t(0666));
}

} // namespace
