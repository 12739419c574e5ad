/*
 * Picks a type factory by kind code and turns its outcome into an HRESULT, for stored records and
 * for paths alike. RegisterInfOriginFactories has to run before either call, because an unfilled
 * map answers E_FAIL. A failed call leaves the caller's origin as it was. CVQError and standard
 * exceptions become failure codes, while lack of memory passes through to the caller.
 */
#include "model/origins/CVQInfOriginFactory.h"

#include "model/origins/CVQInfOriginFactCDAImpl.h"
#include "model/origins/CVQInfOriginFactFSImpl.h"
#include "model/origins/CVQInfOriginFactWNetImpl.h"

#include "core/archive/VQByteOrder.h"
#include "core/errors/VQError.h"
#include "core/errors/VQSingleton.h"

#include <exception>

CVQInfOriginFactory& CVQInfOriginFactory::Instance()
{
    return CVQSingletonHolder<CVQInfOriginFactory>::Instance();
}

bool CVQInfOriginFactory::Register(const CVQInfOriginTypeFactoryPtr& factory)
{
    VQVerifyNotNull(factory);
    // The key is unsigned so that it matches the kind that GetLE32 reads from a record.
    return m_factories.emplace(static_cast<DWORD>(factory->GetKind()), factory).second;
}

HRESULT CVQInfOriginFactory::CreateFromBuffer(const BYTE* buffer, std::size_t size, CVQInfOriginPtr& origin) const
{
    // The kind and the data length take 8 bytes together, so a shorter buffer is refused before
    // the kind is read.
    if (!buffer || size <= 7)
        return E_FAIL;
    auto it = m_factories.find(GetLE32(buffer));
    if (it == m_factories.end())
        return E_FAIL;
    try {
        origin = it->second->CreateFromBuffer(buffer, size);
        return S_OK;
    } catch (const std::bad_alloc&) {
        // bad_alloc is itself a std::exception, so without this earlier handler it would end as a
        // plain E_FAIL.
        throw;
    } catch (const CVQError& error) {
        // The reason is told with the failure, not an earlier one left behind.
        return CVQErrorGlobal::Store(CVQError(E_FAIL, error.GetDescription()));
    } catch (const std::exception&) {
        return E_FAIL;
    }
}

HRESULT CVQInfOriginFactory::CreateForPath(LONG kind, const std::wstring& path, CVQInfOriginPtr& origin) const
{
    auto it = m_factories.find(static_cast<DWORD>(kind));
    if (it == m_factories.end())
        return E_FAIL;
    try {
        CVQInfOriginPtr made = it->second->CreateFromPath(path);
        // A null means the kind makes no origin for this path; unlike a CVQError, it stores no
        // description.
        if (!made)
            return E_FAIL;
        origin = std::move(made);
        return S_OK;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const CVQError& error) {
        // The reason is told with the failure, not an earlier one left behind.
        return CVQErrorGlobal::Store(CVQError(E_FAIL, error.GetDescription()));
    } catch (const std::exception&) {
        return E_FAIL;
    }
}

void RegisterInfOriginFactories()
{
    CVQInfOriginFactory& factory = CVQInfOriginFactory::Instance();
    factory.Register(std::make_shared<CVQInfOriginFactWNetImpl>());
    factory.Register(std::make_shared<CVQInfOriginFactFSImpl>());
    factory.Register(std::make_shared<CVQInfOriginFactCDAImpl>());
}
