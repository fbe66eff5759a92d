// Another program on the same SQLite file, for the tests of two programs on one file: it knows
// nothing of Velmora (no Thai sort keys), as a database tool or a script would not.
//
//   sqlite_peer read FILE SECONDS    holds a read transaction for SECONDS
//   sqlite_peer write FILE SECONDS   holds the write lock for SECONDS
//   sqlite_peer exec FILE SQL        runs SQL and ends
//
// "ready" is printed once the transaction holds what it asked for. Exit 0 on success.
#include <sqlite3.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

static int run(sqlite3* db, const char* sql) {
    char* error = NULL;
    if (sqlite3_exec(db, sql, NULL, NULL, &error) != SQLITE_OK) {
        fprintf(stderr, "sqlite_peer: %s [%s]\n", error ? error : "?", sql);
        sqlite3_free(error);
        return 0;
    }
    return 1;
}

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: sqlite_peer read|write|exec FILE SECONDS|SQL\n");
        return 2;
    }
    sqlite3* db = NULL;
    if (sqlite3_open_v2(argv[2], &db, SQLITE_OPEN_READWRITE, NULL) != SQLITE_OK) {
        fprintf(stderr, "sqlite_peer: cannot open %s\n", argv[2]);
        return 1;
    }
    sqlite3_busy_timeout(db, 10000);
    int ok = 1;
    if (strcmp(argv[1], "exec") == 0) {
        ok = run(db, argv[3]);
    } else {
        const int reading = strcmp(argv[1], "read") == 0;
        ok = run(db, reading ? "BEGIN" : "BEGIN IMMEDIATE") &&
             (!reading || run(db, "SELECT count(*) FROM pop_tran"));
        if (ok) {
            printf("ready\n");
            fflush(stdout);
            sleep((unsigned)atoi(argv[3]));
            ok = run(db, "COMMIT");
        }
    }
    sqlite3_close(db);
    return ok ? 0 : 1;
}
