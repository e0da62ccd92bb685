// The demo data of an installation: a joinery client with a project of windows,
// a door and a frame (plus the project-level item 32767), their details, prices,
// free fields, environment variables, stored drawings and pictures, the
// fabrication rows, the parameter data behind them (articles, suppliers, decors,
// price classes, references, prices), texts, drawing configurations and a
// profile library. --items and --prices scale the project and the price lists.
// All values are fixed, so two installations hold the same rows.
#pragma once

#include "datalayer/schema/Schema.h"
#include "tools/noxinstall/Installer.h"

#include <QByteArray>
#include <QHash>
#include <QString>

namespace schema {
class DatabaseWriter;
}

namespace noxinstall {

class DemoData
{
public:
    explicit DemoData(const Options &options);

    // Writes the demo rows of one database kind (nothing for kinds without any).
    bool write(schema::Kind kind, schema::DatabaseWriter &writer) const;

    // Company flag values of the demo (empty without --demo).
    QHash<QString, QString> companyFlags() const;

    // The company logo: a small Windows metafile.
    QByteArray logo() const;

private:
    Options m_options;
};

} // namespace noxinstall
