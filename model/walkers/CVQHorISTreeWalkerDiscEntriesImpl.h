#pragma once
// The catalogue's disc entries: enters only children that carry their own information
// origin (a scanned disc or folder) or are virtual folders, so no folder or file of a
// disc is visited.

#include "model/walkers/CVQHorISTreeWalkerImpl.h"

class CVQHorISTreeWalkerDiscEntriesImpl : public CVQHorISTreeWalkerImpl {
protected:
    bool AcceptChild(const CVQISPtr& child) override;
};
