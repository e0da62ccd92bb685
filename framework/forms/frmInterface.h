// The start-up window shared by the three child programs (Foliopress,
// Lotcourier, Tariffeed): a small fixed window captioned "Interface" with a
// picture, the label "Veuillez patientier...", a status bar and a progress
// bar that stays hidden until it is placed in the status bar's second panel.
// It has no close button: the run closes it.
//
// executer() runs the whole life of a child program: the start-up steps (the
// data layer's start-up, translation of the window, the caption completed
// with the program's interface name, showing the window and registering with
// the parent, placing the progress bar), then the program's driver, then the
// unload path (the program's closings, the captions database, pending window
// events, the end signal to the parent). The program gives what the
// framework cannot know through ProgrammeEnfant.
//
// Every end goes through the unload path, also "the program ends" after an
// error deep inside the driver: while executer() runs, the end hook first
// unloads this window (so the parent's wait always ends), then hands on to
// the hook that was in place before. An exception escaping the driver is
// shown and unloads the same way.
#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QProgressBar;
class QStatusBar;

namespace framework {

class frmInterface;

// What a child program plugs into the start-up window.
struct ProgrammeEnfant {
    // The program's interface number in the system database (999, 43, 8).
    int numeroInterface = 0;
    // The data layer's start-up (folders, settings, system database...).
    std::function<void()> initialiser;
    // The interface name that completes the caption ("Interface : <name>").
    std::function<QString(int numeroInterface)> nomInterface;
    // The program's job, run once the window is up.
    std::function<void(frmInterface &form)> traiter;
    // The program's closings at unload (its databases, the system database),
    // run before the captions database is closed and the parent signalled.
    std::function<void()> fermer;
};

class frmInterface : public QWidget
{
    Q_OBJECT

public:
    explicit frmInterface(ProgrammeEnfant programme, QWidget *parent = nullptr);
    ~frmInterface() override;

    // Runs the start-up steps, the driver and the unload path; returns the
    // program's exit code (0, 1 after signalerEchec, or the code "the program
    // ends" was given).
    int executer();

    // Text of a status-bar panel (1 = the first).
    void setPanneau(int panel, const QString &text);
    QString panneau(int panel) const;

    // Whether the unload path has run.
    bool decharge() const { return m_decharge; }

    // The driver's output was not written (it said why): the run unloads as
    // usual, the parent is signalled, and executer() returns 1.
    void signalerEchec() { m_echec = true; }

    QLabel *imaInterface = nullptr;
    QLabel *lblInterface = nullptr;
    QProgressBar *pgbInterface = nullptr;
    QStatusBar *sbrInterface = nullptr;

private:
    void charger();
    void decharger();

    ProgrammeEnfant m_programme;
    QList<QLabel *> m_panneaux;
    bool m_decharge = false;
    bool m_echec = false;
};

} // namespace framework
