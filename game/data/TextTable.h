#pragma once
// The UI text table "font/utf8strings.xml": a property-list dictionary of
// text ids to UTF-8 strings.

#include <cstddef>
#include <map>
#include <string>

namespace texttable {

// Parses property-list XML text; false (and `out` left empty) when it is not
// a plist whose root holds a dictionary. `what` names the source in logs.
bool parse(const char* data, size_t size, std::map<std::string, std::string>* out, const std::string& what);

// The text stored under `key` in the file `path` (searched through the file
// system), "" when either is missing. The file is re-read whenever it changes
// on disk (its modification time, size or identity); an unchanged file is
// served from a cache. Where the file was found is remembered until the
// search paths change or the file is no longer there, so that a lookup (the
// HUD makes several a frame) costs one status call.
std::string lookup(const std::string& path, const std::string& key);

// Forgets the cache (tests that rewrite the file within one clock tick).
void clearCache();

}  // namespace texttable
