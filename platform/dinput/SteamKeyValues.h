// Steam's KeyValues files, read as a stream of leaves: the text form that
// libraryfolders.vdf, appmanifest_*.acf, config.vdf and localconfig.vdf use,
// and the binary form of shortcuts.vdf. A caller looks for the few leaves it
// needs by their path of keys, so no tree is built.
//
// Every file here is written by Steam, but it sits in the player's home and
// may be anything: the readers never read past the text they are given, nest
// at most kMaxKeyValuesDepth blocks and stop at the first malformed token,
// having reported the leaves before it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

/// Blocks nested deeper than this end the read (Steam's own files nest 8).
inline constexpr std::size_t kMaxKeyValuesDepth = 32;

/// The keys from the outermost block to a leaf: views into the text, as
/// written (the keys read here hold no escapes).
using KeyPath = std::span<const std::string_view>;

/// Whether `path` is `want`, keys compared without regard to ASCII case
/// (Steam writes "Apps" in some files and "apps" in others). An entry "*"
/// in `want` matches any key.
bool KeyPathIs(KeyPath path, std::initializer_list<std::string_view> want);

/// Calls `leaf(path, value)` for every key with a string value in the text
/// form `text`, in file order; `value` has its escapes (\\ \" \n \t) undone.
/// `leaf` returns false to stop the read. Comments (//) and conditions
/// ([$WIN32]) are skipped. Returns true when the text was read to its end
/// (or `leaf` stopped it) with every block closed; false at a malformed or
/// too deep text.
bool ReadTextKeyValues(std::string_view text,
                       const std::function<bool(KeyPath path, std::string_view value)>& leaf);

/// One leaf of the binary form: a string (type 1) or a 32-bit integer
/// (type 2; Steam writes app ids there, `number` then holds the bits).
struct BinaryLeaf {
    bool is_number = false;
    std::string_view text;     // the string value, without its NUL
    std::uint32_t number = 0;  // the integer value
};

/// Calls `leaf(path, value)` for every string and 32-bit integer of the
/// binary form `bytes` (shortcuts.vdf), in file order; other value types
/// (64-bit integers, floats, colours) are skipped. `leaf` returns false to
/// stop. Returns true when the bytes were read to their final end mark (or
/// `leaf` stopped it); false at an unknown type, a cut-off or too deep file.
bool ReadBinaryKeyValues(std::string_view bytes,
                         const std::function<bool(KeyPath path, const BinaryLeaf& value)>& leaf);
