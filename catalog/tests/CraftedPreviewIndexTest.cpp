// Files of the index of the previews' texts changed on purpose, with its checksum record made again to agree with
// them: read through by the helper process, told as damaged and made again by the full repair.
#include "catalog/tests/DamagedCatalogCases.h"

#include <gtest/gtest.h>

namespace {

using namespace damagedcatalog;

class CraftedPreviewIndex : public DamagedCatalogBase {};

TEST_F(CraftedPreviewIndex, EachKindOfFileChangedWithItsSumsIsReadThroughNotTrusted)
{
    RunCraftedIndexCases({"preview index", GUID_DS_ISPreviewIndex, "The index of the previews' texts is damaged.", false});
}

} // namespace
