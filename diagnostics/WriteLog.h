// The diagnostic writer: turns a code into one log record and writes it as a
// line to the process-wide log stream, if that stream is open.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

struct LogCodeEntry;

/// Size of the buffer a record is built in, including its terminating zero.
inline constexpr std::size_t LogRecordCapacity = 2048;

/// Formats the record for `code` into `record` and writes it followed by one
/// line break to the log stream when the stream is open; otherwise drops it.
/// `context` (ASCII, zero-terminated) may be null: the record then begins
/// with the message. `argument` must point to what the code's argument kind
/// needs; a null argument is shown as 0 (numbers) or as an empty text.
/// Never fails. The first record since the stream was opened that cannot be
/// written whole (a full disk, an I/O error) is reported to the handler set by
/// SetLogWriteFailureHandler; later failures of the same stream are not.
void WriteLog(uint32_t code, const char* context, const void* argument);

/// Builds the record WriteLog would write (without the line break) into
/// `record`, zero-terminated. A record longer than the buffer is cut at the
/// last whole CP932 character that fits. Returns the record's length in bytes
/// (at most LogRecordCapacity - 1).
std::size_t FormatLogRecord(uint32_t code, const char* context, const void* argument,
                            std::span<char, LogRecordCapacity> record);

/// Builds the record of a code the table holds: `context` (may be null), then
/// `entry`'s message formatted with the values its argument kind takes from
/// `argument` (null is shown as 0 or an empty text), then the severity suffix
/// with entry.code. Cut like FormatLogRecord; returns the record's length.
/// Also serves entries that are not in the table (argument kinds 1 and 3).
std::size_t FormatLogEntry(const LogCodeEntry& entry, const char* context, const void* argument,
                           std::span<char, LogRecordCapacity> record);

/// How the log stream's file receives the records.
enum class LogStreamEncoding {
    Cp932,  // the records' own bytes
    Utf8,   // converted, for a person to read; an undecodable byte shows as U+FFFD
};

/// Opens (creating or truncating) the file at `path` as the log stream, closing
/// any stream that was open before; its records are written in `encoding`.
/// Line breaks are one line feed byte on every platform, Windows included.
/// Returns false, with the stream closed, when `path` is null or the file
/// cannot be opened.
bool OpenLogStream(const char* path, LogStreamEncoding encoding = LogStreamEncoding::Cp932);

/// Flushes and closes the log stream; does nothing when it is not open.
void CloseLogStream();

/// Whether the log stream is open.
bool IsLogStreamOpen();

/// Told the system's error number (errno; EIO when the system gave none) the
/// first time a record of the open stream could not be written.
using LogWriteFailureHandler = std::function<void(int error)>;

/// Makes `handler` the one WriteLog tells of a failed write; an empty one
/// removes it. The log knows nothing of how the program reports problems, so
/// the program installs this. Returns the handler that was set before.
LogWriteFailureHandler SetLogWriteFailureHandler(LogWriteFailureHandler handler);
