#pragma once
// What a catalogue module says about itself: its GUID and version word.

#include "platform/win/Guid.h"

#include <memory>

class CVQCatModuleInfoI {
public:
    virtual ~CVQCatModuleInfoI() = default;
    virtual WORD GetVersion() const = 0;
    virtual GUID GetModuleGUID() const = 0;
};

class CVQCatModuleInfoImpl : public CVQCatModuleInfoI {
public:
    CVQCatModuleInfoImpl(const GUID& guid, WORD version) : m_guid(guid), m_version(version) {}
    WORD GetVersion() const override { return m_version; }
    GUID GetModuleGUID() const override { return m_guid; }

private:
    GUID m_guid;
    WORD m_version;
};
