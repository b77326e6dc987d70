#pragma once
// Helpers shared by every screen and the battle: number-to-text conversion,
// the UI text table, time and chance, ready-made small animations, digit
// labels, armature loading and widget search.

#include <string>

class Tools {
public:
    // ---- text and numbers ----
    // The text stored under `key` in "font/utf8strings.xml"; "" when absent.
    static std::string getUTF8String(const std::string& key);
    static std::string intToString(int value);
    // One decimal, as printf "%0.1f".
    static std::string floatToString(float value);
    // minutes ":" seconds, the seconds with a leading 0 below 10 (2:05).
    static std::string countDownText(float seconds);

    // ---- time and chance ----
    // Seconds since 1970-01-01 00:00 UTC.
    static long long getCurrentTime();
    // getCurrentTime() / 86400: the day number of the daily checks.
    static int getSystemTimeDay();
    // false when a <= 0; true when a >= b; else true when a draw from 0..b-1
    // is at most a (so a probability passed as (30, 100) wins 31 in 100).
    static bool isHappened(int a, int b);
};
