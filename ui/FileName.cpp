// See FileName.h.
#include "ui/FileName.h"

#include <cstdint>

namespace sorvane::ui {

namespace {

constexpr char16_t kEscapeBase = 0xDC00;
constexpr char16_t kReplacement = 0xFFFD;

bool IsEscape(char16_t unit) { return unit >= 0xDC80 && unit <= 0xDCFF; }

bool IsContinuation(std::uint8_t byte) { return (byte & 0xC0) == 0x80; }

/// Length of the well-formed UTF-8 sequence at `at`, 0 if there is none.
/// Rejects overlong forms, encoded surrogates and values above U+10FFFF.
qsizetype SequenceAt(QByteArrayView bytes, qsizetype at, char32_t& code) {
    const auto byte = [&](qsizetype i) { return static_cast<std::uint8_t>(bytes[at + i]); };
    const std::uint8_t lead = byte(0);
    qsizetype length = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (at + length > bytes.size()) return 0;
    for (qsizetype i = 1; i < length; ++i) {
        if (!IsContinuation(byte(i))) return 0;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (overlong || surrogate || code > 0x10FFFF) return 0;
    return length;
}

}  // namespace

QString DecodeFileName(QByteArrayView bytes) {
    QString name;
    name.reserve(bytes.size());
    for (qsizetype at = 0; at < bytes.size();) {
        char32_t code = 0;
        if (const qsizetype length = SequenceAt(bytes, at, code); length > 0) {
            const char32_t one[1] = {code};
            name.append(QString::fromUcs4(one, 1));
            at += length;
        } else {
            name.append(
                QChar(static_cast<char16_t>(kEscapeBase + static_cast<std::uint8_t>(bytes[at]))));
            ++at;
        }
    }
    return name;
}

QByteArray EncodeFileName(const QString& name) {
    QByteArray bytes;
    bytes.reserve(name.size());
    qsizetype plain = 0;  // start of the run of ordinary text not yet converted
    const auto flush = [&](qsizetype end) {
        bytes.append(QStringView(name).mid(plain, end - plain).toUtf8());
    };
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t unit = name[i].unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < name.size() &&
            QChar::isLowSurrogate(name[i + 1].unicode())) {
            ++i;  // a pair: ordinary text
            continue;
        }
        if (!QChar::isSurrogate(unit)) continue;
        flush(i);
        if (IsEscape(unit)) {
            bytes.append(static_cast<char>(unit - kEscapeBase));
        } else {
            bytes.append(QString(QChar(kReplacement)).toUtf8());
        }
        plain = i + 1;
    }
    flush(name.size());
    return bytes;
}

std::string EncodeFileNameStd(const QString& name) { return EncodeFileName(name).toStdString(); }

QString DisplayFileName(const QString& name) {
    QString shown = name;
    for (QChar& c : shown) {
        if (IsEscape(c.unicode())) c = QChar(kReplacement);
    }
    return shown;
}

bool HasUndecodableBytes(const QString& name) {
    for (const QChar c : name) {
        if (IsEscape(c.unicode())) return true;
    }
    return false;
}

}  // namespace sorvane::ui
