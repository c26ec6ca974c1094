// The settings file store: parsing, integer look-up and update, loading and
// saving.
#include "settings/COrunInf.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>

#include "settings/AtomicFile.h"
#include "settings/InfLoad.h"
#include "settings/InfMessages.h"
#include "settings/InfPieceReader.h"
#include "settings/InfWriter.h"
#include "settings/SafePath.h"

using sorvane::settings::AtomicFile;
using sorvane::settings::FormatInfMessage;
using sorvane::settings::InfMessage;
using sorvane::settings::InfPieceReader;
using sorvane::settings::LoadPieces;
using sorvane::settings::OpenForReading;
using sorvane::settings::OpenResult;
using sorvane::settings::ReplaceCheck;
using sorvane::settings::WriteInf;

namespace {

// Copies `length` bytes and a NUL; the caller has checked that they fit.
void CopyText(char (&field)[256], const char* text, std::size_t length) {
    std::memcpy(field, text, length);
    field[length] = '\0';
}

// Reads an open regular file for the piece reader. A read of a regular file
// comes back short only at its end, so a short read is taken as the end
// without asking the system again.
class FileSource final : public InfPieceReader::Source {
public:
    explicit FileSource(int fd) : fd_(fd) {}
    std::ptrdiff_t Read(std::span<char> buffer) override {
        if (at_end_) return 0;
        for (;;) {
            ssize_t n = ::read(fd_, buffer.data(), buffer.size());
            if (n >= 0 && static_cast<std::size_t>(n) < buffer.size()) at_end_ = true;
            if (n >= 0 || errno != EINTR) return n;
        }
    }

private:
    int fd_;
    bool at_end_ = false;
};

// Hands the store's text to the temporary file of a save.
struct FileSink {
    AtomicFile& file;
    void Write(std::string_view bytes) { file.Write(bytes); }
};

}  // namespace

COrunInf::COrunInf()
    : Items(new InfItem[kMaxItems]),
      ItemCount(0),
      SectionCount(1),
      CurrentSection(0),
      LastMessage{},
      SectionNames{} {
    // Converting the message texts now keeps every later operation free of
    // allocations.
    sorvane::settings::PrepareInfMessages();
    Clear();
}

COrunInf::~COrunInf() { delete[] Items; }

void COrunInf::Clear() {
    // ItemCount is public: an owner that set it itself is covered too.
    const int32_t filled = std::clamp(std::max(items_filled_, ItemCount), int32_t{0}, kMaxItems);
    std::memset(Items, 0, sizeof(InfItem) * static_cast<std::size_t>(filled));
    items_filled_ = 0;
    ItemCount = 0;
    SectionCount = 1;
    CurrentSection = 0;
}

int COrunInf::ParseLine(const char* line) {
    if (line == nullptr) return -1;

    if (line[0] == '[') {
        const char* name = line + 1;
        const char* close = std::strchr(name, ']');
        if (close == nullptr) return 1;
        auto length = static_cast<std::size_t>(close - name);
        if (length > kMaxText || SectionCount >= kMaxSections) return -1;
        CopyText(SectionNames[SectionCount], name, length);
        CurrentSection = SectionCount++;
        return 0;
    }

    if (const char* equals = std::strchr(line, '='); equals != nullptr) {
        auto key_length = static_cast<std::size_t>(equals - line);
        const char* value = equals + 1;
        std::size_t value_length = std::strcspn(value, "\n");
        if (key_length > kMaxText || value_length > kMaxText || ItemCount >= kMaxItems) return -1;
        InfItem& item = Items[ItemCount++];
        items_filled_ = std::max(items_filled_, ItemCount);
        item.Section = CurrentSection;
        CopyText(item.Key, line, key_length);
        CopyText(item.Value, value, value_length);
        return 0;
    }

    if (line[0] == '\n') return 1;
    if (line[0] == ';') return 0;
    return -1;
}

bool COrunInf::Load(const char* path) {
    std::string_view path_text = path != nullptr ? path : "";
    // Links and special files as SafePath.h says: a FIFO never blocks here.
    int fd = -1;
    if (OpenForReading(path, fd) != OpenResult::kOpened) {
        FormatInfMessage(LastMessage, InfMessage::kCannotOpen, {path_text});
        return false;
    }
    FileSource source(fd);
    LoadPieces(*this, source, path_text);
    ::close(fd);
    return true;
}

bool COrunInf::Save(const char* path) { return SaveWith(path, nullptr, nullptr); }

bool COrunInf::SaveChecked(const char* path, ReplaceCheck& check, std::string* text) {
    return SaveWith(path, &check, text);
}

bool COrunInf::SaveWith(const char* path, ReplaceCheck* check, std::string* text) {
    std::string_view path_text = path != nullptr ? path : "";
    AtomicFile file;
    if (file.Open(path) != AtomicFile::Status::kOk) {
        if (text != nullptr) text->clear();
        FormatInfMessage(LastMessage, InfMessage::kCannotOpen, {path_text});
        return false;
    }
    if (text != nullptr) {
        sorvane::settings::InfTextInto(*this, *text);
        file.Write(*text);
    } else {
        FileSink sink{file};
        WriteInf(*this, sink);
    }
    const AtomicFile::Status status = file.Commit(check);
    if (status == AtomicFile::Status::kNotReplaced) return false;
    if (status != AtomicFile::Status::kOk) {
        FormatInfMessage(LastMessage, InfMessage::kCannotWrite, {path_text});
        return false;
    }
    return true;
}

bool COrunInf::ReadInt(int32_t& number, const char* key) {
    if (key == nullptr) {
        FormatInfMessage(LastMessage, InfMessage::kNoKey);
        return false;
    }
    const InfItem* match = nullptr;
    for (int32_t i = 0; i < ItemCount && match == nullptr; ++i) {
        if (Items[i].Section == CurrentSection && std::strcmp(Items[i].Key, key) == 0) {
            match = &Items[i];
        }
    }
    if (match == nullptr) {
        FormatInfMessage(LastMessage, InfMessage::kItemNotFound, {key});
        return false;
    }

    const char* digit = match->Value;
    bool negative = *digit == '-';
    if (*digit == '-' || *digit == '+') ++digit;
    // The game's files rely on the plain 32-bit wrap of out-of-range numbers.
    uint32_t accumulated = 0;
    for (; *digit != '\0'; ++digit) {
        if (*digit < '0' || *digit > '9') {
            FormatInfMessage(LastMessage, InfMessage::kNotANumber, {key});
            return false;
        }
        accumulated = accumulated * 10u + static_cast<uint32_t>(*digit - '0');
    }
    if (negative) accumulated = 0u - accumulated;
    number = static_cast<int32_t>(accumulated);
    return true;
}

bool COrunInf::WriteInt(const char* key, int32_t number) {
    if (key == nullptr) {
        FormatInfMessage(LastMessage, InfMessage::kNoKey);
        return false;
    }
    std::size_t key_length = ::strnlen(key, kMaxText + 1);
    if (key_length > kMaxText) {
        FormatInfMessage(LastMessage, InfMessage::kTextTooLong);
        return false;
    }

    char text[16];
    char* end = std::to_chars(text, text + sizeof text, number).ptr;
    auto text_length = static_cast<std::size_t>(end - text);

    for (int32_t i = 0; i < ItemCount; ++i) {
        InfItem& item = Items[i];
        if (std::strcmp(item.Key, key) != 0) continue;
        // Cleared first so that no byte of a longer old value lingers.
        std::memset(item.Value, 0, sizeof item.Value);
        CopyText(item.Value, text, text_length);
        item.Section = CurrentSection;
        return true;
    }

    if (ItemCount >= kMaxItems) {
        FormatInfMessage(LastMessage, InfMessage::kTableFull, {key});
        return false;
    }
    InfItem& item = Items[ItemCount++];
    items_filled_ = std::max(items_filled_, ItemCount);
    item.Section = CurrentSection;
    CopyText(item.Key, key, key_length);
    CopyText(item.Value, text, text_length);
    return false;  // added rather than rewritten: still a success
}
