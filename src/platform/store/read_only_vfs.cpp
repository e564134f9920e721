#include "platform/store/read_only_vfs.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <span>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include <sqlite3.h>

#include "platform/store/file_state.h"
#include "platform/store/read_steps.h"

namespace tunevault {
namespace {

constexpr char kVfsName[] = "tunevault-read-only";

/// Where a database file says which journal it is kept with, for writing and for reading.
constexpr std::array<sqlite3_int64, 2> kFormatOffsets{18, 19};
constexpr unsigned char kRollbackJournalFormat = 1;
constexpr unsigned char kWriteAheadLogFormat = 2;

/// The header of a write-ahead log, before its frames. Each field is a big-endian number.
struct LogHeader {
    std::array<unsigned char, 4> magic;
    std::array<unsigned char, 4> version;
    std::array<unsigned char, 4> page_size;
    std::array<unsigned char, 4> checkpoint_sequence;
    std::array<std::array<unsigned char, 4>, 2> salts; ///< copied into each frame of this run of the log
    std::array<std::array<unsigned char, 4>, 2> checksums;
};
static_assert(sizeof(LogHeader) == 32);
constexpr std::uint32_t kLogMagic = 0x377f0682; // the last bit gives the byte order of the frames' checksums
constexpr std::uint32_t kSmallestPage = 512;
constexpr std::uint32_t kLargestPage = 65536;

/// What SQLite holds for a file opened here: this part, and after it the default VFS's own file, which does the work.
struct File {
    sqlite3_file base;
    const char* name; ///< as SQLite gave it, for as long as the file is open
    bool main_database;
    bool log;         ///< the write-ahead log of a database
    bool through_log; ///< the index of a write-ahead log was mapped for it
    int descriptor;   ///< the default VFS's descriptor of a main database, -1 when it is not known
    bool locked;      ///< a main database has been held under a shared lock
    OpenedFile at_lock;
};

constexpr char kIndexRole[] = "index of the write-ahead log";

/// A file that the store has the default VFS open, for the system calls that it watches meanwhile.
struct Opening {
    const char* name = nullptr;     ///< as SQLite gave it, which the default VFS opens
    const char* database = nullptr; ///< the main database of which it is a part
    const char* role = nullptr;     ///< such as "write-ahead log"
    int* descriptor = nullptr;      ///< where the descriptor of a main database goes; null for any other file
};

// The store has one file opened at a time, so that a watched call can tell the thread that opens it by two atomics
// alone: every other thread, the host's own connections among them, goes through untouched and touches no
// thread-local, which would be allocated at its first use on each thread.
std::mutex opening_mutex;
Opening opening;                 // the opener's, under the mutex
std::atomic<pthread_t> opener{}; // meaningful while `opening_now`
std::atomic<bool> opening_now{false};

/// While it lives, `what` is the file that this thread has the default VFS open.
class WatchedOpening {
public:
    explicit WatchedOpening(const Opening& what) : lock_(opening_mutex)
    {
        opening = what;
        opener.store(pthread_self(), std::memory_order_relaxed);
        opening_now.store(true, std::memory_order_release);
    }
    ~WatchedOpening() { opening_now.store(false, std::memory_order_release); }
    WatchedOpening(const WatchedOpening&) = delete;
    WatchedOpening& operator=(const WatchedOpening&) = delete;

private:
    std::lock_guard<std::mutex> lock_;
};

/// The file that this thread has the default VFS open for the store; null for none.
const Opening* watched()
{
    if (!opening_now.load(std::memory_order_acquire) ||
        !pthread_equal(opener.load(std::memory_order_relaxed), pthread_self()))
        return nullptr;
    return &opening;
}

constexpr std::size_t kDefaultFileOffset =
    (sizeof(File) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);

File& ours(sqlite3_file* file)
{
    return *reinterpret_cast<File*>(file);
}

sqlite3_file* theirs(sqlite3_file* file)
{
    return reinterpret_cast<sqlite3_file*>(reinterpret_cast<std::byte*>(file) + kDefaultFileOffset);
}

const sqlite3_io_methods& their_methods(sqlite3_file* file)
{
    return *theirs(file)->pMethods;
}

sqlite3_vfs* default_vfs(sqlite3_vfs* vfs)
{
    return static_cast<sqlite3_vfs*>(vfs->pAppData);
}

void show_rollback_journal_format(std::span<unsigned char> bytes, sqlite3_int64 offset)
{
    for (const sqlite3_int64 format_offset : kFormatOffsets) {
        if (format_offset >= offset && format_offset - offset < static_cast<sqlite3_int64>(bytes.size()) &&
            bytes[format_offset - offset] == kWriteAheadLogFormat)
            bytes[format_offset - offset] = kRollbackJournalFormat;
    }
}

int close_file(sqlite3_file* file)
{
    return their_methods(file).xClose(theirs(file));
}

int read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset)
{
    const int code = their_methods(file).xRead(theirs(file), buffer, amount, offset);
    const bool read = code == SQLITE_OK || code == SQLITE_IOERR_SHORT_READ;
    if (read && ours(file).main_database && !ours(file).through_log)
        show_rollback_journal_format({static_cast<unsigned char*>(buffer), static_cast<std::size_t>(amount)}, offset);
    return code;
}

int refuse_write(sqlite3_file*, const void*, int, sqlite3_int64)
{
    return SQLITE_READONLY;
}

int refuse_truncate(sqlite3_file*, sqlite3_int64)
{
    return SQLITE_READONLY;
}

int sync(sqlite3_file*, int)
{
    return SQLITE_OK; // nothing was written
}

std::uint32_t big_endian(const std::array<unsigned char, 4>& bytes)
{
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 | bytes[3];
}

/// The name of the index of the log of the database `database`, in `index`; false when it does not fit.
bool index_name(const char* database, std::array<char, 1024>& index)
{
    return std::snprintf(index.data(), index.size(), "%s-shm", database) < static_cast<int>(index.size());
}

/// What stands beside the main database `name` now; its index only when its log is there, since without the log no
/// writer can take anything into the file. Allocates nothing.
Beside beside_database(const char* name)
{
    std::array<char, 1024> index{};
    const bool log = size_of(sqlite3_filename_wal(name)) >= 0;
    return {.log = log,
            .index = log && index_name(sqlite3_filename_database(name), index) && size_of(index.data()) >= 0};
}

/// The file that `file` opened as it stands now: that of its descriptor, or, where the default VFS does not give
/// it, what its name leads to.
FileIdentity opened_identity(const File& file)
{
    return file.descriptor >= 0 ? identity_of_descriptor(file.descriptor) : identity_of(file.name);
}

/// Whether the log `file`, of `size` bytes, holds no frame: it is no longer than its header, or its header is not
/// that of a log, so that nothing after it can be a frame.
bool holds_no_frame(sqlite3_file* file, sqlite3_int64 size)
{
    if (size <= static_cast<sqlite3_int64>(sizeof(LogHeader)))
        return true;
    LogHeader header{};
    if (their_methods(file).xRead(theirs(file), &header, sizeof header, 0) != SQLITE_OK)
        return false;
    const std::uint32_t page_size = big_endian(header.page_size);
    return (big_endian(header.magic) | 1) != (kLogMagic | 1) || page_size < kSmallestPage || page_size > kLargestPage ||
           (page_size & (page_size - 1)) != 0;
}

/// A log that holds no frame is shown empty, which it is. SQLite builds the index of such a log as that of an empty
/// one, but a reader that cannot write the index, as in a folder that the camera cannot write, builds it in its own
/// memory and then, to see whether a writer came meanwhile, checks the log's header against the one that it took
/// in: of a log that is its header alone or no log at all, it took in none, so it would find them different on each
/// try, for ten seconds. An empty log it reads as the file alone, under the lock that keeps every writer from taking
/// a log into the file. The log is looked at each time SQLite asks, so a writer that has since written one is seen.
int file_size(sqlite3_file* file, sqlite3_int64* size)
{
    const int code = their_methods(file).xFileSize(theirs(file), size);
    if (code == SQLITE_OK && ours(file).log && holds_no_frame(file, *size))
        *size = 0;
    return code;
}

/// A reserved or exclusive lock is what a connection takes to write, to roll back a journal, or, closing last, to
/// take a log into the file and delete it. A shared lock keeps a writer in the default journal mode from changing the
/// file, and a writer with a log from deleting it. Once the first shared lock is held, and before SQLite reads a
/// byte, the file and what stands beside it are noted: a change is judged from there.
int lock(sqlite3_file* file, int level)
{
    if (level > SQLITE_LOCK_SHARED)
        return SQLITE_BUSY;
    const int code = their_methods(file).xLock(theirs(file), level);
    File& opened = ours(file);
    if (code == SQLITE_OK && opened.main_database && !opened.locked) {
        opened.locked = true;
        opened.at_lock = {.file = opened_identity(opened), .beside = beside_database(opened.name)};
    }
    return code;
}

int unlock(sqlite3_file* file, int level)
{
    return their_methods(file).xUnlock(theirs(file), level);
}

int check_reserved_lock(sqlite3_file* file, int* reserved)
{
    return their_methods(file).xCheckReservedLock(theirs(file), reserved);
}

int file_control(sqlite3_file* file, int operation, void* argument)
{
    return their_methods(file).xFileControl(theirs(file), operation, argument);
}

int sector_size(sqlite3_file* file)
{
    return their_methods(file).xSectorSize(theirs(file));
}

int device_characteristics(sqlite3_file* file)
{
    return their_methods(file).xDeviceCharacteristics(theirs(file));
}

/// The default VFS opens the index itself, at the first map of it in this process, creating it when it is not there.
/// SQLite maps it only under a shared lock on the file, which keeps the last writer from closing and deleting it, so
/// an index that is there stays there. A log with frames and no index is left by a writer that stopped before it was
/// done.
int map_index(sqlite3_file* file, int region, int region_size, int extend, void volatile** memory)
{
    File& opened = ours(file);
    const char* database = sqlite3_filename_database(opened.name);
    // SQLite calls through C: no exception may leave here.
    std::array<char, 1024> index{};
    if (!index_name(database, index))
        return SQLITE_CANTOPEN;
    if (!opened.through_log) {
        switch (look_beside(database, index.data(), kIndexRole)) {
        case Neighbour::kRegularFile:
            break;
        case Neighbour::kNone: // not busy: SQLite would try a busy index again, for seconds, before it gave up
        case Neighbour::kOther:
            return SQLITE_CANTOPEN;
        }
        opened.through_log = true;
        reach(ReadStep::kOpeningFile, index.data());
    }
    int code = SQLITE_OK;
    {
        // Where the index may not be written, the default VFS opens it to be read, which would wait on a FIFO.
        const WatchedOpening watch({.name = index.data(), .database = database, .role = kIndexRole});
        code = their_methods(file).xShmMap(theirs(file), region, region_size, extend, memory);
    }
    if ((code & 0xff) == SQLITE_CANTOPEN)
        say_why_not_opened(database, index.data(), kIndexRole);
    return code;
}

int lock_index(sqlite3_file* file, int offset, int count, int flags)
{
    return their_methods(file).xShmLock(theirs(file), offset, count, flags);
}

void index_barrier(sqlite3_file* file)
{
    their_methods(file).xShmBarrier(theirs(file));
}

int unmap_index(sqlite3_file* file, int)
{
    return their_methods(file).xShmUnmap(theirs(file), 0); // the index stays, for whoever else uses it
}

// Version 2: without the methods that map the file into memory, every read goes through `read`.
constexpr sqlite3_io_methods kMethods{
    .iVersion = 2,
    .xClose = close_file,
    .xRead = read,
    .xWrite = refuse_write,
    .xTruncate = refuse_truncate,
    .xSync = sync,
    .xFileSize = file_size,
    .xLock = lock,
    .xUnlock = unlock,
    .xCheckReservedLock = check_reserved_lock,
    .xFileControl = file_control,
    .xSectorSize = sector_size,
    .xDeviceCharacteristics = device_characteristics,
    .xShmMap = map_index,
    .xShmLock = lock_index,
    .xShmBarrier = index_barrier,
    .xShmUnmap = unmap_index,
    .xFetch = nullptr,
    .xUnfetch = nullptr,
};

constexpr int kTransientFiles =
    SQLITE_OPEN_TEMP_DB | SQLITE_OPEN_TEMP_JOURNAL | SQLITE_OPEN_TRANSIENT_DB | SQLITE_OPEN_SUBJOURNAL;
constexpr int kWriting = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE | SQLITE_OPEN_DELETEONCLOSE;

int open_file(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* out_flags)
{
    sqlite3_vfs* underlying = default_vfs(vfs);
    // A large sort spills into a file of its own in the temporary folder, which goes when it is closed.
    if (!name || (flags & kTransientFiles) != 0)
        return underlying->xOpen(underlying, name, file, flags, out_flags);

    // What stands at the name is looked at right before it is opened: a FIFO put there would block the open.
    const char* database = sqlite3_filename_database(name);
    const char* role = (flags & SQLITE_OPEN_MAIN_DB) ? "file"
                       : (flags & SQLITE_OPEN_WAL)   ? "write-ahead log"
                                                     : "journal";
    if (look_beside(database, name, role) == Neighbour::kOther)
        return SQLITE_CANTOPEN;

    reach(ReadStep::kOpeningFile, name);

    file->pMethods = nullptr;
    const bool main_database = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    int descriptor = -1;
    int code = SQLITE_OK;
    {
        const WatchedOpening watch(
            {.name = name, .database = database, .role = role, .descriptor = main_database ? &descriptor : nullptr});
        code = underlying->xOpen(underlying, name, theirs(file), (flags & ~kWriting) | SQLITE_OPEN_READONLY, out_flags);
    }
    if (code != SQLITE_OK) {
        if (theirs(file)->pMethods)
            their_methods(file).xClose(theirs(file));
        if ((code & 0xff) == SQLITE_CANTOPEN && (flags & SQLITE_OPEN_WAL))
            say_why_not_opened(database, name, role);
        return code;
    }
    ours(file) = {.base = {&kMethods},
                  .name = name,
                  .main_database = main_database,
                  .log = (flags & SQLITE_OPEN_WAL) != 0,
                  .through_log = false,
                  .descriptor = descriptor,
                  .locked = false,
                  .at_lock = {}};
    return SQLITE_OK;
}

int refuse_delete(sqlite3_vfs*, const char*, int)
{
    return SQLITE_IOERR_DELETE;
}

/// The default VFS takes an empty file for none. An empty log is what a tool holding the file leaves before its
/// first commit and after truncating its log, so at the log's name whatever is there counts, whatever its size, as
/// long as its index lies beside it: SQLite then reads through the log and its index, under their locks. A regular
/// file too short to hold a frame, without its index, holds nothing to read: a writer leaves its log so between
/// making the one and the other, and a writer killed in that moment for good. The file is then read alone, under its
/// shared lock; a writer can take a log into the file only once it has made the index, which the read then finds
/// beside the file, as a change. Anything but a regular file there counts too, whatever its size, so that the open
/// refuses it with a line that says what it is: a FIFO, a socket or a device is no log left by a writer.
int access(sqlite3_vfs* vfs, const char* name, int flags, int* result)
{
    const std::string_view log(name); // allocates nothing
    if (flags == SQLITE_ACCESS_EXISTS && log.ends_with("-wal")) {
        std::array<char, 1024> index{};
        const bool index_named = std::snprintf(index.data(), index.size(), "%.*s-shm", static_cast<int>(log.size() - 4),
                                               name) < static_cast<int>(index.size());
        struct stat status {};
        const bool there = stat(name, &status) == 0;
        *result = there && (!S_ISREG(status.st_mode) || status.st_size > static_cast<off_t>(sizeof(LogHeader)) ||
                            !index_named || size_of(index.data()) >= 0);
        return SQLITE_OK;
    }
    return default_vfs(vfs)->xAccess(default_vfs(vfs), name, flags, result);
}

int full_pathname(sqlite3_vfs* vfs, const char* name, int size, char* out)
{
    return default_vfs(vfs)->xFullPathname(default_vfs(vfs), name, size, out);
}

void* open_library(sqlite3_vfs* vfs, const char* name)
{
    return default_vfs(vfs)->xDlOpen(default_vfs(vfs), name);
}

void library_error(sqlite3_vfs* vfs, int size, char* message)
{
    default_vfs(vfs)->xDlError(default_vfs(vfs), size, message);
}

void (*library_symbol(sqlite3_vfs* vfs, void* library, const char* symbol))(void)
{
    return default_vfs(vfs)->xDlSym(default_vfs(vfs), library, symbol);
}

void close_library(sqlite3_vfs* vfs, void* library)
{
    default_vfs(vfs)->xDlClose(default_vfs(vfs), library);
}

int randomness(sqlite3_vfs* vfs, int size, char* out)
{
    return default_vfs(vfs)->xRandomness(default_vfs(vfs), size, out);
}

int sleep(sqlite3_vfs* vfs, int microseconds)
{
    return default_vfs(vfs)->xSleep(default_vfs(vfs), microseconds);
}

int current_time(sqlite3_vfs* vfs, double* days)
{
    return default_vfs(vfs)->xCurrentTime(default_vfs(vfs), days);
}

int last_error(sqlite3_vfs* vfs, int size, char* message)
{
    return default_vfs(vfs)->xGetLastError(default_vfs(vfs), size, message);
}

int current_time_ms(sqlite3_vfs* vfs, sqlite3_int64* milliseconds)
{
    return default_vfs(vfs)->xCurrentTimeInt64(default_vfs(vfs), milliseconds);
}

int plain_open(const char* name, int flags, int mode)
{
    return ::open(name, flags, mode);
}

using Open = int (*)(const char*, int, int);
using Fstat = int (*)(int, struct stat*);
// The entries that the watches replaced. A thread of the host may be in SQLite as the first load puts a watch in
// place, and may find the watch there before it finds what it replaced: it then makes the plain system call, which is
// what SQLite's own entry makes.
std::atomic<Open> their_open{plain_open};
std::atomic<Fstat> their_fstat{::fstat};

/// A FIFO opened to be read waits for a writer, and the store's look at a name comes before the default VFS opens it:
/// the file that the store has it open is opened without waiting, and anything but a regular file there, put in
/// place since the look, is closed unread and refused, with a line that says what it is. A regular file is left as
/// it would have been opened.
int watching_open(const char* name, int flags, int mode)
{
    const Opening* watching = watched();
    const Open replaced = their_open.load(std::memory_order_relaxed);
    if (!watching || std::strcmp(name, watching->name) != 0)
        return replaced(name, flags, mode);
    const int descriptor = replaced(name, flags | O_NONBLOCK, mode);
    if (descriptor < 0)
        return descriptor;
    if (look_at_opened(descriptor, watching->database, name, watching->role) == Neighbour::kOther) {
        close(descriptor);
        errno = ENXIO; // as an open of a FIFO that cannot wait answers
        return -1;
    }
    if ((flags & O_NONBLOCK) == 0)
        fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    return descriptor;
}

/// The default VFS looks at each file that it opens through its descriptor, a new one or one that it had kept of the
/// same file: the descriptor of the main database is taken from there. The store never opens a file itself, since
/// closing any descriptor of a file drops every lock that this process holds on it.
int watching_fstat(int descriptor, struct stat* status)
{
    const int code = their_fstat.load(std::memory_order_relaxed)(descriptor, status);
    const Opening* watching = code == 0 ? watched() : nullptr;
    if (watching && watching->descriptor && S_ISREG(status->st_mode))
        *watching->descriptor = descriptor;
    return code;
}

/// Puts `watching` in place of the system call `name` of `underlying`, once `replaced` holds the call that it replaces.
template <typename Call>
void watch(sqlite3_vfs* underlying, const char* name, Call watching, std::atomic<Call>& replaced)
{
    const auto found = reinterpret_cast<Call>(underlying->xGetSystemCall(underlying, name));
    if (!found)
        return;
    replaced.store(found, std::memory_order_relaxed);
    underlying->xSetSystemCall(underlying, name, reinterpret_cast<sqlite3_syscall_ptr>(watching));
}

/// Watches the system calls of `underlying` where it lets itself be watched; otherwise the file that a name leads to
/// stands for the file that SQLite opened, and nothing is put in place of a file as it is opened.
void watch_system_calls(sqlite3_vfs* underlying)
{
    if (underlying->iVersion < 3 || !underlying->xGetSystemCall || !underlying->xSetSystemCall)
        return;
    watch(underlying, "open", watching_open, their_open);
    watch(underlying, "fstat", watching_fstat, their_fstat);
}

/// The name of the store's VFS, or, where another copy of this library in the process has it already, that name with
/// this copy's address after it: SQLite takes one VFS for a name.
const char* free_name()
{
    if (!sqlite3_vfs_find(kVfsName))
        return kVfsName;
    static std::array<char, 48> name{};
    std::snprintf(name.data(), name.size(), "%s-%p", kVfsName, static_cast<void*>(&name));
    return name.data();
}

sqlite3_vfs make_vfs(sqlite3_vfs* underlying)
{
    watch_system_calls(underlying);
    return {
        .iVersion = 2,
        .szOsFile = static_cast<int>(kDefaultFileOffset) + underlying->szOsFile,
        .mxPathname = underlying->mxPathname,
        .pNext = nullptr,
        .zName = free_name(),
        .pAppData = underlying,
        .xOpen = open_file,
        .xDelete = refuse_delete,
        .xAccess = access,
        .xFullPathname = full_pathname,
        .xDlOpen = open_library,
        .xDlError = library_error,
        .xDlSym = library_symbol,
        .xDlClose = close_library,
        .xRandomness = randomness,
        .xSleep = sleep,
        .xCurrentTime = current_time,
        .xGetLastError = last_error,
        .xCurrentTimeInt64 = current_time_ms,
        .xSetSystemCall = nullptr,
        .xGetSystemCall = nullptr,
        .xNextSystemCall = nullptr,
    };
}

} // namespace

const char* read_only_vfs()
{
    static sqlite3_vfs vfs = make_vfs(sqlite3_vfs_find(nullptr));
    static const int registered = sqlite3_vfs_register(&vfs, 0);
    (void)registered;
    return vfs.zName;
}

namespace {

const File* main_file(sqlite3* database)
{
    sqlite3_file* file = nullptr;
    if (!database || sqlite3_file_control(database, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        file->pMethods != &kMethods)
        return nullptr;
    return &ours(file);
}

} // namespace

bool reads_through_log(sqlite3* database)
{
    const File* file = main_file(database);
    return file && file->through_log;
}

std::optional<OpenedFile> at_lock(sqlite3* database)
{
    const File* file = main_file(database);
    if (!file || !file->locked)
        return std::nullopt;
    return file->at_lock;
}

OpenedFile as_it_stands(sqlite3* database)
{
    const File* file = main_file(database);
    if (!file)
        return {};
    return {.file = opened_identity(*file), .beside = beside_database(file->name)};
}

} // namespace tunevault
