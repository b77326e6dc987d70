#pragma once
// Wrapper of the social service (community page, leaderboards, the player's
// account). This build has no such service: every operation gives the
// "not available" answer the hub's community button and the ranking page
// expect.

#include <string>

#include "engine/core/ref.h"

class KtplayManage : public engine::Ref {
public:
    static KtplayManage* getInstance();

    virtual bool getIsSuccess() const { return isSuccess_; }
    virtual void setIsSuccess(bool v) { isSuccess_ = v; }
    virtual bool getUpLoadingType() const { return upLoadingType_; }
    virtual void setUpLoadingType(bool v) { upLoadingType_ = v; }
    virtual bool getIsAuSuccess() const { return isAuSuccess_; }
    virtual void setIsAuSuccess(bool v) { isAuSuccess_ = v; }

    void showKtCommunity() {}
    // Leaderboard request: fails at once.
    void getKtRankingData() { setIsSuccess(false); }
    void uploadingKtUseScroe(int score) { setUpLoadingType(false); }
    bool getKtUseLoggedIn() const { return false; }
    engine::Ref* getKtUseData() const { return nullptr; }
    // Looks up a user by id: drops the held user record and reports failure.
    void getKtAssignUseData(const std::string& id);

    const engine::RefVector<engine::Ref>& getRankingList() const { return rankingList_; }
    engine::Ref* getUser() const { return user_.get(); }
    void setUser(engine::Ref* user) { user_ = engine::RefPtr<engine::Ref>(user); }

private:
    KtplayManage() = default;
    bool isSuccess_ = false;
    bool upLoadingType_ = false;
    bool isAuSuccess_ = false;
    engine::RefVector<engine::Ref> rankingList_;
    engine::RefPtr<engine::Ref> user_;
};
