/*
 * Runs a child program inside a small status window, from start-up to the signal that tells the
 * parent it has ended. executer() installs an end hook, then goes through charger(), the program's
 * own driver and decharger(), and turns the outcome into an exit code. The program supplies its
 * parts as callbacks, each of which may be left empty. Normal returns, ordinary exceptions and the
 * end hook all lead to decharger(), and the m_decharge flag makes its work happen once.
 */
#include "framework/forms/frmInterface.h"

#include "framework/forms/FormServices.h"
#include "framework/forms/FormTranslation.h"
#include "framework/Handover.h"
#include "framework/StartupState.h"
#include "framework/Translation.h"
#include "platform/os/MessageSink.h"
#include "platform/os/PendingEvents.h"
#include "platform/os/ProgramEnd.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>
#include <cmath>
#include <exception>
#include <optional>

namespace framework {
namespace {

// Design size of the window's client area, in twips.
constexpr int kWidth = 4500, kHeight = 1600;

// Unlike a size that must stay visible, the result has no lower limit here. At 15 twips per pixel
// the 4500 by 1600 client area becomes 300 by 107 pixels.
int px(int twips, int perPixel)
{
    return int(std::lround(double(twips) / perPixel));
}

} // namespace

frmInterface::frmInterface(ProgrammeEnfant programme, QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      m_programme(std::move(programme))
{
    setObjectName(QStringLiteral("frmInterface"));
    setWindowTitle(QStringLiteral("Interface"));

    imaInterface = new QLabel(this);
    imaInterface->setObjectName(QStringLiteral("imaInterface"));
    imaInterface->setPixmap(QApplication::style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));
    lblInterface = new QLabel(QStringLiteral("Veuillez patientier..."), this);
    lblInterface->setObjectName(QStringLiteral("lblInterface"));
    sbrInterface = new QStatusBar(this);
    sbrInterface->setObjectName(QStringLiteral("sbrInterface"));
    sbrInterface->setSizeGripEnabled(false);
    for (int k = 0; k < 2; ++k) {
        auto *panel = new QLabel(sbrInterface);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        // The equal stretch gives both panels the same share of the bar. The list only refers to
        // the labels; the status bar owns them.
        sbrInterface->addWidget(panel, 1);
        m_panneaux << panel;
    }
    // The bar is a child of the status bar but is not added to its layout, so it has no place
    // until charger() positions it over the second panel.
    pgbInterface = new QProgressBar(sbrInterface);
    pgbInterface->setObjectName(QStringLiteral("pgbInterface"));
    pgbInterface->setTextVisible(false);
    pgbInterface->setVisible(false);

    auto *row = new QHBoxLayout;
    row->addWidget(imaInterface);
    row->addWidget(lblInterface, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *body = new QWidget(this);
    body->setLayout(row);
    layout->addWidget(body, 1);
    layout->addWidget(sbrInterface);
    setFixedSize(px(kWidth, TwipsParPixelEcranX), px(kHeight, TwipsParPixelEcranY));
}

frmInterface::~frmInterface() = default;

// Panels count from 1. A number outside the range is ignored here and gives an empty text in
// panneau().
void frmInterface::setPanneau(int panel, const QString &text)
{
    if (panel >= 1 && panel <= m_panneaux.size())
        m_panneaux[panel - 1]->setText(text);
}

QString frmInterface::panneau(int panel) const
{
    return panel >= 1 && panel <= m_panneaux.size() ? m_panneaux[panel - 1]->text() : QString();
}

int frmInterface::executer()
{
    const platform::EndHook previous = platform::endHook();
    // The hook captures this window, so it must not outlive the run: the previous hook is put back
    // before returning. Unloading comes first because the previous hook may not come back.
    platform::setEndHook([this, previous](int code) {
        decharger();
        if (previous)
            previous(code);
    });
    int code = 0;
    try {
        charger();
        if (m_programme.traiter)
            m_programme.traiter(*this);
        decharger();
        // The flag is read after the unload, so a failure reported by the closings still turns the
        // code into 1.
        if (m_echec)
            code = 1;
    } catch (const platform::ProgramEnded &ended) {
        // This branch only takes over the code; unloading on this path is left to the end hook.
        code = ended.code;
    } catch (const std::exception &error) {
        platform::showMessage(TitreApplication, QString::fromLocal8Bit(error.what()),
                              platform::MsgOkOnly | platform::MsgCritical);
        code = 1;
        decharger();
    }
    platform::setEndHook(previous);
    return code;
}

void frmInterface::charger()
{
    // The start-up callback comes first, so that the translation and the interface name can use
    // what it has opened.
    if (m_programme.initialiser)
        m_programme.initialiser();
    trd_TraduireForm(this);
    // The name is appended after the translation, which therefore sees the plain caption
    // "Interface" and not a text that differs from program to program.
    if (m_programme.nomInterface)
        setWindowTitle(windowTitle() + QStringLiteral(" : ") + m_programme.nomInterface(m_programme.numeroInterface));
    show();
    ph_RegisterAsChild(this, false);
    ph_AnnounceChild(this);
    // The bar is placed after show(), when the layout has given the status bar and its panels
    // their real sizes.
    frm_PlacerProgressBar(pgbInterface, sbrInterface, 2);
    pgbInterface->setVisible(true);
    platform::processPendingEvents(1);
}

void frmInterface::decharger()
{
    // Runs once, whichever way the run ends (an error inside a closing that
    // ends the program comes back here and must not start over).
    if (m_decharge)
        return;
    m_decharge = true;
    // A closing that ends the program still lets the parent know.
    std::optional<platform::ProgramEnded> ended;
    // An end of program raised by the closings is held back until the captions are closed, the
    // parent is signalled and the window is hidden; only then is it thrown again.
    try {
        if (m_programme.fermer)
            m_programme.fermer();
    } catch (const platform::ProgramEnded &e) {
        ended = e;
    }
    trd_CloseCaptions();
    platform::processPendingEvents(101);
    ph_ChildTerminate(this);
    hide();
    if (ended)
        throw *ended;
}

} // namespace framework
