#pragma once
// Parsing JSON into a RapidJSON document with a bound on its nesting.
// RapidJSON's recursive parser is much quicker than its iterative mode, but a
// hostile file nested deeply enough would exhaust the stack; this handler
// sits between the parser and the document and stops the parse past the
// bound. Use with Document::Populate:
//
//   JsonDepthLimit limit{doc_being_filled, 256};
//   rapidjson::Reader().Parse<flags>(stream, limit);  // then limit.tooDeep

#include <rapidjson/document.h>

#include <cstdint>

namespace engine {

struct JsonDepthLimit {
    rapidjson::Document& doc;
    unsigned maxDepth;
    unsigned depth = 0;
    bool tooDeep = false;

    bool enter() {
        if (++depth <= maxDepth) return true;
        tooDeep = true;
        return false;
    }
    bool Null() { return doc.Null(); }
    bool Bool(bool b) { return doc.Bool(b); }
    bool Int(int i) { return doc.Int(i); }
    bool Uint(unsigned i) { return doc.Uint(i); }
    bool Int64(int64_t i) { return doc.Int64(i); }
    bool Uint64(uint64_t i) { return doc.Uint64(i); }
    bool Double(double d) { return doc.Double(d); }
    bool RawNumber(const char* s, rapidjson::SizeType n, bool copy) { return doc.RawNumber(s, n, copy); }
    bool String(const char* s, rapidjson::SizeType n, bool copy) { return doc.String(s, n, copy); }
    bool Key(const char* s, rapidjson::SizeType n, bool copy) { return doc.Key(s, n, copy); }
    bool StartObject() { return enter() && doc.StartObject(); }
    bool EndObject(rapidjson::SizeType n) {
        --depth;
        return doc.EndObject(n);
    }
    bool StartArray() { return enter() && doc.StartArray(); }
    bool EndArray(rapidjson::SizeType n) {
        --depth;
        return doc.EndArray(n);
    }
};

}  // namespace engine
