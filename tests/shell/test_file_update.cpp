/*
 * Checks the path of an update from list text to installed files. A list is parsed and compared
 * with the installed version, a plan keeps the newer entries, downloads go to a separate folder,
 * and installing copies them to their targets before the new version is recorded. The list tests
 * work on strings alone; the fixture tests use a local HTTP server and a program folder whose
 * installed version is 6. The installed version and the update address are globals, so the fixture
 * loads the one before each test and clears the other after it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/data_globals.h"
#include "data/data_settings.h"
#include "platform/http_client.h"
#include "platform/ini_file.h"
#include "shell/file_update.h"
#include "shell/shell_globals.h"
#include "support/http_test_server.h"
#include "support/test_support.h"

using namespace luvaro;

namespace {

class FileUpdate : public test::program_folder_test {
protected:
    void SetUp() override {
        program_folder_test::SetUp();
        std::filesystem::create_directories(path("database"));
        // The file has to exist before load_proc_info runs, since the tests expect proc_bbh to be
        // 6 from it.
        write_bytes("database/procinfo.ini", "[basic]\r\ni_proc_bbh=6\r\n");
        load_proc_info();
        server_.serve("/u/a.dat", test::canned_response::ok("version five"));
        // The explicit length keeps the bytes after the embedded zero: five letters, three escaped
        // bytes and the literal's own closing zero make 9. A download handled as text would lose
        // some of them.
        server_.serve("/u/b.dat", test::canned_response::ok(std::string("seven\0\x01\xff", 9)));
    }
    void TearDown() override {
        update_address.clear();
        program_folder_test::TearDown();
    }
    // Downloads every entry of the plan as the dialog does; false at the first failure.
    bool download_all(const update_plan& plan) {
        for (const update_entry& e : plan.pending)
            if (!download_update_file(server_.url("/u/"), e, update_download_folder()).ok) return false;
        return true;
    }
    // Reads the file afresh, so it shows what was stored and not just what proc_bbh holds. The
    // default -99 matches no version used here, so a missing key cannot pass.
    std::int32_t recorded_version() const {
        return ini_file::load(path("database/procinfo.ini")).read_int("basic", "i_proc_bbh", -99);
    }
    test::http_test_server server_;
};

}  // namespace

TEST(UpdateList, EntriesVersionsAndWhetherAnUpdateIsAvailable) {
    // A version that is no number reads as 0, an entry with too few fields is dropped, and the
    // closing bar adds no entry.
    EXPECT_EQ(parse_update_list("a.exe,luvaro,12,r|b.ini,database\\b.ini,abc,x|short,1|"),
              (std::vector<update_entry>{{"a.exe", "luvaro", 12, true}, {"b.ini", "database\\b.ini", 0, false}}));
    // The highest version in the list decides, and it must exceed the installed one: 5 and 7 are
    // news to 6 but not to 7.
    const struct {
        const char* list;
        std::int32_t installed;
        bool available;
    } cases[] = {
        {"", -2, true},  // an empty list counts as -1
        {"", -1, false},
        {"a,a,abc,0", 0, false},
        {"a,a,abc,0", -1, true},
        {"a,a,5,0|b,b,7,0", 6, true},
        {"a,a,5,0|b,b,7,0", 7, false},
    };
    for (const auto& c : cases) EXPECT_EQ(UpdateAvailable(c.list, c.installed), c.available) << c.list << " " << c.installed;
}

TEST(UpdateList, OnlyRelativePathsInsideTheProgramFolderAreSafe) {
    // Two dots within a name, as in a..b, are harmless; only a whole path part of two dots climbs
    // a folder.
    for (const char* ok : {"a.dat", "database\\a.dat", "pic/x.bmp", "a..b"}) EXPECT_TRUE(safe_update_path(ok)) << ok;
    for (const char* bad : {"", "..\\a.dat", "database\\..\\..\\a", "../a", "/etc/passwd", "\\a", "c:\\a", "C:a",
                            "a\\\\b", "database\\..", "a:b"})
        EXPECT_FALSE(safe_update_path(bad)) << bad;
}

TEST(UpdateList, ThePlanHoldsTheNewerEntriesAtMost101) {
    const update_plan plan = plan_update("a.dat,database\\a.dat,5,0|b.dat,database\\b.dat,7,r", 6);
    EXPECT_EQ(plan.pending, (std::vector<update_entry>{{"b.dat", "database\\b.dat", 7, true}}));
    EXPECT_EQ(plan.version, 7);
    EXPECT_TRUE(plan.refused.empty());

    // Entry k has version k, so all 103 are newer than 0 and the plan's version shows where the
    // list was cut.
    std::string many;
    for (int k = 1; k <= 103; ++k) {
        const std::string n = std::to_string(k);
        many.append("f").append(n).append(",t").append(n).append(",").append(n).append(",0|");
    }
    const update_plan capped = plan_update(many, 0);
    EXPECT_EQ(capped.pending.size(), 101u);
    EXPECT_EQ(capped.pending.back().file_name, "f101");
    EXPECT_EQ(capped.version, 101);  // the version of what is installed, not of what was left out

    // One unsafe target empties the whole plan: b.dat is dropped too and the version stays 6, so
    // no half of an update is fetched.
    const update_plan refused = plan_update("b.dat,database\\b.dat,7,0|x.dat,..\\outside.dat,8,0", 6);
    EXPECT_TRUE(refused.pending.empty());
    EXPECT_EQ(refused.version, 6);
    EXPECT_EQ(refused.refused, "x.dat,..\\outside.dat");
    // The name to download is checked as well as the target, because it also names the file in the
    // download folder.
    EXPECT_FALSE(plan_update("..\\x.dat,database\\x.dat,8,0", 6).refused.empty());
    // An old entry is never fetched, so it refuses nothing.
    EXPECT_TRUE(plan_update("..\\x.dat,database\\x.dat,3,0", 6).refused.empty());
}

TEST(UpdateList, FileNamesArePercentEncodedAfterTheAddress) {
    EXPECT_EQ(update_file_url("http://h/u/", "sub\\a b.dat"), "http://h/u/sub/a%20b.dat");
    EXPECT_EQ(update_file_url("http://h/", "更"), "http://h/%E6%9B%B4");
    // Left as they are, these characters would start a query, a fragment or an escape, and the
    // server would be asked for another file.
    EXPECT_EQ(update_file_url("http://h/", "a?b#c%"), "http://h/a%3Fb%23c%25");
}

TEST_F(FileUpdate, VersionsFiveAndSevenAgainstSixFetchAndInstallOnlySevenAndRecordSeven) {
    const update_plan plan = plan_update("a.dat,database\\a.dat,5,0|b.dat,database\\b.dat,7,r", proc_bbh);
    ASSERT_TRUE(download_all(plan));
    EXPECT_EQ(server_.request_count("/u/a.dat"), 0);
    EXPECT_EQ(server_.request_count("/u/b.dat"), 1);
    EXPECT_EQ(read_bytes("updt/b.dat"), std::string("seven\0\x01\xff", 9));
    EXPECT_EQ(proc_bbh, 6);  // nothing raised before the files are in place

    EXPECT_TRUE(install_update_files(plan).empty());
    EXPECT_EQ(read_bytes("database/b.dat"), std::string("seven\0\x01\xff", 9));
    EXPECT_FALSE(std::filesystem::exists(path("database/a.dat")));
    EXPECT_EQ(proc_bbh, 7);
    EXPECT_EQ(recorded_version(), 7);
    clear_update_folder();
    EXPECT_FALSE(std::filesystem::exists(path("updt")));
}

TEST_F(FileUpdate, AFailingCopyIsReportedAndKeepsVersionSix) {
    // Both files download, but the folder "missing" does not exist, so only the second copy fails.
    const update_plan plan = plan_update("a.dat,database\\a.dat,7,0|b.dat,missing\\b.dat,7,0", proc_bbh);
    ASSERT_TRUE(download_all(plan));
    const std::vector<std::string> failed = install_update_files(plan);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].rfind("missing/b.dat", 0), 0u) << failed[0];
    // With the version still 6, the same list counts as newer again and the update can be
    // repeated.
    EXPECT_EQ(proc_bbh, 6);
    EXPECT_EQ(recorded_version(), 6);
}

TEST_F(FileUpdate, AFailedDownloadIsReportedAndWritesNothing) {
    server_.serve("/u/gone.dat", test::canned_response::with_status(404, "nope"));
    const update_plan plan = plan_update("gone.dat,database\\gone.dat,7,0", proc_bbh);
    const update_download result = download_update_file(server_.url("/u/"), plan.pending[0], update_download_folder());
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("404"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(path("updt/gone.dat")));
    // No server is expected on this port, so there is no status to report; the error text must be
    // filled all the same.
    const update_download refused = download_update_file("http://127.0.0.1:1/", plan.pending[0], update_download_folder());
    EXPECT_FALSE(refused.ok);
    EXPECT_FALSE(refused.error.empty());
}

TEST_F(FileUpdate, TheAddressIsASettingEmptyWhenShipped) {
    ::unsetenv("LUVARO_UPDATE_URL");
    load_update_address();
    EXPECT_EQ(update_address, "");
    write_bytes("database/notice.ini", "[update]\r\naddress=http://example.invalid/files/\r\n");
    load_update_address();
    EXPECT_EQ(update_address, "http://example.invalid/files/");
    ::setenv("LUVARO_UPDATE_URL", "", 1);
    // The file still holds an address here: a variable that is set but empty overrides it, while
    // an unset one lets the file decide.
    load_update_address();
    ::unsetenv("LUVARO_UPDATE_URL");
    EXPECT_EQ(update_address, "");
}

TEST_F(FileUpdate, TheProgressCountsTheBytesAndAStopEndsTheDownloadWithoutAFile) {
    const std::string body(200000, 'x');
    server_.serve("/u/big.dat", test::canned_response::ok(body));
    const update_entry entry{"big.dat", "database\\big.dat", 7, false};
    auto progress = std::make_shared<update_progress>();
    ASSERT_TRUE(download_update_file(server_.url("/u/"), entry, update_download_folder(), progress).ok);
    EXPECT_EQ(progress->received.load(), body.size());
    EXPECT_EQ(progress->expected.load(), body.size());
    EXPECT_EQ(read_bytes("updt/big.dat"), body);

    // The first download left this file; unless it is removed, the last check could not tell
    // whether the stopped one wrote anything.
    std::filesystem::remove(path("updt/big.dat"));
    // Set before the call, so the result does not depend on how fast the transfer runs.
    progress->stop = true;
    const update_download stopped = download_update_file(server_.url("/u/"), entry, update_download_folder(), progress);
    EXPECT_FALSE(stopped.ok);
    EXPECT_EQ(stopped.error, http_errors::stopped);
    EXPECT_FALSE(std::filesystem::exists(path("updt/big.dat")));
}
