#pragma once
// The description service ("SS_DescRtrv", 1.0): takes the descriptions that other
// programs left beside the catalogued files. When a container (a folder, an archive) is
// scanned, its description lists become a description context that its children inherit,
// and each child takes its description ("SDADesc") from the nearest such context; its
// notes files become notes of the container in the item-notes module, once per text, so
// that scanning the item again adds no second note.
//
// Options (ids 1 to 4): the names of the description lists and of the notes files, each
// a list separated by ";" or ",", and whether each kind is taken. They are read into name
// lists once per scan (its preprocessing step) and again whenever options are applied (a
// scan applies its profile's options of each scan space it enters), not per item.

#include "scan/services/CVQScanSvcBaseImpl.h"

#include "model/item/CVQISI.h"

#include "core/storage/CVQStorageI.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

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

    // Reads the options into the name lists the scan's items use.
    bool HasPreprocess() override { return true; }
    HRESULT Preprocess(const SScanRootInfo& root, LONG mode, const SScanParams& params) override;
    // The options as the base applies them; the name lists follow.
    bool ApplyProps(const CVQPropSetPtr& props) override;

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
    // The options as one scan reads them.
    struct SNameLists {
        bool descriptions = false;
        bool notes = false;
        std::vector<std::wstring> lists; // description lists
        std::vector<std::wstring> notesFiles;
        std::vector<std::wstring> wanted; // both, as far as each kind is taken
    };

    // The lists of the current options, read from them when none are kept.
    std::shared_ptr<const SNameLists> NameLists();
    std::shared_ptr<const SNameLists> ReadNameLists();

    // The item's description from the element's description context, into "SDADesc".
    static void ApplyDescription(const SScanQueueElement& element, const CVQISPtr& item);
    static void ReadDescriptionLists(const SScanQueueElement& element, CVQStorageI& storage,
                                     const std::vector<std::wstring>& names);
    static void ReadNotesFiles(const CVQISPtr& item, CVQStorageI& storage, const std::vector<std::wstring>& names);

    // Scans on other threads may use the service at the same time.
    std::mutex m_namesLock;
    std::shared_ptr<const SNameLists> m_names;
};

} // namespace VQScan
