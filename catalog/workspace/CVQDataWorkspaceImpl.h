#pragma once

#include "catalog/workspace/CVQDataWorkspaceI.h"
#include "catalog/workspace/CVQDataWorkspaceInfoImpl.h"

class CCatFileMgrI;
class CDSDataConvertersPool;

class CVQDataWorkspaceImpl : public CVQDataWorkspaceI {
public:
    // Create mode makes "tblDSInfo"; open mode makes it, with the rows of the data sources
    // that older engine-2.0 files held without registering them, when the file lacks it.
    // Older data sources are converted by the converters of the pool given (the catalogue
    // registry's, as the file layer passes it), which outlives the workspace.
    // Throws CVQError.
    CVQDataWorkspaceImpl(std::shared_ptr<CCatFileMgrI> fileMgr, bool create, const CDSDataConvertersPool& converters);

    void GetInfo(std::shared_ptr<CVQDataWorkspaceInfoI>& info) override { info = m_info; }
    HRESULT RegisterDataSource(const GUID& dataSource, int kind, const CVQDataSourceInfoPtr& info) override;
    HRESULT CreateDSTypeSS(const GUID& dataSource, std::shared_ptr<CDSTypeSSI>& out) override;
    HRESULT CreateDSTypeRKDB(const GUID& dataSource, std::shared_ptr<CDSTypeRKDBI>& out) override;
    HRESULT CreateDSTypeFSExt(const GUID& dataSource, std::shared_ptr<CDSTypeFSExtI>& out) override;
    HRESULT Save() override;

private:
    std::shared_ptr<RKDB::CConnectionI> GetConnection();
    bool IsRegisteredAs(const GUID& dataSource, int kind) const;

    std::shared_ptr<CCatFileMgrI> m_fileMgr;
    std::shared_ptr<CVQDataWorkspaceInfoImpl> m_info;
    const CDSDataConvertersPool* m_converters;
};
