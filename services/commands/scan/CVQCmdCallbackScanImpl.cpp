/*
 * Turns each notification into the code its sender gets back. Notify picks a handler by code; the
 * handler unpacks the data, asks through the context's questioner or the disc chooser, and maps
 * the reply. When asking fails with a CVQError, the scan-error and vanished-item handlers answer
 * abort, while the disc handler keeps the current disc. The handlers share only the members set at
 * construction.
 */
#include "services/commands/scan/CVQCmdCallbackScanImpl.h"

#include "scan/cdaudio/CVQCmdCDDBMultipleDisksInfo.h"
#include "scan/errors/SScanError.h"
#include "scan/tasks/CUpdateVanished.h"

#include "core/log/CRKLog.h"
#include "core/resources/VQResources.h"

CVQCmdCallbackScanImpl::CVQCmdCallbackScanImpl(CVQUICntxPtr uiContext, CVQScanLogRTUIPtr sink, bool suppressWarnings,
                                               CAudioCDMatchChooserPtr discMatch)
    : m_uiContext(std::move(uiContext)), m_sink(std::move(sink)), m_suppressWarnings(suppressWarnings),
      m_discMatch(std::move(discMatch))
{
}

LONG CVQCmdCallbackScanImpl::Notify(const SCmdCallbackInfo& info)
{
    switch (info.code) {
    case kNotifyScanError:
        return OnScanError(info);
    case kCmdNotifyCDDBMultipleDiscs:
        return OnSeveralDiscs(info);
    case VQScan::CVanishedUserDataInfo::kNotify:
        return OnVanishedUserData(info);
    default:
        return 0;
    }
}

LONG CVQCmdCallbackScanImpl::OnScanError(const SCmdCallbackInfo& info)
{
    VQScan::SScanErrorDisplay display;
    VQScan::FillScanErrorRecord(info, display);
    // The sink gets the error before any decision, so suppressed errors are listed too. A retried
    // item that fails again is reported again.
    if (m_sink)
        m_sink->AddError(display);
    if (m_suppressWarnings)
        return VQScan::kScanAnswerSkip;

    SUIQuestion question;
    question.id = kScanErrorQuestion;
    SUIAnswer answer;
    // Cancel is preset, so without a questioner the scan aborts rather than skipping items nobody
    // was told about.
    answer.answer = UIANSWER_CANCEL;
    try {
        question.message = FormatStringID(kErrorTextId, display.itemPath);
        question.detail = FormatStringID2(kErrorDetailTextId, display.origin, display.message);
        const CVQUIQuestionerPtr questioner = m_uiContext ? m_uiContext->GetQuestioner() : nullptr;
        if (questioner)
            questioner->Ask(question, answer);
    } catch (const CVQError& error) {
        // Without its texts the question cannot be put: the scan stops.
        CRKLog::Instance().LogVQError(L"CVQCmdCallbackScanImpl::Notify", error);
        // Set again because Ask may have changed the answer before it threw.
        answer.answer = UIANSWER_CANCEL;
    }
    // Only an explicit Retry or Ignore lets the scan go on; any other answer aborts it.
    switch (answer.answer) {
    case UIANSWER_RETRY:
        return VQScan::kScanAnswerRetry;
    case UIANSWER_IGNORE:
        return VQScan::kScanAnswerSkip;
    default:
        return VQScan::kScanAnswerAbort;
    }
}

LONG CVQCmdCallbackScanImpl::OnSeveralDiscs(const SCmdCallbackInfo& info)
{
    const auto discs = VQQueryInterface<CVQCmdCDDBMultipleDisksInfo>(info.object, IID_CVQCmdCDDBMultipleDisksInfo);
    if (!discs) {
        // Nothing to choose from: the look-up keeps its current disc.
        CRKLog::Instance().LogEntry(RKLOG_LEVEL_ERROR, kInternalErrorText);
        return 0;
    }
    // The sender's present index is the fallback for every path below: no chooser, a declined
    // choice or an error.
    LONG choice = discs->GetSelectedIndex();
    try {
        std::vector<VQCDDB::SDiscInfo> list;
        discs->GetDiscs(list);
        // The chooser writes to a separate variable, so a value it leaves behind when it answers
        // false or throws is not taken over.
        LONG chosen = choice;
        if (m_discMatch && m_discMatch->Choose(list, choice, chosen))
            choice = chosen;
    } catch (const CVQError& error) {
        CRKLog::Instance().LogVQError(L"CVQCmdCallbackScanImpl::Notify", error);
    }
    discs->SetSelectedIndex(choice);
    // The reply travels through the selected index, not through the return value.
    return 0;
}

LONG CVQCmdCallbackScanImpl::OnVanishedUserData(const SCmdCallbackInfo& info)
{
    using VQScan::CVanishedUserDataInfo;
    const auto vanished = VQQueryInterface<CVanishedUserDataInfo>(info.object, VQScan::IID_CVanishedUserDataInfo);
    // Nothing to show: what the user wrote stays. (Skipping unreadable files without asking
    // says nothing about removing what the user wrote: this is asked all the same.)
    if (!vanished)
        return CVanishedUserDataInfo::kAnswerKeep;
    SUIQuestion question;
    question.id = kVanishedQuestion;
    SUIAnswer answer;
    // Preset to Cancel, so a questioner that leaves the answer alone stops the update and removes
    // nothing.
    answer.answer = UIANSWER_CANCEL;
    try {
        std::wstring paths;
        for (const std::wstring& path : vanished->GetPaths())
            paths += path + L'\n';
        // The sender may list fewer paths than it counted. With a count of 25 and 20 paths, the
        // text gets a last line for the remaining 5. The comparison also keeps the unsigned
        // subtraction from wrapping.
        if (vanished->GetCount() > vanished->GetPaths().size())
            paths += FormatStringID(kVanishedMoreId, std::to_wstring(vanished->GetCount() - vanished->GetPaths().size())) +
                     L'\n';
        question.message = FormatStringID(kVanishedTextId, std::to_wstring(vanished->GetCount()));
        question.detail = FormatStringID(kVanishedDetailId, paths);
        const CVQUIQuestionerPtr questioner = m_uiContext ? m_uiContext->GetQuestioner() : nullptr;
        // With nobody to ask, the items are kept and the update goes on, unlike a scan error,
        // which aborts in that case.
        if (!questioner)
            return CVanishedUserDataInfo::kAnswerKeep;
        questioner->Ask(question, answer);
    } catch (const CVQError& error) {
        // Without its texts the question cannot be put: the update stops, nothing is lost.
        CRKLog::Instance().LogVQError(L"CVQCmdCallbackScanImpl::Notify", error);
        answer.answer = UIANSWER_CANCEL;
    }
    // Removal needs an explicit Yes; an answer other than Yes or No stops the update.
    switch (answer.answer) {
    case UIANSWER_YES:
        return CVanishedUserDataInfo::kAnswerRemove;
    case UIANSWER_NO:
        return CVanishedUserDataInfo::kAnswerKeep;
    default:
        return VQScan::kScanAnswerAbort;
    }
}
