#pragma once
// What the models of the focused item's details (notes, previews) have in common: they
// follow the item-view model's focused item, hold the interface of one module of the open
// catalogue (none while no catalogue is open or the module is missing), and load that
// module's data of their current item. Observers get 5005 when the item or its data were
// loaded anew and 5007 on a new current item collection. GUI thread only.

#include "app/events/CEngineEvtCatalogHandlerBase.h"
#include "app/events/CISViewEvtHandlerBase.h"
#include "app/models/CVQAppModelBaseImpl.h"
#include "model/item/SISKey.h"

class CVQCatalog;

class CVQAppModelItemDetailBase : public CVQAppModelBaseImpl,
                                  public VQAppCore::CISViewEvtHandlerBase,
                                  public VQAppCore::CEngineEvtCatalogHandlerBase {
public:
    // The change kind bit (second value of a 5004 record) of a change of the item's details.
    static constexpr LONG kDetailsChanged = 1;

    // 5004 naming the current item with kDetailsChanged: OnDetailsChanged; 5006 naming it
    // leaves the model without an item. Then the observers are told.
    void Notify(int hint, RKMVC::CMessageI* message) override;

    // Nothing without a module; else the key's data are loaded and the observers get 5005
    // (nothing is sent when they cannot be loaded).
    void SetCurrentIS(const SISKey& key);
    bool HasCurrentIS() const { return HasModule() && m_current.id != 0; }
    const SISKey& GetCurrentISRef() const { return m_current; }

    // Takes the module of the open catalogue (none when it is not loaded).
    bool OnCatalogOpened(const VQAppCore::CEvtCatOpenCatalog& event, CVQCmdCallbackI* callback) override;
    // Drops the module; the item and its data stay until the next selection.
    bool OnCatalogClosed(const VQAppCore::CEvtCatCloseCatalog& event, CVQCmdCallbackI* callback) override;
    // Loads the data of the item-view model's focused item; 5005 in every case.
    bool OnSelectionChanged(const VQAppCore::CEvtISViewSelChanged& event, CVQCmdCallbackI* callback) override;
    bool OnCurrentISColChanged(const VQAppCore::CEvtISViewCurrentISColChanged& event,
                               CVQCmdCallbackI* callback) override;

protected:
    CVQAppModelItemDetailBase() = default;

    virtual bool HasModule() const = 0;
    // The model's interface of the catalogue's module; throws CVQError when there is none.
    virtual void TakeModule(const CVQCatalog& catalog) = 0;
    virtual void DropModule() = 0;
    // The data of m_current, replacing what is held; throws CVQError.
    virtual void LoadDetails() = 0;
    // A new selection: the item is gone and is being looked up anew.
    virtual void OnSelectionStarts() {}
    // The current item's details changed elsewhere.
    virtual void OnDetailsChanged() = 0;

    SISKey m_current;
};
