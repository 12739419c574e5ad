/*
 * Looks tables up by walking the catalogue, and builds a schema from static descriptor arrays to
 * create a table.
 */
#include "database/interfaces/TableHelpers.h"

#include "core/errors/VQError.h"
#include "database/interfaces/CTableSchemaImpl.h"

namespace RKDB {

bool FindTable(CCatalogI& catalog, const std::wstring& table, std::shared_ptr<CTableSchemaI>* schema)
{
    int count = 0;
    ThrowIfFailed(catalog.GetTableCount(count));
    for (int i = 0; i < count; ++i) {
        std::wstring name;
        ThrowIfFailed(catalog.GetTable(i, &name, nullptr));
        if (name != table)
            continue;
        // The schema is requested only for the matching table; the search itself asks for names
        // alone.
        if (schema)
            ThrowIfFailed(catalog.GetTable(i, nullptr, schema));
        return true;
    }
    return false;
}

HRESULT CreateTableFromDescriptor(CCatalogI& catalog, const std::wstring& table, const SColumnDef* columns,
                                  const SIndexDef* indexes)
{
    VQVerifyNotNull(columns);
    auto schema = std::make_shared<CTableSchemaImpl>();
    // The end record is the only bound, so an array without it would be read past its end.
    for (const SColumnDef* c = columns; c->type != adTypeEnd; ++c) {
        SColumnDef copy = *c;
        // Descriptors carry zero ids and AddColumn refuses a repeated id, so without this the
        // second column would fail.
        copy.id = qbwin::CreateGuid();
        VQVerify(schema->AddColumn(copy));
    }
    if (indexes && !indexes->name.empty())
        for (const SIndexDef* i = indexes; !i->name.empty(); ++i)
            VQVerify(schema->AddIndex(*i));
    const HRESULT hr = catalog.CreateTable(table, schema);
    // Failures leave as exceptions, so a returned code is a success code.
    if (FAILED(hr))
        throw CVQError(hr, std::wstring());
    return hr;
}

} // namespace RKDB
