// Files of the index of the items changed on purpose, with its checksum record made again to agree with
// them: read through by the helper process, told as damaged and made again by the full repair.
#include "catalog/tests/DamagedCatalogCases.h"

#include <gtest/gtest.h>

namespace {

using namespace damagedcatalog;

class CraftedItemIndex : public DamagedCatalogBase {};

TEST_F(CraftedItemIndex, EachKindOfFileChangedWithItsSumsIsReadThroughNotTrusted)
{
    RunCraftedIndexCases({"item index", GUID_DS_ISAttrSrch, "The search index is damaged.", true});
}

} // namespace
