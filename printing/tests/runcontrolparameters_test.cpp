// The start parameters read from the hand-over file: every key reaches its
// own switch, only "-1" switches a view on, and missing keys give defaults.
#include "framework/Handover.h"
#include "platform/os/tests/QtPrinters.h"
#include "printing/RunControlParameters.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using printing::ParametresDossierRun;

const QList<std::pair<const char *, bool ParametresDossierRun::*>> kSwitches = {
    {"SupFab", &ParametresDossierRun::SupFab},
    {"SupSaisie", &ParametresDossierRun::SupSaisie},
    {"DossierDivers", &ParametresDossierRun::DossierDivers},
    {"DossierNegoce", &ParametresDossierRun::DossierNegoce},
    {"DossierRemarque", &ParametresDossierRun::DossierRemarque},
    {"Dossiertarifs", &ParametresDossierRun::Dossiertarifs},
    {"VueDessin", &ParametresDossierRun::VueDessin},
    {"VueVE", &ParametresDossierRun::VueVE},
    {"VueDescription", &ParametresDossierRun::VueDescription},
    {"VuePrix", &ParametresDossierRun::VuePrix},
    {"VueTarifs", &ParametresDossierRun::VueTarifs},
    {"VueRemarques", &ParametresDossierRun::VueRemarques},
    {"VueEnsemble", &ParametresDossierRun::VueEnsemble},
    {"VueComposants", &ParametresDossierRun::VueComposants},
    {"VueMO", &ParametresDossierRun::VueMO},
    {"VueUsinage", &ParametresDossierRun::VueUsinage},
    {"VueInfos", &ParametresDossierRun::VueInfos},
    {"VueMessage", &ParametresDossierRun::VueMessage},
    {"VueArticles", &ParametresDossierRun::VueArticles},
};

class StartParameters : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    ParametresDossierRun parametres; // read by every call, whatever it held

    void SetUp() override { framework::FichierProcessus = dir.path() + QStringLiteral("/ProcNOX.tmp"); }
    void TearDown() override { framework::FichierProcessus.clear(); }

    void write(const QByteArray &text)
    {
        QFile file(framework::FichierProcessus);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
};

TEST_F(StartParameters, EachSwitchIsReadFromItsOwnKeyAndOnlyMinusOneIsTrue)
{
    for (const auto &[key, member] : kSwitches) {
        for (const char *text : {"-1", "1", "True", "0"}) {
            write(QByteArray("[Foliopress]\n") + key + '=' + text + '\n');
            printing::LireParametresDossier(parametres);
            for (const auto &[other, otherMember] : kSwitches)
                EXPECT_EQ(parametres.*otherMember, other == key && QByteArray(text) == "-1")
                    << key << '=' << text << " -> " << other;
        }
    }
}

TEST_F(StartParameters, NumbersAndTextsAndTheirDefaults)
{
    write("[Foliopress]\nIdLot=4\nIdDossier=12\nIdRepere=40000\nNomPDF_Force=/tmp/a b.pdf\nNomFichier=x\n");
    printing::LireParametresDossier(parametres);
    EXPECT_EQ(parametres.IdLot, 4);
    EXPECT_EQ(parametres.IdDossier, 12);
    // Beyond 16 bits the number is kept, so it names no item rather than another one.
    EXPECT_EQ(parametres.IdRepere, 40000);
    EXPECT_EQ(parametres.NomPDF_Force, QStringLiteral("/tmp/a b.pdf"));

    write("[Autre]\nIdDossier=12\n");
    printing::LireParametresDossier(parametres);
    EXPECT_EQ(parametres.IdDossier, 0);
    EXPECT_EQ(parametres.IdRepere, 0);
    EXPECT_TRUE(parametres.NomPDF_Force.isEmpty());
}

} // namespace
