#pragma once
// Catalogue modules that keep nothing, and their factory.

#include "catalog/module/CCMFactoryI.h"
#include "catalog/module/CVQCatModuleI.h"
#include "testsupport/catalog/CCatModuleIdle.h"

namespace qbbench {

// A module that keeps nothing, for the modules every catalogue loads that a benchmark does
// not measure.
class CIdleModule : public CCatModuleIdle<> {};

class CIdleFactory : public CCMFactoryI {
public:
    HRESULT CreateModule(const std::shared_ptr<CVQDataWorkspaceI>&, const std::shared_ptr<CCatFileMgrI>&,
                         const std::shared_ptr<CVQCatalog>&, CVQCatModulePtr& module) override
    {
        module = std::make_shared<CIdleModule>();
        return S_OK;
    }
};

} // namespace qbbench
