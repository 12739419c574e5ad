#pragma once
// The description service ("SS_DescRtrv", 1.0): takes the descriptions that other
// programs left beside the catalogued files. When a container (a folder, an archive) is
// scanned, its description lists become a description context that its children inherit,
// and each child takes its description ("SDADesc") from the nearest such context; its
// notes files become notes of the container in the item-notes module, once per text, so
// that scanning the item again adds no second note.
//
// Options (ids 1 to 4): the names of the description lists and of the notes files, each
// a list separated by ";" or ",", and whether each kind is taken.

#include "scan/services/CVQScanSvcBaseImpl.h"

#include "model/item/CVQISI.h"

#include "core/storage/CVQStorageI.h"

namespace VQScan {

class CVQScanSvcDescRetrieverImpl : public CVQScanSvcBaseImpl {
public:
    static constexpr const wchar_t* kName = L"SS_DescRtrv";
    static constexpr UINT kDisplayNameId = 10414;
    static constexpr UINT kDescriptionId = 10415;

    static constexpr PropID kOptListNames = 1;
    static constexpr PropID kOptNotesNames = 2;
    static constexpr PropID kOptTakeDescriptions = 3;
    static constexpr PropID kOptTakeNotes = 4;

    CVQScanSvcDescRetrieverImpl();

protected:
    // S_FALSE when both kinds are off; S_OK otherwise, also for an item that is no
    // container or whose container cannot be opened; the code of a thrown CVQError (a
    // listed file that cannot be opened or read).
    HRESULT _Process(const SScanQueueElement& element, CScanTaskQueue& queue, LONG mode,
                     const SScanParams& params) override;
    bool GetOptionIDs(const PropID*& ids, std::size_t& count) override;
    void FillDefaultOptions(CVQPropSetI& props) override;
    void GetObjectFlags(bool& configurable, bool& switchable) override;
    bool GetObjectTexts(std::wstring& displayName, std::wstring& description) override;

private:
    // The item's description from the element's description context, into "SDADesc".
    static void ApplyDescription(const SScanQueueElement& element, const CVQISPtr& item);
    static void ReadDescriptionLists(const SScanQueueElement& element, CVQStorageI& storage,
                                     const std::wstring& names);
    static void ReadNotesFiles(const CVQISPtr& item, CVQStorageI& storage, const std::wstring& names);
};

} // namespace VQScan
