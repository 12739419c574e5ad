#pragma once
// The providers known to the process, by code: a stored block names its provider by
// code (or by name), so a block can only be read while its provider is entered here.
// Providers enter and leave through their creation and destruction events. Filled at
// start-up and read afterwards from any thread without a lock.

#include "model/attrinfo/CVQAttrInfoProviderI.h"
#include "model/events/ItemModelEvents.h"

#include <cstdint>
#include <string>
#include <unordered_map>

class CVQAttrInfoProvidersMap : public CVQEvent<CAttrInfoProviderCreatedEvt>::CVQEvtHandler,
                                public CVQEvent<CAttrInfoProviderDestroyedEvt>::CVQEvtHandler {
public:
    // The key of a provider without a code: at most one such provider is known at a time.
    static constexpr std::uint32_t kNoCode = 0xFFFFFFFF;

    CVQAttrInfoProvidersMap() = default;
    ~CVQAttrInfoProvidersMap() override;
    CVQAttrInfoProvidersMap(const CVQAttrInfoProvidersMap&) = delete;
    CVQAttrInfoProvidersMap& operator=(const CVQAttrInfoProvidersMap&) = delete;

    CVQAttrInfoProviderI* FindByCode(std::uint32_t code) const;
    // The first provider whose name equals name exactly.
    CVQAttrInfoProviderI* FindByName(const std::wstring& name) const;

    // Enters the provider under its code (replacing an earlier entry). Always true.
    bool OnEvent(const CAttrInfoProviderCreatedEvt& event, CVQCmdCallbackI* callback) override;
    // Removes the provider's own entry. Always true.
    bool OnEvent(const CAttrInfoProviderDestroyedEvt& event, CVQCmdCallbackI* callback) override;

private:
    void Enter(CVQAttrInfoProviderI* provider);
    void Leave(CVQAttrInfoProviderI* provider);

    static std::uint32_t KeyOf(const CVQAttrInfoProviderI& provider);

    std::unordered_map<std::uint32_t, CVQAttrInfoProviderI*> m_providers;
};

// The process-wide map; "Dead Reference Detected" after exit.
CVQAttrInfoProvidersMap& GetAttrInfoProvidersMap();
