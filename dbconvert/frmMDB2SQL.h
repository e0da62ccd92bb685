// Basemover's one window: the "Structure" button (server schema or script),
// the two copy buttons, the two purge buttons, the target check boxes (exactly
// one of SQL Server and Oracle is always checked), "Vers fichier", two trace
// labels, the time-stamped log grid and a status bar with the data-link path
// and the data folder.
//
// Control names keep the classic prefixes (cmd, chk, lbl) their routines use; the
// controls are public for the tests, which drive the window offscreen. Each
// button runs its whole operation on the user-interface thread; the log and
// trace labels let pending events run, so the window stays alive meanwhile.
#pragma once

#include "dbconvert/Operation.h"

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QStatusBar;
class QTableWidget;

namespace dbconvert {

class frmMDB2SQL : public QWidget, public OperationView
{
    Q_OBJECT
public:
    // Builds the window and runs Form_Load (settings, status bar, warning).
    explicit frmMDB2SQL(QWidget *parent = nullptr);

    QLabel *lblVersion, *lblTrace, *lblTraceBis;
    QPushButton *cmdStruct, *cmdDeleteSQL, *cmdCopySQL, *cmdDeleteAccess, *cmdCopyAccess;
    QGroupBox *fraStru;
    QCheckBox *chkSQLServer, *chkOracle, *chkFichier;
    QTableWidget *vsfgInfos;
    QStatusBar *sbr;
    QLabel *sbrPanel1, *sbrPanel2;

    QString cheminDonnees() const { return m_cheminDonnees; }
    QString fichierUDL() const { return m_fichierUDL; }
    // The log's rows, first to last.
    QStringList journal() const;
    // The program's exit status: 1 once an operation ended stopped or
    // incomplete ("interrompu", "incomplet"), else 0.
    int codeSortie() const { return m_echec ? 1 : 0; }

    void wInitInfos(const QString &text) override;
    void wAddInfo(const QString &text) override;
    void setTrace(const QString &text) override;
    void setTraceBis(const QString &text) override;

public slots:
    void cmdStruct_Click();
    void cmdCopySQL_Click();
    void cmdCopyAccess_Click();
    void cmdDeleteSQL_Click();
    void cmdDeleteAccess_Click();
    void chkSQLServer_Click();
    void chkOracle_Click();

private:
    void Form_Load();
    void copier(bool versServeur);
    // Runs an operation; a stop is logged and shown.
    template <typename Fn> void executer(Fn &&operation);

    QString m_cheminDonnees;
    QString m_fichierUDL;
    bool m_echec = false;
};

} // namespace dbconvert
