#pragma once
// The report dialog as the report command uses it (the window code implements it): the
// user chooses the items, whether the items below them count, a template of the templates
// folder and an item group.

#include "services/reports/SReportTemplateInfo.h"

#include "catalog/catalog/CVQCatalog.h"
#include "model/collections/CVQISCol.h"
#include "model/filters/CVQISFilterI.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// What DoModal answers when the user confirmed.
inline constexpr int kDlgResultOK = 1;

class CVQDlgGenerateReportI {
public:
    virtual ~CVQDlgGenerateReportI() = default;
    virtual int DoModal(std::uintptr_t ownerWindow) = 0;
    // After a confirmed run:
    virtual std::shared_ptr<const CVQISCol> GetReportItems() = 0;
    virtual bool GetIncludeSubitems() = 0;
    // False when no template was chosen.
    virtual bool GetReportTemplate(SReportTemplateInfo& record) = 0;
    // Appends the chosen item group's filter (nothing for none).
    virtual void AppendGroupFilter(std::vector<CVQISFilterPtr>& filters) = 0;
};

using CVQDlgGenerateReportPtr = std::shared_ptr<CVQDlgGenerateReportI>;
// Makes the dialog over the catalogue.
using CVQDlgGenerateReportFactory = std::function<CVQDlgGenerateReportPtr(const CVQCatalogPtr&)>;
