#pragma once
// XML property lists: dictionaries, arrays, strings, integers, reals,
// booleans, dates (kept as their text) and data (kept as its base64 text).
// Used for the UI text table and the frame lists of texture atlases.
//
// Malformed input is never fatal: the reader logs one line naming the file
// and what is wrong, and returns an empty (None) value.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class PlistValue {
public:
    enum class Type { None, String, Integer, Real, Boolean, Array, Dict };
    using Array = std::vector<PlistValue>;
    using Dict = std::map<std::string, PlistValue>;

    PlistValue() = default;
    explicit PlistValue(std::string s) : type_(Type::String), string_(std::move(s)) {}
    explicit PlistValue(const char* s) : type_(Type::String), string_(s) {}
    explicit PlistValue(int64_t i) : type_(Type::Integer), integer_(i) {}
    explicit PlistValue(int i) : type_(Type::Integer), integer_(i) {}
    explicit PlistValue(double d) : type_(Type::Real), real_(d) {}
    explicit PlistValue(bool b) : type_(Type::Boolean), boolean_(b) {}
    explicit PlistValue(Array a);
    explicit PlistValue(Dict d);
    PlistValue(const PlistValue& o);
    PlistValue(PlistValue&& o) noexcept = default;
    PlistValue& operator=(const PlistValue& o);
    PlistValue& operator=(PlistValue&& o) noexcept = default;
    ~PlistValue();

    Type type() const { return type_; }
    bool isNone() const { return type_ == Type::None; }
    bool isString() const { return type_ == Type::String; }
    bool isInteger() const { return type_ == Type::Integer; }
    bool isReal() const { return type_ == Type::Real; }
    bool isNumber() const { return type_ == Type::Integer || type_ == Type::Real; }
    bool isBoolean() const { return type_ == Type::Boolean; }
    bool isArray() const { return type_ == Type::Array; }
    bool isDict() const { return type_ == Type::Dict; }

    // Conversions with a fallback: numbers and booleans print as text, text
    // such as "12", "1.5" or "true" reads as a number or a boolean.
    std::string asString(const std::string& fallback = "") const;
    int64_t asInt(int64_t fallback = 0) const;
    double asDouble(double fallback = 0.0) const;
    float asFloat(float fallback = 0.f) const { return float(asDouble(fallback)); }
    bool asBool(bool fallback = false) const;

    // Containers; empty ones for other types.
    const Array& array() const;
    const Dict& dict() const;
    Array& mutableArray();  // turns the value into an empty array if needed
    Dict& mutableDict();    // turns the value into an empty dictionary if needed
    size_t size() const;
    // Member of a dictionary (None when missing or not a dictionary).
    const PlistValue& operator[](const std::string& key) const;
    // Element of an array (None when out of range or not an array).
    const PlistValue& at(size_t index) const;
    const PlistValue* find(const std::string& key) const;
    bool contains(const std::string& key) const { return find(key) != nullptr; }

private:
    Type type_ = Type::None;
    std::string string_;
    int64_t integer_ = 0;
    double real_ = 0.0;
    bool boolean_ = false;
    std::unique_ptr<Array> array_;
    std::unique_ptr<Dict> dict_;
};

// Parses property-list XML. `nameForLog` names the source in the log line.
// Returns None (and sets *ok to false) on malformed input.
PlistValue parsePlist(std::string_view xml, const std::string& nameForLog, bool* ok = nullptr);
// Reads a file through the file system's search paths.
PlistValue readPlistFile(const std::string& path, bool* ok = nullptr);
// A dictionary of key -> string (the UI text table). Non-string members are
// converted with asString; an unreadable file gives an empty table.
std::unordered_map<std::string, std::string> readPlistStringTable(const std::string& path);

}  // namespace engine
