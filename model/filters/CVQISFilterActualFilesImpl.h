#pragma once
// Items on a medium that their accessor reaches directly (files on disc, not inside an
// archive, not virtual).

#include "model/filters/CVQISFilterI.h"

class CVQISFilterActualFilesImpl : public CVQISFilterI {
public:
    bool Accept(const CVQISPtr& item) override;
};
