#pragma once
// The shared base of the application models: not modified, nothing to do before a save or
// at exit (the main window observes every model for its title's modified mark). Models are made as shared pointers
// (std::make_shared); QueryInterface hands out the model itself.

#include "app/models/CVQAppModelI.h"

class CVQAppModelBaseImpl : public CVQAppModelI, public std::enable_shared_from_this<CVQAppModelBaseImpl> {
public:
    bool IsModified() override { return false; }
    void ClearModified() override {}
    void OnBeforeSave() override {}
    void OnAppExit() override {}
    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override;

protected:
    // The model as its most derived class, for an answer to its type GUID.
    template <typename Derived>
    std::shared_ptr<void> SelfAs()
    {
        return std::static_pointer_cast<void>(std::static_pointer_cast<Derived>(shared_from_this()));
    }
    virtual std::shared_ptr<void> GetTypedSelf() = 0;
};
