/*
 * Creates the shared instance on first use and answers user lookups with failure.
 */
#include "platform/KtplayManage.h"

KtplayManage* KtplayManage::getInstance() {
    static KtplayManage* instance = new KtplayManage();
    return instance;
}

void KtplayManage::getKtAssignUseData(const std::string& id) {
    user_.reset();
    setIsAuSuccess(false);
}
