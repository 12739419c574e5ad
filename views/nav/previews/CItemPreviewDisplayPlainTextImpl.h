#pragma once
// The display of an item's stored text preview (id 3): the text, read line by line, in a
// read-only edit on white. Copy (241) puts the whole text on the clipboard; the display
// adds no button and disables every other routed command.

#include "views/nav/previews/CItemPreviewDisplayBase.h"

#include <memory>

class CVQAppModelItemPreviewImpl;
class QPlainTextEdit;

namespace QBUI {

class CItemPreviewDisplayPlainTextImpl : public CItemPreviewDisplayBase {
public:
    static constexpr UINT kNameId = 11053;
    static constexpr UINT kTemplateId = 11158;
    static constexpr int kEditId = 10226;
    static constexpr UINT kCmdCopy = 241;

    CItemPreviewDisplayPlainTextImpl(QWidget* parent, std::shared_ptr<CVQAppModelItemPreviewImpl> model);

    // The model's text preview of its current item; E_FAIL without one, the reading's code
    // when it cannot be read (the edit keeps what it showed).
    HRESULT Load() override;
    bool IsApplicable() override;
    void ExecuteCommand(UINT id) override;
    void UpdateCommandUI(CCmdUI& ui) override;

    QPlainTextEdit& Edit() const { return *m_edit; }

private:
    std::shared_ptr<CVQAppModelItemPreviewImpl> m_model;
    QPlainTextEdit* m_edit = nullptr;
};

} // namespace QBUI
