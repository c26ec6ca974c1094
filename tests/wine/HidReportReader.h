// A small reader of HID report descriptors, enough for the input items of a
// pad: where each report's fields lie and which usages they carry. It reads
// the items as USB HID defines them (global items kept
// across main items, local items cleared after each), independently of how
// the pads' reports are built (HidrawPads.cpp), so that the two check each
// other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

struct HidInputField {
    std::uint8_t report_id = 0;
    std::uint16_t usage_page = 0;
    std::vector<std::uint16_t> usages;  // one per element (the last repeats)
    std::size_t bit_offset = 0;         // after the report ID
    unsigned size = 0;                  // bits per element
    unsigned count = 0;
    bool constant = false;
    bool variable = false;
};

/// The input fields of `descriptor` in order. Usage ranges become one usage
/// per element; a descriptor item it does not know is skipped.
inline std::vector<HidInputField> ReadInputFields(std::span<const std::uint8_t> descriptor) {
    std::vector<HidInputField> fields;
    std::uint16_t page = 0;
    unsigned size = 0;
    unsigned count = 0;
    std::uint8_t report_id = 0;
    std::vector<std::size_t> offsets(256, 0);  // next bit, by report ID
    std::vector<std::uint16_t> usages;
    std::uint32_t usage_min = 0;
    bool have_min = false;
    for (std::size_t at = 0; at < descriptor.size();) {
        const std::uint8_t prefix = descriptor[at];
        const std::size_t length = (prefix & 3) == 3 ? 4 : (prefix & 3);
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < length && at + 1 + i < descriptor.size(); ++i)
            value |= static_cast<std::uint32_t>(descriptor[at + 1 + i]) << (8 * i);
        at += 1 + length;
        switch (prefix & 0xfc) {
            case 0x04:  // Usage Page
                page = static_cast<std::uint16_t>(value);
                break;
            case 0x74:  // Report Size
                size = value;
                break;
            case 0x94:  // Report Count
                count = value;
                break;
            case 0x84:  // Report ID
                report_id = static_cast<std::uint8_t>(value);
                break;
            case 0x08:  // Usage
                usages.push_back(static_cast<std::uint16_t>(value));
                break;
            case 0x18:  // Usage Minimum
                usage_min = value;
                have_min = true;
                break;
            case 0x28:  // Usage Maximum
                if (have_min)
                    for (std::uint32_t u = usage_min; u <= value; ++u)
                        usages.push_back(static_cast<std::uint16_t>(u));
                have_min = false;
                break;
            case 0x80: {  // Input
                HidInputField field;
                field.report_id = report_id;
                field.usage_page = page;
                field.bit_offset = offsets[report_id];
                field.size = size;
                field.count = count;
                field.constant = (value & 1) != 0;
                field.variable = (value & 2) != 0;
                for (unsigned i = 0; i < count && !usages.empty(); ++i)
                    field.usages.push_back(usages[std::min<std::size_t>(i, usages.size() - 1)]);
                offsets[report_id] += static_cast<std::size_t>(size) * count;
                fields.push_back(field);
                usages.clear();
                have_min = false;
                break;
            }
            case 0x90:  // Output
            case 0xb0:  // Feature
            case 0xa0:  // Collection
            case 0xc0:  // End Collection
                usages.clear();
                have_min = false;
                break;
            default:
                break;
        }
    }
    return fields;
}

/// Element `index` of `field` in input report `report` (which starts with
/// the report ID), as an unsigned number.
inline std::uint32_t FieldValue(const HidInputField& field, unsigned index,
                                std::span<const std::uint8_t> report) {
    std::uint32_t value = 0;
    const std::size_t first = 8 + field.bit_offset + static_cast<std::size_t>(index) * field.size;
    for (unsigned bit = 0; bit < field.size; ++bit) {
        const std::size_t at = first + bit;
        if (at / 8 < report.size() && (report[at / 8] >> (at % 8) & 1) != 0) value |= 1u << bit;
    }
    return value;
}
