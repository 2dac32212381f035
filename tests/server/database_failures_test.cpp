// The database failing under the server: one that cannot be opened stops the server at
// start-up with one line and status 1; a PostgreSQL database whose connections drop (a
// restart) fails at most the command that found it gone, never half of a change, and
// the session carries on once the database is back.

#include "records/audit_case.h"
#include "server/command_client.h"
#include "support/server_process.h"
#include "support/temp_dir.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(DatabaseFailures, ADatabaseThatCannotBeOpenedStopsTheServerWithOneLine)
{
    CTempDir temp;
    struct Target {
        std::string db;
        const char* says;
    };
    const Target kTargets[] = {
        {"postgresql://orv:secret@localhost/inventory", "must not hold a password"},
        {"postgresql:///inventory?host=" + temp.File("no-cluster") + "&user=orv", "cannot open the database"},
        {"postgresql://[bad", "cannot open the database"},
        {temp.File("no-folder/inventory.db"), "cannot open the database"},
    };
    for (const Target& target : kTargets) {
        std::string output;
        EXPECT_EQ(CServerProcess::RunToEnd({"--db", target.db}, "", output), 1) << target.db;
        EXPECT_NE(output.find(target.says), std::string::npos) << target.db << ": " << output;
        EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << target.db << ": " << output;
    }
}

TEST(DatabaseFailures, ACommandCutOffFromPostgresFailsWholeAndTheSessionCarriesOn)
{
    if (!CTestDatabase::WantsPostgres())
        GTEST_SKIP() << "the connections of a SQLite file cannot be cut";
    CTempDir temp;
    CTestDatabase database(temp.File("inventory.db"));
    CServerProcess server({"--demo"}, database.Target());
    ASSERT_TRUE(server.Start()) << server.Log();
    CCommandClient admin;
    ASSERT_TRUE(admin.LogIn(server.Port(), "admin", "admin"));
    CAuditCase record;
    record.insuredName = "Before";
    record.memo = "Before";
    const std::string number = admin.CreateCase(record);
    ASSERT_FALSE(number.empty());

    for (int round = 0; round < 3; ++round) {
        CAuditCase current;
        ASSERT_TRUE(admin.GetCase(number, current)) << round;
        std::string error;
        ASSERT_TRUE(database.DropConnections(error)) << error;
        // The change that meets the dropped link is stored whole or not at all, and its
        // status says which.
        CAuditCase changed = current;
        changed.insuredName = changed.memo = "Round " + std::to_string(round);
        const int status = admin.SetCase(number, changed);
        CAuditCase after;
        ASSERT_TRUE(admin.GetCase(number, after)) << "the session carries on, round " << round;
        EXPECT_EQ(after.insuredName, after.memo) << "half a change was stored";
        EXPECT_EQ(after.insuredName, status == 0 ? changed.insuredName : current.insuredName) << status;
        // With the database back, changes are stored again.
        ASSERT_EQ(admin.SetCase(number, changed), 0);
        ASSERT_TRUE(admin.GetCase(number, after));
        EXPECT_EQ(after.insuredName, changed.insuredName);
    }
}
