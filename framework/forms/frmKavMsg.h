// The framework's own message dialog: a text with an icon chosen by the
// message kind, an OK button, optionally a Cancel button, and an optional
// timer that closes the dialog by itself after a number of seconds.
//
// Shown modally (the caller waits, then reads whether Cancel was pressed) or
// modelessly (the caller goes on; the dialog deletes itself once closed).
// The layout is computed in twips and converted with the screen's twips per
// pixel, so the label grows with a long text and the window with it.
//
// The dialog can always be closed: when the caller hides OK, shows no Cancel
// and gives no timer, OK stays visible rather than leaving a window nobody
// can close.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

namespace framework {

class frmKavMsg : public QDialog
{
    Q_OBJECT

public:
    // Icon kinds: the message-box icon codes; any other value shows the
    // "run" icon.
    static constexpr int IconeCritique = 16, IconeQuestion = 32, IconeExclamation = 48, IconeInformation = 64;

    // Shows the dialog modally and returns when it closed: true when Cancel
    // was pressed. `seconds` above 0.5 closes it by itself after that time.
    static bool ShowModal(const QString &message, int iconKind, float seconds, bool showCancel, bool hideOk,
                          QWidget *parent = nullptr);
    // Shows the dialog without waiting and lets window events run 100 times
    // so that it is drawn. The dialog deletes itself when closed.
    static frmKavMsg *ShowNonModal(const QString &message, int iconKind, float seconds, bool showCancel, bool hideOk,
                                   QWidget *parent = nullptr);

    // Whether Cancel was pressed (false until then).
    bool annule() const { return m_annule; }

    // The controls, for callers and tests that look at the layout.
    QLabel *imaMessage = nullptr;
    QLabel *lblMessage = nullptr;
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdAnnuler = nullptr;
    QTimer *tmrMessage = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    frmKavMsg(const QString &message, int iconKind, float seconds, bool showCancel, bool hideOk, QWidget *parent);
    void charger(const QString &message, int iconKind, float seconds, bool showCancel, bool hideOk);
    void fermer();

    bool m_annule = false;
};

} // namespace framework
