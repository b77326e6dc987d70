/*
 * Runs one piece of SQL per call on a connection of its own, opened and closed inside the call, so
 * no state is shared between calls. Rows come back as text, and the single-value form takes the
 * first column of the first row, giving an empty string when there is no row.
 */
#pragma once
// Direct access to save.db for checks and for setting up odd states, outside
// the code under test.

#include <sqlite3.h>

#include <string>
#include <vector>

inline std::vector<std::vector<std::string>> sqlRows(const std::string& db, const std::string& sql) {
    std::vector<std::vector<std::string>> rows;
    sqlite3* h = nullptr;
    // Without the create flag a missing file is an error, not a new empty database. The handle is
    // closed even after a failed open, as SQLite requires.
    if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(h);
        return rows;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                const unsigned char* t = sqlite3_column_text(st, c);
                // An SQL NULL becomes the word NULL, so it looks the same as that text stored in a
                // column.
                row.push_back(t ? reinterpret_cast<const char*>(t) : "NULL");
            }
            rows.push_back(row);
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(h);
    return rows;
}

inline bool sqlExec(const std::string& db, const std::string& sql) {
    sqlite3* h = nullptr;
    bool ok = sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
              sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(h);
    return ok;
}

inline std::string sqlValue(const std::string& db, const std::string& sql) {
    auto rows = sqlRows(db, sql);
    return rows.empty() || rows[0].empty() ? "" : rows[0][0];
}
