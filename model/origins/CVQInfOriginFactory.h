#pragma once
// The process-wide origin factory: rebuilds origins from stored records and creates them
// for paths, through the type factory registered for each kind. Filled at start-up and
// only read afterwards, from the GUI thread and scan workers, without a lock.

#include "model/origins/CVQInfOriginTypeFactoryI.h"

#include <cstddef>
#include <map>
#include <string>

class CVQInfOriginFactory {
public:
    // Created on first use; "Dead Reference Detected" after its destruction at exit.
    static CVQInfOriginFactory& Instance();

    // Registers the type factory under its kind; a kind already registered keeps its
    // first factory (false then).
    bool Register(const CVQInfOriginTypeFactoryPtr& factory);
    // E_FAIL for 8 bytes or less, an unregistered kind or a refused record; S_OK with the
    // origin otherwise.
    HRESULT CreateFromBuffer(const BYTE* buffer, std::size_t size, CVQInfOriginPtr& origin) const;
    // E_FAIL when the kind is not registered, its creator makes none or fails.
    HRESULT CreateForPath(LONG kind, const std::wstring& path, CVQInfOriginPtr& origin) const;

private:
    std::map<DWORD, CVQInfOriginTypeFactoryPtr> m_factories;
};

// The network-share, file-system and audio-CD type factories, in that order (start-up).
void RegisterInfOriginFactories();
