// Basemover's window. Places are given in twips as the form was laid out and
// converted at 15 twips per pixel.
#include "dbconvert/frmMDB2SQL.h"

#include "dbconvert/DataCopy.h"
#include "dbconvert/Settings.h"
#include "dbconvert/Structure.h"
#include "platform/os/PendingEvents.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>

namespace dbconvert {

namespace {

// Integer division drops any remainder, so places should be multiples of 15: a width of 1815 twips
// gives 121 pixels and a height of 255 gives 17.
QRect twips(int left, int top, int width, int height)
{
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

// The parent deletes the label, as it does the other controls, so the window needs no destructor
// for them.
QLabel *labelCadre(QWidget *parent, const QString &text, const QRect &place)
{
    auto *label = new QLabel(text, parent);
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(place);
    return label;
}

// A button named as its control, so that it can be found by that name.
QPushButton *bouton(QWidget *parent, const QString &name, const QString &text, const QRect &place)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setGeometry(place);
    return b;
}

} // namespace

// Builds the controls first, then connects them, then loads the settings. Form_Load comes last
// because it fills the status panels and the log grid, and it shows a warning before the
// constructor returns.
frmMDB2SQL::frmMDB2SQL(QWidget *parent) : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmMDB2SQL"));
    setWindowTitle(QStringLiteral("CNV SQL Server/Oracle"));
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    // 743 by 294 pixels.
    setFixedSize(11145 / 15, 4410 / 15);

    lblVersion = labelCadre(this, QStringLiteral("Rev. 9.1 (Et V7.3)"), twips(105, 75, 1815, 255));
    cmdStruct = bouton(this, QStringLiteral("cmdStruct"), QStringLiteral("Structure"), twips(240, 480, 1815, 495));
    cmdDeleteSQL =
        bouton(this, QStringLiteral("cmdDeleteSQL"), QStringLiteral("SUPPR -> Server"), twips(240, 1680, 1815, 375));
    cmdCopySQL =
        bouton(this, QStringLiteral("cmdCopySQL"), QStringLiteral("DATA -> Server"), twips(240, 2160, 1815, 375));
    cmdDeleteAccess =
        bouton(this, QStringLiteral("cmdDeleteAccess"), QStringLiteral("SUPPR -> Access"), twips(240, 2760, 1815, 375));
    cmdCopyAccess =
        bouton(this, QStringLiteral("cmdCopyAccess"), QStringLiteral("DATA -> Access"), twips(240, 3240, 1815, 375));

    fraStru = new QGroupBox(this);
    fraStru->setGeometry(twips(2280, 120, 2775, 1365));
    chkSQLServer = new QCheckBox(QStringLiteral("SQL Server"), fraStru);
    chkSQLServer->move(120 / 15, 225 / 15);
    // Sets the starting state in which one target is checked. The toggled signals are connected
    // further down, so no handler runs while chkOracle does not exist yet.
    chkSQLServer->setChecked(true);
    chkOracle = new QCheckBox(QStringLiteral("Oracle"), fraStru);
    chkOracle->move(120 / 15, 540 / 15);
    auto *ligne = new QFrame(fraStru);
    ligne->setFrameShape(QFrame::HLine);
    ligne->setGeometry(twips(120, 840, 2535, 30));
    chkFichier = new QCheckBox(QStringLiteral("Vers fichier"), fraStru);
    chkFichier->move(120 / 15, 960 / 15);

    lblTrace = labelCadre(this, QString(), twips(2280, 1680, 2655, 255));
    lblTraceBis = labelCadre(this, QString(), twips(2280, 2040, 2655, 255));

    // No rows and one column: each log entry is one row, and the stretched last section gives it
    // the full width.
    vsfgInfos = new QTableWidget(0, 1, this);
    vsfgInfos->setGeometry(twips(5160, 120, 5760, 3915));
    vsfgInfos->horizontalHeader()->hide();
    vsfgInfos->verticalHeader()->hide();
    vsfgInfos->horizontalHeader()->setStretchLastSection(true);
    vsfgInfos->setEditTriggers(QAbstractItemView::NoEditTriggers);

    sbr = new QStatusBar(this);
    // The bar fills what is left at the bottom: it starts at pixel 277 and is 294 - 277 = 17
    // pixels high.
    sbr->setGeometry(0, 4155 / 15, width(), height() - 4155 / 15);
    sbr->setSizeGripEnabled(false);
    sbrPanel1 = new QLabel(sbr);
    sbrPanel2 = new QLabel(sbr);
    // Equal stretch factors share the bar evenly between the data-link path and the data folder.
    sbr->addWidget(sbrPanel1, 1);
    sbr->addWidget(sbrPanel2, 1);

    connect(cmdStruct, &QPushButton::clicked, this, &frmMDB2SQL::cmdStruct_Click);
    connect(cmdCopySQL, &QPushButton::clicked, this, &frmMDB2SQL::cmdCopySQL_Click);
    connect(cmdCopyAccess, &QPushButton::clicked, this, &frmMDB2SQL::cmdCopyAccess_Click);
    connect(cmdDeleteSQL, &QPushButton::clicked, this, &frmMDB2SQL::cmdDeleteSQL_Click);
    connect(cmdDeleteAccess, &QPushButton::clicked, this, &frmMDB2SQL::cmdDeleteAccess_Click);
    // toggled also fires when code changes a box, not only on a click, so these two handlers can
    // call each other. Each one acts only when the pair is not already right, which ends the
    // exchange.
    connect(chkSQLServer, &QCheckBox::toggled, this, &frmMDB2SQL::chkSQLServer_Click);
    connect(chkOracle, &QCheckBox::toggled, this, &frmMDB2SQL::chkOracle_Click);

    Form_Load();
}

// Reads both settings once; the operations use these stored values, so a change to the settings
// file takes effect at the next start.
void frmMDB2SQL::Form_Load()
{
    m_cheminDonnees = GetCheminDonnees();
    m_fichierUDL = GetFichierUDL();
    // GetFichierUDL already answers empty for a path without a file; this catches one that has
    // gone since. Clearing the path makes the buttons that need the server refuse.
    if (!m_fichierUDL.isEmpty() && !QFileInfo(m_fichierUDL).isFile()) {
        message("Il manque '" + m_fichierUDL + "'");
        m_fichierUDL.clear();
    }
    sbrPanel1->setText(m_fichierUDL);
    sbrPanel2->setText(m_cheminDonnees);
    wInitInfos(QString());
    message(QStringLiteral("Module réservé à un usage avancé de FerlinNox !\r\n"
                           "Si vous n'avez pas reçu les informations d'utilisation, ne pas utiliser ce module.\r\n"
                           "\r\n"
                           "Vous pouvez provoquer des pertes de données irréversibles !!!\r\n"
                           "\r\n"
                           "N'oubliez pas vos sauvegardes."));
}

QStringList frmMDB2SQL::journal() const
{
    QStringList rows;
    // A row without an item still gives an empty text, so positions in the list match the grid's
    // rows.
    for (int r = 0; r < vsfgInfos->rowCount(); ++r)
        rows << (vsfgInfos->item(r, 0) ? vsfgInfos->item(r, 0)->text() : QString());
    return rows;
}

// Starts a new log. Dropping the rows deletes their items; a non-empty text becomes row 0, without
// the time stamp wAddInfo puts on its rows. An empty text leaves the grid empty.
void frmMDB2SQL::wInitInfos(const QString &text)
{
    vsfgInfos->setRowCount(0);
    if (!text.isEmpty()) {
        vsfgInfos->setRowCount(1);
        vsfgInfos->setItem(0, 0, new QTableWidgetItem(text));
    }
}

void frmMDB2SQL::wAddInfo(const QString &text)
{
    const int row = vsfgInfos->rowCount();
    vsfgInfos->setRowCount(row + 1);
    auto *item = new QTableWidgetItem(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")) + " - " + text);
    // The grid takes ownership of the item here, and the item must be in the grid before it can be
    // scrolled to.
    vsfgInfos->setItem(row, 0, item);
    vsfgInfos->scrollToItem(item);
    // The operation holds the user-interface thread, so without this the new row would not be
    // painted until it ended.
    platform::processPendingEvents();
}

void frmMDB2SQL::setTrace(const QString &text)
{
    lblTrace->setText(text);
    platform::processPendingEvents();
}

// During a copy this label holds the name of the table being done; a purge and "Structure" put it
// in lblTrace.
void frmMDB2SQL::setTraceBis(const QString &text)
{
    lblTraceBis->setText(text);
    platform::processPendingEvents();
}

// Checking SQL Server unchecks Oracle; that runs chkOracle_Click, which finds SQL Server checked
// and does nothing. Unchecking SQL Server while Oracle is off checks it again, so the pair is
// never left empty.
void frmMDB2SQL::chkSQLServer_Click()
{
    if (chkSQLServer->isChecked())
        chkOracle->setChecked(false);
    else if (!chkOracle->isChecked())
        chkSQLServer->setChecked(true);
}

// Not the mirror of chkSQLServer_Click: unchecking Oracle does not bring Oracle back but selects
// SQL Server, the default target.
void frmMDB2SQL::chkOracle_Click()
{
    if (chkOracle->isChecked())
        chkSQLServer->setChecked(false);
    else if (!chkSQLServer->isChecked())
        chkSQLServer->setChecked(true);
}

// Only OperationStopped is caught; any other exception passes through. m_echec is never cleared,
// so one stopped operation decides the exit status even when later ones succeed.
template <typename Fn> void frmMDB2SQL::executer(Fn &&operation)
{
    try {
        operation();
    } catch (const OperationStopped &stop) {
        m_echec = true;
        wAddInfo(stop.text);
        message(stop.text, platform::MsgCritical);
    }
}

// Only this button goes through executer, since creerStructure reports a stop by throwing; the
// copy and the purge report theirs by returning false.
void frmMDB2SQL::cmdStruct_Click()
{
    executer([this] {
        OptionsStructure options;
        // One of the two boxes is always checked, so testing Oracle alone is enough.
        options.cible = chkOracle->isChecked() ? Cible::Oracle : Cible::SqlServer;
        options.versFichier = chkFichier->isChecked();
        options.cheminDonnees = m_cheminDonnees;
        options.fichierUDL = m_fichierUDL;
        creerStructure(*this, options);
    });
}

void frmMDB2SQL::copier(bool versServeur)
{
    // Needed in both directions, as the server is either the target or the source. A missing data
    // link or a cancelled question leaves m_echec as it was.
    if (m_fichierUDL.isEmpty()) {
        message(QStringLiteral("Fichier UDL existe pas !"));
        return;
    }
    if (message(QStringLiteral("Copy OK ?"), platform::MsgOkCancel) != platform::AnswerOk)
        return;
    // The log is cleared only after the user agrees, so a cancelled copy keeps the previous
    // operation's rows.
    wInitInfos(debutJournal());
    if (!copierDonnees(*this, versServeur, m_cheminDonnees, m_fichierUDL))
        m_echec = true;
}

void frmMDB2SQL::cmdCopySQL_Click()
{
    copier(true);
}

void frmMDB2SQL::cmdCopyAccess_Click()
{
    copier(false);
}

void frmMDB2SQL::cmdDeleteSQL_Click()
{
    wInitInfos(debutJournal());
    if (m_fichierUDL.isEmpty()) {
        message(QStringLiteral("Fichier UDL existe pas !"));
        return;
    }
    if (message(QStringLiteral("Server : Delete ALL?"), platform::MsgOkCancel | platform::MsgQuestion) !=
        platform::AnswerOk)
        return;
    // The flag chooses what is emptied: true for the server's tables, false for the desktop files.
    // False as a result means the purge was stopped or left tables out.
    if (!DeleteAll(*this, true, m_cheminDonnees, m_fichierUDL))
        m_echec = true;
}

void frmMDB2SQL::cmdDeleteAccess_Click()
{
    // No test of the data link here: the desktop purge empties the files of the data folder, so it
    // can run without a server.
    if (message(QStringLiteral("Access : Delete ALL?"), platform::MsgOkCancel | platform::MsgQuestion) !=
        platform::AnswerOk)
        return;
    if (!DeleteAll(*this, false, m_cheminDonnees, m_fichierUDL))
        m_echec = true;
}

} // namespace dbconvert
