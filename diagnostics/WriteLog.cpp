// The diagnostic writer. A record is built in a fixed 2048-byte buffer, each
// severity suffix in a 256-byte one; anything longer is cut at a whole CP932
// character so that a record never ends in half a character.
#include "diagnostics/WriteLog.h"

#include "diagnostics/LogCodeTable.h"
#include "platform/codepage/Codepage.h"

#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr std::size_t kSuffixCapacity = 256;

std::FILE* g_logStream = nullptr;

bool IsCp932LeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// Fills a fixed buffer the way repeated snprintf calls would, remembering
// whether anything was cut off.
class RecordBuilder {
public:
    explicit RecordBuilder(std::span<char> buffer) : buffer_(buffer) { buffer_[0] = '\0'; }

    void Append(std::string_view text) {
        const std::size_t room = buffer_.size() - 1 - length_;
        const std::size_t taken = text.size() < room ? text.size() : room;
        std::memcpy(buffer_.data() + length_, text.data(), taken);
        length_ += taken;
        buffer_[length_] = '\0';
        truncated_ = truncated_ || taken < text.size();
    }

#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    void AppendFormat(const char* format, ...) {
        const std::size_t room = buffer_.size() - length_;
        va_list values;
        va_start(values, format);
        const int wanted = std::vsnprintf(buffer_.data() + length_, room, format, values);
        va_end(values);
        if (wanted < 0) {  // encoding error: keep what was there before
            buffer_[length_] = '\0';
            return;
        }
        if (static_cast<std::size_t>(wanted) >= room) {
            length_ = buffer_.size() - 1;
            truncated_ = true;
        } else {
            length_ += static_cast<std::size_t>(wanted);
        }
    }

    // Drops a lead byte whose trail byte did not fit. CP932 cannot be read
    // backwards, so the characters are walked from the start.
    std::size_t Finish() {
        if (truncated_) {
            std::size_t boundary = 0;
            for (std::size_t i = 0; i < length_;) {
                const std::size_t width = IsCp932LeadByte(static_cast<unsigned char>(buffer_[i])) ? 2 : 1;
                if (i + width > length_) {
                    break;
                }
                i += width;
                boundary = i;
            }
            length_ = boundary;
            buffer_[length_] = '\0';
        }
        return length_;
    }

private:
    std::span<char> buffer_;
    std::size_t length_ = 0;
    bool truncated_ = false;
};

int32_t ReadInt32(const void* argument, std::size_t index) {
    int32_t value = 0;
    if (argument != nullptr) {
        std::memcpy(&value, static_cast<const char*>(argument) + index * sizeof value, sizeof value);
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
        record.AppendFormat(entry.message, argument != nullptr ? static_cast<const char*>(argument) : "");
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
        std::snprintf(suffix.data(), suffix.size(), "WarningCode[%08X]", static_cast<unsigned>(entry.code));
    } else if (entry.severity == LogSeverityError) {
        std::snprintf(suffix.data(), suffix.size(), "ErrorCode[%08X]", static_cast<unsigned>(entry.code));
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
}  // namespace

void WriteLog(uint32_t code, const char* context, const void* argument) {
    std::array<char, LogRecordCapacity> record;
    const std::size_t length = FormatLogRecord(code, context, argument, record);
    if (g_logStream == nullptr) {
        return;
    }
    const std::string_view bytes(record.data(), length);
    if (g_logEncoding == LogStreamEncoding::Utf8) {
        // A record is CP932 unless a caller's text was not; such a byte shows
        // as U+FFFD rather than costing the whole record.
        const std::string text = sorvane::codepage::Cp932ToUtf8Lossy(bytes);
        std::fwrite(text.data(), 1, text.size(), g_logStream);
    } else {
        std::fwrite(bytes.data(), 1, bytes.size(), g_logStream);
    }
    std::fputc('\n', g_logStream);
    // A diagnostic log is read after something went wrong; keep every record.
    std::fflush(g_logStream);
}

bool OpenLogStream(const char* path, LogStreamEncoding encoding) {
    CloseLogStream();
    if (path == nullptr) {
        return false;
    }
    g_logEncoding = encoding;
    g_logStream = std::fopen(path, "w");
    return g_logStream != nullptr;
}

void CloseLogStream() {
    if (g_logStream != nullptr) {
        std::fclose(g_logStream);
        g_logStream = nullptr;
    }
}

bool IsLogStreamOpen() {
    return g_logStream != nullptr;
}
