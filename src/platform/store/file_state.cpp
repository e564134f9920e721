#include "platform/store/file_state.h"

#include <array>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <sqlite3.h>

#include "platform/system_log.h"

namespace tunevault {
namespace {

constexpr char kLogTag[] = "TuneVault";

// The smallest page that a database can have: a shorter file holds none, whatever its first bytes say.
constexpr off_t kSmallestDatabase = 512;

// The length of "-journal", which SQLite keeps room for after the path of every file it opens.
constexpr std::size_t kJournalSuffixSize = 8;

const char* kind_of(mode_t mode)
{
    if (S_ISFIFO(mode))
        return "FIFO";
    if (S_ISDIR(mode))
        return "folder";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "device";
    if (S_ISSOCK(mode))
        return "socket";
    return "file of an unknown kind";
}

/// What a failed `stat` of a tuning path says of it.
std::string why_not_there(int error)
{
    switch (error) {
    case ENOENT:
        return "leads to no file: it, or the file that a link of it names, is not there";
    case ELOOP:
        return "leads to no file: its links form a loop";
    case ENAMETOOLONG:
        return "is longer than this system takes";
    case EACCES:
        return "cannot be reached: this process may not search a folder on its way";
    default:
        return std::string("cannot be looked at: ") + std::strerror(error);
    }
}

// What the store last logged on this thread, for the message of the failure that it explains. A buffer of its own,
// since the store logs from the VFS too, which allocates nothing; as long as the longest line of the system log.
thread_local std::array<char, 4096> found_line{};

[[gnu::format(printf, 2, 3)]] void log_at(awb::LogPriority priority, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    awb::system_log_vprint(priority, kLogTag, format, args);
    va_end(args);
}

bool exists(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
}

bool is_other_than_regular_file(const std::string& name)
{
    struct stat status {};
    return stat(name.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
}

} // namespace

void log_store_line(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vsnprintf(found_line.data(), found_line.size(), format, args);
    va_end(args);
    log_at(awb::LogPriority::kWarning, "%s", found_line.data());
}

void log_store_trace(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    awb::system_log_vprint(awb::LogPriority::kDebug, kLogTag, format, args);
    va_end(args);
}

std::string take_store_line()
{
    std::string line = found_line.data();
    found_line[0] = '\0';
    return line;
}

std::string lock_holder(const std::string& path)
{
    struct stat status {};
    std::ifstream locks("/proc/locks");
    if (stat(path.c_str(), &status) != 0 || !locks)
        return {};
    // Each line reads "1: POSIX  ADVISORY  WRITE 4242 08:02:131074 0 EOF"; one that waits for a lock has "->" after
    // its number.
    char file[64];
    std::snprintf(file, sizeof file, "%02x:%02x:%llu", major(status.st_dev), minor(status.st_dev),
                  static_cast<unsigned long long>(status.st_ino));
    for (std::string line; std::getline(locks, line);) {
        std::istringstream fields(line);
        std::string number, kind, mode, access, holder, place;
        fields >> number >> kind >> mode >> access >> holder >> place;
        if (kind == "->" || access != "WRITE" || place != file)
            continue;
        if (holder == std::to_string(getpid()))
            return "another connection of this process";
        // A lock of an open file description belongs to no one process.
        return holder == "-1" ? "another program" : "process " + holder;
    }
    return {};
}

Outcome look_at(const std::string& path, FileIdentity& identity)
{
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        const int error = errno;
        log_store_line("%s %s; it is not opened", path.c_str(), why_not_there(error).c_str());
        return {SQLITE_CANTOPEN, "unable to open database file"};
    }
    if (!S_ISREG(status.st_mode)) {
        log_store_line("%s is a %s, not a database file; it is not opened", path.c_str(), kind_of(status.st_mode));
        return {SQLITE_CANTOPEN, "unable to open database file"};
    }
    if (faccessat(AT_FDCWD, path.c_str(), R_OK, AT_EACCESS) != 0) {
        const int error = errno;
        log_store_line("%s may not be read by this process (%s); it is not opened", path.c_str(), std::strerror(error));
        return {SQLITE_CANTOPEN, "unable to open database file"};
    }
    // SQLite takes the file's full path, links followed, only with room for the name of its journal after it.
    std::error_code error;
    const std::string full_path = std::filesystem::canonical(path, error).string();
    const std::size_t longest = static_cast<std::size_t>(sqlite3_vfs_find(nullptr)->mxPathname) - kJournalSuffixSize;
    if (!error && full_path.size() > longest) {
        log_store_line("%s has a full path of %zu bytes, longer than the %zu that SQLite takes; it is not opened",
                       path.c_str(), full_path.size(), longest);
        return {SQLITE_CANTOPEN, "unable to open database file"};
    }
    if (status.st_size < kSmallestDatabase) {
        log_store_line("%s holds %lld bytes, fewer than any database; it is not opened, and nothing beside it is "
                       "touched",
                       path.c_str(), static_cast<long long>(status.st_size));
        return {SQLITE_NOTADB, "file is not a database"};
    }
    identity = {status.st_dev, status.st_ino, status.st_size, status.st_mtim};
    return {};
}

namespace {

Neighbour neighbour_of(const struct stat& status, const char* path, const char* name, const char* role)
{
    if (S_ISREG(status.st_mode))
        return Neighbour::kRegularFile;
    log_store_line("the %s %s is a %s, not a regular file; it is not opened, and %s is not read", role, name,
                   kind_of(status.st_mode), path);
    return Neighbour::kOther;
}

} // namespace

Neighbour look_beside(const char* path, const char* name, const char* role)
{
    struct stat status {};
    if (stat(name, &status) != 0)
        return Neighbour::kNone;
    return neighbour_of(status, path, name, role);
}

Neighbour look_at_opened(int descriptor, const char* path, const char* name, const char* role)
{
    struct stat status {};
    if (fstat(descriptor, &status) != 0)
        return Neighbour::kRegularFile;
    return neighbour_of(status, path, name, role);
}

off_t size_of(const char* name)
{
    struct stat status {};
    return stat(name, &status) == 0 ? status.st_size : -1;
}

FileIdentity identity_of(const char* path)
{
    struct stat status {};
    if (stat(path, &status) != 0)
        return {};
    return {status.st_dev, status.st_ino, status.st_size, status.st_mtim};
}

FileIdentity identity_of_descriptor(int descriptor)
{
    struct stat status {};
    if (fstat(descriptor, &status) != 0)
        return {};
    return {status.st_dev, status.st_ino, status.st_size, status.st_mtim};
}

bool changed_in_place(const FileIdentity& before, const FileIdentity& now)
{
    if (now.device != before.device || now.inode != before.inode)
        return false;
    return now.size != before.size || now.modified.tv_sec != before.modified.tv_sec ||
           now.modified.tv_nsec != before.modified.tv_nsec;
}

bool same_as_looked(const FileIdentity& looked, const FileIdentity& identity)
{
    return identity.device == looked.device && identity.inode == looked.inode && !changed_in_place(looked, identity);
}

bool may_hold_a_database(const FileIdentity& identity)
{
    return identity.size >= kSmallestDatabase;
}

void say_why_not_opened(const char* path, const char* name, const char* role)
{
    if (faccessat(AT_FDCWD, name, R_OK, AT_EACCESS) == 0)
        return;
    const int error = errno;
    if (error != ENOENT)
        log_store_line("the %s %s may not be read by this process (%s); %s is not read", role, name,
                       std::strerror(error), path);
}

Outcome explain_failure(const std::string& path, Outcome failure, int extended_code)
{
    // SQLite keeps its journal, its log and the log's index beside the file that a link names.
    std::error_code error;
    const std::filesystem::path file = std::filesystem::canonical(path, error);
    if (extended_code == SQLITE_READONLY_ROLLBACK) {
        // SQLite takes a journal that it cannot open for one to roll back; a tool would block on a FIFO there.
        if (!error && is_other_than_regular_file(file.string() + "-journal"))
            return {SQLITE_CANTOPEN, "unable to open database file"};
        log_store_line("%s has a hot rollback journal, left by a writer that stopped in the middle of a commit; it "
                       "is not read until the journal is rolled back: opening the file once with a tool rolls it back",
                       path.c_str());
        return failure;
    }
    // A line already logged says what was found, such as a log that may not be read.
    if (found_line[0] != '\0' || error || !std::filesystem::is_regular_file(file.string() + "-wal", error) ||
        exists(file.string() + "-shm"))
        return failure;
    const int code = failure.code;
    if (code == SQLITE_BUSY)
        log_store_line("%s has a write-ahead log without its index: it is held by a writer in exclusive locking mode, "
                       "which keeps the index to itself, and is read once that writer closes it",
                       path.c_str());
    else if (code == SQLITE_CANTOPEN)
        log_store_line("%s has a write-ahead log without its index, left by a writer that stopped before it was done; "
                       "it is not read until the log is recovered: opening the file once with a tool recovers it",
                       path.c_str());
    return failure;
}

} // namespace tunevault
