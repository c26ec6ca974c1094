// Steam's KeyValues files, text and binary, read as leaves.
#include "platform/dinput/SteamKeyValues.h"

#include <array>
#include <cstring>

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameKey(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// The tokens of the text form.
class TextTokens {
public:
    enum class Kind { End, Open, Close, String, Bad };
    struct Token {
        Kind kind = Kind::End;
        std::string_view raw;  // a string's text as written, without quotes
        bool escaped = false;  // it holds a backslash
    };

    explicit TextTokens(std::string_view text) : text_(text) {}

    Token Next() {
        for (;;) {
            SkipBlanks();
            if (at_ >= text_.size()) return {Kind::End, {}, false};
            const char c = text_[at_];
            if (c == '/' && at_ + 1 < text_.size() && text_[at_ + 1] == '/') {
                const std::size_t end = text_.find('\n', at_);
                at_ = end == std::string_view::npos ? text_.size() : end;
                continue;
            }
            if (c == '[') {  // a condition such as [$WIN32]: it changes nothing here
                const std::size_t end = text_.find(']', at_);
                if (end == std::string_view::npos) return {Kind::Bad, {}, false};
                at_ = end + 1;
                continue;
            }
            if (c == '{') return ++at_, Token{Kind::Open, {}, false};
            if (c == '}') return ++at_, Token{Kind::Close, {}, false};
            if (c == '"') return Quoted();
            // No text file holds a NUL: this is binary data (and strchr
            // would take the NUL for a stop character, so no bare token could
            // ever get past it).
            if (c == '\0') return {Kind::Bad, {}, false};
            return Bare();
        }
    }

private:
    void SkipBlanks() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' ||
                                      text_[at_] == '\r' || text_[at_] == '\n'))
            ++at_;
    }
    Token Quoted() {
        const std::size_t begin = ++at_;
        bool escaped = false;
        while (at_ < text_.size() && text_[at_] != '"') {
            if (text_[at_] == '\\') {
                escaped = true;
                ++at_;  // the escaped character, a quote included
            }
            ++at_;
        }
        if (at_ >= text_.size()) return {Kind::Bad, {}, false};
        const std::string_view raw = text_.substr(begin, at_ - begin);
        ++at_;
        return {Kind::String, raw, escaped};
    }
    Token Bare() {
        const std::size_t begin = at_;
        while (at_ < text_.size() && text_[at_] != '\0' &&
               std::strchr(" \t\r\n{}\"", text_[at_]) == nullptr)
            ++at_;
        return {Kind::String, text_.substr(begin, at_ - begin), false};
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

std::string Unescape(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        char c = raw[i];
        if (c == '\\' && i + 1 < raw.size()) {
            c = raw[++i];
            if (c == 'n') c = '\n';
            if (c == 't') c = '\t';
        }
        out += c;
    }
    return out;
}

}  // namespace

bool KeyPathIs(KeyPath path, std::initializer_list<std::string_view> want) {
    if (path.size() != want.size()) return false;
    std::size_t i = 0;
    for (std::string_view key : want) {
        if (key != "*" && !SameKey(path[i], key)) return false;
        ++i;
    }
    return true;
}

bool ReadTextKeyValues(std::string_view text,
                       const std::function<bool(KeyPath path, std::string_view value)>& leaf) {
    using Kind = TextTokens::Kind;
    TextTokens tokens(text);
    std::array<std::string_view, kMaxKeyValuesDepth + 1> path{};
    std::size_t depth = 0;  // open blocks
    for (;;) {
        const TextTokens::Token key = tokens.Next();
        if (key.kind == Kind::End) return depth == 0;
        if (key.kind == Kind::Close) {
            if (depth == 0) return false;
            --depth;
            continue;
        }
        if (key.kind != Kind::String) return false;
        path[depth] = key.raw;
        const TextTokens::Token value = tokens.Next();
        if (value.kind == Kind::Open) {
            if (++depth > kMaxKeyValuesDepth) return false;
            continue;
        }
        if (value.kind != Kind::String) return false;
        const KeyPath at(path.data(), depth + 1);
        const bool go_on = value.escaped ? leaf(at, Unescape(value.raw)) : leaf(at, value.raw);
        if (!go_on) return true;
    }
}

bool ReadBinaryKeyValues(std::string_view bytes,
                         const std::function<bool(KeyPath path, const BinaryLeaf& value)>& leaf) {
    enum : unsigned char {
        kMap = 0x00,
        kString = 0x01,
        kInt32 = 0x02,
        kFloat32 = 0x03,
        kPointer = 0x04,
        kWideString = 0x05,
        kColor = 0x06,
        kUint64 = 0x07,
        kEnd = 0x08,
        kInt64 = 0x0A,
        kEndAlternate = 0x0B,
    };
    std::array<std::string_view, kMaxKeyValuesDepth + 1> path{};
    std::size_t depth = 0;  // open maps
    std::size_t at = 0;
    auto text = [&bytes, &at](std::string_view& out) {
        const std::size_t end = bytes.find('\0', at);
        if (end == std::string_view::npos) return false;
        out = bytes.substr(at, end - at);
        at = end + 1;
        return true;
    };
    auto skip = [&bytes, &at](std::size_t n) {
        if (bytes.size() - at < n) return false;
        at += n;
        return true;
    };
    while (at < bytes.size()) {
        const auto type = static_cast<unsigned char>(bytes[at++]);
        if (type == kEnd || type == kEndAlternate) {
            if (depth == 0) return true;  // the file's own end mark
            --depth;
            continue;
        }
        std::string_view key;
        if (!text(key)) return false;
        path[depth] = key;
        const KeyPath here(path.data(), depth + 1);
        switch (type) {
            case kMap:
                if (++depth > kMaxKeyValuesDepth) return false;
                break;
            case kString: {
                BinaryLeaf value;
                if (!text(value.text)) return false;
                if (!leaf(here, value)) return true;
                break;
            }
            case kInt32:
            case kPointer:
            case kColor: {
                if (bytes.size() - at < 4) return false;
                BinaryLeaf value;
                value.is_number = true;
                for (int i = 3; i >= 0; --i)
                    value.number =
                        (value.number << 8) |
                        static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
                at += 4;
                if (type == kInt32 && !leaf(here, value)) return true;
                break;
            }
            case kFloat32:
                if (!skip(4)) return false;
                break;
            case kUint64:
            case kInt64:
                if (!skip(8)) return false;
                break;
            case kWideString: {
                // UTF-16 up to a two-byte NUL: not used for anything read here.
                for (;;) {
                    if (bytes.size() - at < 2) return false;
                    const bool end = bytes[at] == '\0' && bytes[at + 1] == '\0';
                    at += 2;
                    if (end) break;
                }
                break;
            }
            default:
                return false;
        }
    }
    return false;  // cut off before the end mark
}
