/*
 * Turns property-list XML into a tree of PlistValue nodes and converts those nodes to the types
 * callers ask for. parsePlist lets pugixml build a document, picks the single value node and has a
 * Reader walk it recursively. A failure at any depth discards the partial tree, so the caller gets
 * either a complete value or None. Lookups on the result do not fail either: a missing member or
 * an unsuitable type leads to a shared None, an empty container or the caller's fallback, which
 * lets accesses be chained without checks in between.
 */
#include "engine/plist/plist.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>

#include "engine/core/file_system.h"
#include "engine/core/log.h"

namespace engine {

PlistValue::PlistValue(Array a) : type_(Type::Array), array_(std::make_unique<Array>(std::move(a))) {}
PlistValue::PlistValue(Dict d) : type_(Type::Dict), dict_(std::make_unique<Dict>(std::move(d))) {}
PlistValue::~PlistValue() = default;

// The containers sit behind unique_ptr, which cannot be copied, so they are cloned here. Cloning
// the vector or map copies its elements through this same constructor, which makes the copy deep:
// changing it leaves the source alone.
PlistValue::PlistValue(const PlistValue& o)
    : type_(o.type_), string_(o.string_), integer_(o.integer_), real_(o.real_), boolean_(o.boolean_) {
    if (o.array_) array_ = std::make_unique<Array>(*o.array_);
    if (o.dict_) dict_ = std::make_unique<Dict>(*o.dict_);
}

PlistValue& PlistValue::operator=(const PlistValue& o) {
    if (this != &o) {
        // The copy is complete before anything in *this changes. That keeps the old value if
        // copying throws, and it allows assigning a value from inside its own tree, such as v =
        // v.at(0), where freeing the old array first would destroy the source.
        PlistValue copy(o);
        *this = std::move(copy);
    }
    return *this;
}

namespace {

const PlistValue& noneValue() {
    // One static object, so the references handed out for missing members stay valid after the
    // call returns.
    static const PlistValue none;
    return none;
}

// Accepts a decimal integer with surrounding whitespace, so " +12 " gives 12. The whole text must
// be consumed: "12px" and "1.5" are refused, and so is a number that does not fit in 64 bits.
bool parseInteger(std::string_view text, int64_t& out) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    // from_chars understands a leading minus but not a plus.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

bool parseReal(std::string_view text, double& out) {
    // strtod needs a terminated string, which a string_view does not guarantee.
    std::string s(text);
    const char* begin = s.c_str();
    while (*begin && std::isspace(static_cast<unsigned char>(*begin))) ++begin;
    // Without this test blank text would pass as 0, because strtod would stop at the terminator
    // and the check for leftover characters would find none.
    if (!*begin) return false;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // make a good number fail.
    errno = 0;
    double v = std::strtod(begin, &end);
    while (end && *end && std::isspace(static_cast<unsigned char>(*end))) ++end;
    // Leftover text as in "1.5x" fails, and so does a value out of range such as "1e999". The
    // words "inf" and "nan" do parse, which is why asInt tests for finite values itself.
    if (!end || *end != '\0' || errno == ERANGE) return false;
    out = v;
    return true;
}

}  // namespace

std::string PlistValue::asString(const std::string& fallback) const {
    switch (type_) {
        case Type::String:
            return string_;
        case Type::Integer:
            return std::to_string(integer_);
        case Type::Real: {
            char buf[64];
            // 17 significant digits are enough to read back the identical double; the price is
            // that 0.1 prints as 0.10000000000000001.
            std::snprintf(buf, sizeof buf, "%.17g", real_);
            return buf;
        }
        case Type::Boolean:
            return boolean_ ? "true" : "false";
        default:
            return fallback;
    }
}

int64_t PlistValue::asInt(int64_t fallback) const {
    switch (type_) {
        case Type::Integer:
            return integer_;
        case Type::Real:
            // Casting a double outside the int64_t range is undefined, so the limit is set
            // slightly below the true maximum of about 9.223e18. Inside it the cast drops the
            // fraction: -2.7 becomes -2.
            if (!std::isfinite(real_) || real_ >= 9.2e18 || real_ <= -9.2e18) return fallback;
            return int64_t(real_);
        case Type::Boolean:
            return boolean_ ? 1 : 0;
        case Type::String: {
            int64_t i;
            // The integer reading comes first because it is exact, while a double loses digits
            // above 2^53. Text such as "1.9" or "1e3" fails it and goes through parseReal, giving
            // 1 and 1000.
            if (parseInteger(string_, i)) return i;
            double d;
            if (parseReal(string_, d) && std::isfinite(d) && d < 9.2e18 && d > -9.2e18) return int64_t(d);
            return fallback;
        }
        default:
            return fallback;
    }
}

double PlistValue::asDouble(double fallback) const {
    switch (type_) {
        case Type::Integer:
            return double(integer_);
        case Type::Real:
            return real_;
        case Type::Boolean:
            return boolean_ ? 1.0 : 0.0;
        case Type::String: {
            double d;
            return parseReal(string_, d) ? d : fallback;
        }
        default:
            return fallback;
    }
}

bool PlistValue::asBool(bool fallback) const {
    switch (type_) {
        case Type::Boolean:
            return boolean_;
        case Type::Integer:
            return integer_ != 0;
        case Type::Real:
            return real_ != 0.0;
        case Type::String:
            // Only these spellings count, with case and spaces significant. The string "2" or
            // "True" gives the fallback, although the integer 2 reads as true.
            if (string_ == "true" || string_ == "YES" || string_ == "yes" || string_ == "1") return true;
            if (string_ == "false" || string_ == "NO" || string_ == "no" || string_ == "0") return false;
            return fallback;
        default:
            return fallback;
    }
}

const PlistValue::Array& PlistValue::array() const {
    static const Array empty;
    // Testing the pointer instead of type_ also covers a moved-from value, whose type_ still says
    // Array after the move has emptied array_.
    return array_ ? *array_ : empty;
}

const PlistValue::Dict& PlistValue::dict() const {
    static const Dict empty;
    return dict_ ? *dict_ : empty;
}

PlistValue::Array& PlistValue::mutableArray() {
    // A value of another type loses its content here; a string, for example, is replaced by an
    // empty array.
    if (type_ != Type::Array) *this = PlistValue(Array{});
    return *array_;
}

PlistValue::Dict& PlistValue::mutableDict() {
    if (type_ != Type::Dict) *this = PlistValue(Dict{});
    return *dict_;
}

size_t PlistValue::size() const {
    if (array_) return array_->size();
    if (dict_) return dict_->size();
    return 0;
}

const PlistValue* PlistValue::find(const std::string& key) const {
    if (!dict_) return nullptr;
    auto it = dict_->find(key);
    // The pointer refers into the map. Adding other keys leaves it valid, but erasing this member
    // or replacing the dictionary does not.
    return it == dict_->end() ? nullptr : &it->second;
}

// Unlike std::map's operator, a lookup of a missing key adds nothing.
const PlistValue& PlistValue::operator[](const std::string& key) const {
    const PlistValue* v = find(key);
    return v ? *v : noneValue();
}

const PlistValue& PlistValue::at(size_t index) const {
    if (!array_ || index >= array_->size()) return noneValue();
    return (*array_)[index];
}

// ---------------------------------------------------------------------------

namespace {

// Bounds the recursion of Reader::value, and with it the stack that deeply nested input can use.
// The root value has depth 0, so depth 256 is still read and 257 is refused.
constexpr int kMaxDepth = 256;

// Recursive converter from pugixml nodes to PlistValue. Its parsing methods return false on
// failure and each caller passes that straight up, while error_ holds the reason for parsePlist to
// log.
class Reader {
public:
    Reader() = default;

    // Returns false in every case so that a caller can report and leave in one statement. The
    // first message is kept, as it is the closest to the cause.
    bool fail(const pugi::xml_node& at, const std::string& what) {
        if (error_.empty()) {
            error_ = what;
            if (at) error_ += " (in <" + std::string(at.name()) + ">)";
        }
        return false;
    }
    const std::string& error() const { return error_; }

    // Concatenated text of an element that may hold only text.
    bool text(const pugi::xml_node& node, std::string& out) {
        // Text may arrive in several nodes, for instance when a CDATA section or a comment splits
        // it, so the pieces are joined: "a", a comment and "b" give "ab".
        out.clear();
        for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
            switch (c.type()) {
                case pugi::node_pcdata:
                case pugi::node_cdata:
                    out += c.value();
                    break;
                case pugi::node_comment:
                case pugi::node_pi:
                    break;
                default:
                    return fail(node, "element inside a text value");
            }
        }
        return true;
    }

    static bool isElement(const pugi::xml_node& n) { return n.type() == pugi::node_element; }

    // Whitespace used for indentation between elements is accepted; other text directly inside a
    // container is an error.
    bool onlyElements(const pugi::xml_node& node) {
        for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
            if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
                std::string_view v = c.value();
                if (v.find_first_not_of(" \t\r\n") != std::string_view::npos)
                    return fail(node, "stray text \"" + std::string(v.substr(0, 40)) + "\"");
            }
        }
        return true;
    }

    // Writes `out` only when the whole node has been read, so a failed container leaves it as it
    // was.
    bool value(const pugi::xml_node& node, PlistValue& out, int depth) {
        if (depth > kMaxDepth) return fail(node, "nesting deeper than " + std::to_string(kMaxDepth));
        std::string_view tag = node.name();
        if (tag == "dict") {
            if (!onlyElements(node)) return false;
            PlistValue::Dict d;
            for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
                if (!isElement(c)) continue;
                if (std::string_view(c.name()) != "key")
                    return fail(node, "expected <key>, found <" + std::string(c.name()) + ">");
                std::string key;
                if (!text(c, key)) return false;
                // The next element is taken as the value whatever it is. Two keys in a row
                // therefore fail in the nested call, which reports <key> as an unknown element.
                pugi::xml_node v = c.next_sibling();
                while (v && !isElement(v)) v = v.next_sibling();
                if (!v) return fail(node, "key \"" + key + "\" has no value");
                PlistValue member;
                if (!value(v, member, depth + 1)) return false;
                // When a key appears twice, the later value wins.
                d.insert_or_assign(std::move(key), std::move(member));
                // The value has been consumed, so the loop's own step then lands on the node after
                // it, where the next key is expected.
                c = v;
            }
            out = PlistValue(std::move(d));
            return true;
        }
        if (tag == "array") {
            if (!onlyElements(node)) return false;
            PlistValue::Array a;
            for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
                if (!isElement(c)) continue;
                PlistValue element;
                if (!value(c, element, depth + 1)) return false;
                a.push_back(std::move(element));
            }
            out = PlistValue(std::move(a));
            return true;
        }
        // All three become Type::String, so the result no longer tells a date or data element from
        // plain text.
        if (tag == "string" || tag == "date" || tag == "data") {
            std::string s;
            if (!text(node, s)) return false;
            out = PlistValue(std::move(s));
            return true;
        }
        if (tag == "integer") {
            std::string s;
            if (!text(node, s)) return false;
            int64_t i;
            if (!parseInteger(s, i)) return fail(node, "bad integer \"" + s.substr(0, 40) + "\"");
            out = PlistValue(i);
            return true;
        }
        if (tag == "real") {
            std::string s;
            if (!text(node, s)) return false;
            double d;
            if (!parseReal(s, d)) return fail(node, "bad real \"" + s.substr(0, 40) + "\"");
            out = PlistValue(d);
            return true;
        }
        if (tag == "true" || tag == "false") {
            for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
                if (isElement(c)) return fail(node, "element inside a boolean");
            out = PlistValue(tag == "true");
            return true;
        }
        return fail(node, "unknown element <" + std::string(tag) + ">");
    }

private:
    std::string error_;
};

}  // namespace

PlistValue parsePlist(std::string_view xml, const std::string& nameForLog, bool* ok) {
    // Cleared first so that each early return below reports failure without setting it again.
    if (ok) *ok = false;
    pugi::xml_document doc;
    pugi::xml_parse_result parsed =
        doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_auto);
    if (!parsed) {
        logError("property list %s: XML error at byte %lld: %s", nameForLog.c_str(),
                 static_cast<long long>(parsed.offset), parsed.description());
        return {};
    }
    pugi::xml_node root = doc.document_element();
    if (!root) {
        logError("property list %s: no root element", nameForLog.c_str());
        return {};
    }
    Reader reader;
    pugi::xml_node valueNode = root;
    // The <plist> wrapper is optional: a document whose root is, say, <dict> is read directly.
    // With the wrapper, exactly one element must be inside.
    if (std::string_view(root.name()) == "plist") {
        valueNode = pugi::xml_node();
        for (pugi::xml_node c = root.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element) continue;
            if (valueNode) {
                logError("property list %s: <plist> holds more than one value", nameForLog.c_str());
                return {};
            }
            valueNode = c;
        }
        if (!valueNode) {
            logError("property list %s: <plist> holds no value", nameForLog.c_str());
            return {};
        }
    }
    PlistValue result;
    if (!reader.value(valueNode, result, 0)) {
        logError("property list %s: %s", nameForLog.c_str(), reader.error().c_str());
        return {};
    }
    if (ok) *ok = true;
    return result;
}

PlistValue readPlistFile(const std::string& path, bool* ok) {
    // Set here as well, since a file that cannot be read never reaches parsePlist.
    if (ok) *ok = false;
    auto data = FileSystem::instance().getStringFromFile(path);
    if (!data) {
        logError("property list %s: file not found or unreadable", path.c_str());
        return {};
    }
    return parsePlist(*data, path, ok);
}

std::unordered_map<std::string, std::string> readPlistStringTable(const std::string& path) {
    std::unordered_map<std::string, std::string> table;
    bool ok = false;
    PlistValue root = readPlistFile(path, &ok);
    if (!ok) return table;
    if (!root.isDict()) {
        logError("property list %s: the text table is not a dictionary", path.c_str());
        return table;
    }
    for (const auto& [key, value] : root.dict()) {
        // A nested container costs only its own entry; the rest of the table is still loaded.
        // Numbers and booleans are kept as text, so <integer>5</integer> gives "5".
        if (value.isArray() || value.isDict()) {
            logWarning("property list %s: text \"%s\" is not a string; skipped", path.c_str(), key.c_str());
            continue;
        }
        table.emplace(key, value.asString());
    }
    return table;
}

}  // namespace engine
