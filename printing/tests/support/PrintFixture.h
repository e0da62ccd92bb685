// What every print-engine test starts from: an installation folder with a
// captions database (the engine's words in French), the settings flags the
// engine reads, the PDF and program folders, messages recorded and answered,
// program ends observed, printers replaced by a recorder, the engine's state
// as at the start of a run, the print window as the view of jobs (as
// foliopress registers it) and one job, `job`, for the test to compose.
#pragma once

#include "datalayer/schema/Fixture.h"
#include "datalayer/startup/Folders.h"
#include "datalayer/startup/Startup.h"
#include "framework/StartupState.h"
#include "framework/Translation.h"
#include "framework/data/DataLayerLink.h"
#include "platform/os/MessageSink.h"
#include "platform/os/ProgramEnd.h"
#include "platform/os/tests/QtPrinters.h"
#include "platform/print/PrintOutput.h"
#include "printing/dossier/DossierJob.h"
#include "printing/engine/PrintEngine.h"
#include "printing/engine/PrintTables.h"
#include "printing/frmImprimer.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

// The operations of one kind on a page, in drawing order.
template <typename Op> QList<Op> opsOf(const platform::PrintPage &page)
{
    QList<Op> out;
    for (const platform::DrawOp &op : page.ops)
        if (const auto *o = std::get_if<Op>(&op))
            out << *o;
    return out;
}

class PrintFixture : public ::testing::Test
{
protected:
    schema::Fixture fx;
    QVariantMap flags;
    QList<platform::Message> messages;
    QStringList printers{QStringLiteral("Atelier")};
    QString defaultPrinter;       // the system's default ("" none)
    QString missingDefault;       // a default named but not there
    bool printerTakesJobs = true; // false: the print system creates no job
    double printerBorder = 0;     // the printer's unprintable bottom border, twips
    QList<platform::PrintRequest> printed;
    int ends = 0;
    printing::DossierJob job; // the job the test composes

    void SetUp() override
    {
        printing::resetPrintEngine();
        printing::frmImprimer::enregistrerFenetre();
        framework::resetStartupState();
        framework::resetDataLayerLink();
        framework::resetTranslation();
        datalayer::resetFolders();
        const QString captions = fx.create(schema::Kind::Captions);
        framework::CheminMdb = QFileInfo(captions).absolutePath() + "/";
        auto row = [](const char *key, const char *wording) {
            return QVariantMap{{"tRefTraduction", QString::fromUtf8(key)},
                               {"tTraduction", QString::fromUtf8(wording)},
                               {"tFonctionLogiciel", "I"}};
        };
        fx.insert(captions, "tbl_FRA_BEL",
                  {row("PageDe", "de"), row("(Inconnu)", "(Inconnu)"), row("PageEntiere", "Page entière"),
                   row("LargeurPage", "Largeur de page"), row("DeuxPages", "Deux pages"),
                   row("AucuneImprimanteDefinie!", "Aucune imprimante définie !"),
                   row("Imprimante # indisponible!", "Imprimante # indisponible !")});
        framework::LangueEcran = 1;
        framework::TitreApplication = "KAV";
        datalayer::VersionTexte = "v1.2.3 01/02/24 10:00";
        datalayer::CheminProgramme = fx.dir();
        datalayer::CheminPDF = fx.dir() + "PDF/";
        datalayer::CheminTrf = fx.dir() + "Trf/";
        QDir().mkpath(datalayer::CheminPDF);
        flags = {{"E_Imp_Glo_Ma_Gauche", 1.5},
                 {"E_Imp_Glo_Ma_Droite", 1.0},
                 {"E_Imp_Glo_Ma_Haut", 1.5},
                 {"E_Imp_Glo_Ma_Bas", 1.0},
                 {"E_Imp_Glo_FontName", "Arial"},
                 {"S_Imp_Glo_AffichageParPreference", 4},
                 {"E_Divers_NomSociete", "Menuiserie Dupont"}};
        framework::sys_FlagGet = [this](const QString &name) {
            EXPECT_TRUE(flags.contains(name)) << name.toStdString();
            return flags.value(name);
        };
        platform::setMessageSink([this](const platform::Message &m) {
            messages << m;
            return platform::defaultAnswer(m.style);
        });
        platform::setEndHook([this](int) { ++ends; });
        platform::setPrinterHooks({[this] { return printers; },
                                   [this](const platform::PrintDocument &, const platform::PrintRequest &r) {
                                       printed << r;
                                       return printerTakesJobs;
                                   },
                                   [this](QString *missing) {
                                       if (missing)
                                           *missing = missingDefault;
                                       return defaultPrinter;
                                   },
                                   [this](const QString &) { return printerBorder; }});
    }

    void TearDown() override
    {
        job.fermerVue();
        printing::setFabriqueVue({});
        printing::frmImprimer::unload();
        printing::resetPrintEngine();
        platform::setPrinterHooks({});
        platform::setEndHook({});
        platform::setMessageSink({});
        framework::resetTranslation();
        framework::resetDataLayerLink();
        framework::resetStartupState();
        datalayer::resetFolders();
        datalayer::VersionTexte.clear();
    }

    // The job state of an archive dossier page: parameterised margins, a
    // two-cell title strip.
    void jobState(const QString &name = "Document archivage") { jobState(job, name); }
    static void jobState(printing::PrintJob &j, const QString &name = "Document archivage")
    {
        j.NomDocument = name;
        j.MargesParametrees = true;
        j.CellulesBandeau = QStringList{"Projet A", "Client B"};
        j.NbCellulesBandeau = 2;
    }

    // Declares a column of the current layout.
    void column(int i, const QString &caption, int width, int alignH = 0)
    {
        printing::ColonneTableau &c = job.ColonnesTableau.Colonnes[i];
        c.Caption = caption;
        c.Largeur = width;
        c.AlignH = alignH;
        c.AlignV = 1;
    }

    // Sets the cells of the current layout and emits the row.
    void row(const QStringList &cells)
    {
        for (int i = 0; i < cells.size(); ++i)
            job.ColonnesTableau.Colonnes[i + 1].Texte = cells[i];
        printing::AjouterLigneTableau(job);
    }

    QStringList messageTexts() const
    {
        QStringList out;
        for (const platform::Message &m : messages)
            out << m.text;
        return out;
    }

    static QString run(const QString &program, const QStringList &args)
    {
        QProcess p;
        p.start(program, args);
        EXPECT_TRUE(p.waitForFinished(30000));
        return QString::fromUtf8(p.readAllStandardOutput());
    }
};
