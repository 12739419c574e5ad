#pragma once
// The command controller of the main window's commands that change or copy the selected
// catalogue items: rename in place (133), assign categories (134), a new web link below
// the current virtual folder (137), select all (138), move (140), description from alias
// (521) and the items' texts to the clipboard (802 alias, 803 original location, 804
// location in the catalogue; 805 only opens the drop-down).
//
// The selection and the current item come from the item-view model, the views from the
// UI engine's view manager through their item-view interface. A command whose dialog the
// application has not given (SEditCommandSeams) is disabled. Errors end a command quietly
// (logged); a failed category assignment and items that could not be moved are shown.
// GUI thread; the category assignment runs on a worker under the wait dialog.

#include "app/shell/catalog/VQCatalogUI.h"
#include "model/collections/CVQISColEx.h"
#include "model/item/SISKey.h"
#include "uifw/mvc/CController.h"

class CVQAppModelCatalogImpl;
class CVQAppModelISViewImpl;

namespace QBUI {

struct SEditCommandSeams;

class CAppViewISI;

class CCmdCtrlEdit : public RKMVC::CController {
public:
    static constexpr UINT kCmdRename = 133;
    static constexpr UINT kCmdCategories = 134;
    static constexpr UINT kCmdNewWebLink = 137;
    static constexpr UINT kCmdSelectAll = 138;
    static constexpr UINT kCmdMove = 140;
    static constexpr UINT kCmdDescFromAlias = 521;
    static constexpr UINT kCmdCopyAlias = 802;
    static constexpr UINT kCmdCopyOriginalPath = 803;
    static constexpr UINT kCmdCopyCatalogPath = 804;
    static constexpr UINT kCmdCopyMenu = 805;

    // The display fields the clipboard commands copy.
    static constexpr std::int32_t kFieldAlias = 1;
    static constexpr std::int32_t kFieldCatalogPath = 11;
    static constexpr std::int32_t kFieldOriginalPath = 14;

    // The models are taken from the application's model list.
    explicit CCmdCtrlEdit(SCatalogUIEnv env);
    ~CCmdCtrlEdit() override;

    // Never cloned: the controller serves the main frame only.
    RKMVC::CControllerPtr Clone() override { return nullptr; }

    // The texts of the field for the items, empty ones left out, joined by line feeds.
    static std::wstring JoinFieldTexts(const CVQISCol& items, std::int32_t fieldId);

private:
    // The frame's dialogs of the editing commands (none without a frame).
    const SEditCommandSeams& EditSeams() const;
    void AddHandlers();
    bool HasSelection() const;
    // The selected items, read from the open catalogue; CVQError when one cannot be read.
    CVQISColExPtr LoadSelection() const;
    std::shared_ptr<CAppViewISI> GetActiveItemView() const;
    bool CanRename() const;
    bool CanAddWebLink() const;
    bool CanMove() const;
    void OnRename();
    void OnCategories();
    void OnNewWebLink();
    void OnSelectAll();
    void OnMove();
    void OnDescriptionFromAlias();
    void OnCopyTexts(std::int32_t fieldId);

    SCatalogUIEnv m_env;
    std::shared_ptr<CVQAppModelCatalogImpl> m_catalogModel;
    std::shared_ptr<CVQAppModelISViewImpl> m_viewModel;
};

} // namespace QBUI
