// Windows only: the store's paths are CP932 bytes, whatever code page the
// system runs with, so they are converted to UTF-16 once and every file call
// takes the wide form.
#pragma once

#include <cstddef>
#include <span>

namespace sorvane::settings {

/// Converts the NUL-terminated CP932 `path` into `wide`, NUL-terminated,
/// without allocating. Returns the length in wide characters, or 0 when
/// `path` is null or empty, is not valid CP932, or does not fit.
std::size_t Cp932PathToWide(const char* path, std::span<wchar_t> wide);

}  // namespace sorvane::settings
