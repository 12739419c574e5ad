#pragma once
// The open catalogue file as its data sources see it: the database connection and the two
// storage layouts.

#include "catalog/workspace/CSSLayoutI.h"
#include "database/interfaces/CConnectionI.h"

class CDWSFilesLayoutI {
public:
    virtual ~CDWSFilesLayoutI() = default;
    virtual std::shared_ptr<RKDB::CConnectionI> GetConnection() = 0;
    virtual std::shared_ptr<CSSLayoutI> GetSSLayout() = 0;
    virtual std::shared_ptr<CSSLayoutI> GetFSExtLayout() = 0;
};
