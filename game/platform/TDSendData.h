#pragma once
// Analytics events for the host: level begun, completed, failed, and the
// leading hero's level-ups. A reference-counted single instance without data;
// the battle scene ends it when it goes away.

#include "engine/core/ref.h"

class TDSendData : public engine::Ref {
public:
    // Creates the instance on first use (the static pointer holds it).
    static TDSendData* getInstance();
    // Releases the instance and clears the pointer; the next getInstance()
    // makes a new one.
    static void endTDSendData();
    static bool hasInstance() { return m_instance != nullptr; }

    void onUpgrade(int level);
    void onLevelBegin(int level);
    void onLevelCompleted(int level);
    void onLevelFailed(int level);

private:
    TDSendData() = default;
    static TDSendData* m_instance;
};
