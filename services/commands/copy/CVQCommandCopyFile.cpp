/*
 * Asks for a target folder, stores it in the settings and runs the item-file copy under the
 * progress dialog, with this object as the copy's error sink. While the dialog is modal, the
 * copy's worker calls back into OnCopyError for every conflict. There a remembered answer is
 * looked up first; only without one is a text built, the prompt shown and the pressed button
 * turned into an answer. The remembered answers and the dialog pointer are the state that Execute
 * and the callbacks share.
 */
#include "services/commands/copy/CVQCommandCopyFile.h"

#include "services/commands/copy/CCmdCopyISFileImpl.h"
#include "services/commands/copy/CopyFileCodes.h"
#include "services/commands/copy/CopyHelpers.h"

#include "core/errors/VQError.h"
#include "core/files/VQPathHelpers.h"
#include "core/formatters/CPropFormatterFileSizeImpl.h"
#include "core/resources/VQResources.h"
#include "core/text/VQFormatHelpers.h"

using namespace VQCopy;

namespace {

// Resource strings of the prompts.
constexpr UINT kIdsExists = 7112;        // the target of %1 exists
constexpr UINT kIdsReadOnly = 7114;      // %1 is read-only
constexpr UINT kIdsFailure = 7115;       // %1 could not be copied
constexpr UINT kIdsRememberAnswer = 9701;
constexpr UINT kIdsRememberFailure = 9702;
constexpr UINT kIdsSize = 10007;
constexpr UINT kIdsModified = 10008;
constexpr UINT kIdsSourceFile = 10009;
constexpr UINT kIdsTargetFile = 10010;
constexpr UINT kIdsChooseFolder = 10017;

// The whole copy's context id, the progress dialog's Cancel.
constexpr DWORD kContextWholeCopy = 0;

// Size and last-write time of a file, as the conflict prompt shows them.
std::wstring FileDescription(const std::wstring& path)
{
    // A file whose data cannot be read fails the check; in OnCopyError that ends in the answer
    // Cancel, without a prompt.
    SFileInfoEx info;
    VQVerify(SUCCEEDED(GetFileInfoEx(path, info)));
    std::wstring size;
    MLHlpr::CPropFormatterFileSizeImpl().Format(info.size, size);
    return L"\n" + LoadResStringOrThrow(kIdsSize) + L": " + size + L"\n" + LoadResStringOrThrow(kIdsModified) + L": " +
           FormatDateTimeShort(info.lastWriteTime);
}

// Any button not listed, a closed prompt's id included, becomes Cancel, so an unknown id never
// overwrites or skips a file.
LONG AnswerOfButton(int button)
{
    switch (button) {
    case kButtonRetry:
        return kAnswerRetry;
    case kButtonOverwrite:
        return kAnswerOverwrite;
    case kButtonSkip:
        return kAnswerSkip;
    case kButtonSkipDisk:
        return kAnswerSkipDisk;
    default:
        return kAnswerCancel;
    }
}

} // namespace

CVQCommandCopyFile::CVQCommandCopyFile(CVQCatalogPtr catalog, CVQISColExPtr items,
                                       std::shared_ptr<CVQAppSettings> settings, SCopyFilesSeams seams)
    : m_catalog(std::move(catalog)), m_items(std::move(items)), m_settings(std::move(settings)),
      m_seams(std::move(seams))
{
}

bool CVQCommandCopyFile::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    return VQCopy::QueryCommandOnly(*this, iid, out);
}

bool CVQCommandCopyFile::Execute(const CVQUICntxPtr& uiContext)
{
    // Clears m_dialog on every way out, by return or exception, because the raw pointer must not
    // be used once the dialog is gone.
    struct SForgetDialog {
        const CVQDlgCopyProgressI*& dialog;
        ~SForgetDialog() { dialog = nullptr; }
    } forget{m_dialog};
    try {
        VQVerifyNotNull(m_settings);
        VQVerifyNotNull(m_seams.folderChooser);
        VQVerify(static_cast<bool>(m_seams.progressDialog));
        std::wstring folder;
        // A cancelled choice and an empty folder end the command as a success, and the stored
        // folder stays as it was.
        if (!m_seams.folderChooser->ChooseFolder(LoadResStringOrThrow(kIdsChooseFolder),
                                                 m_settings->m_strCopyActualFilesTargetDir, folder) ||
            folder.empty())
            return true;
        // Written before the copy starts, so the choice is kept even when the copy fails or is
        // stopped.
        m_settings->m_strCopyActualFilesTargetDir = folder;

        // The access prompt is optional: without a factory the copy is given a null one. In the
        // same way a null item list becomes an empty one below.
        const CCmdISAccessPtr access = m_seams.accessPrompt ? m_seams.accessPrompt() : nullptr;
        const CVQISColEx none;
        const auto copy = std::make_shared<CCmdCopyISFileImpl>(m_items ? *m_items : none, folder, access, this,
                                                               kContextWholeCopy);
        const CVQDlgCopyProgressPtr dialog = m_seams.progressDialog(copy, uiContext, kContextWholeCopy);
        VQVerifyNotNull(dialog);
        // Set before DoModal, because the worker may raise a conflict at once and the prompt takes
        // its owner window from here.
        m_dialog = dialog.get();
        VQVerify(dialog->DoModal() != -1);
        return true;
    } catch (const CVQError& error) {
        CVQErrorGlobal::Store(error);
        return false;
    }
}

LONG CVQCommandCopyFile::OnCopyError(const std::wstring& source, const std::wstring& target,
                                     const SCmdCallbackInfo& event)
{
    // Comes before any text is built, so a remembered answer costs no file access and no resource
    // loading.
    LONG answer = kAnswerCancel;
    if (FindRemembered(event, answer))
        return answer;
    try {
        std::wstring text;
        // Fits the two target conflicts; a failure replaces it below with the set that offers
        // Retry in place of Overwrite.
        UINT buttons = kButtonSetOverwriteSkip;
        std::wstring verification;
        switch (event.kind) {
        case kKindReadOnly:
            text = FormatStringID(kIdsReadOnly, target);
            verification = LoadResStringOrThrow(kIdsRememberAnswer);
            break;
        case kKindExists:
            text = FormatStringID(kIdsExists, source) + L"\n\n" + LoadResStringOrThrow(kIdsSourceFile) +
                   FileDescription(source) + L"\n\n" + LoadResStringOrThrow(kIdsTargetFile) + FileDescription(target);
            verification = LoadResStringOrThrow(kIdsRememberAnswer);
            break;
        case kKindFailure: {
            CVQError error;
            // The description is looked up by the bare Win32 code: an hr of 0x80070005 is passed
            // on as 5.
            CVQError::FromWin32Code(error, static_cast<long>(Win32CodeOf(event.hr)));
            text = FormatStringID(kIdsFailure, source) + L"\n\n" + error.GetDescription();
            buttons = kButtonSetRetrySkip;
            verification = LoadResStringOrThrow(kIdsRememberFailure);
            break;
        }
        default:
            // A kind without a text of its own is never shown; the copy gets Cancel.
            return kAnswerCancel;
        }
        VQVerifyNotNull(m_seams.prompt);
        bool verified = false;
        answer = AnswerOfButton(m_seams.prompt->Ask(m_dialog ? m_dialog->GetWindow() : 0, text, buttons, verification, verified));
        // Remember still decides by kind and answer whether the checked box has an effect.
        if (verified)
            Remember(event, answer);
        return answer;
    } catch (const CVQError&) {
        // No CVQError leaves the sink: if the prompt cannot be built or shown, the copy is told to
        // cancel rather than go on unasked.
        return kAnswerCancel;
    }
}

bool CVQCommandCopyFile::FindRemembered(const SCmdCallbackInfo& event, LONG& answer) const
{
    if (event.kind == kKindExists && m_existsRemembered) {
        answer = m_existsAnswer;
        return true;
    }
    if (event.kind == kKindReadOnly && m_readOnlyRemembered) {
        answer = m_readOnlyAnswer;
        return true;
    }
    if (event.kind == kKindFailure) {
        // Failures are matched by code alone, not by file: after Skip was remembered for
        // 0x80070020 (key 32), a later 0x80070005 (key 5) is still asked about.
        const auto found = m_failureAnswers.find(static_cast<WORD>(Win32CodeOf(event.hr)));
        if (found != m_failureAnswers.end()) {
            answer = found->second;
            return true;
        }
    }
    return false;
}

void CVQCommandCopyFile::Remember(const SCmdCallbackInfo& event, LONG answer)
{
    // For the two target conflicts whatever answer was given is kept, Overwrite as well as Cancel.
    if (event.kind == kKindExists) {
        m_existsRemembered = true;
        m_existsAnswer = answer;
    } else if (event.kind == kKindReadOnly) {
        m_readOnlyRemembered = true;
        m_readOnlyAnswer = answer;
    } else if (event.kind == kKindFailure && (answer == kAnswerSkip || answer == kAnswerSkipDisk)) {
        // A remembered Retry could repeat a lasting failure endlessly without asking, so only the
        // two skipping answers get an entry.
        m_failureAnswers[static_cast<WORD>(Win32CodeOf(event.hr))] = answer;
    }
}
