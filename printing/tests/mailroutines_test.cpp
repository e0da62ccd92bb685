// Mail and shell routines: the exact helper and arguments each hands to the
// desktop opener, and what a helper that does not start gives.
#include "platform/DesktopOpener.h"
#include "printing/MailRoutines.h"
#include "support/PrintFixture.h"

#include <QUrlQuery>

using namespace printing;

namespace {

struct Start {
    QString program;
    QStringList arguments;
    bool wait = false;
};

class MailRoutines : public PrintFixture
{
protected:
    QList<Start> starts;
    platform::DesktopLaunch answer{true, 4242, 0};

    void SetUp() override
    {
        PrintFixture::SetUp();
        platform::setDesktopOpener([this](const QString &program, const QStringList &arguments, bool wait) {
            starts << Start{program, arguments, wait};
            return answer;
        });
    }
    void TearDown() override
    {
        platform::setDesktopOpener({});
        PrintFixture::TearDown();
    }
    // The single xdg-open start's address.
    QString openedAddress()
    {
        EXPECT_EQ(starts.size(), 1);
        if (starts.size() != 1)
            return {};
        EXPECT_EQ(starts[0].program, "xdg-open");
        EXPECT_FALSE(starts[0].wait);
        EXPECT_EQ(starts[0].arguments.size(), 1);
        return starts[0].arguments.value(0);
    }
};

TEST_F(MailRoutines, mailtoAddresses)
{
    const struct {
        const char *what;
        QString to, cc, bcc, subject, body;
        QString expected;
    } cases[] = {
        {"bare address", "a@b.be", "", "", "", "", "mailto:a@b.be"},
        {"first part after ?", "a@b.be", "", "", "Offre", "", "mailto:a@b.be?Subject=Offre"},
        {"all parts", "a@b.be,c@d.be", "e@f.be", "g@h.be", "Offre 12", "Bonjour",
         "mailto:a@b.be,c@d.be?CC=e@f.be&BCC=g@h.be&Subject=Offre%2012&Body=Bonjour"},
        {"separators inside values", "a@b.be", "", "", "Prix & d?lais #3", "l1\nl2",
         "mailto:a@b.be?Subject=Prix%20%26%20d%3Flais%20%233&Body=l1%0Al2"},
    };
    for (const auto &c : cases) {
        starts.clear();
        EnvoyerMailto(nullptr, c.to, c.cc, c.bcc, c.subject, c.body, "");
        EXPECT_EQ(openedAddress(), c.expected) << c.what;
    }
    EXPECT_TRUE(messages.isEmpty());

    // What a mail handler reads back is the subject as written.
    const QUrlQuery query(QUrl(cases[3].expected).query());
    EXPECT_EQ(query.queryItemValue("Subject", QUrl::FullyDecoded), "Prix & d?lais #3");
}

TEST_F(MailRoutines, mailtoAttachmentIsSaidAndLeftOut)
{
    EnvoyerMailto(nullptr, "a@b.be", "", "", "", "", "/tmp/offre.pdf");
    EXPECT_EQ(messageTexts(), QStringList{"&Attach / &Attachment pas supportés !"});
    EXPECT_EQ(openedAddress(), "mailto:a@b.be");
}

TEST_F(MailRoutines, documentOpenedByTheDesktop)
{
    OuvrirDocumentShell(nullptr, "");
    EXPECT_TRUE(starts.isEmpty());
    OuvrirDocumentShell(nullptr, "/data/Projet A/offre; rm x.pdf");
    EXPECT_EQ(openedAddress(), "/data/Projet A/offre; rm x.pdf");

    answer = {};
    starts.clear();
    OuvrirDocumentShell(nullptr, "/data/plan.pdf");
    EXPECT_EQ(messageTexts(), QStringList{"xdg-open : /data/plan.pdf"});
}

TEST_F(MailRoutines, composerGetsTheMailAndItsAttachments)
{
    EXPECT_EQ(EnvoyerMailOutlook("a@b.be", "", "c@d.be", "Offre & plan", "Bonjour,\nci-joint.",
                                 {"/tmp/offre.pdf", "/tmp/plan -1.pdf"}),
              0);
    ASSERT_EQ(starts.size(), 1);
    EXPECT_EQ(starts[0].program, "xdg-email");
    EXPECT_TRUE(starts[0].wait);
    EXPECT_EQ(starts[0].arguments,
              (QStringList{"--utf8", "--bcc", "c@d.be", "--subject", "Offre & plan", "--body", "Bonjour,\nci-joint.",
                           "--attach", "/tmp/offre.pdf", "--attach", "/tmp/plan -1.pdf", "a@b.be"}));

    // No composer to start: an error number, never 0.
    answer = {true, 4243, 3};
    EXPECT_EQ(EnvoyerMailOutlook("a@b.be", "", "", "", "", {}), 3);
    answer = {};
    EXPECT_EQ(EnvoyerMailOutlook("a@b.be", "", "", "", "", {}), 429);
    answer = {true, 4244, -1}; // the helper crashed
    EXPECT_EQ(EnvoyerMailOutlook("a@b.be", "", "", "", "", {}), 429);
}

} // namespace
