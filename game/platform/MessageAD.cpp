#include "platform/MessageAD.h"

#include "engine/core/log.h"
#include "platform/HostBridge.h"

MessageAD* MessageAD::getInstance() {
    // Lives for the whole process, like the host activity it talks to.
    static MessageAD* instance = new MessageAD();
    return instance;
}

void MessageAD::openAD(int kind) {
    if (HostBridge::get().openAD(kind)) {
        engine::logInfo("start show ad");
    } else {
        engine::logInfo("show ad");
    }
}
