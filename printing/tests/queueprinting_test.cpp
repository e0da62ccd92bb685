// Printing in process on a real print queue (a private CUPS server,
// support/CupsServer.h): a job the user stops from its progress window,
// whether the job prints at its end or from the print window, reaches no
// queue and is not taken for printed; a queue that refuses jobs is said in
// the user's words from the print window too.
#include "support/CupsServer.h"
#include "support/PrintFixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QProgressDialog>
#include <QTimer>
#include <QToolBar>
#include <functional>

using namespace printing;

namespace {

// The progress window of a print, once it is on screen.
QProgressDialog *progressWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<QProgressDialog *>(w); d && d->isVisible())
            return d;
    return nullptr;
}

// Runs `act` on the progress window at the first pass of window events that
// finds it shown.
class OnProgressWindow
{
public:
    explicit OnProgressWindow(std::function<void(QProgressDialog &)> act) : act_(std::move(act))
    {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (QProgressDialog *d = progressWindow()) {
                timer_.stop();
                seen_ = true;
                caption_ = d->windowTitle();
                label_ = d->labelText();
                act_(*d);
            }
        });
        timer_.start();
    }
    bool seen() const { return seen_; }
    QString caption() const { return caption_; }
    QString label() const { return label_; }

private:
    std::function<void(QProgressDialog &)> act_;
    QTimer timer_;
    bool seen_ = false;
    QString caption_, label_;
};

void clickAnnuler(QProgressDialog &d)
{
    QAbstractButton *annuler = d.findChild<QAbstractButton *>();
    ASSERT_NE(annuler, nullptr);
    EXPECT_EQ(annuler->text(), "Annuler");
    annuler->click();
}

void pressEscape(QProgressDialog &d)
{
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&d, &escape);
}

class QueuePrinting : public PrintFixture
{
protected:
    static inline CupsServer *cups = nullptr;
    static inline QString why;

    static void SetUpTestSuite()
    {
        cups = new CupsServer;
        if (!cups->start(&why)) {
            delete cups;
            cups = nullptr;
            return;
        }
        // The one server of this process: the client reads it at its first request.
        qputenv("CUPS_SERVER", cups->socket().toUtf8());
        cups->addQueue("Atelier");
        cups->addQueue("Refus");
        cups->tool("cupsreject", {"-r", "Out of toner, see Paul", "Refus"});
    }
    static void TearDownTestSuite()
    {
        delete cups;
        cups = nullptr;
    }

    void SetUp() override
    {
        if (!cups)
            GTEST_SKIP() << "no private CUPS server: " << why.toStdString();
        PrintFixture::SetUp();
        platform::setPrinterHooks({}); // the server's queues, not the recorder
    }

    // The print window's tool, as the user clicks it.
    static QAction *tool(const char *id)
    {
        return frmImprimer::isLoaded() ? frmImprimer::instance()->findChild<QAction *>(id) : nullptr;
    }

    // Once the preview is shown, its tools on: prints the whole document
    // without the dialog, then closes the window.
    void printFromThePreview()
    {
        auto *poll = new QTimer(app());
        poll->setInterval(0);
        QObject::connect(poll, &QTimer::timeout, [poll] {
            QAction *print = tool("ID_ImprimerBtn");
            if (!print || !print->isEnabled())
                return;
            poll->stop();
            poll->deleteLater();
            print->trigger();
            tool("ID_Fermer")->trigger();
        });
        poll->start();
    }
    static QCoreApplication *app() { return QCoreApplication::instance(); }

    // Nothing was handed to the server, nothing printed.
    static void expectNoJob()
    {
        EXPECT_TRUE(cups->tool("lpstat", {"-W", "all", "-o"}).trimmed().isEmpty());
        EXPECT_TRUE(QDir(cups->outFolder()).entryList({"*.pdf"}, QDir::Files).isEmpty());
    }

    // A three-page document for `printer`.
    void compose(PrintJob &j, const QString &printer)
    {
        jobState(j);
        j.ImprimanteDocument = printer;
        DebuterDocument(j);
        for (const char *text : {"un", "deux", "trois"}) {
            if (qstrcmp(text, "un") != 0)
                NouvellePage(j);
            j.ControleImpression.paragraph(QString::fromLatin1(text));
        }
    }
};

// The progress window was never drawn nor answered: a job went to the queue
// whole whatever the user did.
TEST_F(QueuePrinting, jobStoppedFromItsProgressWindowReachesNoQueueAndIsNotPrinted)
{
    const struct {
        const char *name;
        bool fromPrintWindow;
        void (*stop)(QProgressDialog &);
    } cases[] = {
        {"end of the job, Annuler", false, clickAnnuler},
        {"end of the job, Escape", false, pressEscape},
        {"print window's print button, Annuler", true, clickAnnuler},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        PrintJob j;
        compose(j, "Atelier");
        OnProgressWindow stop(c.stop);
        if (c.fromPrintWindow) {
            j.ModeApercu = true;
            printFromThePreview();
        }
        const bool ended = TerminerDocument(j);
        EXPECT_TRUE(stop.seen()) << "no progress window";
        EXPECT_EQ(stop.caption(), QString("Impression en cours ..."));
        EXPECT_TRUE(stop.label().contains("Impression de la page 1 de Document archivage"))
            << stop.label().toStdString();
        EXPECT_TRUE(stop.label().contains("sur l'imprimante Atelier (sur ")) << stop.label().toStdString();
        EXPECT_FALSE(stop.label().contains('%')) << stop.label().toStdString();
        // Not printed: the run ends as failed (a preview ends as the user closed it).
        EXPECT_EQ(ended, c.fromPrintWindow);
        EXPECT_EQ(messageTexts(), QStringList{"Impression annulée!"});
        EXPECT_EQ(progressWindow(), nullptr);
        expectNoJob();
    }
}

// The print window said the server's words ("the queue does not accept
// jobs", in English) without the printer's name. The name comes first, the
// server's reason after it.
TEST_F(QueuePrinting, printWindowSaysARefusingQueueByItsName)
{
    PrintJob j;
    compose(j, "Refus");
    j.ModeApercu = true;
    printFromThePreview();
    EXPECT_TRUE(TerminerDocument(j));
    const QStringList said = messageTexts();
    ASSERT_EQ(said.size(), 1) << said.join('|').toStdString();
    EXPECT_TRUE(said[0].startsWith("Imprimante Refus indisponible ! (") && said[0].endsWith(')'))
        << said[0].toStdString();
    expectNoJob();
}

// A refused print said only "Imprimante X indisponible!": a queue that
// refuses jobs and one that stopped taking them while the job was made read
// alike, the print system's reason dropped. The reason now follows; the one
// the queue was given when made to refuse jobs was read nowhere.
TEST_F(QueuePrinting, refusedPrintSaysThePrintSystemsReason)
{
    const struct {
        const char *name;
        QString queue;
        bool rejectWhileMade;
        QString queueReason;
    } cases[] = {
        {"queue refusing jobs", "Refus", false, "Out of toner, see Paul"},
        {"queue that stops taking jobs while the job is made", "Atelier", true, "Maintenance"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        PrintJob j;
        compose(j, c.queue);
        OnProgressWindow reject([&](QProgressDialog &) {
            if (c.rejectWhileMade)
                cups->tool("cupsreject", {"-r", "Maintenance", c.queue});
        });
        EXPECT_FALSE(TerminerDocument(j));
        cups->tool("cupsaccept", {"Atelier"});
        const QStringList said = messageTexts();
        ASSERT_EQ(said.size(), 1) << said.join('|').toStdString();
        const QString prefix = "Imprimante " + c.queue + " indisponible ! (";
        EXPECT_TRUE(said[0].startsWith(prefix) && said[0].endsWith(')') && said[0].size() > prefix.size() + 1)
            << said[0].toStdString();
        EXPECT_TRUE(said[0].contains(c.queueReason)) << said[0].toStdString();
        expectNoJob();
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
