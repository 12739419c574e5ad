/*
 * Fills the combo with one row for each attribute and module that an update can keep, and turns
 * the marks into a setting string or typed lists and back. m_rows ties it together: entry i
 * describes combo row i, so code that adds a row must add its descriptor at the same position.
 * Fill has to run first, because the other methods loop over m_rows and find nothing while it is
 * empty.
 */
#include "dialogs/scan/update/CPropDescCheckCombo.h"

#include "catalog/module/CatalogGuids.h"
#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "model/attrinfo/CVQAttrInfoRegistry.h"
#include "services/commands/scan/UpdateCleanerExclusions.h"

#include <algorithm>

namespace QBUI {

namespace {

constexpr const wchar_t* kKeptAttributes[] = {L"SDAAls", L"SDADesc", L"SDACtg"};

struct SModuleRow {
    GUID module;
    UINT textId;
};
constexpr SModuleRow kKeptModules[] = {
    {GUID_CM_ISNotes, 11081},
    {GUID_CM_ISPreview, 11082},
    {GUID_CM_ISFTIndex, 11083},
};

} // namespace

CPropDescCheckCombo::CPropDescCheckCombo(QWidget* parent) : XTPExt::CCheckComboBox(parent) {}

void CPropDescCheckCombo::Fill()
{
    for (const wchar_t* name : kKeptAttributes) {
        SAttrInfo info;
        VQVerify(GetAttrInfoRegistry().GetAttrInfo(name, &info));
        // The registry may hold no display name; the row then shows the attribute's own name. The
        // descriptor keeps that name in both cases, so the stored selection does not depend on the
        // display text.
        AddItem(QString::fromWCharArray(info.pszDisplayName ? info.pszDisplayName : name));
        m_rows.push_back({kKindAttribute, name, GUID{}});
    }
    for (const SModuleRow& row : kKeptModules) {
        // The text is loaded before the row is added, so a throw here leaves the combo and m_rows
        // the same length.
        AddItem(QString::fromStdWString(LoadResStringOrThrow(row.textId)));
        m_rows.push_back({kKindModule, std::wstring(), row.module});
    }
}

std::wstring CPropDescCheckCombo::GetSelectionString() const
{
    std::wstring selection;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (!GetCheck(static_cast<int>(i)))
            continue;
        // The comma goes in front of each marked row but the first: marks on rows 1 and 2 give
        // "attr:SDADesc,attr:SDACtg".
        if (!selection.empty())
            selection += L',';
        const SDescriptor& row = m_rows[i];
        selection += row.kind == kKindAttribute ? L"attr:" + row.attribute
                                                : L"cleaner:" + qbwin::GuidToString(row.module);
    }
    return selection;
}

void CPropDescCheckCombo::SetSelectionString(const std::wstring& selection)
{
    if (selection.empty())
        return;
    std::vector<std::wstring> attributes;
    std::vector<GUID> modules;
    ParseUpdateCleanerExclusions(selection, attributes, modules);
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const SDescriptor& row = m_rows[i];
        const bool marked = row.kind == kKindAttribute
                                ? std::find(attributes.begin(), attributes.end(), row.attribute) != attributes.end()
                                : std::find(modules.begin(), modules.end(), row.module) != modules.end();
        // Rows the string does not name are set too, so marks from before the call are cleared.
        SetCheck(static_cast<int>(i), marked);
    }
}

std::vector<std::wstring> CPropDescCheckCombo::GetCheckedAttributes() const
{
    std::vector<std::wstring> names;
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].kind == kKindAttribute && GetCheck(static_cast<int>(i)))
            names.push_back(m_rows[i].attribute);
    return names;
}

std::vector<GUID> CPropDescCheckCombo::GetCheckedModules() const
{
    std::vector<GUID> modules;
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].kind == kKindModule && GetCheck(static_cast<int>(i)))
            modules.push_back(m_rows[i].module);
    return modules;
}

} // namespace QBUI
