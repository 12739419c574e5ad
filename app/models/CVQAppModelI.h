#pragma once
// What every application model is: a subject that views observe (attach, detach, notify),
// with a modified state, a type GUID, and the calls before a catalogue save and at exit.
// QueryInterface answers IID_CVQAppModelI and the model's own type GUID with the model.

#include "core/errors/VQError.h"
#include "platform/win/Guid.h"
#include "uifw/mvc/CModel.h"

#include <memory>

// {C48E8C4E-8821-4A40-8995-08E24E716DB8}
inline constexpr GUID IID_CVQAppModelI =
    qbwin::MakeGuid(0xC48E8C4E, 0x8821, 0x4A40, {0x89, 0x95, 0x08, 0xE2, 0x4E, 0x71, 0x6D, 0xB8});

class CVQAppModelI : public RKMVC::CModel, public CVQQIntI {
public:
    virtual GUID GetTypeGUID() const = 0;
    virtual void OnBeforeSave() = 0;
    // Called once when the application shuts down.
    virtual void OnAppExit() = 0;
};

using CVQAppModelPtr = std::shared_ptr<CVQAppModelI>;
