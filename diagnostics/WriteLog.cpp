// The diagnostic writer. A record is built in a fixed 2048-byte buffer, each
// severity suffix in a 256-byte one; anything longer is cut at a whole CP932
// character so that a record never ends in half a character.
#include "diagnostics/WriteLog.h"

#include "diagnostics/LogCodeTable.h"
#include "platform/codepage/Codepage.h"
#include "platform/codepage/Cp932TextBuilder.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#endif

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace {

constexpr std::size_t kSuffixCapacity = 256;

std::FILE* g_logStream = nullptr;

using RecordBuilder = sorvane::codepage::Cp932TextBuilder;

int32_t ReadInt32(const void* argument, std::size_t index) {
    int32_t value = 0;
    if (argument != nullptr) {
        std::memcpy(&value, static_cast<const char*>(argument) + index * sizeof value,
                    sizeof value);
    }
    return value;
}

// The message is a format from our own table, never from outside.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
#endif
void AppendMessage(RecordBuilder& record, const LogCodeEntry& entry, const void* argument) {
    switch (entry.argumentKind) {
        case LogArgumentInt8: {
            int8_t value = 0;
            if (argument != nullptr) {
                std::memcpy(&value, argument, sizeof value);
            }
            record.AppendFormat(entry.message, static_cast<int32_t>(value));
            break;
        }
        case LogArgumentInt32:
            record.AppendFormat(entry.message, ReadInt32(argument, 0));
            break;
        case LogArgumentInt32Pair:
            record.AppendFormat(entry.message, ReadInt32(argument, 0), ReadInt32(argument, 1));
            break;
        case LogArgumentText:
            record.AppendFormat(entry.message,
                                argument != nullptr ? static_cast<const char*>(argument) : "");
            break;
        default:  // kind 0: a message with no values is shown as it stands
            record.Append(entry.message);
            break;
    }
}
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

}  // namespace

std::size_t FormatLogEntry(const LogCodeEntry& entry, const char* context, const void* argument,
                           std::span<char, LogRecordCapacity> buffer) {
    RecordBuilder record(buffer);
    if (context != nullptr) {
        record.Append(context);
    }
    AppendMessage(record, entry, argument);
    std::array<char, kSuffixCapacity> suffix{};
    if (entry.severity == LogSeverityWarning) {
        std::snprintf(suffix.data(), suffix.size(), "WarningCode[%08X]",
                      static_cast<unsigned>(entry.code));
    } else if (entry.severity == LogSeverityError) {
        std::snprintf(suffix.data(), suffix.size(), "ErrorCode[%08X]",
                      static_cast<unsigned>(entry.code));
    }
    record.Append(suffix.data());
    return record.Finish();
}

std::size_t FormatLogRecord(uint32_t code, const char* context, const void* argument,
                            std::span<char, LogRecordCapacity> buffer) {
    const LogCodeEntry& entry = FindLogCode(code);
    if (entry.code != LogCodeTerminator) {
        return FormatLogEntry(entry, context, argument, buffer);
    }
    // An unknown code: the context is left out and the code shown in lower case.
    RecordBuilder record(buffer);
    record.AppendFormat("%s\nErrorCode[%08x]", entry.message, static_cast<unsigned>(code));
    return record.Finish();
}

namespace {
LogStreamEncoding g_logEncoding = LogStreamEncoding::Cp932;

// A log that cannot be written is said once per opening: a full disk fails
// every record after the first, and the user needs to hear it only once.
LogWriteFailureHandler g_writeFailureHandler;
bool g_writeFailed = false;

void ReportWriteFailure(int error) {
    if (g_writeFailed) {
        return;
    }
    g_writeFailed = true;
    if (g_writeFailureHandler) {
        g_writeFailureHandler(error != 0 ? error : EIO);
    }
}

// The log is written in binary on every platform: a record's line break is
// one line feed, so a log has the same bytes wherever it was written (text
// mode on Windows would make it CR LF, the terminator's inner break too).
std::FILE* OpenForWriting(const char* path) {
#if defined(_WIN32)
    // Not inherited by child processes, like every file the tool opens.
    const int fd = ::_open(path, _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT,
                           _S_IREAD | _S_IWRITE);
    if (fd < 0) {
        return nullptr;
    }
    std::FILE* file = ::_fdopen(fd, "wb");
    if (file == nullptr) {
        ::_close(fd);
    }
    return file;
#else
    return std::fopen(path, "wb");
#endif
}
}  // namespace

void WriteLog(uint32_t code, const char* context, const void* argument) {
    std::array<char, LogRecordCapacity> record;
    const std::size_t length = FormatLogRecord(code, context, argument, record);
    if (g_logStream == nullptr) {
        return;
    }
    const std::string_view bytes(record.data(), length);
    errno = 0;
    bool written = false;
    if (g_logEncoding == LogStreamEncoding::Utf8) {
        // A record is CP932 unless a caller's text was not; such a byte shows
        // as U+FFFD rather than costing the whole record.
        const std::string text = sorvane::codepage::Cp932ToUtf8Lossy(bytes);
        written = std::fwrite(text.data(), 1, text.size(), g_logStream) == text.size();
    } else {
        written = std::fwrite(bytes.data(), 1, bytes.size(), g_logStream) == bytes.size();
    }
    written = std::fputc('\n', g_logStream) != EOF && written;
    // A diagnostic log is read after something went wrong; keep every record.
    // The flush is also where most failures show, the stream being buffered.
    written = std::fflush(g_logStream) == 0 && written;
    if (!written) {
        ReportWriteFailure(errno);
    }
}

bool OpenLogStream(const char* path, LogStreamEncoding encoding) {
    CloseLogStream();
    if (path == nullptr) {
        return false;
    }
    g_logEncoding = encoding;
    g_writeFailed = false;
    g_logStream = OpenForWriting(path);
    return g_logStream != nullptr;
}

void CloseLogStream() {
    if (g_logStream != nullptr) {
        std::fclose(g_logStream);
        g_logStream = nullptr;
    }
}

bool IsLogStreamOpen() { return g_logStream != nullptr; }

LogWriteFailureHandler SetLogWriteFailureHandler(LogWriteFailureHandler handler) {
    LogWriteFailureHandler previous = std::move(g_writeFailureHandler);
    g_writeFailureHandler = std::move(handler);
    return previous;
}
