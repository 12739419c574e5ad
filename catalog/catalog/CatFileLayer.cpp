/*
 * Turns a path into an open file manager and workspace, both handed back in the caller's info
 * record. Creation goes straight to a new file, while opening first asks a readers table which
 * engine wrote the file and takes the catalogue GUID from that answer. Only then is the version
 * compared with the registry's engine version, and an older file ends in an exception instead of
 * an open workspace.
 */
#include "catalog/catalog/CatFileLayer.h"

#include "catalog/module/CatalogCodes.h"
#include "catalog/files/CCatFileMgr20Impl.h"
#include "catalog/registry/CCatalogRegistry.h"
#include "catalog/schema/CatalogVersions.h"
#include "catalog/workspace/CVQDataWorkspaceImpl.h"
#include "core/errors/VQError.h"
#include "catalog/module/CatalogErrors.h"

namespace {

void OpenFileAndWorkspace(const std::wstring& path, SCatFileInfo& info, bool create)
{
    auto fileMgr = std::make_shared<CCatFileMgr20Impl>(path, info.catalogGuid, create);
    info.workspace = std::make_shared<CVQDataWorkspaceImpl>(fileMgr, create, CCatalogRegistry::Instance().GetConvertersPool());
    // The local pointer is moved only here because the workspace needs it first; if making the
    // workspace throws, info.fileMgr keeps its earlier value.
    info.fileMgr = std::move(fileMgr);
}

} // namespace

void CatFileCreateNew(const std::wstring& path, SCatFileInfo& info)
{
    info.catalogGuid = qbwin::CreateGuid();
    OpenFileAndWorkspace(path, info, true);
}

void CatFileOpenExisting(const std::wstring& path, SCatFileInfo& info) { OpenFileAndWorkspace(path, info, false); }

void CatFileConvert(const std::wstring& /*path*/, const CDWSReaderI& reader, SCatFileInfo& /*info*/)
{
    if (reader.GetVersion() == kVerCatEngine12)
        throw MakeCatalogError(E_FAIL, IDS_CAT_ENGINE12_NOT_SUPPORTED);
    throw CVQError(VQ_E_CAT_UNKNOWN_ENGINE, std::wstring());
}

void CatFileOpenOrCreate(const std::wstring& path, SCatFileInfo& info, bool create, const CDWSReadersTable* readers)
{
    if (create) {
        CatFileCreateNew(path, info);
        return;
    }
    const CDWSReadersTable& table = readers ? *readers : CCatalogRegistry::Instance().GetReadersTable();
    CDWSReaderPtr reader;
    const HRESULT found = table.FindReader(path, reader, &info.catalogGuid);
    // For these two codes the stored error is thrown only when its code matches and it has a
    // description; otherwise the bare code is thrown below.
    if (found == VQ_E_CAT_DAMAGED || found == VQ_E_CAT_UNKNOWN_ENGINE) {
        const CVQError said = CVQErrorGlobal::Snapshot();
        if (said.GetCode() == found && !said.GetDescription().empty())
            throw said;
    }
    if (FAILED(found))
        throw CVQError(found, std::wstring());
    if (info.catalogGuid == GUID_NULL)
        info.catalogGuid = qbwin::CreateGuid();
    if (reader->GetVersion() < CCatalogRegistry::Instance().GetEngineVersion())
        CatFileConvert(path, *reader, info);
    else
        CatFileOpenExisting(path, info);
}
