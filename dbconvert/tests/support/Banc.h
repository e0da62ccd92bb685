// Test bench of Basemover's tests: a temporary installation (program folder
// with DATA/, DataUser/ and Trf/) that the settings point at, the messages
// shown (recorded and answered), and a view that records the log.
#pragma once

#include "dbconvert/Operation.h"
#include "platform/os/MessageSink.h"

#include <QStringList>
#include <QTemporaryDir>
#include <functional>

namespace banc {

class Installation
{
public:
    Installation(); // also points the program folder at it
    ~Installation();
    QString programme() const; // ends with "/"
    QString donnees() const;   // programme() + "DATA/"
    void reglage(const QString &key, const QString &value);

private:
    QTemporaryDir m_dir;
};

// Records every message; answers with `reponse` (default: the default button).
class Messages
{
public:
    Messages();
    ~Messages();
    QList<platform::Message> vus;
    std::function<int(const platform::Message &)> reponse;
    QStringList textes() const;
    bool contient(const QString &fragment) const;
};

class Journal : public dbconvert::OperationView
{
public:
    QStringList lignes; // without their time
    QStringList traces;
    void wInitInfos(const QString &text) override;
    void wAddInfo(const QString &text) override { lignes << text; }
    void setTrace(const QString &text) override { traces << text; }
    void setTraceBis(const QString &) override {}
};

// The rows of a log without their "hh:mm:ss - " time.
QStringList sansHeure(const QStringList &rows);

} // namespace banc
