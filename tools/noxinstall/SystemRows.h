// Rows of the system database that every installation ships: the settings-flag
// definitions (an undefined flag ends a program, so every flag that any program
// reads is here, with its default), the object and rebate kinds that the
// start-up loads by name, the interface names of the programs' captions, the
// numbered system messages and the machine protocols.
// Used by the installation builder; the flag list also by the settings files.
#pragma once

#include <QList>
#include <QString>

namespace schema {
class DatabaseWriter;
}

namespace noxinstall {

struct FlagDefinition {
    const char *name;         // key in the settings file
    bool station;             // true: USERnox.dat "Station flags"; false: SOCnox.dat "Enterprise flags"
    const char *type;         // B boolean; O, I, L, S, C numbers; T text
    const char *defaultValue; // as written in the settings file
};

const QList<FlagDefinition> &flagDefinitions();

// System messages (tbl_MessageKAV): id and French text (also the caption key
// "Msg:" + text).
struct SystemMessage {
    int id;
    const char *text;
    const char *en; // English wording of the caption
};
const QList<SystemMessage> &systemMessages();

// Writes every row above into an open system database (inside the caller's
// transaction). False with the writer's error on failure.
bool writeSystemRows(schema::DatabaseWriter &writer);

} // namespace noxinstall
