// Which failed reads fail the file, and which only their statement.
#pragma once

namespace tunevault {

/// Whether a read that answered `code` failed for its file, such as a lock, damage, a change found or memory that ran
/// out, which fails every later read of its transaction too. The only other failure is the statement's own, such as
/// one that names a table that the file lacks; 0 is none.
bool is_file_failure(int code);

} // namespace tunevault
