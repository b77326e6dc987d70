/*
 * Forwards each event to whichever bridge is in use at that moment and ignores the result, so a
 * refused or skipped event changes nothing for the caller.
 */
#include "platform/TDSendData.h"

#include "platform/HostBridge.h"

TDSendData* TDSendData::m_instance = nullptr;

TDSendData* TDSendData::getInstance() {
    if (!m_instance) m_instance = new TDSendData();
    return m_instance;
}

void TDSendData::endTDSendData() {
    if (!m_instance) return;
    // The pointer is cleared before the release, so it never refers to an object being destroyed.
    TDSendData* old = m_instance;
    m_instance = nullptr;
    old->release();
}

void TDSendData::onUpgrade(int level) { HostBridge::get().sendEvent(HostBridge::Event::Upgrade, level); }
void TDSendData::onLevelBegin(int level) {
    HostBridge::get().sendEvent(HostBridge::Event::LevelBegin, level);
}
void TDSendData::onLevelCompleted(int level) {
    HostBridge::get().sendEvent(HostBridge::Event::LevelCompleted, level);
}
void TDSendData::onLevelFailed(int level) {
    HostBridge::get().sendEvent(HostBridge::Event::LevelFailed, level);
}
