#pragma once
// The application's models as the program lists them (catalogue, item view, notes, preview),
// for tests of windows that show catalogue items: they open a catalogue file the way the
// program does. Header only: it needs the application library, which the test links.
// The list is emptied and an open catalogue closed again at the end of the scope.

#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/CVQAppModelISViewImpl.h"
#include "app/models/CVQAppModelItemNotesImpl.h"
#include "app/models/CVQAppModelItemPreviewImpl.h"
#include "app/models/VQAppModels.h"
#include "platform/win/StrConv.h"
#include "services/settings/CVQAppSettings.h"
#include "testsupport/uifw/CGuiExecutorManualImpl.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class CItemListModels {
public:
    CItemListModels() { SetAppModels({catalog, view, notes, preview}); }
    ~CItemListModels()
    {
        catalog->OnAppExit();
        ClearAppModels();
    }
    CItemListModels(const CItemListModels&) = delete;
    CItemListModels& operator=(const CItemListModels&) = delete;

    void Open(const std::wstring& path)
    {
        ASSERT_EQ(catalog->OpenCatalog(path), S_OK) << qbwin::WideToUtf8(path);
        executor->RunPending();
    }

    std::shared_ptr<CVQAppSettings> settings = std::make_shared<CVQAppSettings>();
    std::shared_ptr<CGuiExecutorManualImpl> executor = std::make_shared<CGuiExecutorManualImpl>();
    std::shared_ptr<CVQAppModelCatalogImpl> catalog = std::make_shared<CVQAppModelCatalogImpl>(settings);
    std::shared_ptr<CVQAppModelISViewImpl> view = std::make_shared<CVQAppModelISViewImpl>(executor);
    std::shared_ptr<CVQAppModelItemNotesImpl> notes = std::make_shared<CVQAppModelItemNotesImpl>();
    std::shared_ptr<CVQAppModelItemPreviewImpl> preview = std::make_shared<CVQAppModelItemPreviewImpl>();
};
