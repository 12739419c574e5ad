/*
 * Defines the persons list's columns, its preset and the creators that fill its cells, all tied
 * together by the column ids 1, 2 and 3. The creators differ only in the record getter they pass,
 * as a member pointer, to one shared helper.
 */
#include "modules/persons/PersonsColumns.h"

namespace QBUI::Persons {

namespace {

const int kPresetIds[] = {1, 2, 3};

// The text of one field of the row's record; empty without record.
QVariant FieldCell(const CUIPersonPtr& row, const std::wstring& (CVQPersonRecordI::*field)() const)
{
    // The row is tested first, because GetRecord is called through it.
    if (!row || !row->GetRecord())
        return QVariant(QString());
    return QVariant(QString::fromStdWString(((*row->GetRecord()).*field)()));
}

} // namespace

const RKUIMFC::SColumnRow kPersonsColumns[3] = {
    {1851, 0, 1, 100, 0},
    {1852, 0, 2, 100, 0},
    {1853, 0, 3, 80, 0},
};

const RKUIMFC::SColumnSetRow kPersonsPreset = {5130, kPresetIds, 3};

QVariant CreateField1Cell(const CUIPersonPtr& row) { return FieldCell(row, &CVQPersonRecordI::GetField1Text); }

QVariant CreateField2Cell(const CUIPersonPtr& row) { return FieldCell(row, &CVQPersonRecordI::GetField2Text); }

QVariant CreateField3Cell(const CUIPersonPtr& row) { return FieldCell(row, &CVQPersonRecordI::GetField3Text); }

const SLendingColumnCell<CUIPerson> kPersonsColumnCells[3] = {
    {1, &CreateField1Cell},
    {2, &CreateField2Cell},
    {3, &CreateField3Cell},
};

} // namespace QBUI::Persons
