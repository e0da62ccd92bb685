/*
 * Shows a message dialog that sizes itself to its text and closes by button, by timer or both. The
 * constructor creates the widgets and hands over to charger(), which measures the text, chooses
 * the visible buttons and starts the timer. Both buttons and the timer end in fermer(), which
 * closes the dialog in the way its modality asks for. m_annule carries the user's choice from the
 * Cancel button to ShowModal(), which returns it, while ShowNonModal() leaves a dialog that
 * deletes itself.
 */
#include "framework/forms/frmKavMsg.h"

#include "framework/StartupState.h"
#include "framework/Translation.h"
#include "platform/os/PendingEvents.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <cmath>

namespace framework {
namespace {

// Design geometry in twips. The window is 4905 twips wide from frame to
// frame; the client area is what remains inside the fixed-dialog frame.
constexpr int kInnerWidth = 4815;
constexpr int kIconLeft = 120, kIconTop = 135, kIconSize = 480;
constexpr int kLabelLeft = 780, kLabelTop = 345, kLabelWidth = 3990, kLabelHeight = 195;
// Of the button values only the size lasts: charger() moves each button it shows to a place
// computed from the text.
constexpr int kButtonTop = 885, kButtonWidth = 1320, kButtonHeight = 360;
constexpr int kOkLeft = 1755, kCancelLeft = 3240;

int pxX(int twips)
{
    return int(std::lround(double(twips) / TwipsParPixelEcranX));
}

int pxY(int twips)
{
    return int(std::lround(double(twips) / TwipsParPixelEcranY));
}

// A kind outside the four named ones gets the play symbol, so a wrong number still shows a
// picture.
QIcon iconOf(int kind)
{
    QStyle *style = QApplication::style();
    switch (kind) {
    case frmKavMsg::IconeCritique:
        return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case frmKavMsg::IconeQuestion:
        return style->standardIcon(QStyle::SP_MessageBoxQuestion);
    case frmKavMsg::IconeExclamation:
        return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case frmKavMsg::IconeInformation:
        return style->standardIcon(QStyle::SP_MessageBoxInformation);
    default:
        return style->standardIcon(QStyle::SP_MediaPlay);
    }
}

} // namespace

frmKavMsg::frmKavMsg(const QString &message, int iconKind, float seconds, bool showCancel, bool hideOk, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(QStringLiteral("Ferlin NOX"));
    imaMessage = new QLabel(this);
    imaMessage->setGeometry(pxX(kIconLeft), pxY(kIconTop), pxX(kIconSize), pxY(kIconSize));
    lblMessage = new QLabel(QStringLiteral("Message"), this);
    lblMessage->setWordWrap(true);
    lblMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cmdOk = new QPushButton(QStringLiteral("Ok"), this);
    cmdOk->setGeometry(pxX(kOkLeft), pxY(kButtonTop), pxX(kButtonWidth), pxY(kButtonHeight));
    cmdOk->setDefault(true);
    cmdAnnuler = new QPushButton(QStringLiteral("Annuler"), this);
    cmdAnnuler->setGeometry(pxX(kCancelLeft), pxY(kButtonTop), pxX(kButtonWidth), pxY(kButtonHeight));
    tmrMessage = new QTimer(this);
    tmrMessage->setSingleShot(true);
    connect(cmdOk, &QPushButton::clicked, this, &frmKavMsg::fermer);
    connect(tmrMessage, &QTimer::timeout, this, &frmKavMsg::fermer);
    // The choice must be stored before fermer() runs, because fermer() derives the dialog's result
    // from it.
    connect(cmdAnnuler, &QPushButton::clicked, this, [this] {
        m_annule = true;
        fermer();
    });
    charger(message, iconKind, seconds, showCancel, hideOk);
}

void frmKavMsg::charger(const QString &message, int iconKind, float seconds, bool showCancel, bool hideOk)
{
    // The label keeps its width and grows downwards with its text; a text of
    // one line keeps the design height.
    lblMessage->setBackgroundRole(QPalette::Button);
    lblMessage->setAutoFillBackground(true);
    const int labelWidth = pxX(kLabelWidth);
    // The label still holds its one-word placeholder here, so this measures one line in the
    // current font. Taking the larger value keeps a line from being cut when the font is taller
    // than the design height.
    const int oneLine = std::max(pxY(kLabelHeight), lblMessage->heightForWidth(labelWidth));
    lblMessage->setText(message);
    const int labelHeight = std::max(oneLine, lblMessage->heightForWidth(labelWidth));
    lblMessage->setGeometry(pxX(kLabelLeft), pxY(kLabelTop), labelWidth, labelHeight);

    // Seconds become milliseconds: 2.5 gives 2500. The timer is only started further down, and
    // only for more than half a second.
    tmrMessage->setInterval(int(std::lround(double(seconds) * 1000.0)));
    imaMessage->setPixmap(iconOf(iconKind).pixmap(imaMessage->size()));

    // Nothing could close a dialog without buttons and without a timer.
    const bool timed = seconds > 0.5f;
    // Half a second or less counts as no timer, so hiding Ok with 0.5 seconds and no Cancel shows
    // the Ok button after all.
    if (hideOk && !showCancel && !timed)
        hideOk = false;

    const int innerWidth = pxX(kInnerWidth);
    const int buttonsTop = lblMessage->y() + labelHeight + 25;
    if (showCancel) {
        // The two buttons are centred as a pair with a gap of 3 pixels. At 15 twips per pixel the
        // inside is 321 wide and each button 88, so Ok starts at (321 - 88 - 88 - 3) / 2 = 71 and
        // Cancel at 162.
        const int okLeft = (innerWidth - cmdOk->width() - cmdAnnuler->width() - 3) / 2;
        cmdOk->move(okLeft, buttonsTop);
        cmdAnnuler->move(okLeft + cmdOk->width() + 3, buttonsTop);
        cmdAnnuler->setVisible(true);
        cmdAnnuler->setEnabled(true);
        // Cancel never stands alone: with it shown, hideOk has no effect.
        cmdOk->setVisible(true);
    } else {
        cmdOk->setVisible(!hideOk);
        cmdOk->move((innerWidth - cmdOk->width()) / 2, buttonsTop);
        cmdAnnuler->setVisible(false);
    }

    // The buttons already sit below the grown label, so the window grows
    // once with it. Without any button it ends below the label.
    const bool anyButton = !hideOk || showCancel;
    // At 15 twips per pixel, a label 13 pixels high starts at 23, so the buttons start at 61 and
    // the window is 61 + 24 + 10 = 95 high; without buttons it is 23 + 13 + 35 = 71.
    const int innerHeight = anyButton ? cmdOk->y() + cmdOk->height() + 10 : lblMessage->y() + labelHeight + 35;
    setFixedSize(innerWidth, innerHeight);

    // The time counts from construction, not from the moment the dialog appears. The timeout needs
    // a running event loop, so it cannot arrive before the caller has set the modality that
    // fermer() checks.
    if (timed)
        tmrMessage->start();
    m_annule = false;

    if (QScreen *screen = QApplication::primaryScreen()) {
        // The available area leaves out task bars and docks, so the dialog is centred in the space
        // that can be used.
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    cmdOk->setText(trd_Traduire(cmdOk->text()));
    cmdAnnuler->setText(trd_Traduire(cmdAnnuler->text()));
}

void frmKavMsg::fermer()
{
    // A closing window takes no more clicks (a second click would close the
    // next dialog of a modal caller).
    setEnabled(false);
    tmrMessage->stop();
    // A modal dialog must go through done() to leave exec() with a result; a non-modal one is
    // closed, which passes through closeEvent() and triggers its deletion.
    if (isModal())
        done(m_annule ? QDialog::Rejected : QDialog::Accepted);
    else
        close();
}

void frmKavMsg::keyPressEvent(QKeyEvent *event)
{
    // Escape is the Cancel button's key: nothing happens without that button.
    if (event->key() == Qt::Key_Escape) {
        if (cmdAnnuler->isVisible() && cmdAnnuler->isEnabled())
            cmdAnnuler->click();
        // The key is accepted even without a Cancel button; otherwise QDialog would reject the
        // dialog on Escape and close it.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// This also covers a close that did not come through fermer(), so the timer cannot fire on a
// closed dialog. m_annule is not touched, and such a close does not count as Cancel.
void frmKavMsg::closeEvent(QCloseEvent *event)
{
    tmrMessage->stop();
    setEnabled(false);
    QDialog::closeEvent(event);
}

// Returns true only when Cancel was used; Ok and the timer both give false. The dialog lives on
// the stack, so the answer is read before it is destroyed.
bool frmKavMsg::ShowModal(const QString &message, int iconKind, float seconds, bool showCancel, bool hideOk,
                          QWidget *parent)
{
    frmKavMsg dialog(message, iconKind, seconds, showCancel, hideOk, parent);
    dialog.setModal(true);
    dialog.exec();
    return dialog.annule();
}

frmKavMsg *frmKavMsg::ShowNonModal(const QString &message, int iconKind, float seconds, bool showCancel, bool hideOk,
                                   QWidget *parent)
{
    auto *dialog = new frmKavMsg(message, iconKind, seconds, showCancel, hideOk, parent);
    // The dialog frees itself once closed, by a button or by its timer, so the caller must not
    // delete it or use the returned pointer after that.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(false);
    dialog->show();
    // Handling the pending events lets the message be painted before the caller goes on with work
    // that may keep the event loop waiting.
    platform::processPendingEvents(100);
    return dialog;
}

} // namespace framework
