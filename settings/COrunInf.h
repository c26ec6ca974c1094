// The settings file store: a fixed table of up to 128 key=value items in
// sections, read from and written to a text file.
//
// File form: items "key=value", section headers "[name]", ";" comments and
// empty lines. Reading drops every carriage return, stops at a 0x1A byte and
// takes the file in pieces of at most 254 bytes (a longer line is split, and
// each piece counts as a line of its own). Writing produces header and item
// lines only, each ended by CR LF. Texts are bytes (CP932); nothing is decoded.
//
// All memory is taken at construction; no operation allocates afterwards and
// none throws. Failures are reported by the result and by a CP932 text in
// LastMessage, which keeps the most recent failure (a success never touches it).
#pragma once

#include <cstdint>
#include <string>

#include "settings/InfItem.h"
#include "settings/ReplaceCheck.h"

class COrunInf {
public:
    /// Number of item slots; also the number of section slots (the unnamed
    /// section 0 and at most 127 named ones).
    static constexpr int32_t kMaxItems = 128;
    static constexpr int32_t kMaxSections = 128;
    /// Longest key, value or section name in bytes (without the NUL).
    static constexpr int32_t kMaxText = 255;

    /// Allocates the 128 items and clears the store: no items, only section 0,
    /// CurrentSection 0, empty LastMessage and section names.
    COrunInf();
    /// Releases the item table. Deliberately not virtual.
    ~COrunInf();
    COrunInf(const COrunInf&) = delete;
    COrunInf& operator=(const COrunInf&) = delete;

    /// Zeroes all 128 items, sets ItemCount 0, SectionCount 1 (only the unnamed
    /// section) and CurrentSection 0. Section names and LastMessage are kept.
    void Clear();

    /// Takes one NUL-terminated piece of text into the store:
    ///  - starts with "[": a section header; the name is the text up to the
    ///    first "]" (the rest is ignored); it becomes the current section.
    ///    Without a "]" the piece is skipped;
    ///  - contains "=": an item of the current section; key before the first
    ///    "=", value after it up to the first line feed; nothing is trimmed;
    ///  - starts with a line feed: skipped;
    ///  - starts with ";": a comment, accepted and not stored;
    ///  - anything else is rejected.
    /// Returns 0 when accepted, 1 when skipped, -1 when rejected. Also -1, with
    /// nothing changed, for a null pointer, for an item when all 128 items are
    /// in use, for a header when all 128 section slots are in use, and for a
    /// key, value or name longer than 255 bytes. Never writes LastMessage.
    int ParseLine(const char* line);

    /// Replaces the contents with those of the file at `path` (handed to the
    /// operating system unchanged).
    /// Returns false only when the file cannot be opened: LastMessage then
    /// names the path and the store is unchanged. Besides a missing or
    /// unreadable file that is anything but a regular file (a directory, a
    /// FIFO, a socket, a device: refused without waiting) and a symbolic link
    /// that another user placed in a folder others may write to (SafePath.h).
    /// Otherwise the store is cleared and filled, and the result is true, also
    /// when reading stopped early: at a piece that ParseLine rejects (its line
    /// number and text go into LastMessage) or at a read error (LastMessage
    /// names the path; a piece cut short by the error is not taken).
    /// Afterwards CurrentSection is the last section read, or 0 if none.
    bool Load(const char* path);

    /// Writes the store to `path`: the items of section 0, then each named
    /// section's header followed by its items, in store order.
    /// The file is replaced as a whole: the text goes to a new file beside it,
    /// is flushed to disk and renamed over the old one, which keeps its
    /// permissions and owner. A symbolic link is followed, as Load follows
    /// it (SafePath.h); the file it names is replaced and the link stays. The new file is unnamed
    /// until it is complete wherever the file system allows, so a process killed mid-save leaves at
    /// most a hidden ".<name>.<pid>-<n>.tmp" beside the file, and each save removes those of
    /// processes that no longer run. Returns true on success. False when the file cannot be created
    /// (LastMessage: "cannot open") or when writing, flushing or closing
    /// fails (LastMessage: "cannot write"); in both cases the old file is left
    /// exactly as it was and no temporary file remains. The target must be a
    /// regular file that this process may write, or absent: anything else is
    /// refused as "cannot open" rather than replaced.
    bool Save(const char* path);

    /// As Save, but asks `check` right before the new file replaces the old
    /// one. When the check answers false nothing is replaced, no temporary
    /// file remains and false is returned with LastMessage untouched (the
    /// check knows why).
    /// With `text`, the bytes are first put there whole (its old contents
    /// replaced) and written from it, so that a caller that must know them
    /// has them without a second rendering; `text` holds them whatever the
    /// result (empty when the file could not be created). Its memory is the
    /// caller's: kept, it grows only until it fits a save.
    bool SaveChecked(const char* path, sorvane::settings::ReplaceCheck& check,
                     std::string* text = nullptr);

    /// Looks `key` up in the current section (first match in store order) and
    /// parses its value as a decimal integer: an optional "+" or "-", then
    /// digits only, accumulated modulo 2^32 (so 2147483648 reads as
    /// -2147483648); an empty value, "+" or "-" alone read as 0.
    /// Returns true with `number` set. Returns false, leaving `number`
    /// untouched and setting LastMessage, when the key is absent from the
    /// current section, when the value holds any other byte, or when `key` is
    /// null.
    bool ReadInt(int32_t& number, const char* key);

    /// Sets the first item with `key` (in any section, store order) to the
    /// decimal text of `number` and moves it into the current section, keeping
    /// its place in store order; returns true. When there is no such item,
    /// appends a new one in the current section and returns false.
    /// A write that cannot be done is refused: the store is left unchanged,
    /// false is returned and LastMessage says why. That happens for a key
    /// longer than 255 bytes, for a new key when all 128 items are in use, and
    /// for a null key. Only the normal paths leave LastMessage untouched, so a
    /// caller that must tell an added item from a refused write compares
    /// ItemCount before and after.
    bool WriteInt(const char* key, int32_t number);

    // The fields are public so that the owner can read LastMessage; they keep
    // the order of the game's own store.

    /// The 128 item slots; the first ItemCount are in use, in store order.
    InfItem* Items;
    /// Number of items in use, 0 to 128.
    int32_t ItemCount;
    /// Number of sections including the unnamed section 0, 1 to 128.
    int32_t SectionCount;
    /// Section that ParseLine and WriteInt give new items and that ReadInt
    /// searches; always below SectionCount.
    int32_t CurrentSection;
    /// The most recent failure as NUL-terminated CP932 text.
    char LastMessage[256];
    /// Entry i holds the NUL-terminated name of section i, 1 <= i < SectionCount.
    char SectionNames[128][256];

private:
    bool SaveWith(const char* path, sorvane::settings::ReplaceCheck* check, std::string* text);

    // The leading items that may hold a byte other than zero: those the store
    // filled since the last Clear. Clearing only them keeps a Load of a short
    // file from zeroing 66 KB of slots that are zero already.
    int32_t items_filled_ = kMaxItems;
};
