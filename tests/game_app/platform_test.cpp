// The desktop bridge's exit confirmation, the analytics instance and the
// social-service wrapper.

#include <gtest/gtest.h>

#include "engine/core/ref.h"
#include "platform/HostBridge.h"
#include "platform/KtplayManage.h"
#include "platform/TDSendData.h"
#include "recording_bridge.h"

namespace {

TEST(DesktopHostBridge, ExitClosesOnlyAfterAYes) {
    int asked = 0, closed = 0;
    bool answer = false;
    HostBridge::install(std::make_unique<DesktopHostBridge>(
        [&] {
            ++asked;
            return answer;
        },
        [&] { ++closed; }));
    // callGameExit answers true although the player said no: the result tells that the bridge took
    // the request, not that the game closes.
    EXPECT_TRUE(HostBridge::get().callGameExit());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(closed, 0) << "cancelled: the game goes on";
    answer = true;
    HostBridge::get().callGameExit();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(closed, 1);
    // The other requests are only logged and never close anything.
    EXPECT_TRUE(HostBridge::get().openAD(1));
    EXPECT_TRUE(HostBridge::get().showMoreGame());
    EXPECT_TRUE(HostBridge::get().sendEvent(HostBridge::Event::LevelBegin, 3));
    EXPECT_EQ(closed, 1);
    // The installed callbacks refer to asked, answer and closed on this stack frame, so the bridge
    // must not stay installed once the test returns.
    HostBridge::install(nullptr);
}

TEST(TDSendData, SingleInstanceEndedAndMadeAgain) {
    ScopedRecordingBridge host;
    // Ends an instance that an earlier test may have left, so that the checks below start from
    // none.
    TDSendData::endTDSendData();
    EXPECT_FALSE(TDSendData::hasInstance());
    TDSendData* first = TDSendData::getInstance();
    EXPECT_EQ(TDSendData::getInstance(), first);
    first->onLevelBegin(4);
    first->onLevelCompleted(4);
    first->onLevelFailed(-1);
    first->onUpgrade(12);
    EXPECT_EQ(host.bridge->calls, (std::vector<std::string>{"onLevelBegin(4)", "onLevelCompleted(4)",
                                                            "onLevelFailed(-1)", "onUpgrade(12)"}));
    TDSendData::endTDSendData();
    EXPECT_FALSE(TDSendData::hasInstance());
    TDSendData::endTDSendData();  // twice is harmless
    EXPECT_NE(TDSendData::getInstance(), nullptr);
    TDSendData::endTDSendData();
}

TEST(KtplayManage, AnswersNotAvailable) {
    KtplayManage* kt = KtplayManage::getInstance();
    // The flags are set to true first, so that reading false afterwards shows that the request
    // itself cleared them and not that they were false from the start.
    kt->setIsSuccess(true);
    kt->getKtRankingData();
    EXPECT_FALSE(kt->getIsSuccess());
    kt->setUpLoadingType(true);
    kt->uploadingKtUseScroe(999);
    EXPECT_FALSE(kt->getUpLoadingType());
    EXPECT_FALSE(kt->getKtUseLoggedIn());
    EXPECT_EQ(kt->getKtUseData(), nullptr);
    EXPECT_TRUE(kt->getRankingList().empty());

    // Asking for a user drops the held record (its reference is given back).
    engine::RefPtr<engine::Ref> user(new engine::Ref());
    // The new object starts with one reference and the RefPtr adds a second; this gives the first
    // one back. setUser then raises the count from 1 to 2, and the dropped record brings it back
    // to 1.
    user->release();  // only the RefPtr's reference
    kt->setUser(user.get());
    EXPECT_EQ(user->getReferenceCount(), 2u);
    kt->setIsAuSuccess(true);
    kt->getKtAssignUseData("player-1");
    EXPECT_EQ(kt->getUser(), nullptr);
    EXPECT_EQ(user->getReferenceCount(), 1u);
    EXPECT_FALSE(kt->getIsAuSuccess());
}

}  // namespace
