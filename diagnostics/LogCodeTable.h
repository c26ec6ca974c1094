// The table of diagnostic codes: for each 32-bit code its severity, how its
// message uses the caller's argument, and the message itself (CP932 bytes).
#pragma once

#include <cstdint>
#include <span>

/// Severity of a diagnostic code; decides the suffix of its log record.
enum LogSeverity : int8_t {
    LogSeverityError = 1,        // record ends in "ErrorCode[%08X]"
    LogSeverityWarning = 2,      // record ends in "WarningCode[%08X]"
    LogSeverityInformation = 3,  // no suffix
};

/// How a message takes values from the caller's argument address.
enum LogArgumentKind : int8_t {
    LogArgumentNone = 0,       // the message stands alone
    LogArgumentInt8 = 1,       // one signed byte at the address, widened
    LogArgumentInt32 = 2,      // one 32-bit integer at the address
    LogArgumentInt32Pair = 3,  // two consecutive 32-bit integers at the address
    LogArgumentText = 5,       // the address itself, a zero-terminated text
};

struct LogCodeEntry {
    uint32_t code;
    int8_t severity;      // a LogSeverity value
    int8_t argumentKind;  // a LogArgumentKind value
    const char* message;  // CP932 bytes, zero-terminated; printf format for the argument
};

/// Code of the last entry. It ends every search, so it is never a code of its own.
inline constexpr uint32_t LogCodeTerminator = 0xFFFFFFFFu;

/// All entries in search order, the terminator last (72 entries).
/// The messages are converted to CP932 on the first call and live for the
/// rest of the process; the span and its message pointers stay valid.
/// Never fails: a message the converter cannot handle (no CP932 converter in
/// the C library) is kept as UTF-8 rather than dropped, so the codes still resolve.
std::span<const LogCodeEntry> LogCodeTable();

/// The entry for `code`, searching from the first entry; the terminator when
/// the table does not hold the code (and for LogCodeTerminator itself).
const LogCodeEntry& FindLogCode(uint32_t code);
