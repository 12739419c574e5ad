// The item messages built from the engine's events, and the application-core handler bases.

#include "app/events/CEngineEvtCatalogHandlerBase.h"
#include "app/events/CEngineEvtISHandlerBase.h"
#include "app/events/CISViewEvtHandlerBase.h"
#include "app/messages/CVQMVCMsgISBaseImpl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace VQAppCore;

// The ids 7, 3, 9 are in neither ascending nor descending order, so a constructor that sorted or
// reversed them would fail the comparison. Add(7, 4) has to come out as {{7, 0}, 4, 0}: the id
// with a zero beside it, the 4 unchanged and a closing zero.
TEST(ItemMessagesTest, ChangedFromTheEngineEventKeepsTheEventsOrderWithSecondValueZero)
{
    CISChangedEvt event;
    event.Add(7, 4);
    event.Add(3, 2);
    event.Add(9, 64);
    CVQMVCMsgISChangedImpl message(event);
    ASSERT_EQ(message.GetKind(), 5004u);
    const SISChangeRecords expected{{{7, 0}, 4, 0}, {{3, 0}, 2, 0}, {{9, 0}, 64, 0}};
    EXPECT_EQ(message.GetISRefs(), expected);
}

// Checks the kinds from 5001 to 5007 except 5004, which the test above covers.
TEST(ItemMessagesTest, KindsAndPayloads)
{
    EXPECT_EQ(CVQMVCMsgISBaseImpl().GetKind(), 5001u);
    CVQMVCMsgISSetCurrentImpl current;
    EXPECT_EQ(current.GetKind(), 5002u);
    EXPECT_EQ(current.GetValue(), 1);
    // An empty key array is valid input and gives a message without references.
    CVQMVCMsgISDeletedImpl deleted(SISKeyArray{});
    EXPECT_EQ(deleted.GetKind(), 5006u);
    EXPECT_TRUE(deleted.GetISRefs().empty());
    EXPECT_EQ(CVQMVCMsgISChangeSelectionImpl().GetKind(), 5005u);
    EXPECT_EQ(CVQMVCMsgCurrentISColChangeImpl().GetKind(), 5007u);
    CVQMVCMsgISAddedImpl added(SISKeyArray{{5, 0}});
    EXPECT_EQ(added.GetKind(), 5003u);
    // The typed view answers only for its own kind.
    EXPECT_NE(VQMsgAs<CVQMVCMsgISAddedImpl>(&added), nullptr);
    // A message of another kind gives null instead of a wrong cast, and so does a null message.
    EXPECT_EQ(VQMsgAs<CVQMVCMsgISDeletedImpl>(&added), nullptr);
    EXPECT_EQ(VQMsgAs<CVQMVCMsgISDeletedImpl>(nullptr), nullptr);
}

// The list is static and outlives a single test, so the tests that read it clear it first.
std::vector<std::string>& Calls()
{
    static std::vector<std::string> calls;
    return calls;
}

// Constructing the object is enough to have Fire call it; the tests never register it themselves.
class CCatalogHandler : public CEngineEvtCatalogHandlerBase {
public:
    CCatalogHandler(std::string name, bool answer = true) : m_name(std::move(name)), m_answer(answer) {}
    bool OnCatalogClosed(const CEvtCatCloseCatalog&, CVQCmdCallbackI*) override
    {
        // Recorded before answering, so the handler that stops the event is in the list too.
        Calls().push_back(m_name);
        return m_answer;
    }

private:
    std::string m_name;
    bool m_answer;
};

TEST(AppCoreEventsTest, HandlersRunInConstructionOrderAndTheFirstFalseStops)
{
    Calls().clear();
    CCatalogHandler first("first");
    CCatalogHandler second("second", false);
    // Must stay out of the list: the second handler's false ends the event before its turn.
    CCatalogHandler third("third");
    EXPECT_FALSE(CVQEvent<CEvtCatCloseCatalog>::Fire({}));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"first", "second"}));
}

TEST(AppCoreEventsTest, ADestroyedHandlerIsNotCalled)
{
    Calls().clear();
    CCatalogHandler kept("kept");
    {
        // The inner scope destroys this handler before the event fires; were it still registered,
        // "gone" could follow "kept" in the list.
        CCatalogHandler gone("gone");
    }
    EXPECT_TRUE(CVQEvent<CEvtCatCloseCatalog>::Fire({}));
    EXPECT_EQ(Calls(), std::vector<std::string>{"kept"});
}

TEST(AppCoreEventsTest, TheBasesAnswerTrueForWhatTheyDoNotOverride)
{
    struct CAll : CEngineEvtCatalogHandlerBase, CISViewEvtHandlerBase, CEngineEvtISHandlerBase {
    } all;
    EXPECT_TRUE(CVQEvent<CEvtCatOpenCatalog>::Fire({}));
    EXPECT_TRUE(CVQEvent<CEvtISViewSelChanged>::Fire({}));
    EXPECT_TRUE(CVQEvent<CEvtISViewCurrentISColChanged>::Fire({}));
    EXPECT_TRUE(CVQEvent<CISChangedEvt>::Fire({}));
    const std::vector<ULONGLONG> ids;
    EXPECT_TRUE(CVQEvent<CISDeletedEvt>::Fire({ids, nullptr}));
    // Exactly one handler shows that the object is registered for this event, so the true answer
    // above came through it, and that no other handler is left over.
    EXPECT_EQ(CVQEvent<CEvtISViewSelChanged>::Handlers().GetSnapshot()->size(), 1u);
}

} // namespace
