/*
 * Checks what a load gives back, and what it leaves alone, when the SQLite files behind a handle
 * are whole, partly missing, locked, damaged or gone. A test writes rows and the rules that map
 * keys to row IDs, opens a handle with flags that decide which files are read and when, then loads
 * and compares the groups, the status or the console lines. In the failure tests the order carries
 * the meaning: a file spoiled before the opening tests the opening, while one spoiled afterwards
 * tests what the handle holds in memory. Small helpers mark the rows, so that a single number
 * tells which row, and of which file, is in force.
 */
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <tuple>

#include <gmock/gmock.h>

#include "dbaccessor/awb_db_DBHandle.h"
#include "dbaccessor/awbsync_db_DBHandle.h"
#include "dbaccessor/open_database.h"
#include "platform/store/sql_handle.h"
#include "support/console.h"
#include "support/environment.h"

namespace awb::test {
namespace {

using testing::ContainsRegex;
using testing::Each;
using testing::HasSubstr;
using testing::MatchesRegex;

/// No two members are alike, and a quarter of the bytes are NUL.
sim::Tuning patterned_tuning(unsigned seed)
{
    // The fixed seed makes each run write the same bytes, so a failure can be repeated, and
    // another seed gives another row.
    std::minstd_rand generator(seed);
    sim::Tuning tuning;
    // Goes over the raw bytes of the object, padding included, so a member added later is filled
    // without a change here. The NUL bytes matter: a blob read back as a C string would end at the
    // first of them and fail the comparison.
    for (std::byte& byte : std::as_writable_bytes(std::span(&tuning, 1)))
        byte = generator() % 4 == 0 ? std::byte{0} : static_cast<std::byte>(generator());
    return tuning;
}

// Compares member by member through the layout table and not the whole struct, because padding is
// patterned too and need not survive the trip through the file. A null group ends this function
// only, and the calling test goes on to its next group.
template <class Group>
void expect_same_members(const Group* loaded, const Group& written)
{
    ASSERT_NE(loaded, nullptr);
    // Offset and size come from the layout, so a mismatch is reported under the member's name.
    for (const config::Member& member : config::Layout<Group>::kMembers) {
        const auto bytes = [&](const Group& group) { return reinterpret_cast<const char*>(&group) + member.offset; };
        EXPECT_EQ(std::memcmp(bytes(*loaded), bytes(written), member.size), 0) << member.name;
    }
}

// Opening an ofstream empties the file first, so nothing of the old database is left. The new
// content lacks the header of an SQLite file, which SQLite reports as error 26.
void overwrite_with_junk(const std::string& path)
{
    std::ofstream(path) << std::string(8192, 'x');
}

// Each of the four IDs in the rule picks a different row, so a group read by its neighbour's ID
// shows up as a mismatch.
TEST(Loading, EveryMemberOfEveryGroupComesBackFromTheRowOfItsId)
{
    const std::vector rows{patterned_tuning(1), patterned_tuning(2), patterned_tuning(3), patterned_tuning(4)};
    sim::Database files;
    // Row IDs begin at 1 and the vector at 0, so ID 3 holds rows[2].
    for (int id = 1; id <= 4; ++id)
        files.put(id, rows[id - 1]);
    // The first ID serves five groups, from normal to hdrwb; the second serves lite, the third
    // normal2 and the fourth algoselector. The checks below follow that split: lite must equal
    // rows[1], the row of ID 2.
    files.put_rule(1, {}, {1, 2, 3, 4});
    files.put_sync_rule(1, {}, 2);

    // The same result is due whether the files are read at the load or, in part or whole, at the
    // opening.
    for (const std::uint32_t flags : {db_kFlagLoadOnDemand, 0u, db_kFlagPreloadParam}) {
        SCOPED_TRACE(flags);
        OpenAwb awb(files.awb_paths(), flags);
        OpenSync sync(files.sync_paths(), flags);
        // With everything preloaded, the load must be served from memory. Spoiling all three files
        // after both handles are open proves it, since any later read would meet junk.
        if (flags == db_kFlagPreloadParam) {
            for (const std::string& path : {files.map_path(), files.awb_path(), files.sync_path()})
                overwrite_with_junk(path);
        }
        awb.load_sensor(0);
        sync.load_sensor(0);

        expect_same_members(awb.groups.normal, rows[0].normal);
        expect_same_members(awb.groups.hwstat, rows[0].hwstat);
        expect_same_members(awb.groups.aisa, rows[0].aisa);
        expect_same_members(awb.groups.aima, rows[0].aima);
        expect_same_members(awb.groups.hdrwb, rows[0].hdrwb);
        expect_same_members(awb.groups.lite, rows[1].lite);
        expect_same_members(awb.groups.normal2, rows[2].normal2);
        expect_same_members(awb.groups.algoselector, rows[3].algoselector);
        expect_same_members(sync.groups.normal, rows[1].sync);
    }
}

TEST(Loading, ReadsFilesWrittenByHandAndLogsTheTablesThatTheyLack)
{
    // One file plays both parts here, so its path is given twice below. The key 12 becomes 5, the
    // map row lists '3 5' and so matches 5, and that row gives parameter ID 7 and selector ID 8.
    // The list stays text in its INTEGER column because SQLite cannot turn it into a number.
    const TempDir folder;
    const std::string path = folder.path() / "all.db";
    sim::SqliteFile(path).execute(R"(
        CREATE TABLE db_Sensor (db_SensorID INTEGER PRIMARY KEY, db_SensorIDAWB INTEGER, comment TEXT);
        INSERT INTO db_Sensor VALUES (12, 5, 'wide');
        CREATE TABLE awb_ParamMapCreator (awb_ParamMapCreatorID INTEGER PRIMARY KEY, db_SensorIDAWB INTEGER,
                                          awb_ParamID INTEGER, awb_groupalgoselector_ParamID INTEGER);
        INSERT INTO awb_ParamMapCreator VALUES (1, '3 5', 7, 8);
        CREATE TABLE awb_groupalgoselector_Param (awb_groupalgoselector_ParamID INTEGER PRIMARY KEY, algoversion BLOB);
        INSERT INTO awb_groupalgoselector_Param VALUES (8, x'01020000');)");

    OpenAwb db({path.c_str(), path.c_str()}, db_kFlagLoadOnDemand);
    // The map table has no columns for the second and third IDs, and they come back as 0. The load
    // is what reads the tables in this mode, so it has to run inside the capture for the missing
    // db_Custom to be seen.
    const std::string log = console_output([&] { EXPECT_THAT(db.load_sensor(12), testing::ElementsAre(7, 0, 0, 8)); });
    // The blob is read in little-endian order: the bytes 01 02 00 00 make 0x0201.
    EXPECT_EQ(db.groups.algoselector->algoversion.version, 0x0201u);
    // No table holds the normal group with ID 7, yet the group pointer is set and its members are
    // zero.
    EXPECT_EQ(db.groups.normal->chip.gain_unit, 0);
    EXPECT_THAT(log, ContainsRegex(R"(\[ERROR\]\[DB\] err=1 errMsg=no such table: db_Custom errno=[0-9]+ )"
                                   R"(in db_getErrCode\([0-9]+\) of awb_db_DBHandle)"));
}

TEST(Loading, FindsTheDefaultFilesUnderTheInstallRoot)
{
    const sim::Database files(sim::sample_tuning());
    const ScopedEnv root("QVR_INSTALL_SLASH", files.install_root());
    EXPECT_TRUE(std::filesystem::exists(files.install_root() / "DataSet/TuneVault/db/awbsync/ParameterDB_awbsync.db"));

    // No configuration is passed, so the path must come from the environment variable, which has
    // to be set before the handle is made.
    awbsync_db_DBHandle* sync = nullptr;
    ASSERT_EQ(awbsync_db_allocateDBHandle(&sync), 0);
    // MatchesRegex must match the whole string, so this also fixes the length of the date.
    EXPECT_THAT(awbsync_db_getDateModified(sync), MatchesRegex("20..-..-.. ..:..:.."));
    EXPECT_EQ(awbsync_db_deallocateDBHandle(&sync), 0);
    // Deallocation also clears the caller's pointer, which keeps it from being used again.
    EXPECT_EQ(sync, nullptr);

    OpenAwb db({}, 0);
    db.load_sensor(0);
    EXPECT_EQ(db.groups.normal->chip.rotation_unit, 256);
}

TEST(Loading, FindsWriteAheadFilesUnderARootThatBeginsWithTwoSlashes)
{
    // The journal mode is stored in the database file, so the handle meets write-ahead files even
    // though the connection that set the mode is another one.
    const sim::Database files(sim::sample_tuning());
    for (const std::string& path : {files.map_path(), files.awb_path()})
        sim::SqliteFile(path).execute("PRAGMA journal_mode = WAL");
    // The root "/" gives the default paths this form. No test may place files under "/" itself.
    const ScopedEnv root("QVR_INSTALL_SLASH", "/" + files.install_root().string());

    OpenAwb db({}, 0);
    EXPECT_EQ(db.status, 0);
    db.load_sensor(0);
    EXPECT_EQ(db.groups.normal->chip.rotation_unit, 256);
}

/// Sensors 1 to 3 lead through the exact map to the rows of parameter sets 1 to 3, marked `first_mark` to
/// `first_mark` + 2.
void put_marked_sets(sim::Database& files, int first_mark)
{
    // A mark is first_mark + id - 1: with first_mark 101, set 3 is marked 103. The same ID is used
    // for the key, the map row and all four groups, so the mark alone tells which set was loaded.
    for (const int id : {1, 2, 3}) {
        awb_db_paramMap row{.ids = {id, id, id, id}};
        row.keys[kKeySensor] = id;
        files.add_mapping(row);
        files.put_key(kKeySensor, id, id);
        files.put(id, config::awb_groupalgoselector_Param{{static_cast<std::uint32_t>(first_mark + id - 1)}});
    }
}

// The default install root "." gives relative paths. A handle reads the files that they named when it was made,
// whatever the host's working folder is later, also when other files of the same names, or one of them, lie there.
TEST(Loading, AHandleMadeWithRelativePathsReadsItsFilesWhateverTheWorkingFolderBecomes)
{
    namespace fs = std::filesystem;
    // The two databases have the same names and IDs but different marks. Reading the wrong
    // parameter file for sensor 2 would give 102 where 2 is due.
    sim::Database files;
    put_marked_sets(files, 1);
    sim::Database others;
    put_marked_sets(others, 101);
    const TempDir only_map;
    const TempDir only_parameters;
    // Copies one file of the other database to the same relative place under an otherwise empty
    // folder, so that only one of the two names can be found from there.
    for (const auto& [folder, path] :
         {std::pair{&only_map, others.map_path()}, {&only_parameters, others.awb_path()}}) {
        const fs::path copy = folder->path() / fs::relative(path, others.install_root());
        fs::create_directories(copy.parent_path());
        fs::copy_file(path, copy);
    }

    const ScopedEnv root("QVR_INSTALL_SLASH", ".");
    // Held in an optional so that the test can move on: emplace destroys the old WorkingFolder
    // before it makes the next. The handle must be made while this first folder is current, since
    // its relative paths are resolved from it.
    std::optional<WorkingFolder> working(std::in_place, files.install_root());
    OpenAwb db({}, db_kFlagLoadOnDemand);
    ASSERT_EQ(db.status, 0);
    db.load_sensor(1);
    ASSERT_EQ(marked_row(db), 1);

    // Each move loads a sensor other than the one in force, 1 to 2 to 3 to 1, so a load that did
    // nothing would leave the wrong mark.
    const std::pair<fs::path, int> moves[] = {
        {others.install_root(), 2}, {only_map.path(), 3}, {only_parameters.path(), 1}};
    for (const auto& [folder, sensor] : moves) {
        SCOPED_TRACE(folder);
        working.emplace(folder);
        awb_db_clearCache(db.handle); // so that the load reads the files
        db.load_sensor(sensor);
        EXPECT_EQ(marked_row(db), sensor) << "not the row of the handle's own file";
    }

    // The store's lines name the file by the path that it reads, which says where it is.
    working.reset();
    // The cache is cleared after the file is removed; otherwise set 2, loaded above, could still
    // be served from memory and the missing file would go unnoticed.
    fs::remove(files.awb_path());
    awb_db_clearCache(db.handle);
    awb_db_paramMap map{};
    map.keys[kKeySensor] = 2;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr(); // where the system log's lines go
    EXPECT_EQ(awb_db_loadData(db.handle, &map, &db.groups), 14);
    const std::string system_log = testing::internal::GetCapturedStderr();
    // Ends the capture of standard output, whose text is not needed. GoogleTest allows one capture
    // of a stream at a time, so a capture left open would break the next one.
    testing::internal::GetCapturedStdout();
    EXPECT_THAT(system_log, HasSubstr(files.awb_path() + " leads to no file"));
}

TEST(Loading, AFileThatAnExclusiveWriterHoldsGivesNoHandle)
{
    sim::Database files;
    put_marked_row(files, 1);
    files.put_rule(1, {}, {1, 1, 1, 1});
    // The writer's newer row is only in its log, which it reads through an index in its own memory.
    sim::SqliteFile writer(files.awb_path());
    // The locking mode has to come first. SQLite keeps the log's index in its own memory, and
    // makes no -shm file, only if the connection is already exclusive when it first uses the log.
    writer.execute("PRAGMA locking_mode = EXCLUSIVE; PRAGMA journal_mode = WAL; "
                   "UPDATE awb_groupalgoselector_Param SET algoversion = x'02000000'");
    // Confirms that the case is set up as meant: with an index file present, this would be a
    // different kind of lock.
    ASSERT_FALSE(std::filesystem::exists(files.awb_path() + "-shm"));

    // Status 5 is SQLite's busy code.
    const std::string log = console_output([&] { EXPECT_EQ(OpenAwb(files.awb_paths(), 0).status, 5); });
    EXPECT_THAT(log, HasSubstr("[ERROR][DB] err=5 errMsg=database is locked"));
}

/// Puts at `path` what a case names: nothing, a link that leads nowhere or links in a loop. The file that stood
/// there is kept at `path` + ".kept".
void lead_nowhere(const std::string& path, std::string_view how)
{
    namespace fs = std::filesystem;
    // The canonical path is that of the real file, so when `path` is a link the file behind it is
    // what gets kept. The link itself then goes in the next step; for a plain file that step finds
    // nothing, which is no error.
    fs::rename(fs::canonical(path), path + ".kept");
    fs::remove(path);
    if (how == "a link that leads nowhere") {
        fs::create_symlink(path + ".gone", path);
    } else if (how == "links in a loop") {
        // Two links that name each other: path leads to path.loop, which leads back to path.
        fs::create_symlink(path + ".loop", path);
        fs::create_symlink(path, path + ".loop");
    }
}

// The later test picks these by index to pair them with log lines, so their order matters.
constexpr std::string_view kLeadingNowhere[] = {"nothing", "a link that leads nowhere", "links in a loop"};

// The handle is made only when its files are there: a path that leads to no file, or is longer than the system takes,
// gives none.
TEST(Loading, APathThatLeadsToNoFileGivesNoHandle)
{
    std::vector<std::string> cases(std::begin(kLeadingNowhere), std::end(kLeadingNowhere));
    cases.emplace_back("too long");
    for (const std::string& how : cases) {
        SCOPED_TRACE(how);
        // Made anew for each case, since lead_nowhere moves the file away.
        const sim::Database files;
        std::string path = files.sync_path();
        if (how == "too long") {
            // "x/../x/" names the folder of x again.
            const std::filesystem::path folder(files.sync_path());
            // With a folder named awbsync the step is "../awbsync/": up one level and down again.
            // It lengthens the path without changing where it leads.
            const std::string step = "../" + folder.parent_path().filename().string() + "/";
            std::string again = folder.parent_path().string() + "/";
            // PATH_MAX counts the closing NUL, so a string longer than it is certainly refused by
            // the system, whatever file name is added.
            while (again.size() <= PATH_MAX)
                again += step;
            path = again + folder.filename().string();
        } else {
            lead_nowhere(path, how);
        }
        const std::string log = console_output([&] {
            const OpenSync db({files.map_path().c_str(), path.c_str()}, 0);
            EXPECT_EQ(db.status, 2);
            EXPECT_EQ(db.handle, nullptr);
        });
        EXPECT_THAT(log, HasSubstr("[ERROR] awbsync_db_allocateDBHandleFromConfig()->(InvalidParam): "
                                   "(!share_exists(dbPathParam.c_str())) in "
                                   "modules/DBAccessor/src/auto/awbsync/awbsync_db_DBHandle("));
        EXPECT_THAT(log, HasSubstr("[ERROR][DB] dbPathParam " + path + " not found\n"));
        // The overload with an error code is needed, because a loop or an overlong path would make
        // the other one throw. The check itself guards against an opening that creates an empty
        // database where none was found.
        std::error_code error;
        EXPECT_FALSE(std::filesystem::exists(path, error)) << "a file made where the path leads";
    }
}

// Once the handle is made, a load of a file that has gone since fails with 14 and a line that says how, and the set
// in force stays. It loads again once the file is back.
TEST(Loading, ALoadOfAFileThatHasGoneSinceTheHandleWasMadeKeepsTheSetInForce)
{
    namespace fs = std::filesystem;
    constexpr int kCannotOpen = 14;
    const std::pair<std::string_view, const char*> cases[] = {
        {kLeadingNowhere[0], "is not there"},
        {kLeadingNowhere[1], "is not there"},
        {kLeadingNowhere[2], "its links form a loop"},
    };
    for (const auto& [how, line] : cases) {
        SCOPED_TRACE(how);
        sim::Database files;
        put_marked_sets(files, 1);
        const std::string path = files.awb_path();
        // Puts the real file behind a link, so that the cases act on a path that was a link when
        // the handle was made.
        fs::rename(path, path + ".real");
        fs::create_symlink(path + ".real", path);
        OpenAwb db(files.awb_paths(), db_kFlagLoadOnDemand);
        db.load_sensor(1);

        lead_nowhere(path, how);
        // Asks for set 2, which this handle has not loaded yet, so the load cannot do without the
        // file. The mark must still be 1 afterwards.
        awb_db_paramMap map{};
        map.keys[kKeySensor] = 2;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr(); // where the system log's lines go
        EXPECT_EQ(awb_db_loadData(db.handle, &map, &db.groups), kCannotOpen);
        const std::string system_log = testing::internal::GetCapturedStderr();
        testing::internal::GetCapturedStdout();
        EXPECT_THAT(system_log, HasSubstr(path + " leads to no file"));
        EXPECT_THAT(system_log, HasSubstr(line));
        EXPECT_EQ(marked_row(db), 1);

        // Clears away whatever link the case left; in the case with nothing there, remove just
        // returns false. The kept file then takes the place of the link, and the same handle must
        // load from it without being opened again.
        fs::remove(path);
        fs::rename(path + ".kept", path);
        db.load_sensor(2);
        EXPECT_EQ(marked_row(db), 2);
    }
}

TEST(Loading, AJunkFileGivesItsErrorAndAHandleThatLoadsZeros)
{
    const sim::Database files(sim::sample_tuning());
    overwrite_with_junk(files.awb_path());
    // A file read whole was closed at once, so no load reads it again.
    const std::pair<std::uint32_t, int> cases[] = {{db_kFlagLoadOnDemand, 26}, {0u, 26}, {db_kFlagPreloadParam, 0}};
    for (const auto& [flags, load_status] : cases) {
        const std::string log = console_output([&, flags = flags, load_status = load_status] {
            OpenAwb db(files.awb_paths(), flags);
            EXPECT_EQ(db.status, 26);
            const awb_db_paramMap map{};
            EXPECT_EQ(awb_db_loadData(db.handle, &map, &db.groups), load_status) << flags;
            // The group pointer is set even when the load fails, so a caller that reads through it
            // finds zeros.
            EXPECT_EQ(db.groups.normal->chip.rotation_unit, 0);
        });
        EXPECT_THAT(log, HasSubstr("[ERROR][DB] err=26 errMsg=file is not a database"));
    }
}

/// Overwrites the first page of one table, which leaves a file that still opens.
void damage_table(const std::string& path, const std::string& table)
{
    tunevault::SQLHandle* sql = nullptr;
    tunevault::sqlhandle::allocate(&sql, path);
    // The root page is where the table's b-tree starts. The lookup gives one row for an existing
    // table; for a misspelled name, at(0) below throws instead of damaging some other page.
    const tunevault::Table page = tunevault::sqlhandle::execute(
        sql, "SELECT rootpage, page_size FROM sqlite_master, pragma_page_size WHERE name = '" + table + "'");
    // Closed before the file is written to, so that no connection is open while the bytes change
    // under it.
    tunevault::sqlhandle::deallocate(&sql);

    const int number = std::stoi(page.rows.at(0)[0]);
    const int size = std::stoi(page.rows.at(0)[1]);
    // Pages count from 1, so page 3 of 4096 bytes starts at byte 8192. Unlike an ofstream, an
    // fstream opened this way does not empty the file, and the schema on page 1 stays readable.
    std::fstream(path).seekp((number - 1) * size) << std::string(size, 'x');
}

TEST(Loading, ATableThatCannotBeReadWholeIsLoggedAndFailsTheHandle)
{
    // Each table is paired with a flag under which the opening reads it: the map when loading on
    // demand, the keys with no flag, the parameters when preloading. The bool tells which of the
    // two files holds the table.
    const std::tuple<std::string, bool, std::uint32_t> cases[] = {
        {"awb_ParamMapCreator", true, db_kFlagLoadOnDemand},
        {"db_Sensor", true, 0},
        {"awb_groupnormal_Param", false, db_kFlagPreloadParam},
    };
    for (const auto& [table, in_map_file, flags] : cases) {
        SCOPED_TRACE(table);
        const sim::Database files;
        damage_table(in_map_file ? files.map_path() : files.awb_path(), table);
        // Nothing reads these tables again, so a handle without them would load wrongly from now on.
        const auto open = [&files, flags = flags] { EXPECT_EQ(OpenAwb(files.awb_paths(), flags).status, 11); };
        EXPECT_THAT(console_output(open), HasSubstr("[ERROR][DB] err=11"));
    }
}

TEST(Loading, AKeyThatFailedToReadBeforeALoadDoesNotFailThatLoad)
{
    sim::Database files;
    // Sensor 11 stands for key 1, and only the rule for key 1 leads to set 2. The load can give 2
    // only if it translates the key properly, not if it goes on with a failed one.
    files.put_key(kKeySensor, 11, 1);
    put_marked_row(files, 2);
    files.put_rule(1, {{kKeySensor, {1}}}, {2, 2, 2, 2});
    OpenAwb db(files.awb_paths(), db_kFlagLoadOnDemand);
    ASSERT_EQ(db.status, 0);
    {
        // The tool locks the key/map file, where the sensor key is looked up. COMMIT releases the
        // lock before the load begins.
        sim::SqliteFile tool(files.map_path());
        tool.execute("BEGIN EXCLUSIVE");
        dbKeyInfo sensor{.keyType = kKeyTables[kKeySensor].kind, .value = 11};
        EXPECT_THAT(console_output([&] { awb_db_updateDBKeyInfo(db.handle, &sensor); }),
                    HasSubstr("[ERROR][DB] err=5"));
        tool.execute("COMMIT");
    }
    // The load reads each of its keys itself, and the file gives them all now.
    console_output([&] { EXPECT_THAT(db.load_sensor(11), Each(2)); });
    // Stops the test here if no group was loaded, since marked_row needs one to read from.
    ASSERT_NE(db.groups.algoselector, nullptr);
    EXPECT_EQ(marked_row(db), 2);
}

/// Makes a key read of `db` fail on a lock, and lets the file go again.
template <class Db>
void fail_a_key_read(const sim::Database& files, Db& db)
{
    // The exclusive transaction keeps the read out until COMMIT. Without that COMMIT, the caller's
    // next load would fail on the lock itself and say nothing about the earlier error.
    sim::SqliteFile tool(files.map_path());
    tool.execute("BEGIN EXCLUSIVE");
    dbKeyInfo sensor{.keyType = kKeyTables[kKeySensor].kind, .value = 11};
    EXPECT_THAT(console_output([&] { Db::Db::updateDBKeyInfo(db.handle, &sensor); }), HasSubstr("[ERROR][DB] err=5"));
    tool.execute("COMMIT");
}

TEST(Loading, AKeyThatFailedToReadBeforeAWholeTableLoadDoesNotFailThatLoad)
{
    sim::Database files;
    files.put_key(kKeySensor, 11, 1);
    // Opens a new handle for each load function, so that the failed read is the last thing that
    // happened to it and no earlier load can have cleared the error.
    const auto awb = [&](int (*load_all)(awb_db_DBHandle*)) {
        OpenAwb db(files.awb_paths(), db_kFlagLoadOnDemand);
        fail_a_key_read(files, db);
        return load_all(db.handle);
    };
    const auto sync = [&](int (*load_all)(awbsync_db_DBHandle*)) {
        OpenSync db(files.sync_paths(), db_kFlagLoadOnDemand);
        fail_a_key_read(files, db);
        return load_all(db.handle);
    };
    // The four entries cover keys and map for both kinds of handle; the name only labels a
    // failure.
    const std::pair<std::string, std::function<int()>> loads[] = {
        {"awb keys", [&] { return awb(awb_db_loadAllDataKey); }},
        {"awb map", [&] { return awb(awb_db_loadAllDataMap); }},
        {"sync keys", [&] { return sync(awbsync_db_loadAllDataKey); }},
        {"sync map", [&] { return sync(awbsync_db_loadAllDataMap); }},
    };
    for (const auto& [name, load_all] : loads)
        EXPECT_EQ(load_all(), 0) << name << ": every table is read whole now";
}

TEST(Loading, AFileThatTheFlagsLeaveOutNeedNotExist)
{
    const sim::Database files(sim::sample_tuning());
    // The path "absent" would fail the opening if it were looked at. The IDs are still found
    // through the map, but with no parameter file the group pointer stays null, as does the date,
    // and nothing is logged.
    OpenAwb no_parameters({files.map_path().c_str(), "absent"}, db_kFlagNoParamDB);
    EXPECT_EQ(console_output([&] { EXPECT_THAT(no_parameters.load_sensor(0), Each(1)); }), "");
    EXPECT_EQ(no_parameters.groups.normal, nullptr);
    EXPECT_EQ(awb_db_getDateModified(no_parameters.handle), nullptr);

    // The reverse case: a load by keys needs the map and is refused with 2, while reading all the
    // parameters still gives 0.
    OpenAwb no_map({"absent", files.awb_path().c_str()}, db_kFlagNoMapDB);
    const awb_db_paramMap map{};
    const std::string log = console_output([&] {
        EXPECT_EQ(awb_db_loadData(no_map.handle, &map, &no_map.groups), 2);
        EXPECT_EQ(awb_db_loadAllDataParam(no_map.handle), 0);
        no_map.load_ids({1, 1, 1, 1});
    });
    EXPECT_THAT(log, HasSubstr("awb_db_updateData()->(InvalidParam): (!handle->allParamDataHandle)"));
    EXPECT_EQ(no_map.groups.normal, nullptr);
}

TEST(Loading, RefusesANullHandleUnderTheNameOfTheOperation)
{
    const awb_db_paramMap map{};
    awb_db_allParamPtr groups{};
    awb_db_DBHandle* none = nullptr;
    dbKeyInfo key{};
    // Each name is the one expected in the log after the prefix awb_db_, so an operation that
    // reported an error under the name of an inner helper would fail here.
    const std::pair<std::string, std::function<int()>> calls[] = {
        {"allocateDBHandleFromConfig", [&] { return awb_db_allocateDBHandleFromConfig(&none, nullptr); }},
        {"deallocateDBHandle", [&] { return awb_db_deallocateDBHandle(&none); }},
        {"loadData", [&] { return awb_db_loadData(none, &map, &groups); }},
        {"loadDataFromParamID", [&] { return awb_db_loadDataFromParamID(none, &map, &groups); }},
        {"updateData", [&] { return awb_db_updateData(none, &groups); }},
        {"updateDBKeyInfo", [&] { return awb_db_updateDBKeyInfo(none, &key); }},
        {"updateParamMap", [&] { return awb_db_updateParamMap(none, &map); }},
        {"reset", [&] { return awb_db_reset(none); }},
        {"loadAllDataKey", [&] { return awb_db_loadAllDataKey(none); }},
        {"clearCache", [&] { return awb_db_clearCache(none); }},
        {"clearCacheParam", [&] { return awb_db_clearCacheParam(none, 0, 1); }},
        {"setCacheSizeParam", [&] { return awb_db_setCacheSizeParam(none, 1); }},
    };
    for (const auto& call : calls) {
        // The expected text stops after "(!handle", so a condition that also tests other arguments
        // matches too.
        EXPECT_THAT(console_output([&] { EXPECT_EQ(call.second(), 2); }),
                    HasSubstr("[ERROR] awb_db_" + call.first + "()->(InvalidParam): (!handle"));
    }

    // These two have no status to return: they answer false and null, and must not write a line.
    const std::string log = console_output([&] {
        EXPECT_FALSE(awb_db_isParamMapChanged(none));
        EXPECT_EQ(awb_db_getDateModified(none), nullptr);
    });
    EXPECT_EQ(log, "");
}

TEST(Loading, HasNoSubmoduleDescriptions)
{
    // Both files are left out by the flags, so the handle needs nothing on disk.
    const OpenAwb db({}, db_kFlagNoMapDB | db_kFlagNoParamDB);
    const auto log_of = [&](int index) {
        return console_output([&] { EXPECT_EQ(awb_db_getSubmoduleInfo(db.handle, index), nullptr); });
    };
    // Index 81 gets as far as the comparison of the number of descriptions with the number of
    // submodules. Index 82 is stopped by the range check, so the pair pins down the edge of the
    // range.
    EXPECT_THAT(log_of(81), HasSubstr("(infos.size() != awb_kNumOfSubmoduleIndex)"));
    EXPECT_THAT(log_of(82), HasSubstr("submoduleIndex >= awb_kNumOfSubmoduleIndex)"));
}

} // namespace
} // namespace awb::test
