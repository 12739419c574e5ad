/*
 * Copies a stored text preview from the model into a read-only edit. Load finds the preview, gets
 * its file, joins the lines and hands the edit the whole text at the end; Copy later takes the
 * text from the edit, not from the file.
 */
#include "views/nav/previews/CItemPreviewDisplayPlainTextImpl.h"

#include "app/models/CVQAppModelItemPreviewImpl.h"
#include "core/desktop/CClipboardHlpr.h"
#include "core/textfiles/CVQStringsFileFileImpl.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "uifw/routing/CCmdUI.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace QBUI {

CItemPreviewDisplayPlainTextImpl::CItemPreviewDisplayPlainTextImpl(QWidget* parent,
                                                                   std::shared_ptr<CVQAppModelItemPreviewImpl> model)
    : CItemPreviewDisplayBase(kPreviewPlainText, kNameId), m_model(std::move(model))
{
    auto* window = new QWidget(parent);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    m_edit = new QPlainTextEdit(window);
    QBUI::SetWidgetId(m_edit, kEditId);
    m_edit->setReadOnly(true);
    QPalette palette = m_edit->palette();
    palette.setColor(QPalette::Base, Qt::white);
    m_edit->setPalette(palette);
    layout->addWidget(m_edit);
    SetWindow(window);
}

// The null pointer asks only whether the preview is there; Load makes the same search to get it.
bool CItemPreviewDisplayPlainTextImpl::IsApplicable() { return m_model && m_model->FindPreview(1, nullptr); }

HRESULT CItemPreviewDisplayPlainTextImpl::Load()
{
    VQISPreview::CISPreviewDataPtr preview;
    if (!m_model || !m_model->FindPreview(1, &preview) || !preview)
        return E_FAIL;
    CVQFilePtr file;
    HRESULT hr = preview->GetData(file);
    // A success code without a file becomes E_FAIL, so S_OK is returned only after a text was set.
    if (FAILED(hr) || !file)
        return FAILED(hr) ? hr : E_FAIL;
    // Rewinds, so that reading starts at the beginning wherever the file stood.
    if (FAILED(hr = file->Seek(0, 0)))
        return hr;
    CVQStringsFileFileImpl reader(file, 0);
    std::wstring text;
    std::wstring line;
    bool first = true;
    while ((hr = reader.ReadLine(line)) == S_OK) {
        // The break goes before every line but the first: "a", "", "b" give "a\n\nb", with none at
        // the end. The flag is needed because text is still empty after an empty first line.
        if (!first)
            text += L'\n';
        text += line;
        first = false;
    }
    // The reader ends with "end of file".
    if (FAILED(hr) && hr != STRSAFE_E_END_OF_FILE)
        return hr;
    m_edit->setPlainText(QString::fromStdWString(text));
    return S_OK;
}

void CItemPreviewDisplayPlainTextImpl::UpdateCommandUI(CCmdUI& ui)
{
    // Copy keeps the state it came with.
    if (ui.GetID() != kCmdCopy)
        ui.Enable(false);
}

void CItemPreviewDisplayPlainTextImpl::ExecuteCommand(UINT id)
{
    if (id == kCmdCopy)
        CClipboardHlpr().SetText(m_edit->toPlainText().toStdWString());
}

} // namespace QBUI
