#pragma once
// The check combo of the update dialogs in which the user marks what an update keeps of a
// rescanned item: three attributes edited by hand (alias, description, categories) and the
// per-item data of three catalogue modules (notes, previews, full-text index). The marks
// travel as one selection string (the setting "UpdateCleanerExclusions": "attr:<name>" and
// "cleaner:{GUID}" joined by ",") and as two lists to the update command.

#include "platform/win/Guid.h"
#include "uifw/widgets/lists/CCheckComboBox.h"

#include <string>
#include <vector>

namespace QBUI {

class CPropDescCheckCombo : public XTPExt::CCheckComboBox {
public:
    enum EKind { kKindAttribute = 1, kKindModule = 2 };
    struct SDescriptor {
        int kind = kKindAttribute;
        std::wstring attribute; // kind 1
        GUID module{};          // kind 2
    };

    explicit CPropDescCheckCombo(QWidget* parent = nullptr);

    // Adds the six rows, unmarked; an attribute the registry does not know is an internal
    // error. Called once.
    void Fill();

    // The marked rows in row order; empty when none is marked.
    std::wstring GetSelectionString() const;
    // Marks exactly the rows the string names (the kind word without regard to case, the
    // name and the GUID text exactly); an empty string changes nothing.
    void SetSelectionString(const std::wstring& selection);
    std::vector<std::wstring> GetCheckedAttributes() const;
    std::vector<GUID> GetCheckedModules() const;

    const std::vector<SDescriptor>& GetDescriptors() const { return m_rows; }

private:
    std::vector<SDescriptor> m_rows;
};

} // namespace QBUI
