#pragma once
// What every view of the program adds to the framework's view: its small icon, loaded from
// the common resources the first time it is asked for and kept; the program's view interface
// (bind to the open catalogue, let go, before a save), answered only by the views that take
// part in the open catalogue; and its window, a child widget of the container inside a widget
// host, made by the derived view.

#include "app/views/CVQAppViewI.h"
#include "core/resources/VQResources.h"
#include "uifw/views/CAppViewBaseImpl.h"

#include <memory>

class QWidget;

namespace QBUI {

class CVQAppViewBaseImpl : public RKUIMFC::CAppViewBaseImpl,
                           public CVQAppViewI,
                           public std::enable_shared_from_this<CVQAppViewBaseImpl> {
public:
    // iconId: the common icon of the view, 0 for none; answersAppView: whether
    // QueryInterface answers CVQAppViewI.
    explicit CVQAppViewBaseImpl(int viewId, int iconId = 0, bool answersAppView = true);
    ~CVQAppViewBaseImpl() override;

    // The framework view id, and the program's view id when the view answers it; false and
    // an empty pointer for any other.
    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override;
    CHostWndI* GetWnd() override;
    // The icon id (the containers load it by id); 0 for none.
    UINT GetIcon() override { return static_cast<UINT>(m_iconId); }
    // The 16-pixel icon, loaded once; null for a view without icon (nothing is loaded then).
    // CVQRCError when the icon is missing.
    std::shared_ptr<const SResImage> GetIconImage();

    // Views that hold nothing of the catalogue leave these as they are.
    HRESULT Initialise(const std::shared_ptr<CVQCatalog>&) override { return S_OK; }
    void Release() override {}
    void OnBeforeSave() override {}

    // Makes the view's widget (CreateViewWidget) as a child of the parent's widget and
    // answers its host, which owns the widget. The internal error when the parent is no
    // widget host or the view makes no widget.
    std::shared_ptr<CHostWndI> CreateWnd(CHostWndI* parent, UINT controlId);

protected:
    virtual QWidget* CreateViewWidget(QWidget* parent) = 0;
    // Answers the interface with the view's shared ownership.
    template <class I>
    bool Answer(std::shared_ptr<void>& out)
    {
        auto self = weak_from_this().lock();
        auto typed = std::dynamic_pointer_cast<I>(self);
        out = typed;
        return out != nullptr;
    }

private:
    int m_iconId;
    bool m_answersAppView;
    std::shared_ptr<const SResImage> m_icon;
    std::weak_ptr<CHostWndI> m_wnd;
};

} // namespace QBUI
