/*
 * Tests for an origin first and looks at the item's driver only when there is none.
 */
#include "model/walkers/CVQHorISTreeWalkerDiscEntriesImpl.h"

#include "model/origins/ISInfoOrigin.h"
#include "model/vfolders/ISVirtualItems.h"

bool CVQHorISTreeWalkerDiscEntriesImpl::AcceptChild(const CVQISPtr& child)
{
    return HasISInfoOrigin(child) || IsVirtualFolderIS(child);
}
