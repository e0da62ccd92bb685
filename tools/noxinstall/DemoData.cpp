// The demo data; see DemoData.h.
#include "tools/noxinstall/DemoData.h"

#include "datalayer/schema/DatabaseWriter.h"

namespace noxinstall {

DemoData::DemoData(const Options &options) : m_options(options) {}

bool DemoData::write(schema::Kind kind, schema::DatabaseWriter &writer) const
{
    Q_UNUSED(kind);
    Q_UNUSED(writer);
    return true;
}

QHash<QString, QString> DemoData::companyFlags() const
{
    return {};
}

QByteArray DemoData::logo() const
{
    return {};
}

} // namespace noxinstall
