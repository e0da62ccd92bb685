// The start parameters read from the hand-over file: every key reaches its
// own switch, only "-1" switches a view on, and missing keys give defaults.
#include "framework/Handover.h"
#include "platform/os/MessageSink.h"
#include "platform/os/ProgramEnd.h"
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

// A lot id that spelt no number ended the run, though the lot selects
// nothing: it is kept as 0 without a word. The ids that choose what is
// printed still refuse such a value.
TEST_F(StartParameters, OnlyTheIdsThatChooseWhatIsPrintedRefuseAValueThatIsNoId)
{
    QStringList said;
    platform::setMessageSink([&said](const platform::Message &m) {
        said << m.text;
        return platform::defaultAnswer(m.style);
    });
    int ended = -1;
    platform::setEndHook([&ended](int code) { ended = code; });
    const struct {
        QByteArray keys;
        bool ends;
        qint32 lot;
    } cases[] = {
        {"IdLot=abc", false, 0},    {"IdLot=12x", false, 0},   {"IdLot=1e400", false, 0},  {"IdLot= 7 ", false, 7},
        {"IdDossier=abc", true, 0}, {"IdRepere=12x", true, 0}, {"IdDossier=inf", true, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.keys.constData());
        said.clear();
        ended = -1;
        // The case's key first: of two lines of one key, the first is read.
        write("[Foliopress]\n" + c.keys + "\nIdDossier=12\n");
        if (c.ends) {
            EXPECT_THROW(printing::LireParametresDossier(parametres), platform::ProgramEnded);
            EXPECT_EQ(ended, 1);
            ASSERT_EQ(said.size(), 1);
            EXPECT_TRUE(said.first().contains(QString::fromLatin1(c.keys.left(c.keys.indexOf('=')))));
            continue;
        }
        printing::LireParametresDossier(parametres);
        EXPECT_EQ(ended, -1);
        EXPECT_TRUE(said.isEmpty()) << said.join('\n').toStdString();
        EXPECT_EQ(parametres.IdLot, c.lot);
        EXPECT_EQ(parametres.IdDossier, 12);
    }
    platform::setEndHook({});
    platform::setMessageSink({});
}

} // namespace
