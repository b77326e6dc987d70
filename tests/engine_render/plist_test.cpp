// The XML property-list reader.

#include "engine/plist/plist.h"

#include "render_test_util.h"

using namespace engine;

namespace {

// Feeds literal XML to parsePlist and checks the PlistValue tree that comes back, then does the
// same for string tables read from a file. Failure is checked through three signals together: the
// ok flag, a none value and a log line carrying the name passed in. Accessors take a fallback, and
// the checks choose one that differs from the expected answer, so a silent default cannot pass for
// a parsed value.
TEST(Plist, ReadsEveryValueType) {
    const char* xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>name</key><string>孙悟空 &amp; co</string>
  <key>empty</key><string/>
  <key>level</key><integer>-42</integer>
  <key>big</key><integer>9007199254740993</integer>
  <key>rate</key><real>0.25</real>
  <key>on</key><true/>
  <key>off</key><false/>
  <key>when</key><date>2024-01-02T03:04:05Z</date>
  <key>blob</key><data>AAEC</data>
  <key>list</key><array><integer>1</integer><string>two</string><array/><dict/></array>
  <key>nested</key><dict><key>inner</key><dict><key>deep</key><real>1e3</real></dict></dict>
  <!-- comments are ignored -->
</dict>
</plist>)";
    // Starts out false, so the assertion holds only if parsePlist sets it.
    bool ok = false;
    PlistValue v = parsePlist(xml, "types.plist", &ok);
    ASSERT_TRUE(ok);
    ASSERT_TRUE(v.isDict());
    EXPECT_EQ(v["name"].asString(), "孙悟空 & co");
    EXPECT_TRUE(v["empty"].isString());
    EXPECT_EQ(v["empty"].asString("x"), "");
    EXPECT_EQ(v["level"].asInt(), -42);
    // This is 2^53 + 1, which a double cannot hold: a detour through floating point would give
    // 9007199254740992.
    EXPECT_EQ(v["big"].asInt(), 9007199254740993LL);
    EXPECT_DOUBLE_EQ(v["rate"].asDouble(), 0.25);
    EXPECT_TRUE(v["on"].asBool());
    EXPECT_TRUE(v["off"].isBoolean());
    EXPECT_FALSE(v["off"].asBool(true));
    EXPECT_EQ(v["when"].asString(), "2024-01-02T03:04:05Z");
    // Data, like the date above, is kept as its text and is not decoded.
    EXPECT_EQ(v["blob"].asString(), "AAEC");
    ASSERT_EQ(v["list"].size(), 4u);
    EXPECT_EQ(v["list"].at(0).asInt(), 1);
    EXPECT_EQ(v["list"].at(1).asString(), "two");
    EXPECT_TRUE(v["list"].at(2).isArray());
    EXPECT_TRUE(v["list"].at(3).isDict());
    // Index 9 is past the four elements and yields none instead of failing.
    EXPECT_TRUE(v["list"].at(9).isNone());
    EXPECT_DOUBLE_EQ(v["nested"]["inner"]["deep"].asDouble(), 1000.0);
    // Looking up a key in a none value gives none again, so chained lookups need no check at each
    // step.
    EXPECT_TRUE(v["nested"]["missing"]["more"].isNone());
    // Conversions between kinds.
    EXPECT_EQ(v["level"].asString(), "-42");
    EXPECT_EQ(PlistValue("12").asInt(), 12);
    EXPECT_FLOAT_EQ(PlistValue("1.5").asFloat(), 1.5f);
    EXPECT_EQ(PlistValue("abc").asInt(7), 7);
    // Copies are deep.
    PlistValue copy = v;
    copy.mutableDict()["level"] = PlistValue(int64_t(1));
    EXPECT_EQ(v["level"].asInt(), -42);
    EXPECT_EQ(copy["level"].asInt(), 1);
}

// Each row breaks one rule of the format, and all must fail alike: no partial tree, and exactly
// one log line.
TEST(Plist, MalformedInputGivesNoneAndNamesTheFile) {
    const struct {
        const char* what;
        const char* xml;
    } cases[] = {
        {"empty", ""},
        {"not xml", "just text"},
        {"unclosed", "<plist><dict><key>a</key><string>x</string>"},
        {"key without value", "<plist><dict><key>a</key></dict></plist>"},
        {"value without key", "<plist><dict><string>x</string></dict></plist>"},
        {"bad integer", "<plist><integer>12abc</integer></plist>"},
        {"integer overflow", "<plist><integer>99999999999999999999999</integer></plist>"},
        {"bad real", "<plist><real>one</real></plist>"},
        {"unknown element", "<plist><dict><key>a</key><colour>red</colour></dict></plist>"},
        {"stray text", "<plist><array>loose<string>x</string></array></plist>"},
        {"element in string", "<plist><string>a<b/>c</string></plist>"},
        {"two values", "<plist><string>a</string><string>b</string></plist>"},
        {"no value", "<plist></plist>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh capture for each row, so the count of one below cannot include lines from
        // earlier rows.
        rt::LogCapture log;
        bool ok = true;
        PlistValue v = parsePlist(c.xml, "broken_file.plist", &ok);
        EXPECT_FALSE(ok);
        EXPECT_TRUE(v.isNone());
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("broken_file.plist"), std::string::npos) << log.lines[0];
    }
    // Nesting deep enough to exhaust a recursive reader's stack is refused.
    std::string deep;
    // The tags are balanced, so the depth of 100000 is the only thing left to refuse.
    for (int i = 0; i < 100000; ++i) deep += "<array>";
    for (int i = 0; i < 100000; ++i) deep += "</array>";
    rt::LogCapture log;
    bool ok = true;
    EXPECT_TRUE(parsePlist("<plist>" + deep + "</plist>", "deep.plist", &ok).isNone());
    EXPECT_FALSE(ok);
    EXPECT_TRUE(log.contains("deep.plist"));
}

TEST(Plist, StringTableFromFile) {
    std::string dir = rt::makeTempDir();
    std::string path = rt::writeFile(dir, "utf8strings.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>title</key><string>西游</string>
  <key>count</key><integer>3</integer>
  <key>nested</key><dict/>
</dict></plist>)");
    auto table = readPlistStringTable(path);
    // The file has three keys, but the nested dictionary has no text form and is left out. The
    // integer stays, as "3".
    EXPECT_EQ(table.size(), 2u);
    EXPECT_EQ(table["title"], "西游");
    EXPECT_EQ(table["count"], "3");
    rt::LogCapture log;
    EXPECT_TRUE(readPlistStringTable(dir + "/missing.xml").empty());
    EXPECT_TRUE(log.contains("missing.xml"));
    std::filesystem::remove_all(dir);
}

}  // namespace
