// The plain integer types, result codes and records the game code is written in.
#pragma once

#include <cstdint>

using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using SHORT = std::int16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using UINT = unsigned int;
using HRESULT = std::int32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

struct POINT {
    LONG x;
    LONG y;
};

namespace plat {
// A result is a failure when negative, as the game tests it.
constexpr bool Failed(HRESULT h) { return h < 0; }
constexpr HRESULT MakeResult(std::uint32_t code) { return static_cast<HRESULT>(code); }
}  // namespace plat
