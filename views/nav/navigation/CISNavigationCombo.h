#pragma once
// The item navigation of a detail view: a combo box listing the items of the navigation
// context's current item collection, and the steps to the next (920) and previous (921) of
// them. The position in the list is this view's own: stepping hands the key to the view,
// which shows it in its own model; the application's current item stays as it is.
//
// The list belongs to the navigation context; this object only reads it. GUI thread only.

#include "model/item/CVQISI.h"
#include "model/item/SISKey.h"
#include "views/nav/navigation/CISNavComboCtrlI.h"

#include <functional>

namespace QBUI {

class CISViewNavigationContext;

class CISNavigationCombo {
public:
    // Reads an item of the list; LoadISByRef (the open catalogue) unless a test gives one.
    using ItemLoader = std::function<HRESULT(const SISKey& key, CVQISPtr& item)>;

    // The context must outlive this object.
    explicit CISNavigationCombo(const CISViewNavigationContext& context, ItemLoader loader = {});

    // The combo in the view's toolbar (not owned); null detaches.
    void Attach(CISNavComboCtrlI* combo) { m_combo = combo; }
    CISNavComboCtrlI* GetCombo() const { return m_combo; }
    int GetPosition() const { return m_position; }

    // With a combo: no entries, no selection, no position; the combo enabled only when the
    // list holds an item.
    void Reset();
    bool CanGoNext() const;
    bool CanGoPrevious() const;
    // One step (position and combo selection), then the key there; false when no step can
    // be made or the key cannot be read (the position stays moved).
    bool GoNext(SISKey& key);
    bool GoPrevious(SISKey& key);
    // The chosen entry becomes the position; false without a selection.
    bool OnSelEndOk(SISKey& key);
    // Rebuilds the entries from the whole list, the position's entry selected. An item that
    // cannot be read empties the combo (the position stays).
    void Fill();
    // With a combo: the first entry of the list equal to the key becomes the position and
    // the entries are rebuilt; a key not in the list changes nothing.
    void SyncToItem(const SISKey& key);
    // With a combo and a position: the entries are rebuilt when one of the changed keys is
    // in the list (a renamed item shows its new name); otherwise nothing changes.
    void Refresh(const SISKeyArray& changed);

private:
    const SISKeyArray& List() const;
    bool Step(int delta, SISKey& key);

    const CISViewNavigationContext& m_context;
    ItemLoader m_loader;
    CISNavComboCtrlI* m_combo = nullptr;
    int m_position = -1;
};

} // namespace QBUI
