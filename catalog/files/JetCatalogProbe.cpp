/*
 * Reads the version text from the settings table of a Jet file and turns it into a version word.
 * The table is reached through a replaceable opener, so the check does not depend on how the file
 * is read.
 */
#include "catalog/files/JetCatalogProbe.h"

#include "catalog/schema/CatalogTableDescs.h"
#include "catalog/schema/CatalogVersions.h"
#include "core/errors/VQError.h"
#include "database/jet/CJetTableReaderMdbImpl.h"
#include "database/settings/CVQSettingsFileADOImpl.h"

namespace VQCatJet {

TableOpener DefaultTableOpener()
{
    return [](const std::wstring& path, RKDB::CJetTableReaderPtr& reader) {
        return RKDB::CJetTableReaderMdbImpl::Open(path, kTblSettings, L"STR_Name", L"BIN_Value", reader);
    };
}

bool ProbeJetCatalog(const std::wstring& path, WORD& version, const TableOpener& opener)
{
    try {
        RKDB::CJetTableReaderPtr reader;
        // An empty opener, a failed open and an open without a reader all mean no catalogue, and
        // version keeps its old value.
        if (!opener || FAILED(opener(path, reader)) || !reader)
            return false;
        CVQSettingsFileADOImpl settings(reader);
        std::wstring text;
        if (!settings.GetString(L"CatEngineVersion", text))
            return false;
        if (text == L"VQMDBv1") {
            version = kVerCatEngine11;
            return true;
        }
        if (text == L"VQMDBv1_2") {
            version = kVerCatEngine12;
            return true;
        }
        return false;
    } catch (const CVQError&) {
        return false;
    }
}

} // namespace VQCatJet
