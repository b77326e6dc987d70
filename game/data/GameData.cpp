/*
 * Keeps the player's saved state in memory and mirrors it to two stores: a SQLite file for heroes,
 * worn equipment, bag, tasks and globals, and the engine's key/value store for flags, counters and
 * records. getInstance creates the single object and load() fills it; later reads are answered
 * from memory, while save methods change memory and write the store. Database work runs between
 * openSQList and closeDB, which nest by counting openDepth_, so that the outermost pair alone
 * opens the file, begins the transaction and commits. When the file cannot be opened, writes are
 * logged as lost and play goes on with the values in memory.
 */
#include "data/GameData.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "data/ReadData.h"
#include "data/Tools.h"
#include "engine/core/file_system.h"
#include "engine/core/kv_store.h"
#include "engine/core/log.h"

namespace {

// Owned by this file: getInstance creates the object and destroyInstance deletes it, so pointers
// taken from the old object must not outlive that call.
GameData* g_instance = nullptr;

// Values come back from the database as text and are converted the way they
// always were: integers as by atoi, reals as by strtod.
int toInt(const std::string& s) { return static_cast<int>(std::strtol(s.c_str(), nullptr, 10)); }
// A SQL NULL reaches this and toInt as an empty string (see queryTable) and so becomes 0.
float toFloat(const std::string& s) { return static_cast<float>(std::strtod(s.c_str(), nullptr)); }

// Adds in 64 bits and pins the result to the int range, so a large reward cannot wrap a balance
// round to a negative one: 2147483000 + 1000 gives 2147483647.
int addClamped(int a, int b) {
    long long v = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// lstat does not follow links, so a symbolic link counts as existing even when its target is gone.
bool pathExists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// Tells damage to the file itself from passing trouble such as a lock or a full disk, for which
// the save must stay where it is.
bool isBrokenFileCode(int rc) {
    // The low byte is the primary SQLite code; extended codes add detail in the higher bits, so
    // 267 (11 + 256) is still recognised as SQLITE_CORRUPT, 11.
    rc &= 0xff;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT || rc == SQLITE_CANTOPEN;
}

engine::KeyValueStore& kv() { return engine::KeyValueStore::instance(); }

// Builds the key of one array element, e.g. "propnum" and 2 give "propnum2". These keys are the
// storage format: changing a base string orphans the values already saved under it.
std::string numbered(const char* base, int i) { return std::string(base) + std::to_string(i); }

// The order must match the cases of tableDdl, because createTable walks both with the same index,
// and indexes 0 and 1 also select the tables that get seed rows.
const char* const kTableNames[6] = {"heros",     "herosEq",  "equipsList",
                                    "goodsList", "taskdata", "globalsdatas"};

// Lays out the ID followed by four columns per slot, so slot n starts at column 1 + 4n. readHeroEq
// and insertHeroEqValues address the columns by position and depend on exactly this order.
std::string herosEqDdl() {
    std::string sql = "CREATE TABLE herosEq (ID integer primary key autoincrement";
    for (int n = 0; n < HeroEqDB::kSlots; ++n) {
        std::string k = std::to_string(n);
        sql += ", EqID" + k + " integer, intenLevel" + k + " integer, gradeLevel" + k + " integer, jinglian" +
               k + " real";
    }
    return sql + ")";
}

// Gives the statement for kTableNames[index]. There is no IF NOT EXISTS, so running one for a
// table that is present fails; createTable skips those.
std::string tableDdl(int index) {
    switch (index) {
        case 0:
            return "CREATE TABLE heros (ID integer primary key autoincrement, level integer, skill0 integer, "
                   "skill1 integer, skill2 integer, skill3 integer)";
        case 1:
            return herosEqDdl();
        case 2:
            return "CREATE TABLE equipsList (ID integer primary key autoincrement, EqID integer, intenLevel "
                   "integer, gradeLevel integer, jinglian real)";
        case 3:
            return "CREATE TABLE goodsList (ID integer primary key autoincrement, gid integer, num integer)";
        case 4:
            return "CREATE TABLE taskdata (id integer primary key autoincrement, did integer, nextnum "
                   "integer, "
                   "limitnum integer, isok integer)";
        // Index 5, globalsdatas.
        default:
            return "CREATE TABLE globalsdatas (ID integer primary key autoincrement, gid integer, val "
                   "integer, "
                   "fval real, val2 integer, fval2 real)";
    }
}

// The 48 slot columns of herosEq in order, as "EqID0=?, intenLevel0=?, ...".
const std::string& herosEqSetList() {
    // Built once on first use and shared afterwards, as the text depends on nothing but kSlots.
    static const std::string list = [] {
        std::string s;
        for (int n = 0; n < HeroEqDB::kSlots; ++n) {
            std::string k = std::to_string(n);
            if (n) s += ", ";
            s += "EqID" + k + "=?, intenLevel" + k + "=?, gradeLevel" + k + "=?, jinglian" + k + "=?";
        }
        return s;
    }();
    return list;
}

}  // namespace

// Takes the double from the printed text instead of widening the float. Widening 1.1f would store
// 1.10000002384..., while parsing "1.1" gives the double nearest to 1.1. The precision kept is
// that of Tools::floatToString.
GameData::Bind GameData::Bind::oneDecimal(float v) {
    return real(std::strtod(Tools::floatToString(v).c_str(), nullptr));
}

GameData* GameData::getInstance() {
    if (!g_instance) {
        // The pointer is set before load() runs, so a getInstance call made during loading gets
        // the partly filled object instead of starting a second load.
        g_instance = new GameData();
        g_instance->load();
    }
    return g_instance;
}

// Works without an instance too, since deleting null does nothing. The next getInstance builds a
// new object and reads both stores again.
void GameData::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

std::string GameData::getDatabasePath() {
    // No separator is added, so the writable path has to end with one.
    return engine::FileSystem::instance().getWritablePath() + "save.db";
}

// Gives the worn equipment defined values up front, because readHeroEq returns without touching
// herosEq_ when its table cannot be read or has too few columns.
GameData::GameData() {
    for (int h = 0; h < kHeroCount; ++h) herosEq_[h] = HeroEqDB{};
    for (int h = 0; h < kHeroCount; ++h)
        for (auto& slot : herosEq_[h].slots) slot = HeroEqSlot{0, 0, 0, 0.f};
}

// Forcing the depth to 1 makes the next closeDB the outermost one, so work left open at any
// nesting level is committed and the file closed.
GameData::~GameData() {
    while (db_) {
        openDepth_ = 1;
        closeDB();
    }
}

// Fills memory from both stores. The order matters: the globals table must be read before the
// money, yuanbao and hero-open readers, which go through getGlobalsDB. With an empty map that
// method would take each entry for a new one and insert a second row with default values.
void GameData::load() {
    // One session spans all six table reads, so the file is opened once. On a new save this open
    // also creates and seeds the tables, before the first of them is read.
    openSQList();
    readHero();
    readHeroEq();
    readEquipList();
    readGoodsList();
    readTaskDB();
    readGlobalsData();
    closeDB();

    // From here on the database is closed again. A reader that finds its globals row missing opens
    // a session of its own to insert it.
    readMoneyNum();
    readYuanBaoNum();
    readIsShowFPJL();

    readPropNum();
    readPropLevel();
    readLengthRank();
    readIsFirst();
    readIsShiWan();
    readGiveEq();
    readTeachbool();
    readHeroOpen();
    readRefiningIsOpen();
    readLevelPass();
    readEval();
    readHeroExp();
    readRefDrawIsDrop();
    readVarDay();
    readGroup();
    readSignWeekDay();
    readIsGetAward();
    readSystemVariates();
    readRankingVarDay();
    readSignedInDayNum();
    readIsDiffScelect();
    readIsShowEndless();
    readClockTime();
    readMaxClockTime();
    readEndlessWave();

    // The flag comes from the key/value store, not from the database, so a fresh database alone
    // does not bring the starting gifts back.
    if (isFirst_) {
        saveIsFirst(false);
        // The starting bag and purses, written as one transaction.
        openSQList();
        // Each of these calls opens and closes the database itself. Under the outer open they just
        // move the depth from 1 to 2 and back, and the commit waits for the closeDB below.
        for (int id : {31, 36, 41, 46, 51}) saveEquipList(id, 0, 0, 1.0f);
        // This and the next call take amounts to add, not new totals.
        saveMoneyNum(1000);
        saveYuanBaoNum(500);
        closeDB();
    }
}

// ---------------------------------------------------------------- database

namespace {

// A save file that exists but does not start like a database. Checked before
// the database library opens it, so nothing of it (or of its journal) is
// touched.
bool hasForeignHeader(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    // Usually there is no file yet. One that exists but cannot be read also passes here, and the
    // open in openRaw then reports the error.
    if (!f) return false;
    char head[16] = {};
    size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    if (n == 0) return false;  // an empty file is an empty database
    // The 16 bytes every SQLite 3 database begins with, closing zero byte included, which is why
    // memcmp is used and not a string comparison.
    static const char kMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                    'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    // A file of 1 to 15 bytes is too short for the header and counts as foreign as well.
    return n < sizeof head || std::memcmp(head, kMagic, sizeof head) != 0;
}

// Keeps a broken save and its journal files under a dated name; false when
// it could not be moved.
bool keepBrokenSave(const std::string& path, const std::string& why) {
    std::string aside = engine::FileSystem::moveAside(path);
    if (aside.empty()) {
        engine::logError("save file %s is unusable (%s) and could not be moved aside; playing without it",
                         path.c_str(), why.c_str());
        return false;
    }
    // The side files take the same new base name, because SQLite finds them by adding the suffix
    // to the database name. A journal left behind under the old name would be taken as belonging
    // to the fresh save and could be replayed into it.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::string from = path + suffix;
        if (pathExists(from) && std::rename(from.c_str(), (aside + suffix).c_str()) != 0)
            engine::logError("could not move %s aside", from.c_str());
    }
    engine::logError("save file %s is not a usable database (%s); kept it as %s and starting a fresh save",
                     path.c_str(), why.c_str(), aside.c_str());
    return true;
}

}  // namespace

// Opens the file and proves it readable before setting db_, so db_ is either null or a working
// connection. A damaged save is moved aside on the first attempt and the second creates a new one;
// any other failure returns false at once and leaves the file in place.
bool GameData::openRaw() {
    const std::string path = getDatabasePath();
    if (hasForeignHeader(path) && !keepBrokenSave(path, "not a database file")) return false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Checked before opening, because SQLITE_OPEN_CREATE may create the file. Without a file
        // beforehand there is no save to keep, and a failure such as a missing directory would not
        // be cured by a retry.
        const bool existed = pathExists(path);
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        std::string why;
        if (rc == SQLITE_OK) {
            // Wait up to two seconds for a lock held by another connection before giving up with
            // SQLITE_BUSY.
            sqlite3_busy_timeout(db, 2000);
            // The file is only read here, so this is where a damaged database
            // shows itself. A rollback journal synced in full on every commit
            // brings back the state before an interrupted write (crash or
            // power loss); with one open and close per operation it costs
            // less than a write-ahead log, which is rebuilt at every open.
            rc = sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
            if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
            if (rc == SQLITE_OK)
                rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
            if (rc == SQLITE_OK) {
                db_ = db;
                return true;
            }
            // Copied into a string now, because the message belongs to the connection, which is
            // closed below.
            why = sqlite3_errmsg(db);
        } else {
            engine::logError("open database failed,  number%d", rc);
            // SQLite can fail without producing a handle, for instance when out of memory; then
            // the text has to come from the code alone.
            why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        }
        // A failed open normally still yields a handle that must be released; closing a null one
        // does nothing.
        sqlite3_close(db);
        // Never overwrite what the player has: keep it aside, start fresh.
        if (attempt == 0 && existed && isBrokenFileCode(rc) && keepBrokenSave(path, why)) continue;
        engine::logError("cannot use save file %s (error %d: %s)", path.c_str(), rc, why.c_str());
        return false;
    }
    return false;
}

// Starts a session or joins the one already open. Each successful call needs its own closeDB.
// Callers here may ignore a false result: db_ stays null, so exec logs the lost change and closeDB
// returns false.
bool GameData::openSQList() {
    // A nested call only counts. Its statements join the outer transaction and are stored or lost
    // together with it.
    if (db_) {
        ++openDepth_;
        return true;
    }
    if (!openRaw()) return false;
    openDepth_ = 1;
    // The whole operation, table creation included, is one transaction.
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    // A failure here or in createTable is logged but the session stays open. Without a transaction
    // each statement commits on its own, and closeDB finds nothing to commit.
    if (rc != SQLITE_OK) engine::logError("cannot start a save transaction: %s", sqlite3_errmsg(db_));
    if (!createTable()) engine::logError("create table failed");
    return true;
}

// Ends one level of openSQList. On the outermost level it commits, closes the file and returns
// false if the commit failed. On an inner level true means no more than that the session goes on;
// nothing has been committed yet.
bool GameData::closeDB() {
    if (!db_) return false;
    if (--openDepth_ > 0) return true;
    bool ok = true;
    // Autocommit is off exactly while a transaction is open. It is on if BEGIN failed or if SQLite
    // rolled the transaction back itself after an error such as a full disk, and a COMMIT would
    // then be an error.
    if (!sqlite3_get_autocommit(db_)) {
        int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            engine::logError("saving failed (error %d: %s); the change is not stored", rc,
                             sqlite3_errmsg(db_));
            // A COMMIT that fails, for instance with SQLITE_BUSY, can leave the transaction open,
            // so it is ended explicitly. Memory is not rolled back with it.
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            ok = false;
        }
    }
    // This succeeds only when no statement is left unfinalized, so a method that prepares one has
    // to finalize it on every path before returning.
    sqlite3_close(db_);
    db_ = nullptr;
    openDepth_ = 0;
    return ok;
}

// Needs an open session; a closed database gives false, the same answer as a missing table.
bool GameData::tableIsExist(const std::string& name) {
    sqlite3_stmt* st = nullptr;
    if (!db_ || sqlite3_prepare_v2(db_, "SELECT count(*) FROM sqlite_master WHERE type='table' AND name=?",
                                   -1, &st, nullptr) != SQLITE_OK)
        return false;
    // SQLITE_TRANSIENT makes SQLite copy the text, so the statement does not depend on how long
    // name lives.
    sqlite3_bind_text(st, 1, name.c_str(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    bool found = sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) != 0;
    sqlite3_finalize(st);
    return found;
}

// Creates the tables that are missing and leaves existing ones as they are. openSQList runs it at
// the start of each outermost session, inside the transaction, so a new table and its seed rows
// are committed together.
bool GameData::createTable() {
    if (!db_) return false;
    // One look at the schema serves all six checks on the common path.
    std::set<std::string> present;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT name FROM sqlite_master WHERE type='table'", -1, &st, nullptr) ==
        SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(st, 0);
            if (t) present.insert(reinterpret_cast<const char*>(t));
        }
    }
    // Finalized before the CREATE statements run; a null statement from a failed prepare is
    // allowed here.
    sqlite3_finalize(st);
    for (int i = 0; i < 6; ++i) {
        if (present.count(kTableNames[i])) continue;
        // Stops at the first failure and leaves the later tables uncreated. The next session tries
        // again with whatever is still missing.
        if (!exec(tableDdl(i).c_str(), {})) return false;
        // The two hero tables are seeded only at creation. Later saves update these rows and never
        // insert, so a hero without a row could not be stored.
        if (i == 0) insertHeroValues();
        if (i == 1) insertHeroEqValues();
    }
    return true;
}

// Runs one statement with its values bound to the ? marks in order. Success means that it ran
// without error, not that a row was hit: an UPDATE or DELETE whose ID matches nothing also returns
// true.
bool GameData::exec(const char* sql, const std::vector<Bind>& binds) {
    if (!db_) {
        engine::logError("save database is not open; change not stored: %s", sql);
        return false;
    }
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql, -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        for (size_t i = 0; i < binds.size() && rc == SQLITE_OK; ++i) {
            // SQLite numbers parameters from 1, the vector from 0.
            int idx = static_cast<int>(i) + 1;
            rc = binds[i].kind == Bind::Int ? sqlite3_bind_int64(st, idx, binds[i].i)
                                            : sqlite3_bind_double(st, idx, binds[i].r);
        }
        if (rc == SQLITE_OK) {
            // Rows a statement might return are skipped; what counts is that it runs to
            // SQLITE_DONE, which is turned into SQLITE_OK for the checks below.
            do rc = sqlite3_step(st);
            while (rc == SQLITE_ROW);
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        }
    }
    if (rc != SQLITE_OK) engine::logError("插入记录失败，错误码:%d ，错误原因:%s\n", rc, sqlite3_errmsg(db_));
    // Comes after the log line, which needs the connection's last error message.
    sqlite3_finalize(st);
    return rc == SQLITE_OK;
}

bool GameData::insertData(const char* sql, const std::vector<Bind>& binds) { return exec(sql, binds); }
bool GameData::updateData(const char* sql, const std::vector<Bind>& binds) { return exec(sql, binds); }
bool GameData::deleteData(const char* sql, const std::vector<Bind>& binds) { return exec(sql, binds); }

// Reads a whole result as text, with a NULL as an empty string. It does not open the database, so
// callers need a session. When reading breaks off midway it returns false, though the rows read so
// far stay in *rows.
bool GameData::queryTable(const char* sql, const std::vector<Bind>& binds,
                          std::vector<std::vector<std::string>>* rows, int* columns) {
    if (!db_ || !rows) return false;
    rows->clear();
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) {
        engine::logError("cannot read the save (error %d: %s)", rc, sqlite3_errmsg(db_));
        return false;
    }
    for (size_t i = 0; i < binds.size(); ++i) {
        int idx = static_cast<int>(i) + 1;
        if (binds[i].kind == Bind::Int)
            sqlite3_bind_int64(st, idx, binds[i].i);
        else
            sqlite3_bind_double(st, idx, binds[i].r);
    }
    int cols = sqlite3_column_count(st);
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::vector<std::string> row(static_cast<size_t>(cols));
        for (int c = 0; c < cols; ++c) {
            // The text is fetched before its length, because sqlite3_column_bytes reports the size
            // of the form the value was last converted to.
            const unsigned char* t = sqlite3_column_text(st, c);
            if (t)
                row[static_cast<size_t>(c)].assign(reinterpret_cast<const char*>(t),
                                                   static_cast<size_t>(sqlite3_column_bytes(st, c)));
        }
        rows->push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) engine::logError("cannot read the save (error %d: %s)", rc, sqlite3_errmsg(db_));
    sqlite3_finalize(st);
    // Set even when there are no rows, so callers can check the table layout of an empty table.
    if (columns) *columns = cols;
    engine::logInfo("row is %d,column is %d", static_cast<int>(rows->size()), cols);
    return rc == SQLITE_DONE;
}

// ---------------------------------------------------------------- heroes

void GameData::insertHeroValues() {
    for (int h = 0; h < kHeroCount; ++h)
        insertData("INSERT INTO heros (ID, level, skill0, skill1, skill2, skill3) VALUES (?, 1, 1, 1, 1, 1)",
                   {h});
}

// The INSERT names no columns, so it must supply exactly 1 + 4 * kSlots values in the order of
// herosEqDdl. An empty slot has eqId -1, both levels 0 and jinglian 1.
void GameData::insertHeroEqValues() {
    std::string sql = "INSERT INTO herosEq VALUES (?";
    for (int n = 0; n < HeroEqDB::kSlots; ++n) sql += ", -1, 0, 0, 1";
    sql += ")";
    for (int h = 0; h < kHeroCount; ++h) insertData(sql.c_str(), {h});
}

// Row k fills heros_[k] by position, which fits the seeded IDs 0, 1, 2. The six ints are the
// table's columns: ID, level, then the four skills. After a failed read heros_ is left as it was.
void GameData::readHero() {
    std::vector<std::vector<std::string>> rows;
    int cols = 0;
    if (!queryTable("SELECT * FROM heros", {}, &rows, &cols)) return;
    for (size_t k = 0; k < rows.size() && k < kHeroCount; ++k)
        for (int c = 0; c < 6 && c < cols; ++c) heros_[k][c] = toInt(rows[k][static_cast<size_t>(c)]);
}

void GameData::readHeroEq() {
    std::vector<std::vector<std::string>> rows;
    int cols = 0;
    if (!queryTable("SELECT * FROM herosEq", {}, &rows, &cols)) return;
    // Fewer columns would make the indexing below run past the end of a row. Additional columns at
    // the end do no harm.
    if (cols < 1 + 4 * HeroEqDB::kSlots) {
        engine::logError("save table herosEq has %d columns, expected %d; worn equipment not loaded", cols,
                         1 + 4 * HeroEqDB::kSlots);
        return;
    }
    for (size_t k = 0; k < rows.size() && k < kHeroCount; ++k) {
        const auto& r = rows[k];
        HeroEqDB& row = herosEq_[k];
        row.heroId = toInt(r[0]);
        for (int n = 0; n < HeroEqDB::kSlots; ++n) {
            // Slot 0 uses columns 1 to 4 and slot 2 columns 9 to 12; column 0 is the hero's ID.
            size_t base = 1 + 4 * static_cast<size_t>(n);
            row.slots[n].eqId = toInt(r[base]);
            row.slots[n].intenLevel = toInt(r[base + 1]);
            row.slots[n].gradeLevel = toInt(r[base + 2]);
            row.slots[n].jinglian = toFloat(r[base + 3]);
        }
    }
}

// Returns the live row of six ints, or null for an id out of range. Changes made through the
// pointer stay in memory until saveHero writes them.
int* GameData::getHero(int heroId) {
    if (heroId < 0 || heroId >= kHeroCount) return nullptr;
    return heros_[heroId];
}

// Takes six ints laid out as in readHero, with the hero id first. Memory is updated before the
// database and keeps the new values even if the write fails.
void GameData::saveHero(const int* row) {
    if (!row || row[0] < 0 || row[0] >= kHeroCount) {
        engine::logError("saveHero: hero id %d is not 0..2; nothing saved", row ? row[0] : -1);
        return;
    }
    std::copy(row, row + 6, heros_[row[0]]);
    openSQList();
    // The id moves from the front of the row to the last bind, because WHERE comes last.
    updateData("UPDATE heros SET level=?, skill0=?, skill1=?, skill2=?, skill3=? WHERE ID=?",
               {row[1], row[2], row[3], row[4], row[5], row[0]});
    closeDB();
}

// Points into herosEq_, so edits are visible at once but reach the database through saveHeroEq
// alone.
HeroEqDB* GameData::getHeroEq(int heroId) {
    if (heroId < 0 || heroId >= kHeroCount) return nullptr;
    return &herosEq_[heroId];
}

// Replaces all slots of one hero, in memory and in the table. Memory keeps jinglian as given,
// while the table gets the value that went through oneDecimal, so the two may differ slightly
// until the next load.
void GameData::saveHeroEq(const HeroEqDB& row) {
    if (row.heroId < 0 || row.heroId >= kHeroCount) {
        engine::logError("saveHeroEq: hero id %d is not 0..2; nothing saved", row.heroId);
        return;
    }
    herosEq_[row.heroId] = row;
    std::vector<Bind> binds;
    binds.reserve(4 * HeroEqDB::kSlots + 1);
    // The bind order must follow herosEqSetList: eqId, intenLevel, gradeLevel and jinglian for
    // each slot, then the hero id for the WHERE clause.
    for (const auto& s : row.slots) {
        binds.emplace_back(s.eqId);
        binds.emplace_back(s.intenLevel);
        binds.emplace_back(s.gradeLevel);
        binds.push_back(Bind::oneDecimal(s.jinglian));
    }
    binds.emplace_back(row.heroId);
    static const std::string sql = "UPDATE herosEq SET " + herosEqSetList() + " WHERE ID=?";
    openSQList();
    updateData(sql.c_str(), binds);
    closeDB();
}

// ---------------------------------------------------------------- tasks

void GameData::readTaskDB() {
    std::vector<std::vector<std::string>> rows;
    int cols = 0;
    if (!queryTable("SELECT * FROM taskdata", {}, &rows, &cols) || cols < 5) return;
    for (const auto& r : rows) {
        TaskDB t;
        t.did = toInt(r[1]);
        t.nextnum = toInt(r[2]);
        t.limitnum = toInt(r[3]);
        t.isok = toInt(r[4]);
        tasks_[t.did] = t;
    }
}

TaskDB GameData::createNewTaskDB(int id) const {
    TaskDB t;
    t.did = id;
    return t;
}

// Returns the stored task and creates it on first request, in memory and in the table, so the
// result is never null. Asking for an unknown id therefore writes to the save.
TaskDB* GameData::getTaskDB(int id) {
    auto it = tasks_.find(id);
    if (it != tasks_.end()) return &it->second;
    TaskDB& t = tasks_[id] = createNewTaskDB(id);
    openSQList();
    insertNewTaskDB(&t);
    closeDB();
    return &t;
}

// Writes a row without checking for one with the same did. The callers look in tasks_ first and
// hold a session open.
bool GameData::insertNewTaskDB(const TaskDB* t) {
    return insertData("INSERT INTO taskdata (did, nextnum, limitnum, isok) VALUES (?, ?, ?, ?)",
                      {t->did, t->nextnum, t->limitnum, t->isok});
}

// Updates a known task or inserts a new one, judged by whether its did is in tasks_ and not by
// looking in the table. This relies on the map mirroring the table.
void GameData::saveTaskDB(TaskDB* task) {
    if (!task) return;
    auto it = tasks_.find(task->did);
    openSQList();
    if (it != tasks_.end()) {
        // The pointer is often the one getTaskDB returned; then memory already holds the change
        // and there is nothing to copy.
        if (&it->second != task) it->second = *task;
        updateData("UPDATE taskdata SET nextnum=?, limitnum=?, isok=? WHERE did=?",
                   {task->nextnum, task->limitnum, task->isok, task->did});
    } else {
        TaskDB& t = tasks_[task->did] = *task;
        insertNewTaskDB(&t);
    }
    closeDB();
}

// ---------------------------------------------------------------- globals

void GameData::readGlobalsData() {
    std::vector<std::vector<std::string>> rows;
    int cols = 0;
    if (!queryTable("SELECT * FROM globalsdatas", {}, &rows, &cols) || cols < 6) return;
    for (const auto& r : rows) {
        GlobalsDB g;
        g.gid = toInt(r[1]);
        g.val = toInt(r[2]);
        g.fval = toFloat(r[3]);
        g.val2 = toInt(r[4]);
        g.fval2 = toFloat(r[5]);
        globals_[g.gid] = g;
    }
}

GlobalsDB GameData::createNewGlobalsDB(int gid) const {
    GlobalsDB g;
    g.gid = gid;
    return g;
}

// Like getTaskDB, creates a missing entry in memory and in the table and never returns null. Code
// that just wants to know whether an entry exists should search globals_ instead, as
// readIsShowFPJL does.
GlobalsDB* GameData::getGlobalsDB(int gid) {
    auto it = globals_.find(gid);
    if (it != globals_.end()) return &it->second;
    GlobalsDB& g = globals_[gid] = createNewGlobalsDB(gid);
    // Gids 0 to 2 are the hero ids that readHeroOpen looks up. The value is set before the insert
    // so that the stored row carries it too; a row that already exists keeps its own value.
    if (gid >= 0 && gid <= 2) g.val = 1;  // every hero is playable
    openSQList();
    insertNewGlobalsDB(&g);
    closeDB();
    return &g;
}

bool GameData::insertNewGlobalsDB(const GlobalsDB* g) {
    // fval, val2 and fval2 are unused and always written as 0.
    return insertData("INSERT INTO globalsdatas (gid, val, fval, val2, fval2) VALUES (?, ?, 0, 0, 0)",
                      {g->gid, g->val});
}

// Updates or inserts as saveTaskDB does, and likewise accepts the pointer handed out by
// getGlobalsDB.
void GameData::saveGlobalsDB(GlobalsDB* g) {
    if (!g) return;
    auto it = globals_.find(g->gid);
    openSQList();
    if (it != globals_.end()) {
        if (&it->second != g) it->second = *g;
        updateData("UPDATE globalsdatas SET val=?, fval=0, val2=0, fval2=0 WHERE gid=?", {g->val, g->gid});
    } else {
        GlobalsDB& stored = globals_[g->gid] = *g;
        insertNewGlobalsDB(&stored);
    }
    closeDB();
}

void GameData::readMoneyNum() { moneyNum_ = getGlobalsDB(kGidMoney)->val; }

// Adds delta to the balance, and a negative delta spends. Nothing stops at zero: 100 with -150
// gives -50, so whoever spends must check the balance first.
void GameData::saveMoneyNum(int delta) {
    GlobalsDB* g = getGlobalsDB(kGidMoney);
    // g points into globals_, so this already changes the stored entry; moneyNum_ is a copy that
    // has to be refreshed with it.
    g->val = addClamped(g->val, delta);
    moneyNum_ = g->val;
    saveGlobalsDB(g);
}

void GameData::readYuanBaoNum() { yuanBaoNum_ = getGlobalsDB(kGidYuanBao)->val; }

// Works like saveMoneyNum on a separate entry, with yuanBaoNum_ as the copy.
void GameData::saveYuanBaoNum(int delta) {
    GlobalsDB* g = getGlobalsDB(kGidYuanBao);
    g->val = addClamped(g->val, delta);
    yuanBaoNum_ = g->val;
    saveGlobalsDB(g);
}

// Searches the map directly so that merely reading the flag does not insert a row. A missing
// entry, or a value other than 1, means false.
void GameData::readIsShowFPJL() {
    auto it = globals_.find(kGidShowFPJL);
    isShowFPJL_ = it != globals_.end() && it->second.val == 1;
}

void GameData::saveIsShowFPJL(bool shown) {
    isShowFPJL_ = shown;
    GlobalsDB* g = getGlobalsDB(kGidShowFPJL);
    g->val = shown ? 1 : 0;
    saveGlobalsDB(g);
}

// On a new save this is what creates the three hero entries, each with val 1, by way of
// getGlobalsDB.
void GameData::readHeroOpen() {
    for (int h = 0; h < kHeroCount; ++h) heroOpen_[h] = getGlobalsDB(h)->val != 0;
}

bool GameData::getHeroOpen(int heroId) const {
    return heroId >= 0 && heroId < kHeroCount && heroOpen_[heroId];
}

// ---------------------------------------------------------------- bag

void GameData::readEquipList() {
    equipList_.clear();
    hiddenEquipRows_.clear();
    std::vector<std::vector<std::string>> rows;
    int cols = 0;
    if (!queryTable("SELECT * FROM equipsList", {}, &rows, &cols) || cols < 5) return;
    ReadData* data = ReadData::getInstance();
    for (const auto& r : rows) {
        int id = toInt(r[0]);
        int eqId = toInt(r[1]);
        SpriteEquip* item =
            SpriteEquip::create(data->getEquip(eqId), toInt(r[2]), toInt(r[3]), toFloat(r[4]));
        if (!item) {
            // The ID is remembered so that nextEquipBagId does not hand it out again and collide
            // with the row still in the table.
            hiddenEquipRows_.insert(id);
            engine::logWarning("bag row %d holds unknown equipment %d; kept in the save, not shown", id,
                               eqId);
            continue;
        }
        equipList_[id] = item;
    }
}

// One above the highest ID in use, shown or hidden: with 1, 2 and 5 shown and 7 hidden the result
// is 8, and with an empty bag 1. An ID becomes free again when the highest row is deleted.
int GameData::nextEquipBagId() const {
    int top = equipList_.empty() ? 0 : equipList_.rbegin()->first;
    if (!hiddenEquipRows_.empty()) top = std::max(top, *hiddenEquipRows_.rbegin());
    return top + 1;
}

// Stores an existing item in the bag. It joins equipList_ only after closeDB reports success, so
// an outermost call does not show an item whose row was not written.
bool GameData::saveEquipList(SpriteEquip* item) {
    if (!item) return false;
    // Holds a reference for the length of the call, until equipList_ has taken its own.
    engine::RefPtr<SpriteEquip> hold(item);
    const int id = nextEquipBagId();
    openSQList();
    bool ok = insertData(
        "INSERT INTO equipsList (ID, EqID, intenLevel, gradeLevel, jinglian) VALUES (?, ?, ?, ?, ?)",
        {id, item->getObjId(), item->getIntensifyLevel(), item->getGradeLevel(),
         Bind::oneDecimal(item->getJingLian())});
    // closeDB stands first because && would skip it after a failed insert, leaving the session
    // open and openDepth_ too high.
    ok = closeDB() && ok;
    if (!ok) return false;
    equipList_[id] = item;
    return true;
}

// Writes the row first and then builds the item from its id. An unknown id still counts as saved:
// the row stays in the table, is listed as hidden, and true is returned.
bool GameData::saveEquipList(int equipId, int intenLevel, int gradeLevel, float jinglian) {
    const int id = nextEquipBagId();
    openSQList();
    bool ok = insertData(
        "INSERT INTO equipsList (ID, EqID, intenLevel, gradeLevel, jinglian) VALUES (?, ?, ?, ?, ?)",
        {id, equipId, intenLevel, gradeLevel, Bind::oneDecimal(jinglian)});
    ok = closeDB() && ok;
    if (!ok) return false;
    SpriteEquip* item =
        SpriteEquip::create(ReadData::getInstance()->getEquip(equipId), intenLevel, gradeLevel, jinglian);
    if (!item) {
        hiddenEquipRows_.insert(id);
        engine::logWarning("bag row %d holds unknown equipment %d; kept in the save, not shown", id, equipId);
        return true;
    }
    equipList_[id] = item;
    return true;
}

// Writes the levels the item already carries; raising them is up to the caller. The item is found
// by pointer, so it must be the object held in equipList_, not a copy with the same values.
void GameData::equipUpgrade(SpriteEquip* item) {
    int bagId = -1;
    for (const auto& [id, e] : equipList_)
        if (e.get() == item) {
            bagId = id;
            break;
        }
    if (bagId < 0 || !item) {
        engine::logWarning("no~~~~~~~~~~~~~~~~~~~~~~~~");
        return;
    }
    openSQList();
    updateData(
        "UPDATE equipsList SET intenLevel=?, gradeLevel=?, jinglian=? WHERE ID=?",
        {item->getIntensifyLevel(), item->getGradeLevel(), Bind::oneDecimal(item->getJingLian()), bagId});
    closeDB();
}

// Removes the row and whichever entry stands for it, shown or hidden. An ID in neither list is
// harmless.
void GameData::deleteEquipList(int bagId) {
    openSQList();
    deleteData("DELETE FROM equipsList WHERE ID=?", {bagId});
    closeDB();
    equipList_.erase(bagId);
    hiddenEquipRows_.erase(bagId);
}

void GameData::deleteEquipList(SpriteEquip* item) {
    // IDs are collected first, because the deletion erases from the map being walked. It may also
    // drop the last reference to the item, so the pointer is not used after this loop.
    std::vector<int> ids;
    for (const auto& [id, e] : equipList_)
        if (e.get() == item) ids.push_back(id);
    for (int id : ids) deleteEquipList(id);
}

// Rebuilds the goods with new objects, as readEquipList does for equipment. Rows with unknown
// goods need no record of their IDs here, because SQLite chooses the ID of each new goods row.
void GameData::readGoodsList() {
    goodsList_.clear();
    std::vector<std::vector<std::string>> rows;
    int cols = 0;
    if (!queryTable("SELECT * FROM goodsList", {}, &rows, &cols) || cols < 3) return;
    ReadData* data = ReadData::getInstance();
    for (const auto& r : rows) {
        int id = toInt(r[0]);
        int gid = toInt(r[1]);
        SpriteGoods* goods = SpriteGoods::create(data->getGoods(gid));
        if (!goods) {
            engine::logWarning("bag row %d holds unknown goods %d; kept in the save, not shown", id, gid);
            continue;
        }
        goods->setNum(toInt(r[2]));
        goodsList_[id] = goods;
    }
}

// Adds count pieces, filling unfinished stacks of the same goods in bag order and putting what
// remains into a new row. A stack 5 short of full that is offered 8 becomes full and passes 3 on.
// Counts of zero or less are ignored, so this cannot take goods away.
void GameData::saveGoodsList(int goodsId, int count) {
    if (count <= 0) return;
    int left = count;
    openSQList();
    // Works on a copy of the IDs and looks each one up again, since updateGoodsNum2 may reload
    // goodsList_ and invalidate iterators into it.
    std::vector<int> ids;
    for (const auto& [id, g] : goodsList_) ids.push_back(id);
    for (int id : ids) {
        auto it = goodsList_.find(id);
        if (it == goodsList_.end()) continue;
        SpriteGoods* g = it->second.get();
        if (g->getObjId() != goodsId || g->getNum() > kStackSize - 1) continue;
        int total = addClamped(g->getNum(), left);
        if (total <= kStackSize) {
            updateGoodsNum2(id, total);
            // Each way out after openSQList needs its own closeDB, this early return included.
            closeDB();
            return;
        }
        updateGoodsNum2(id, kStackSize);
        left = total - kStackSize;
    }
    if (left > 0) {
        insertData("INSERT INTO goodsList (gid, num) VALUES (?, ?)", {goodsId, left});
        // The new row's ID was chosen by SQLite, so the list is read back to learn it. This has to
        // happen before closeDB, as queryTable needs the open connection, which also sees its own
        // uncommitted insert.
        readGoodsList();
    }
    closeDB();
}

// Sets a stack to num, not by num, and expects the caller to have a session open. If the ID is not
// in memory the whole list is reloaded. A num of 0 keeps the row; deleteGoodsList removes it.
void GameData::updateGoodsNum2(int bagId, int num) {
    updateData("UPDATE goodsList SET num=? WHERE ID=?", {num, bagId});
    auto it = goodsList_.find(bagId);
    if (it != goodsList_.end())
        it->second->setNum(num);
    else
        readGoodsList();
}

// The form for callers without a session of their own.
void GameData::updateGoodsNum(int bagId, int num) {
    openSQList();
    updateGoodsNum2(bagId, num);
    closeDB();
}

void GameData::deleteGoodsList(int bagId) {
    openSQList();
    deleteData("DELETE FROM goodsList WHERE ID=?", {bagId});
    closeDB();
    goodsList_.erase(bagId);
}

// Collects the IDs before deleting, for the same reasons as the equipment version.
void GameData::deleteGoodsList(SpriteGoods* item) {
    std::vector<int> ids;
    for (const auto& [id, g] : goodsList_)
        if (g.get() == item) ids.push_back(id);
    for (int id : ids) deleteGoodsList(id);
}

// ---------------------------------------------------------------- key/value counters

std::string GameData::levelKey(const char* base, int difficulty, int level) {
    std::string key = base;
    if (difficulty >= 1) key += std::to_string(difficulty) + "diff";
    return key + std::to_string(level);
}

// A missing key means true, so a player without stored settings counts as new and load() hands out
// the starting gifts.
void GameData::readIsFirst() { isFirst_ = kv().getBoolForKey("z_isfirst", true); }
void GameData::saveIsFirst(bool v) {
    isFirst_ = v;
    kv().setBoolForKey("z_isfirst", v);
}

void GameData::readIsShiWan() { isShiWan_ = kv().getBoolForKey("z_isshiwan", true); }
void GameData::saveIsShiWan(bool v) {
    isShiWan_ = v;
    kv().setBoolForKey("z_isshiwan", v);
}

void GameData::readGiveEq() {
    for (int h = 0; h < kHeroCount; ++h) giveEq_[h] = kv().getBoolForKey(numbered("z_give", h), false);
}
bool GameData::getGiveEq(int heroId) const { return heroId >= 0 && heroId < kHeroCount && giveEq_[heroId]; }
void GameData::saveGiveEq(int heroId, bool v) {
    if (heroId < 0 || heroId >= kHeroCount) return;
    giveEq_[heroId] = v;
    kv().setBoolForKey(numbered("z_give", heroId), v);
}

// Experience is stored as a total: saveHeroExp replaces the value and does not add to it.
void GameData::readHeroExp() {
    for (int h = 0; h < kHeroCount; ++h) heroExp_[h] = kv().getFloatForKey(numbered("_heroexp", h), 0.f);
}
float GameData::getHeroExp(int heroId) const {
    return heroId >= 0 && heroId < kHeroCount ? heroExp_[heroId] : 0.f;
}
void GameData::saveHeroExp(int heroId, float v) {
    if (heroId < 0 || heroId >= kHeroCount) return;
    heroExp_[heroId] = v;
    kv().setFloatForKey(numbered("_heroexp", heroId), v);
}

// Without a stored value, level 0 of each difficulty starts at 50 and the other levels at 0.
void GameData::readLevelPass() {
    for (int d = 0; d < kDifficulties; ++d)
        for (int l = 0; l < kLevelCount; ++l)
            levelPass_[d][l] = kv().getIntegerForKey(levelKey("levelpass", d, l), l == 0 ? 50 : 0);
}
int GameData::getLevelPass(int difficulty, int level) const {
    if (difficulty < 0 || difficulty >= kDifficulties || level < 0 || level >= kLevelCount) return 0;
    return levelPass_[difficulty][level];
}
void GameData::saveLevelPass(int difficulty, int level, int value) {
    if (difficulty < 0 || difficulty >= kDifficulties || level < 0 || level >= kLevelCount) return;
    levelPass_[difficulty][level] = value;
    kv().setIntegerForKey(levelKey("levelpass", difficulty, level), value);
}

// -1 stands for no stored result, and getEval gives the same answer for a difficulty or level out
// of range.
void GameData::readEval() {
    for (int d = 0; d < kDifficulties; ++d)
        for (int l = 0; l < kLevelCount; ++l)
            eval_[d][l] = kv().getIntegerForKey(levelKey("leveleval", d, l), -1);
}
int GameData::getEval(int difficulty, int level) const {
    if (difficulty < 0 || difficulty >= kDifficulties || level < 0 || level >= kLevelCount) return -1;
    return eval_[difficulty][level];
}
void GameData::saveEval(int difficulty, int level, int value) {
    if (difficulty < 0 || difficulty >= kDifficulties || level < 0 || level >= kLevelCount) return;
    eval_[difficulty][level] = value;
    kv().setIntegerForKey(levelKey("leveleval", difficulty, level), value);
}

void GameData::readEndlessWave() { endlessWave_ = kv().getIntegerForKey("EndlessWave", 0); }
// Overwrites without comparing, so a lower wave replaces a higher one.
void GameData::saveEndlessWave(int v) {
    endlessWave_ = v;
    kv().setIntegerForKey("EndlessWave", v);
}

void GameData::readRefiningIsOpen() {
    for (int i = 0; i < 6; ++i) refiningOpen_[i] = kv().getBoolForKey(numbered("z_refiningopen", i), false);
}
bool GameData::getRefiningIsOpen(int i) const { return i >= 0 && i < 6 && refiningOpen_[i]; }
// Can only switch the flag on; saveRefDrawIsDrop and saveTeachbool work the same way.
void GameData::saveRefiningIsOpen(int i) {
    if (i < 0 || i >= 6) return;
    refiningOpen_[i] = true;
    kv().setBoolForKey(numbered("z_refiningopen", i), true);
}

void GameData::readRefDrawIsDrop() {
    for (int i = 0; i < 6; ++i) refDrawDrop_[i] = kv().getBoolForKey(numbered("z_isdroprefdraw", i), false);
}
bool GameData::getRefDrawIsDrop(int i) const { return i >= 0 && i < 6 && refDrawDrop_[i]; }
void GameData::saveRefDrawIsDrop(int i) {
    if (i < 0 || i >= 6) return;
    refDrawDrop_[i] = true;
    kv().setBoolForKey(numbered("z_isdroprefdraw", i), true);
}

void GameData::readVarDay() { varDay_ = kv().getIntegerForKey("z_varday", 0); }
void GameData::saveVarDay(int v) {
    varDay_ = v;
    kv().setIntegerForKey("z_varday", v);
}

void GameData::readSignedInDayNum() { signedInDayNum_ = kv().getIntegerForKey("z_signediny", 0); }
void GameData::saveSignedInDayNum(int v) {
    signedInDayNum_ = v;
    kv().setIntegerForKey("z_signediny", v);
}

void GameData::readRankingVarDay() { rankingVarDay_ = kv().getIntegerForKey("ranking_varday", 0); }
void GameData::saveRankingVarDay(int v) {
    rankingVarDay_ = v;
    kv().setIntegerForKey("ranking_varday", v);
}

void GameData::readSystemVariates() {
    for (int i = 0; i < kSystemVarCount; ++i)
        systemVar_[i] = kv().getIntegerForKey(numbered("systemVar", i), 0);
}
// Takes no value: it writes systemVar_ as it stands, so elements changed in memory are stored by
// the next call.
void GameData::saveSystemVariates() {
    // All 50 in one write.
    kv().beginBatch();
    for (int i = 0; i < kSystemVarCount; ++i) kv().setIntegerForKey(numbered("systemVar", i), systemVar_[i]);
    kv().endBatch();
}

void GameData::readIsDiffScelect() { isDiffScelect_ = kv().getBoolForKey("isdiffscelect", false); }
void GameData::saveIsDiffScelect(bool v) {
    isDiffScelect_ = v;
    kv().setBoolForKey("isdiffscelect", v);
}

void GameData::readIsShowEndless() { isShowEndless_ = kv().getBoolForKey("isShowEndless", false); }
void GameData::saveIsShowEndless(bool v) {
    isShowEndless_ = v;
    kv().setBoolForKey("isShowEndless", v);
}

void GameData::readClockTime() { clockTime_ = kv().getFloatForKey("_clocktime", 0.f); }
void GameData::saveClockTime(float v) {
    clockTime_ = v;
    kv().setFloatForKey("_clocktime", v);
}

void GameData::readMaxClockTime() { maxClockTime_ = kv().getFloatForKey("_maxclocktime", 0.f); }
// Adds to the stored time, unlike saveClockTime, which replaces it: 12.5 followed by a call with 3
// gives 15.5.
void GameData::saveMaxClockTime(float delta) {
    maxClockTime_ += delta;
    kv().setFloatForKey("_maxclocktime", maxClockTime_);
}

// A player without stored values starts with 3 of each prop.
void GameData::readPropNum() {
    for (int i = 0; i < 3; ++i) propNum_[i] = kv().getIntegerForKey(numbered("propnum", i), 3);
}
int GameData::getPropNum(int i) const { return i >= 0 && i < 3 ? propNum_[i] : 0; }
// Takes a change, not a total: 3 with -1 gives 2. There is no floor at zero here.
void GameData::savePropNum(int i, int delta) {
    if (i < 0 || i >= 3) return;
    propNum_[i] = addClamped(propNum_[i], delta);
    kv().setIntegerForKey(numbered("propnum", i), propNum_[i]);
}

void GameData::readPropLevel() {
    for (int i = 0; i < 7; ++i) propLevel_[i] = kv().getIntegerForKey(numbered("proplev", i), 0);
}
int GameData::getPropLevel(int i) const { return i >= 0 && i < 7 ? propLevel_[i] : 0; }
void GameData::savePropLevel(int i, int delta) {
    if (i < 0 || i >= 7) return;
    propLevel_[i] = addClamped(propLevel_[i], delta);
    kv().setIntegerForKey(numbered("proplev", i), propLevel_[i]);
}

void GameData::readLengthRank() {
    for (int i = 0; i < 8; ++i) lengthRank_[i] = kv().getIntegerForKey(numbered("rank", i), 0);
}
int GameData::getLengthRank(int i) const { return i >= 0 && i < 8 ? lengthRank_[i] : 0; }
// Enters a result into the list of the eight best. It goes in as a ninth element, the list is
// sorted downwards, and the last element is dropped. With 90 70 60 50 40 30 20 10 and a new 65,
// the list becomes 90 70 65 60 50 40 30 20.
void GameData::saveLengthRank(int value) {
    int list[9];
    std::copy(lengthRank_, lengthRank_ + 8, list);
    list[8] = value;
    // Stable insertion sort, best first.
    for (int i = 1; i < 9; ++i) {
        int v = list[i];
        int j = i - 1;
        // The strict comparison leaves equal results in their old order, so a value that just
        // equals the eighth sinks to the ninth place and is dropped. Testing j first keeps
        // list[-1] from being read.
        while (j >= 0 && list[j] < v) {
            list[j + 1] = list[j];
            --j;
        }
        list[j + 1] = v;
    }
    std::copy(list, list + 8, lengthRank_);
    kv().beginBatch();
    for (int i = 0; i < 8; ++i) kv().setIntegerForKey(numbered("rank", i), lengthRank_[i]);
    kv().endBatch();
}

void GameData::readTeachbool() {
    for (int i = 0; i < 6; ++i) teach_[i] = kv().getBoolForKey(numbered("teach", i), false);
}
bool GameData::getTeachbool(int i) const { return i >= 0 && i < 6 && teach_[i]; }
void GameData::saveTeachbool(int i) {
    if (i < 0 || i >= 6) return;
    teach_[i] = true;
    kv().setBoolForKey(numbered("teach", i), true);
}

void GameData::readSignWeekDay() { signWeekDay_ = kv().getIntegerForKey("z_weekday", 0); }
void GameData::saveSignWeekDay(int v) {
    signWeekDay_ = v;
    kv().setIntegerForKey("z_weekday", v);
}

void GameData::readGroup() { group_ = kv().getIntegerForKey("z_groupindex", 0); }
// Changing the group also clears the six award flags, even when v equals the present group.
// resetIsGetAward opens a batch inside this one, so the store's batches have to nest.
void GameData::saveGroup(int v) {
    group_ = v;
    kv().beginBatch();
    kv().setIntegerForKey("z_groupindex", v);
    resetIsGetAward();
    kv().endBatch();
}

void GameData::readIsGetAward() {
    for (int i = 0; i < 6; ++i) isGetAward_[i] = kv().getBoolForKey(numbered("isgetaward", i), false);
}
// An index out of range reads as not yet taken.
bool GameData::getIsGetAward(int i) const { return i >= 0 && i < 6 && isGetAward_[i]; }
void GameData::saveIsGetAward(int i) {
    if (i < 0 || i >= 6) return;
    isGetAward_[i] = true;
    kv().setBoolForKey(numbered("isgetaward", i), true);
}
// The one place that sets award flags back to false. It has its own batch so that a direct call
// also groups its six writes.
void GameData::resetIsGetAward() {
    kv().beginBatch();
    for (int i = 0; i < 6; ++i) {
        isGetAward_[i] = false;
        kv().setBoolForKey(numbered("isgetaward", i), false);
    }
    kv().endBatch();
}
