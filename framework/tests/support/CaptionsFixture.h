// A small captions database for the translation tests: a few keys in the
// reference table tbl_FRA_BEL, in English (5), Belgian Dutch (3) and Dutch
// (4), with CheminMdb pointing at it. Every test starts with the captions
// closed and the warnings forgotten.
#pragma once

#include "datalayer/schema/Fixture.h"
#include "framework/data/DataLayerLink.h"
#include "framework/StartupState.h"
#include "framework/Translation.h"
#include "platform/os/MessageSink.h"

#include <QFileInfo>
#include <gtest/gtest.h>

// SetUp builds the database, points CheminMdb at it and collects messages; a test then calls
// language() before translating. The "(BE)" endings show which table a wording came from, so a
// test can tell a fallback from a direct hit.
class CaptionsFixture : public ::testing::Test
{
protected:
    schema::Fixture fx;
    QString captionsPath;
    QList<platform::Message> messages;
    // The sink reads this at each message, so a test may change it after SetUp.
    int answer = platform::AnswerOk;

    // The wording is a QVariant so that a row can hold Null as well as an empty text.
    static QVariantMap row(const QString &key, const QVariant &wording)
    {
        return {{"tRefTraduction", key}, {"tTraduction", wording}, {"tFonctionLogiciel", "I"}};
    }

    void SetUp() override
    {
        framework::resetStartupState();
        framework::resetDataLayerLink();
        framework::resetTranslation();
        captionsPath = fx.create(schema::Kind::Captions);
        // absolutePath() ends without a slash, and file names are appended directly to CheminMdb.
        framework::CheminMdb = QFileInfo(captionsPath).absolutePath() + "/";
        fx.insert(captionsPath, "tbl_FRA_BEL",
                  {row("Fichier", "Fichier (BE)"), row("Quitter", "Quitter (BE)"), row("Ouvrir", "Ouvrir (BE)"),
                   row("Vide", "Vide (BE)"), row("Nom", "Nom (BE)"), row("Non-specifie", "Non spécifié")});
        fx.insert(captionsPath, "tbl_ENG_GBR",
                  {row("Fichier", "File"), row("Enregistrer", "Save"), row("Nom", "Name  "),
                   row("état des lieux", "Inventory"), row("Francais", "French"), row("Neerlandais", "Dutch"),
                   row("Exportation", "Export"), row("Sans texte", QVariant()),
                   row(QString(63, 'k') + "x", "Long key")});
        // "Vide" has an empty wording here but a real one in tbl_FRA_BEL, which exercises the
        // fall-through.
        fx.insert(captionsPath, "tbl_NDL_BEL",
                  {row("Fichier", "Bestand (BE)"), row("Quitter", "Afsluiten"), row("Vide", "")});
        fx.insert(captionsPath, "tbl_NDL_NDL", {row("Fichier", "Bestand")});
        platform::setMessageSink([this](const platform::Message &m) {
            messages << m;
            return answer;
        });
    }

    void TearDown() override
    {
        // The lambda holds this fixture's address and must not outlive it.
        platform::setMessageSink({});
        framework::resetTranslation();
        framework::resetStartupState();
        framework::resetDataLayerLink();
    }

    void language(int code)
    {
        // Tables stay in memory once read, so they are closed before the language changes.
        framework::trd_CloseCaptions();
        framework::LangueEcran = code;
        // Code 4 falls back to 3 and code 12 to 7; the others get 0.
        framework::LangueAlternative = code == 4 ? 3 : code == 12 ? 7 : 0;
    }
};
