/*
 * Turns a core object's name into the grid rows for its options, using constant tables. Each table
 * entry ties an object name to a list of row descriptions, and CreatePagePropItems builds one row
 * object per description. An object found in no table gives an empty list and still counts as
 * success.
 */
#include "dialogs/scan/optionrows/COptionRows.h"

#include "dialogs/scan/optionrows/CPropItemSimpleImpl.h"
#include "dialogs/scan/optionrows/CPropItemSizeImpl.h"

#include <exception>
#include <span>
#include <string_view>

namespace QBUI::COProps {

namespace {

struct SSimpleRow {
    UINT captionId;
    UINT descriptionId;
    UINT categoryId;
    PropID option;
};

// One such row edits two options together, so it carries two option ids under a single caption.
struct SSizeRow {
    UINT captionId;
    UINT descriptionId;
    UINT categoryId;
    PropID widthOption;
    PropID heightOption;
};

// Table order is display order and need not follow the option ids: here options 3 and 4 come
// before 1 and 2. The first entry reads caption 10501, description 10502, category 10414, option
// 3.
const SSimpleRow kDescRtrvRows[] = {
    {10501, 10502, 10414, 3}, {10503, 10504, 10414, 4}, {10505, 10506, 10414, 1}, {10507, 10508, 10414, 2}};
const SSimpleRow kPlainTextPreviewRows[] = {{10516, 10517, 10428, 1}, {10520, 10521, 10428, 2}};
const SSimpleRow kVideoPreviewRows[] = {{10522, 10523, 10432, 1}, {10524, 10525, 10432, 2}, {10526, 10527, 10432, 3}};
const SSimpleRow kPlainTextReaderRows[] = {{10511, 10512, 10426, 1}, {10514, 10515, 10426, 2}};
const SSizeRow kImagePreviewRows[] = {{10509, 10510, 10430, 1, 2}};

// Name and rows are views without copies; they refer to literals and constant arrays that live as
// long as the program.
struct SSimpleEntry {
    std::wstring_view object;
    std::span<const SSimpleRow> rows;
};

struct SSizeEntry {
    std::wstring_view object;
    std::span<const SSizeRow> rows;
};

// The kind each simple option is shown as comes from the option set itself.
const SSimpleEntry kSimpleRows[] = {
    {L"SS_DescRtrv", kDescRtrvRows},
    {L"ISPreviewCrtPT", kPlainTextPreviewRows},
    {L"ISPreviewCrtDSVideo", kVideoPreviewRows},
    {L"FTDocRdrFactPT", kPlainTextReaderRows},
};

const SSizeEntry kSizeRows[] = {
    {L"ISPreviewCrtImg", kImagePreviewRows},
};

} // namespace

bool CreatePagePropItems(const SRowBuildContext& context, CPropItemArray& rows)
{
    // Cleared before the try, so rows of an earlier object never remain, whatever the result.
    rows.clear();
    try {
        for (const SSimpleEntry& entry : kSimpleRows) {
            if (entry.object != context.objectName)
                continue;
            for (const SSimpleRow& row : entry.rows)
                rows.push_back(std::make_shared<CPropItemSimpleImpl>(context, row.captionId, row.descriptionId,
                                                                     row.categoryId, row.option));
        }
        for (const SSizeEntry& entry : kSizeRows) {
            if (entry.object != context.objectName)
                continue;
            for (const SSizeRow& row : entry.rows)
                rows.push_back(std::make_shared<CPropItemSizeImpl>(context, row.captionId, row.descriptionId,
                                                                   row.categoryId, row.widthOption, row.heightOption));
        }
    } catch (const std::exception&) {
        // Reached when making a row throws, for instance in its constructor; exceptions not
        // derived from std::exception pass on to the caller.
        return false;
    }
    return true;
}

} // namespace QBUI::COProps
