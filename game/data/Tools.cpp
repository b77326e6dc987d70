/*
 * Supplies the text, time and chance helpers; text comes from the text table and time from the
 * engine clock.
 */
#include "data/Tools.h"

#include <cstdio>
#include <ctime>

#include "data/GameRandom.h"
#include "data/TextTable.h"
#include "engine/core/clock.h"

std::string Tools::getUTF8String(const std::string& key) {
    return texttable::lookup("font/utf8strings.xml", key);
}

std::string Tools::intToString(int value) { return std::to_string(value); }

std::string Tools::floatToString(float value) {
    // The largest float prints 39 digits before the point, so 64 bytes hold any value.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%0.1f", static_cast<double>(value));
    return buf;
}

std::string Tools::countDownText(float seconds) {
    // A clock run slightly past zero by the frame time shows 0:00.
    if (!(seconds > 0.f)) seconds = 0.f;
    // Keeps the int casts below in range. Minutes are not split into hours: 125.7 gives 2:05 and
    // 3600 gives 60:00.
    if (seconds > 2.0e9f) seconds = 2.0e9f;
    int minutes = static_cast<int>(seconds / 60.f);
    int secs = static_cast<int>(seconds) % 60;
    std::string text = std::to_string(minutes) + ":";
    if (secs < 10) text += "0";
    return text + std::to_string(secs);
}

// Through the engine clock, which the headless runner fixes for exact replays.
long long Tools::getCurrentTime() { return static_cast<long long>(engine::Clock::now()); }

int Tools::getSystemTimeDay() { return static_cast<int>(getCurrentTime() / 86400); }

// The two early returns use up no random number. Past them b is at least 2, so the modulo never
// divides by zero.
bool Tools::isHappened(int a, int b) {
    if (a <= 0) return false;
    if (a >= b) return true;
    return gamerandom::next() % b <= a;
}
