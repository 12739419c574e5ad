// Files of the index of the notes changed on purpose, with its checksum record made again to agree with
// them: read through by the helper process, told as damaged and made again by the full repair.
#include "catalog/tests/DamagedCatalogCases.h"

#include <gtest/gtest.h>

namespace {

using namespace damagedcatalog;

class CraftedNotesIndex : public DamagedCatalogBase {};

TEST_F(CraftedNotesIndex, EachKindOfFileChangedWithItsSumsIsReadThroughNotTrusted)
{
    RunCraftedIndexCases({"notes index", GUID_DS_ISNotesIndex, "The index of the notes is damaged.", false});
}

} // namespace
