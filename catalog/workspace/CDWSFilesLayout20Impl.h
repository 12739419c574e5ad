#pragma once
// The layout of an engine-2.0 file: one SQLite database holding the storage tree, and
// folders outside it for data sources of kind 2.

#include "catalog/workspace/CDWSFilesLayoutI.h"

class CDWSFilesLayout20Impl : public CDWSFilesLayoutI {
public:
    CDWSFilesLayout20Impl(std::shared_ptr<RKDB::CConnectionI> connection, const GUID& catalogGuid);

    std::shared_ptr<RKDB::CConnectionI> GetConnection() override { return m_connection; }
    std::shared_ptr<CSSLayoutI> GetSSLayout() override { return m_ssLayout; }
    std::shared_ptr<CSSLayoutI> GetFSExtLayout() override { return m_fsExtLayout; }

private:
    std::shared_ptr<RKDB::CConnectionI> m_connection;
    std::shared_ptr<CSSLayoutI> m_ssLayout;
    std::shared_ptr<CSSLayoutI> m_fsExtLayout;
};
