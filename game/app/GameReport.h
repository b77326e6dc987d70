#pragma once
// What the game reports about a run for scripts and tests to read (a
// battle's result, the level reached, ...). The headless host prints the
// collected values as one JSON object at exit. Values are kept as JSON
// text; the typed setters produce valid JSON, setJson takes text the caller
// vouches for.

#include <map>
#include <string>

class GameReport {
public:
    static void setString(const std::string& key, const std::string& value);
    static void setNumber(const std::string& key, double value);
    static void setInt(const std::string& key, long long value);
    static void setBool(const std::string& key, bool value);
    static void setJson(const std::string& key, const std::string& json);
    static void remove(const std::string& key);
    static void clear();
    static const std::map<std::string, std::string>& entries();

    // JSON string literal (quotes included) for any UTF-8 text.
    static std::string quote(const std::string& text);
    // The whole report as a JSON object.
    static std::string toJson();
};
