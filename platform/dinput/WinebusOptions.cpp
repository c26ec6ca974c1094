// Reading winebus's options out of a prefix's system.reg the way Wine does.
//
// Wine's registry loader (wineserver) reads the file line by line: leading
// blanks are skipped and the first character decides what a line is: '['
// a key, '"' or '@' a value of the current key, '#' an option, ';' a
// comment; anything else is reported and skipped. A malformed value line
// still creates the value, empty and of no type. Only hex data goes on over
// lines ending in a backslash. The comments below name the loader's rules
// where they decide an answer.
#include "platform/dinput/WinebusOptions.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <map>
#include <optional>
#include <span>
#include <utility>

namespace {

constexpr std::string_view kHeader = "WINE REGISTRY Version 2";
constexpr std::u16string_view kCurrentControlSet = u"system\\currentcontrolset";
constexpr std::u16string_view kControlSet001 = u"system\\controlset001";
constexpr std::u16string_view kBusBelowControlSet = u"\\services\\winebus";
constexpr std::u16string_view kLinkTarget = u"\\registry\\machine\\system\\controlset001";

constexpr std::uint32_t kRegNone = 0;
constexpr std::uint32_t kRegSz = 1;
constexpr std::uint32_t kRegExpandSz = 2;
constexpr std::uint32_t kRegBinary = 3;
constexpr std::uint32_t kRegDword = 4;
constexpr std::uint32_t kRegLink = 6;
constexpr std::uint32_t kRegMultiSz = 7;

// winebus reads EnableHidraw into a buffer of about this size; a longer
// value is not read.
constexpr std::size_t kMaxEnableHidrawBytes = 1024;
// No value kept here is longer; longer data is only counted.
constexpr std::size_t kMaxKeptData = 2048;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

char16_t LowerUnit(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

void Lower(std::u16string& text) {
    for (char16_t& c : text) c = LowerUnit(c);
}

// Wine's parse_strW: the text up to the unescaped `end` character, escapes
// (\a \b \e \f \n \r \t \v, \x with 1-4 hex digits, octal with 1-3 digits,
// a backslash before anything else keeps that character) undone and UTF-8
// decoded (a broken sequence is dropped). Returns the bytes consumed, the
// end character included; nothing when the end character is missing.
std::optional<std::size_t> ParseStrW(std::string_view text, char end, std::u16string& out) {
    out.clear();
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == end) return i + 1;
        if (c == '\\') {
            if (++i >= text.size()) return std::nullopt;
            const char e = text[i++];
            switch (e) {
                case 'a':
                    out += u'\a';
                    break;
                case 'b':
                    out += u'\b';
                    break;
                case 'e':
                    out += u'\x1b';
                    break;
                case 'f':
                    out += u'\f';
                    break;
                case 'n':
                    out += u'\n';
                    break;
                case 'r':
                    out += u'\r';
                    break;
                case 't':
                    out += u'\t';
                    break;
                case 'v':
                    out += u'\v';
                    break;
                case 'x': {
                    unsigned value = 0;
                    int digits = 0;
                    while (digits < 4 && i < text.size() && HexDigit(text[i]) >= 0)
                        value = value * 16 + static_cast<unsigned>(HexDigit(text[i++])), ++digits;
                    if (digits == 0)
                        out += u'x';
                    else
                        out += static_cast<char16_t>(value);
                    break;
                }
                default:
                    if (e >= '0' && e <= '7') {
                        unsigned value = static_cast<unsigned>(e - '0');
                        for (int digits = 1;
                             digits < 3 && i < text.size() && text[i] >= '0' && text[i] <= '7';
                             ++digits)
                            value = value * 8 + static_cast<unsigned>(text[i++] - '0');
                        out += static_cast<char16_t>(value);
                    } else {
                        out += static_cast<char16_t>(static_cast<unsigned char>(e));
                    }
            }
            continue;
        }
        const auto byte = static_cast<unsigned char>(c);
        ++i;
        if (byte < 0x80) {
            out += static_cast<char16_t>(byte);
            continue;
        }
        // UTF-8: only whole, shortest sequences count.
        const int more = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : -1;
        if (more < 0 || byte >= 0xF8) continue;
        char32_t code = byte & (0x3F >> more);
        int k = 0;
        for (; k < more && i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
             ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
        if (k < more) continue;
        if (code >= 0x10000) {
            code -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (code >> 10));
            out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            out += static_cast<char16_t>(code);
        }
    }
    return std::nullopt;
}

// C's strtoul(text, &end, 16) on a 64-bit system, kept to 32 bits as Wine
// stores a dword: blanks, a sign, an optional 0x, then hex digits; no digit
// gives 0 (and `end` 0), an overflow ULONG_MAX.
std::uint32_t StrToUl16(std::string_view text, std::size_t* end = nullptr) {
    std::size_t i = 0;
    while (i < text.size() && (IsSpace(text[i]) || text[i] == '\n')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
        HexDigit(text[i + 2]) >= 0)
        i += 2;
    unsigned long long value = 0;
    bool overflow = false;
    const std::size_t digits = i;
    for (; i < text.size() && HexDigit(text[i]) >= 0; ++i) {
        if (value > (ULLONG_MAX >> 4)) overflow = true;
        value = value * 16 + static_cast<unsigned>(HexDigit(text[i]));
    }
    if (end != nullptr) *end = i > digits ? i : 0;
    if (overflow) return 0xFFFFFFFFu;
    if (negative) value = 0 - value;
    return static_cast<std::uint32_t>(value);
}

// The data of a "hex(N):" tag: where its bytes begin and N, as Wine's
// get_data_type reads it (strtoul's end must be followed by "):"; "hex():"
// is type 0); nothing when the tag is malformed.
std::optional<std::pair<std::size_t, std::uint32_t>> HexTypeTag(std::string_view data) {
    constexpr std::string_view kOpen = "hex(";
    if (data.substr(0, kOpen.size()) != kOpen) return std::nullopt;
    std::size_t end = 0;
    const std::uint32_t type = StrToUl16(data.substr(kOpen.size()), &end);
    end += kOpen.size();
    if (data.substr(end, 2) != "):") return std::nullopt;
    return std::pair{end + 2, type};
}

struct RegValue {
    std::uint32_t type = kRegNone;
    std::string data;        // the bytes as Wine stores them (strings in UTF-16LE)
    std::size_t length = 0;  // may exceed data.size() for long data
};

void AppendUnits(std::string& data, std::u16string_view units) {
    for (char16_t u : units) {
        data += static_cast<char>(u & 0xFF);
        data += static_cast<char>(u >> 8);
    }
}

// Wine's parse_hex over one line's data, resumable over the pieces of a long
// line and over continuation lines: bytes are runs of hex digits (at most
// 0xff), separated by blanks and at most one comma; after the last one,
// blanks and then either the line's end or a backslash that continues the
// data on the next line (the rest of the line is not looked at).
class HexData {
public:
    enum class State { Start, InRun, AfterByte, AfterComma, Tail, Continued, Error };

    /// Fills `value` (null: only follows the data to its end).
    explicit HexData(RegValue* value) : value_(value) {}

    void Feed(std::string_view text) {
        for (const char c : text) {
            switch (state_) {
                case State::Continued:
                case State::Error:
                    return;
                case State::InRun:
                    if (HexDigit(c) >= 0) {
                        run_ = std::min<unsigned>(run_ * 16 + static_cast<unsigned>(HexDigit(c)),
                                                  0x1000);
                        continue;
                    }
                    if (!EndRun()) return;
                    Byte(c);
                    continue;
                case State::Start:
                    if (HexDigit(c) >= 0) {
                        BeginRun(c);
                        continue;
                    }
                    state_ = State::Tail;
                    Tail(c);
                    continue;
                case State::AfterByte:
                case State::AfterComma:
                    Byte(c);
                    continue;
                case State::Tail:
                    Tail(c);
                    continue;
            }
        }
    }
    /// The line ended: true when the data goes on on the next line.
    bool EndLine() {
        if (state_ == State::InRun) EndRun();
        if (state_ == State::Continued) {
            state_ = State::Start;
            return true;
        }
        return false;
    }
    bool Failed() const { return state_ == State::Error; }
    /// The data ended where it should not (the file ended after a backslash).
    void Fail() { state_ = State::Error; }

private:
    void BeginRun(char c) {
        state_ = State::InRun;
        run_ = static_cast<unsigned>(HexDigit(c));
    }
    bool EndRun() {
        if (run_ > 0xff) {
            state_ = State::Error;
            return false;
        }
        if (value_ != nullptr) {
            if (value_->data.size() < kMaxKeptData) value_->data += static_cast<char>(run_);
            ++value_->length;
        }
        state_ = State::AfterByte;
        return true;
    }
    void Byte(char c) {
        if (IsSpace(c)) return;
        if (HexDigit(c) >= 0) return BeginRun(c);
        if (c == ',' && state_ == State::AfterByte) {
            state_ = State::AfterComma;
            return;
        }
        state_ = State::Tail;
        Tail(c);
    }
    void Tail(char c) {
        if (IsSpace(c)) return;
        state_ = c == '\\' ? State::Continued : State::Error;
    }

    RegValue* value_;
    State state_ = State::Start;
    unsigned run_ = 0;
};

// The values winebus reads, kept for one control set: the driver's key
// (subkey "") and its Devices\<name> keys, by lower-case name.
struct BusValues {
    std::map<std::u16string, std::map<std::u16string, RegValue>> keys;
};

// Which key a line of the file is in.
enum class KeyKind {
    None,            // no key yet, or a malformed key line: values are dropped
    Other,           // a key winebus does not read
    ControlSetLink,  // System\CurrentControlSet itself (is it a link?)
    Bus,             // the driver's key or one of its device keys
};

class RegistryReader {
public:
    /// A whole line (without its end), or the first piece of a longer one
    /// (`whole` false; the rest comes through More).
    void Line(std::string_view line, bool whole) {
        if (done_) return;
        if (first_) {
            first_ = false;
            if (!whole || line != kHeader) done_ = true;  // not a registry file: nothing loads
            registry_ = !done_;
            return;
        }
        if (hex_) {
            // A continuation line of hex data: blanks first, then the data.
            std::size_t i = 0;
            while (i < line.size() && IsSpace(line[i])) ++i;
            hex_->Feed(line.substr(i));
            if (whole) EndHexLine();
            return;
        }
        std::size_t i = 0;
        while (i < line.size() && IsSpace(line[i])) ++i;
        line.remove_prefix(i);
        if (line.empty()) return;
        switch (line.front()) {
            case '[':
                return Key(line.substr(1));
            case '@':
            case '"':
                // A value of a key winebus does not read matters only when
                // it is hex data that goes on over the next line.
                if (kind_ == KeyKind::Other && line.find('\\') == std::string_view::npos && whole)
                    return;
                if (kind_ != KeyKind::None) Value(line, whole);
                return;
            case '#':
                return Option(line);
            default:
                return;  // a comment, or input Wine reports and skips
        }
    }
    /// A further piece of a long line.
    void More(std::string_view piece, bool last) {
        if (!hex_) return;
        hex_->Feed(piece);
        if (last) EndHexLine();
    }
    void End() {
        if (hex_) {
            hex_->Fail();  // the file ended after a backslash
            EndHexLine();
        }
    }

    /// Whether empty lines matter now: the header line, or hex data going
    /// on over lines.
    bool NeedsEveryLine() const { return first_ || hex_.has_value(); }

    WinebusOptions Options() const;

private:
    void Key(std::string_view rest) {
        std::u16string& name = name_;
        if (!ParseStrW(rest, ']', name)) {
            kind_ = KeyKind::None;  // "Malformed key": its values have no key
            return;
        }
        Lower(name);
        values_ = nullptr;
        if (name == kCurrentControlSet) {
            kind_ = KeyKind::ControlSetLink;
            values_ = &link_value_;
            return;
        }
        kind_ = KeyKind::Other;
        std::u16string_view path = name;
        BusValues* set = nullptr;
        if (path.substr(0, kCurrentControlSet.size()) == kCurrentControlSet) {
            // Once System\CurrentControlSet is a link, keys under its name
            // are made under its target.
            set = link_ ? &linked_ : &literal_;
            path.remove_prefix(kCurrentControlSet.size());
        } else if (path.substr(0, kControlSet001.size()) == kControlSet001) {
            set = &linked_;
            path.remove_prefix(kControlSet001.size());
        }
        if (set == nullptr || path.substr(0, kBusBelowControlSet.size()) != kBusBelowControlSet)
            return;
        path.remove_prefix(kBusBelowControlSet.size());
        constexpr std::u16string_view kDevices = u"\\devices\\";
        std::u16string subkey;
        if (!path.empty()) {
            if (path.substr(0, kDevices.size()) != kDevices) return;
            subkey = path.substr(kDevices.size());
            if (subkey.empty() || subkey.find(u'\\') != std::u16string::npos) return;
            if (!set->keys.count(subkey) && set->keys.size() > kMaxWinebusDeviceKeys) return;
        }
        kind_ = KeyKind::Bus;
        values_ = &set->keys[subkey];
        device_key_ = !subkey.empty();
    }

    void Option(std::string_view line) {
        if (kind_ == KeyKind::None) {
            // A global option: an unknown architecture ends the load.
            constexpr std::string_view kArch = "#arch=";
            if (line.substr(0, kArch.size()) != kArch) return;
            const std::string_view arch = line.substr(kArch.size());
            if ((arch != "win32" && arch != "win64") || (!arch_.empty() && arch != arch_))
                done_ = true;
            arch_ = arch;
            return;
        }
        if (kind_ == KeyKind::ControlSetLink && line.substr(0, 5) == "#link") link_ = true;
    }

    void Value(std::string_view line, bool whole) {
        std::u16string& name = name_;
        name.clear();
        std::size_t at = 1;
        if (line.front() == '"') {
            const std::optional<std::size_t> used = ParseStrW(line.substr(1), '"', name);
            if (!used) return;  // "Malformed value name": no value is made
            at += *used;
        }
        while (at < line.size() && IsSpace(line[at])) ++at;
        if (at >= line.size() || line[at] != '=') return;
        ++at;
        while (at < line.size() && IsSpace(line[at])) ++at;
        const std::string_view data = line.substr(at);

        Lower(name);
        auto starts = [&data](std::string_view tag) { return data.substr(0, tag.size()) == tag; };
        if (!Kept(name)) {
            // Only hex data can go on over the next line.
            std::size_t hex_at = 4;
            if (const auto tag = HexTypeTag(data))
                hex_at = tag->first;
            else if (!starts("hex:"))
                return;
            hex_value_ = nullptr;
            hex_.emplace(nullptr);
            hex_->Feed(data.substr(hex_at));
            if (whole) EndHexLine();
            return;
        }
        RegValue* value = &(*values_)[name];
        *value = RegValue{};
        auto string_value = [&](std::size_t tag, std::uint32_t type) {
            std::u16string text;
            if (!ParseStrW(data.substr(tag), '"', text)) return Malformed(*value);
            text += u'\0';
            value->type = type;
            AppendUnits(value->data, text);
            if (value->data.size() > kMaxKeptData) value->data.resize(kMaxKeptData);
            value->length = text.size() * 2;
        };
        if (starts("\"")) return string_value(1, kRegSz);
        if (starts("str:\"")) return string_value(5, kRegSz);
        if (starts("str(2):\"")) return string_value(8, kRegExpandSz);
        if (starts("str(7):\"")) return string_value(8, kRegMultiSz);
        if (starts("dword:")) {
            const std::uint32_t dword = StrToUl16(data.substr(6));
            value->type = kRegDword;
            value->data.assign(reinterpret_cast<const char*>(&dword), sizeof dword);
            value->length = sizeof dword;
            return;
        }
        std::size_t hex_at = 0;
        if (starts("hex:")) {
            value->type = kRegBinary;
            hex_at = 4;
        } else if (const auto tag = HexTypeTag(data)) {
            // hex(N): any type N, its data as bytes.
            value->type = tag->second;
            hex_at = tag->first;
        } else {
            return Malformed(*value);
        }
        hex_value_ = value;
        hex_.emplace(value);
        hex_->Feed(data.substr(hex_at));
        if (whole) EndHexLine();
    }

    void EndHexLine() {
        if (hex_->EndLine()) return;  // goes on on the next line
        if (hex_->Failed() && hex_value_ != nullptr) Malformed(*hex_value_);
        hex_.reset();
        hex_value_ = nullptr;
    }

    static void Malformed(RegValue& value) { value = RegValue{}; }

    // Whether a value of the current key is one winebus reads.
    bool Kept(const std::u16string& lower) const {
        if (kind_ == KeyKind::ControlSetLink) return lower == u"symboliclinkvalue";
        if (kind_ != KeyKind::Bus) return false;
        if (device_key_) return lower == u"hidraw";
        return lower == u"map controllers" || lower == u"enable sdl" || lower == u"disablehidraw" ||
               lower == u"enablehidraw";
    }

    bool first_ = true;
    bool registry_ = false;
    bool done_ = false;
    std::string arch_;  // the file's #arch=
    KeyKind kind_ = KeyKind::None;
    bool device_key_ = false;
    std::map<std::u16string, RegValue>* values_ = nullptr;  // of the current key, if kept
    std::map<std::u16string, RegValue> link_value_;
    bool link_ = false;
    BusValues literal_;  // under System\CurrentControlSet as a plain key
    BusValues linked_;   // under System\ControlSet001
    std::optional<HexData> hex_;
    RegValue* hex_value_ = nullptr;  // the kept value the hex data goes to
    std::u16string name_;            // the name being read, its buffer reused
};

// winebus's check_bus_option: a REG_DWORD that fits its four-byte buffer.
std::optional<bool> DwordOption(const std::map<std::u16string, RegValue>& values,
                                std::u16string_view name) {
    const auto found = values.find(std::u16string(name));
    if (found == values.end() || found->second.type != kRegDword || found->second.length != 4)
        return std::nullopt;
    std::uint32_t dword = 0;
    std::memcpy(&dword, found->second.data.data(), sizeof dword);
    return dword != 0;
}

std::optional<unsigned> HexNumber(std::u16string_view text, std::size_t& at, int max_digits) {
    unsigned value = 0;
    int digits = 0;
    while (digits < max_digits && at < text.size() && text[at] < 0x80 &&
           HexDigit(static_cast<char>(text[at])) >= 0)
        value = value * 16 + static_cast<unsigned>(HexDigit(static_cast<char>(text[at++]))),
        ++digits;
    if (digits == 0) return std::nullopt;
    return value;
}

WinebusOptions RegistryReader::Options() const {
    WinebusOptions options;
    if (!registry_) return options;
    const BusValues& set = link_ ? linked_ : literal_;
    if (link_) {
        // Only the link Wine makes is followed.
        const auto target = link_value_.find(u"symboliclinkvalue");
        std::u16string units;
        if (target != link_value_.end() && target->second.type == kRegLink)
            for (std::size_t i = 0; i + 1 < target->second.data.size(); i += 2)
                units += LowerUnit(static_cast<char16_t>(
                    static_cast<unsigned char>(target->second.data[i]) |
                    static_cast<unsigned char>(target->second.data[i + 1]) << 8));
        if (units != kLinkTarget) return options;
    }
    const auto bus = set.keys.find(u"");
    if (bus != set.keys.end()) {
        const auto& values = bus->second;
        options.map_controllers = DwordOption(values, u"map controllers").value_or(true);
        options.enable_sdl = DwordOption(values, u"enable sdl").value_or(true);
        options.disable_hidraw = DwordOption(values, u"disablehidraw").value_or(false);
        const auto list = values.find(u"enablehidraw");
        if (list != values.end() && list->second.length <= kMaxEnableHidrawBytes) {
            // Read as UTF-16 whatever its type, in steps of ten units: each
            // entry "VVVV:PPPP" and its NUL.
            std::u16string units;
            for (std::size_t i = 0; i + 1 < list->second.data.size(); i += 2)
                units += static_cast<char16_t>(static_cast<unsigned char>(list->second.data[i]) |
                                               static_cast<unsigned char>(list->second.data[i + 1])
                                                   << 8);
            for (std::size_t step = 0; step + 9 <= units.size(); step += 10) {
                std::size_t at = step;
                const std::optional<unsigned> vendor = HexNumber(units, at, 4);
                if (!vendor || at != step + 4 || units[at++] != u':') continue;
                const std::optional<unsigned> product = HexNumber(units, at, 4);
                if (!product || at != step + 9) continue;
                options.enable_hidraw.push_back(
                    {static_cast<std::uint16_t>(*vendor), static_cast<std::uint16_t>(*product)});
            }
        }
    }
    for (const auto& [name, values] : set.keys) {
        if (name.empty()) continue;
        // swscanf(name, "%04x/%04x"): a vendor, then maybe "/" and a product.
        std::size_t at = 0;
        while (at < name.size() && (name[at] == u' ' || name[at] == u'\t')) ++at;
        const std::optional<unsigned> vendor = HexNumber(name, at, 4);
        if (!vendor) continue;
        std::optional<unsigned> product;
        if (at < name.size() && name[at] == u'/') {
            ++at;
            product = HexNumber(name, at, 4);
        }
        const std::optional<bool> hidraw = DwordOption(values, u"hidraw");
        if (!hidraw) continue;
        options.devices.push_back({static_cast<std::uint16_t>(*vendor),
                                   product ? static_cast<std::int32_t>(*product) : -1, *hidraw});
    }
    // winebus keeps them by vendor, then product, a vendor's own key last.
    std::stable_sort(
        options.devices.begin(), options.devices.end(), [](const auto& a, const auto& b) {
            if (a.vendor != b.vendor) return a.vendor < b.vendor;
            return static_cast<std::uint32_t>(a.product) < static_cast<std::uint32_t>(b.product);
        });
    return options;
}

// Feeds `reader` the lines of the bytes `read(buffer)` gives (the count put
// into `buffer`, 0 at the end, negative on a failure) through one fixed
// buffer. A line longer than the buffer comes as its first piece, a whole
// buffer, then in further pieces. Returns the bytes read, or nothing after a
// failed read.
template <typename Read>
std::optional<std::uint64_t> ReadLines(Read read, RegistryReader& reader) {
    std::array<char, kRegistryReadBytes> buffer;
    std::size_t held = 0;    // an unfinished line's bytes at the buffer's front
    bool line_start = true;  // whether they begin their line
    std::uint64_t total = 0;
    auto give = [&reader, &line_start](std::string_view piece, bool end) {
        if (end && !piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
        if (line_start)
            reader.Line(piece, end);
        else
            reader.More(piece, end);
        line_start = end;
    };
    for (;;) {
        const long got = read(std::span<char>(buffer).subspan(held));
        if (got < 0) return std::nullopt;
        total += static_cast<std::uint64_t>(got);
        const std::string_view bytes(buffer.data(), held + static_cast<std::size_t>(got));
        std::size_t from = 0;
        for (;;) {
            // Runs of empty lines, the bulk of a file of blank lines, are
            // passed over here where nothing waits for a line.
            if (line_start && !reader.NeedsEveryLine())
                while (from < bytes.size() && bytes[from] == '\n') ++from;
            const auto* end = static_cast<const char*>(
                std::memchr(bytes.data() + from, '\n', bytes.size() - from));
            if (end == nullptr) break;
            const auto at = static_cast<std::size_t>(end - bytes.data());
            give(bytes.substr(from, at - from), true);
            from = at + 1;
        }
        std::string_view rest = bytes.substr(from);
        if (got == 0) {
            if (!rest.empty()) give(rest, true);
            reader.End();
            return total;
        }
        if (rest.size() == buffer.size()) {
            // A line longer than the buffer: pass on this piece, keeping a
            // last '\r' with the line's end (where it is dropped).
            const std::size_t pass = rest.back() == '\r' ? rest.size() - 1 : rest.size();
            give(rest.substr(0, pass), false);
            rest.remove_prefix(pass);
        }
        std::memmove(buffer.data(), rest.data(), rest.size());
        held = rest.size();
    }
}

}  // namespace

WinebusOptions RegistryWinebusOptions(std::string_view text) {
    RegistryReader reader;
    ReadLines(
        [&text](std::span<char> into) {
            const std::size_t n = std::min(into.size(), text.size());
            text.copy(into.data(), n);
            text.remove_prefix(n);
            return static_cast<long>(n);
        },
        reader);
    return reader.Options();
}

WinebusOptions PrefixWinebusOptions(const std::string& prefix) {
    if (prefix.empty()) return {};
    // Non-blocking: a FIFO in the file's place is not waited on.
    const int fd =
        ::open((prefix + "/system.reg").c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return {};
    struct stat info {};
    WinebusOptions options;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0 &&
        static_cast<unsigned long long>(info.st_size) <= kMaxRegistryBytes) {
        RegistryReader reader;
        const std::optional<std::uint64_t> read = ReadLines(
            [fd](std::span<char> into) {
                return static_cast<long>(::read(fd, into.data(), into.size()));
            },
            reader);
        // Only a file read whole counts: one that grew or shrank while it was
        // read is another program's half-written file.
        if (read && *read == static_cast<std::uint64_t>(info.st_size)) options = reader.Options();
    }
    ::close(fd);
    return options;
}
