#pragma once
// What the application models share: the catalogue module interface that the models of the
// focused item's details (notes, previews) work through, and the boundary at which a model's
// step ends quietly on an error.

#include "catalog/catalog/CVQCatalog.h"
#include "core/errors/VQError.h"
#include "scan/services/ItemCatalogModules.h"

#include <exception>
#include <memory>
#include <new>

// The interface iid of the catalogue's module; the internal error when the module is not
// loaded or does not answer iid.
template <typename I>
std::shared_ptr<I> GetCatalogModuleInterface(const CVQCatalog& catalog, const GUID& module, const GUID& iid)
{
    std::shared_ptr<I> answer = VQScan::FindCatalogModule<I>(catalog, module, iid);
    VQVerifyNotNull(answer);
    return answer;
}

// Runs the step; a CVQError or another standard exception that it raises ends it quietly
// (running out of memory excepted). False when it ended so.
template <typename Step>
bool RunQuietly(Step&& step)
{
    try {
        step();
        return true;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        return false;
    }
}
